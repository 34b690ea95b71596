#include "model/audio/zaudioplaymanager.h"

#include <QApplication>
#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>
#include <cmath>

#include "base/core/zconsttables.h"
#include "model/media/zfilewatcher.h"
#include "base/core/zsafeobjectregistry.h"

namespace {

ZAudioPlayManager::CommandRunners &runners()
{
    static ZAudioPlayManager::CommandRunners value;
    return value;
}

QStringList suffixesOf(int type)
{
    QStringList list;
    const QStringList parts = g_MediaTypeExtensions.value(type).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        list << part.trimmed();
    return list;
}

// Halves away from zero
qint64 roundHalfAway(double value)
{
    return qint64(std::round(value));
}

constexpr char kNoGuid[] = "{nullptr_guid}";

} // namespace

void ZAudioPlayManager::setCommandRunners(const CommandRunners &value)
{
    runners() = value;
}

ZAudioPlayManager::ZAudioPlayManager()
{
    autoRelease = true;
    m_watcher = new ZFileWatcher(this);
    connect(m_watcher, &ZFileWatcher::fileChanged, this, &ZAudioPlayManager::onFileChanged);
    m_audio = suffixesOf(2);
    m_video = suffixesOf(1);
    m_supported = m_audio + m_video;
    m_player = new ZAudioPlayer(this);
    m_player->setVideoRect(-100, -100, 100, 100);
    connect(m_player, &ZAudioPlayer::error, this, [this](ZAudioPlayer::Error error) {
        qDebug() << "ZAudioPlayManager::onError ->" << int(error);
        if (isValid(m_current))
            emit playFailed(m_current);
    });
    connect(m_player, &ZAudioPlayer::stateChanged, this, &ZAudioPlayManager::onStateChanged);
    connect(m_player, &ZAudioPlayer::positionChanged, this, &ZAudioPlayManager::onPositionChanged);
    connect(m_player, &ZAudioPlayer::durationChanged, this,
            [this](qint64) { emit playDurationChanged(duration()); });
    connect(m_player, &ZAudioPlayer::currentMediaChanged, this, &ZAudioPlayManager::onMediaChanged);
    connect(m_player, &ZAudioPlayer::mediaStatusChanged, this, &ZAudioPlayManager::onMediaStateChanged);
    connect(m_player, &ZAudioPlayer::volumeChanged, this, &ZAudioPlayManager::playVolumeChanged);
    connect(m_player, &ZAudioPlayer::mutedChanged, this, &ZAudioPlayManager::playMuteChanged);
    if (qApp)
        qApp->installEventFilter(this);
}

ZAudioPlayManager::~ZAudioPlayManager()
{
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_window;
}

void ZAudioPlayManager::ensureWindow()
{
    // The engine player wants a native window even for sound; a hidden one off the screens
    if (m_window || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_window = new QWidget;
    m_window->setAttribute(Qt::WA_NativeWindow);
    m_window->setGeometry(-100, -100, 100, 100);
    m_player->setWindowHandle(qint64(m_window->winId()));
}

AudioPlayItem__ ZAudioPlayManager::audioPlayItem(int index) const
{
    if (!isValid(index)) {
        qDebug() << "ZAudioPlayManager::audioPlayItem -> index is illegality :" << index;
        return AudioPlayItem__();
    }
    return m_list.at(index);
}

qint64 ZAudioPlayManager::duration() const
{
    return m_player->metaData(QStringLiteral("Duration")).toLongLong();
}

bool ZAudioPlayManager::isShortCutUsed(char key) const
{
    if (!((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')))
        return false;
    for (const AudioPlayItem__ &item : m_list) {
        if (item.shortCut == QLatin1Char(key))
            return true;
    }
    return false;
}

int ZAudioPlayManager::positionOf(const QString &guid) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i).guid == guid)
            return i;
    }
    return -1;
}

bool ZAudioPlayManager::addAudioFiles(const QStringList &paths)
{
    QStringList guids;
    QStringList files;
    bool whole = true;
    auto take = [&](const QString &file) {
        if (files.size() >= kMaxFilesPerAdd) {
            whole = false;
            return false;
        }
        files << file;
        guids << ZSafeObjectRegistry::createGuid();
        return true;
    };
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        if (path.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            // Links are not followed: a link to a parent would never end
            QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo found(it.next());
                if (found.isSymLink() || !found.isFile())
                    continue;
                if (!take(found.absoluteFilePath()))
                    break;
            }
        } else if (!take(info.absoluteFilePath())) {
            break;
        }
    }
    if (!files.isEmpty()) {
        if (runners().addItems) {
            runners().addItems(guids, files);
        } else {
            for (int i = 0; i < files.size(); ++i)
                addAudioItem(guids.at(i), files.at(i));
        }
    }
    emit playListChanged();
    return whole;
}

void ZAudioPlayManager::addAudioItem(const QString &guid, const QString &path)
{
    if (!m_supported.contains(QFileInfo(path).suffix()))
        return;
    AudioPlayItem__ item;
    item.guid = guid;
    item.path = path;
    ZAudioPlayer::probeFile(path, item.duration, item.name);
    item.volume = 100;
    item.shortCut = QChar(0);
    item.mode = 1;
    item.missing = !QFileInfo::exists(path);
    item.played = false;
    m_list.append(item);
    m_watcher->addPath(QFileInfo(path).absoluteFilePath(), false);
    emit playListChanged();
}

void ZAudioPlayManager::removeAudioItem(int index)
{
    if (!isValid(index))
        return;
    m_watcher->removePath(QFileInfo(m_list.at(index).path).absoluteFilePath());
    m_list.removeAt(index);
}

void ZAudioPlayManager::removeAudioItems(const QList<int> &indexes)
{
    if (indexes.isEmpty())
        return;
    QStringList guids;
    for (int index : indexes) {
        if (isValid(index))
            guids << m_list.at(index).guid;
    }
    auto removeCollected = [&]() {
        for (const QString &guid : qAsConst(guids)) {
            const int at = positionOf(guid);
            if (at >= 0)
                removeAudioItem(at);
        }
    };
    if (isValid(m_playing) && indexes.contains(m_playing)) {
        removeAudioItem(m_playing);
        unloadAudio();
        removeCollected();
        emit playListChanged();
    } else if (isValid(m_playing)) {
        const QString playing = m_list.at(m_playing).guid;
        const QString current = isValid(m_current) ? m_list.at(m_current).guid : QString();
        removeCollected();
        m_current = positionOf(current);
        emit playListChanged();
        const int index = positionOf(playing);
        if (index != m_playing) {
            m_playing = index;
            emit playingChanged(index);
        }
    } else {
        const QString current = isValid(m_current) ? m_list.at(m_current).guid : QString();
        removeCollected();
        m_current = positionOf(current);
        emit playListChanged();
    }
}

QList<int> ZAudioPlayManager::moveItems(int insertIndex, const QList<int> &indexes)
{
    QStringList guids;
    for (int index : indexes) {
        if (isValid(index) && !guids.contains(m_list.at(index).guid))
            guids << m_list.at(index).guid;
    }
    const QString playing = isValid(m_playing) ? m_list.at(m_playing).guid : QString();
    const QString current = isValid(m_current) ? m_list.at(m_current).guid : QString();
    if (insertIndex <= 0) {
        for (int i = guids.size() - 1; i >= 0; --i)
            m_list.prepend(m_list.takeAt(positionOf(guids.at(i))));
    } else if (insertIndex < m_list.size()) {
        // The anchor is the first entry from insertIndex on that does not move: moving rows onto
        // themselves keeps their order
        QString anchor;
        for (int i = insertIndex; i < m_list.size() && anchor.isEmpty(); ++i) {
            if (!guids.contains(m_list.at(i).guid))
                anchor = m_list.at(i).guid;
        }
        for (const QString &guid : qAsConst(guids)) {
            const AudioPlayItem__ item = m_list.takeAt(positionOf(guid));
            m_list.insert(anchor.isEmpty() ? m_list.size() : positionOf(anchor), item);
        }
    } else {
        for (const QString &guid : qAsConst(guids))
            m_list.append(m_list.takeAt(positionOf(guid)));
    }
    m_current = positionOf(current);
    emit playListChanged();
    const int index = playing.isEmpty() ? -1 : positionOf(playing);
    if (index != m_playing) {
        m_playing = index;
        emit playingChanged(index);
    }
    QList<int> result;
    for (const QString &guid : qAsConst(guids))
        result << positionOf(guid);
    return result;
}

void ZAudioPlayManager::setAudioPlayItem(int index, const AudioPlayItem__ &item)
{
    if (!isValid(index)) {
        qDebug() << "ZAudioPlayManager::setAudioPlayItem -> index is illegality :" << index;
        return;
    }
    AudioPlayItem__ &stored = m_list[index];
    if (stored == item)
        return;
    const bool samePath = stored.path == item.path;
    const int oldVolume = stored.volume;
    AudioPlayItem__ next = item;
    next.volume = qBound(0, next.volume, 100);
    if (!samePath) {
        ZAudioPlayer::probeFile(next.path, next.duration, next.name);
        next.missing = !QFileInfo::exists(next.path);
        next.played = false;
    }
    stored = next;
    emit playListItemChanged(index);
    if (index != m_playing)
        return;
    if (!samePath) {
        playAudio(index);
        startAudio();
    } else if (next.volume != oldVolume) {
        applyItemVolume(next.volume);
    }
}

void ZAudioPlayManager::resetPlayedState()
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (i != m_playing)
            m_list[i].played = false;
    }
    emit playListChanged();
}

void ZAudioPlayManager::playAudio(int index)
{
    if (!isValid(index)) {
        qDebug() << "ZAudioPlayManager::playAudio -> index is illegality :" << index;
        return;
    }
    m_current = index;
    ensureWindow();
    m_player->setMedia(QUrl::fromLocalFile(m_list.at(index).path));
    applyItemVolume(m_list.at(index).volume);
}

void ZAudioPlayManager::startAudio()
{
    if (m_list.isEmpty())
        return;
    if (m_current < 0)
        playAudio(0);
    m_player->play();
}

void ZAudioPlayManager::pauseAudio()
{
    if (isValid(m_playing))
        m_player->pause();
}

void ZAudioPlayManager::stopAudio()
{
    if (isValid(m_playing))
        m_player->stop();
}

void ZAudioPlayManager::seekAudio(int progress)
{
    if (!m_player->isSeekable())
        return;
    progress = qBound(0, progress, m_progressMaximum);
    if (progress == m_progress)
        return;
    m_player->setPosition(roundHalfAway(double(duration()) * progress / m_progressMaximum));
}

void ZAudioPlayManager::unloadAudio()
{
    m_player->stop();
    m_current = -1;
    m_player->setMedia(QUrl());
}

void ZAudioPlayManager::setGlobalVolume(int volume)
{
    volume = qBound(0, volume, 100);
    if (volume == m_globalVolume)
        return;
    m_globalVolume = volume;
    emit globalVolumeChanged(volume);
    const bool mute = volume == 0;
    if (mute != m_globalMute) {
        m_globalMute = mute;
        emit globalMuteChanged(mute);
        m_player->setMuted(mute);
    }
    const int effective = isValid(m_playing) ? int(double(m_list.at(m_playing).volume * volume) / 100.0) : volume;
    m_player->setVolume(effective);
}

void ZAudioPlayManager::setGlobalMute(bool muted)
{
    if (muted == m_globalMute)
        return;
    m_globalMute = muted;
    emit globalMuteChanged(muted);
    m_player->setMuted(muted);
}

void ZAudioPlayManager::applyItemVolume(int volume)
{
    volume = qBound(0, volume, 100);
    m_player->setVolume(int(double(volume * m_globalVolume) / 100.0));
    m_player->setMuted(m_globalMute);
}

void ZAudioPlayManager::stop()
{
    m_player->stop();
    m_current = -1;
    m_player->setMedia(QUrl());
    setGlobalVolume(100);
    m_player->reset();
    if (m_playing != -1) {
        m_playing = -1;
        emit playingChanged(-1);
    }
    m_list.clear();
    m_progress = 0;
    emit playListChanged();
}

void ZAudioPlayManager::onPositionChanged(qint64 ms)
{
    emit playPositionChanged(ms);
    if (ms == 0) {
        emit playProgressChanged(0);
        return;
    }
    const qint64 length = duration();
    if (length <= 0)
        return;
    const int progress = int(qBound<qint64>(0, roundHalfAway(double(ms) * m_progressMaximum / length), m_progressMaximum));
    if (progress != m_progress) {
        m_progress = progress;
        emit playProgressChanged(progress);
    }
}

void ZAudioPlayManager::onStateChanged(ZAudioPlayer::State state)
{
    if (state == ZAudioPlayer::PlayingState && isValid(m_playing) && !m_list.at(m_playing).played) {
        m_list[m_playing].played = true;
        emit playListItemChanged(m_playing);
    }
    emit playStateChanged(state);
}

void ZAudioPlayManager::onMediaChanged()
{
    if (m_current != m_playing) {
        m_playing = m_current;
        emit playingChanged(m_playing);
    }
}

void ZAudioPlayManager::onMediaStateChanged(ZAudioPlayer::MediaStatus status)
{
    switch (status) {
    case ZAudioPlayer::EndOfMedia:
        if (!isValid(m_playing))
            return;
        switch (m_list.at(m_playing).mode) {
        case 0:
            startAudio();
            break;
        case 1:
            playAudio(m_playing + 1 < m_list.size() ? m_playing + 1 : 0);
            startAudio();
            break;
        case 2:
            m_player->stop();
            break;
        default:
            break;
        }
        break;
    case ZAudioPlayer::UnknownMediaStatus:
    case ZAudioPlayer::NoMedia:
    case ZAudioPlayer::StalledMedia:
    case ZAudioPlayer::InvalidMedia:
        onItemFailed();
        break;
    case ZAudioPlayer::LoadedMedia:
    case ZAudioPlayer::BufferedMedia:
        if (m_player->duration() <= 0)
            onItemFailed();
        break;
    default:
        break;
    }
}

void ZAudioPlayManager::onItemFailed()
{
    // A run of unplayable entries is walked in a loop here, not by recursion through the player
    if (m_inFailure) {
        m_failurePending = true;
        return;
    }
    m_inFailure = true;
    do {
        m_failurePending = false;
        failOnce();
    } while (m_failurePending);
    m_inFailure = false;
}

void ZAudioPlayManager::failOnce()
{
    if (!isValid(m_playing))
        return;
    switch (m_list.at(m_playing).mode) {
    case 0:
    case 2:
        m_player->stop();
        break;
    case 1:
        if (m_playing + 1 < m_list.size()) {
            playAudio(m_playing + 1);
            startAudio();
        } else {
            m_player->stop();
        }
        break;
    default:
        break;
    }
}

void ZAudioPlayManager::onFileChanged(const QString &path, bool exists)
{
    for (AudioPlayItem__ &item : m_list) {
        if (QFileInfo(item.path).absoluteFilePath() == path)
            item.missing = !exists;
    }
    emit playListChanged();
}

bool ZAudioPlayManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && watched && watched == m_hotKeyWindow) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A held key repeats: only the first press starts the entry
        if (!key->isAutoRepeat() && ((key->key() >= 48 && key->key() <= 57) || (key->key() >= 65 && key->key() <= 90)))
            onHotKey(key->key());
    }
    return QObject::eventFilter(watched, event);
}

void ZAudioPlayManager::onHotKey(int key)
{
    for (const AudioPlayItem__ &item : qAsConst(m_list)) {
        if (item.shortCut == QChar(key)) {
            if (runners().hotKey)
                runners().hotKey(item.guid);
            return;
        }
    }
}

ZDataPack ZAudioPlayManager::saveToPack() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("AudioPlay"));
    for (const AudioPlayItem__ &item : m_list) {
        ZDataPack child;
        item.kpack(child);
        pack.appendChild(child);
    }
    const bool playing = isValid(m_playing);
    const QList<QPair<QString, QVariant>> state{
        {QStringLiteral("runtime_curPlayGuid"), playing ? m_list.at(m_playing).guid : QString::fromLatin1(kNoGuid)},
        {QStringLiteral("runtime_bPlay"), m_player->state() == ZAudioPlayer::PlayingState},
        {QStringLiteral("runtime_llCurPos"), m_progress},
        {QStringLiteral("runtime_bMute"), m_globalMute},
        {QStringLiteral("runtime_iVolume"), m_globalVolume}};
    // The run-time list: not a change of the project (the project file keeps it all the same)
    for (const auto &value : state)
        pack.setRuntimeValue(value.first, value.second);
    return pack;
}

void ZAudioPlayManager::loadFromPack(const ZDataPack &pack)
{
    if (pack.name() != QLatin1String("AudioPlay"))
        return;
    m_list.clear();
    m_watcher->clear();
    stop();
    for (const ZDataPack &child : pack.children()) {
        if (child.name() != QLatin1String("playlistItem"))
            continue;
        AudioPlayItem__ item;
        item.kunpack(child);
        m_list.append(item);
        if (!item.path.isEmpty())
            m_watcher->addPath(QFileInfo(item.path).absoluteFilePath(), false);
    }
    // The run-time list when the pack has one (binary form), else the attributes (project file)
    const auto state = [&pack](const char *key, const QVariant &fallback) {
        const QString name = QString::fromLatin1(key);
        return pack.containsRuntime(name) ? pack.runtimeValue(name, fallback) : pack.value(name, fallback);
    };
    const QString playing = state("runtime_curPlayGuid", QString::fromLatin1(kNoGuid)).toString();
    const bool play = state("runtime_bPlay", false).toBool();
    const int progress = state("runtime_llCurPos", 0).toInt();
    const bool mute = state("runtime_bMute", false).toBool();
    const int volume = state("runtime_iVolume", 100).toInt();
    const int index = playing == QLatin1String(kNoGuid) ? -1 : positionOf(playing);
    if (index >= 0) {
        playAudio(index);
        if (play)
            startAudio();
        else if (isValid(m_playing))
            m_player->pause();
        if (m_player->isSeekable()) {
            const int wanted = qBound(0, progress, 1000);
            if (wanted != m_progress)
                m_player->setPosition(roundHalfAway(double(duration()) * wanted / m_progressMaximum));
        }
    }
    setGlobalVolume(volume);
    setGlobalMute(mute);
    emit playListChanged();
}
