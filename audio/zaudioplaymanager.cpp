#include "zaudioplaymanager.h"

#include <QDebug>
#include <QFileInfo>
#include <cmath>

ZAudioPlayManager::ZAudioPlayManager()
{
    autoRelease = true;
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ZAudioPlayManager::onFileChanged);
}

QStringList ZAudioPlayManager::supportedSuffixes()
{
    return {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("wma"), QStringLiteral("aac"),
            QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("m4a"), QStringLiteral("ape"),
            QStringLiteral("ac3"), QStringLiteral("mka"), QStringLiteral("opus")};
}

int ZAudioPlayManager::positionOf(const QString &guid) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i).guid == guid)
            return i;
    }
    return -1;
}

void ZAudioPlayManager::readFile(AudioPlayItem__ &item) const
{
    const QFileInfo file(item.path);
    item.name = file.completeBaseName();
    // The length comes with the player's file reader; unknown here
    item.duration = -1;
    item.fileMissing = !file.exists();
    item.played = false;
}

void ZAudioPlayManager::addAudioItem(const QString &guid, const QString &path)
{
    if (!supportedSuffixes().contains(QFileInfo(path).suffix()))
        return;
    AudioPlayItem__ item;
    item.guid = guid;
    item.path = path;
    readFile(item);
    item.volume = 100;
    item.shortCut = QChar(0);
    item.mode = 1;
    m_list.append(item);
    if (!item.fileMissing)
        m_watcher.addPath(path);
    emit playListChanged();
}

void ZAudioPlayManager::removeAudioItems(const QList<int> &positions)
{
    if (positions.isEmpty())
        return;
    QStringList guids;
    for (int position : positions) {
        if (isValid(position))
            guids << m_list.at(position).guid;
    }
    const QString playingGuid = isValid(m_playing) ? m_list.at(m_playing).guid : QString();
    const QString currentGuid = isValid(m_current) ? m_list.at(m_current).guid : QString();
    const bool playingGoes = isValid(m_playing) && positions.contains(m_playing);
    if (playingGoes) {
        const int volume = m_player.volume;
        const bool muted = m_player.muted;
        m_player = Player();
        m_player.volume = volume;
        m_player.muted = muted;
        m_progress = -1;
    }
    for (const QString &guid : qAsConst(guids)) {
        const int at = positionOf(guid);
        if (at < 0)
            continue;
        m_watcher.removePath(m_list.at(at).path);
        m_list.removeAt(at);
    }
    m_current = playingGoes ? -1 : positionOf(currentGuid);
    emit playListChanged();
    const int playing = playingGoes ? -1 : positionOf(playingGuid);
    if (playing != m_playing) {
        m_playing = playing;
        emit playingChanged(m_playing);
    }
}

void ZAudioPlayManager::playAudio(int position)
{
    if (!isValid(position)) {
        qDebug() << "ZAudioPlayManager::playAudio -> index is illegality :" << position;
        return;
    }
    m_current = position;
    const AudioPlayItem__ &item = m_list.at(position);
    m_player.media = item.path;
    m_player.state = Stopped;
    m_player.position = 0;
    m_player.duration = item.duration;
    m_progress = 0;
    applyPlayerVolume();
    m_player.muted = m_globalMute;
    // The player reports the new media at once
    if (m_playing != position) {
        m_playing = position;
        emit playingChanged(m_playing);
    }
}

void ZAudioPlayManager::play()
{
    if (m_list.isEmpty())
        return;
    if (m_current < 0)
        playAudio(0);
    if (!isValid(m_current))
        return;
    m_player.state = Playing;
    m_list[m_current].played = true;
}

void ZAudioPlayManager::pause()
{
    if (m_playing != -1 && m_player.state == Playing)
        m_player.state = Paused;
}

void ZAudioPlayManager::stopCurrent()
{
    if (m_playing != -1) {
        m_player.state = Stopped;
        m_player.position = 0;
    }
}

void ZAudioPlayManager::seekProgress(int progress)
{
    if (m_player.media.isEmpty())
        return;
    progress = qBound(0, progress, 1000);
    if (progress == m_progress)
        return;
    m_progress = progress;
    const qint64 duration = qMax<qint64>(0, m_player.duration);
    m_player.position = qint64(std::floor(double(duration) * progress / 1000.0 + 0.5));
}

void ZAudioPlayManager::setAudioPlayItem(int position, const AudioPlayItem__ &item)
{
    if (!isValid(position)) {
        qDebug() << "ZAudioPlayManager::setAudioPlayItem -> index is illegality :" << position;
        return;
    }
    AudioPlayItem__ &stored = m_list[position];
    if (stored == item)
        return;
    AudioPlayItem__ next = item;
    const bool newPath = next.path != stored.path;
    const bool newVolume = next.volume != stored.volume;
    if (newPath) {
        m_watcher.removePath(stored.path);
        readFile(next);
        if (!next.fileMissing)
            m_watcher.addPath(next.path);
    }
    stored = next;
    emit playListItemChanged(position);
    if (position != m_playing)
        return;
    if (newPath) {
        playAudio(position);
        play();
    } else if (newVolume) {
        applyPlayerVolume();
    }
}

void ZAudioPlayManager::applyPlayerVolume()
{
    if (isValid(m_playing))
        m_player.volume = qBound(0, m_list.at(m_playing).volume, 100) * m_globalVolume / 100;
    else if (isValid(m_current))
        m_player.volume = qBound(0, m_list.at(m_current).volume, 100) * m_globalVolume / 100;
    else
        m_player.volume = m_globalVolume;
}

void ZAudioPlayManager::setGlobalVolume(int volume)
{
    volume = qBound(0, volume, 100);
    if (volume == m_globalVolume)
        return;
    m_globalVolume = volume;
    emit globalVolumeChanged(volume);
    setGlobalMute(volume == 0);
    applyPlayerVolume();
}

void ZAudioPlayManager::setGlobalMute(bool mute)
{
    if (mute == m_globalMute)
        return;
    m_globalMute = mute;
    emit globalMuteChanged(mute);
    m_player.muted = mute;
}

void ZAudioPlayManager::resetPlayedState()
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (i != m_playing)
            m_list[i].played = false;
    }
    emit playListChanged();
}

void ZAudioPlayManager::clear()
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    m_list.clear();
    m_current = -1;
    m_playing = -1;
    m_progress = -1;
    m_player = Player();
    m_player.volume = m_globalVolume;
    m_player.muted = m_globalMute;
    emit playListChanged();
}

void ZAudioPlayManager::onFileChanged(const QString &path)
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i).path != path)
            continue;
        const bool missing = !QFileInfo::exists(path);
        if (missing != m_list.at(i).fileMissing) {
            m_list[i].fileMissing = missing;
            emit playListItemChanged(i);
        }
    }
}

ZDataPack ZAudioPlayManager::saveToPack() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("AudioPlay"));
    for (const AudioPlayItem__ &item : m_list) {
        ZDataPack child;
        item.pack(child);
        pack.appendChild(child);
    }
    const bool playing = isValid(m_playing);
    pack.setRuntimeValue(QStringLiteral("runtime_curPlayGuid"),
                         playing ? m_list.at(m_playing).guid : QStringLiteral("{nullptr_guid}"));
    pack.setRuntimeValue(QStringLiteral("runtime_bPlay"), playing && m_player.state == Playing);
    pack.setRuntimeValue(QStringLiteral("runtime_llCurPos"), qMax(0, m_progress));
    pack.setRuntimeValue(QStringLiteral("runtime_bMute"), m_globalMute);
    pack.setRuntimeValue(QStringLiteral("runtime_iVolume"), m_globalVolume);
    return pack;
}

void ZAudioPlayManager::loadFromPack(const ZDataPack &pack)
{
    if (pack.name() != QLatin1String("AudioPlay"))
        return;
    clear();
    setGlobalVolume(100);
    for (const ZDataPack &child : pack.children()) {
        if (child.name() != QLatin1String("playlistItem"))
            continue;
        AudioPlayItem__ item;
        item.unpack(child);
        item.fileMissing = !QFileInfo::exists(item.path);
        m_list.append(item);
        if (!item.fileMissing)
            m_watcher.addPath(item.path);
    }
    const QString playing =
        pack.runtimeValue(QStringLiteral("runtime_curPlayGuid"), QStringLiteral("{nullptr_guid}")).toString();
    const int position = playing == QLatin1String("{nullptr_guid}") ? -1 : positionOf(playing);
    if (position >= 0) {
        playAudio(position);
        if (pack.runtimeValue(QStringLiteral("runtime_bPlay"), false).toBool())
            play();
        else
            m_player.state = Paused;
        seekProgress(pack.runtimeValue(QStringLiteral("runtime_llCurPos"), 0).toInt());
    }
    setGlobalVolume(pack.runtimeValue(QStringLiteral("runtime_iVolume"), 100).toInt());
    setGlobalMute(pack.runtimeValue(QStringLiteral("runtime_bMute"), false).toBool());
    emit playListChanged();
}
