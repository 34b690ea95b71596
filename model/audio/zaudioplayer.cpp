#include "model/audio/zaudioplayer.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QTimerEvent>
#include <cstring>

#include "engine/playback/ibaseplayer.h"
#include "engine/playback/playbacktypes.h"
#include "base/core/iengineaccess.h"

namespace {

QString &libraryPath()
{
    static QString path;
    return path;
}

QLibrary &engineLibrary()
{
    static QLibrary library;
    const QString wanted = libraryPath().isEmpty() ? defaultEngineLibraryPath() : libraryPath();
    if (library.fileName() != wanted) {
        if (library.isLoaded())
            qDebug() << "ZAudioPlayer: engine library stays" << library.fileName();
        else
            library.setFileName(wanted);
    }
    if (!library.isLoaded())
        library.load();
    return library;
}

template<typename Function>
Function resolveEngine(const char *name)
{
    QLibrary &library = engineLibrary();
    return library.isLoaded() ? reinterpret_cast<Function>(library.resolve(name)) : nullptr;
}

ZAudioPlayer::EngineFactory &engineFactory()
{
    static ZAudioPlayer::EngineFactory factory;
    return factory;
}

IBasePlayer *createEnginePlayer()
{
    if (engineFactory())
        return engineFactory()();
    using Create = IBasePlayer *(*)();
    Create create = resolveEngine<Create>("CreatePlayer");
    return create ? create() : nullptr;
}

qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

ZAudioPlayer::ZAudioPlayer(QObject *parent) : QObject(parent), m_clock(monotonicMs)
{
    qRegisterMetaType<ZAudioPlayer::State>("ZAudioPlayer::State");
    qRegisterMetaType<ZAudioPlayer::MediaStatus>("ZAudioPlayer::MediaStatus");
    qRegisterMetaType<ZAudioPlayer::Error>("ZAudioPlayer::Error");
}

ZAudioPlayer::~ZAudioPlayer()
{
    killTimer();
    closeEngine();
}

void ZAudioPlayer::setEngineFactory(const EngineFactory &factory)
{
    engineFactory() = factory;
}

void ZAudioPlayer::setEngineLibraryPath(const QString &path)
{
    libraryPath() = path;
}

void ZAudioPlayer::setClock(const Clock &clock)
{
    m_clock = clock ? clock : Clock(monotonicMs);
}

void ZAudioPlayer::closeEngine()
{
    if (!m_engine)
        return;
    m_engine->Close();
    m_engine->Release();
    m_engine = nullptr;
}

void ZAudioPlayer::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void ZAudioPlayer::setPositionValue(qint64 position)
{
    if (position == m_position)
        return;
    m_position = position;
    emit positionChanged(position);
}

void ZAudioPlayer::setDurationValue(qint64 duration)
{
    if (duration < 0 || duration == m_duration)
        return;
    m_duration = duration;
    emit durationChanged(duration);
}

void ZAudioPlayer::startTimer()
{
    if (m_timerId != -1)
        return;
    m_lastTick = m_clock();
    m_timerId = QObject::startTimer(m_notifyInterval);
}

void ZAudioPlayer::killTimer()
{
    if (m_timerId == -1)
        return;
    QObject::killTimer(m_timerId);
    m_timerId = -1;
}

void ZAudioPlayer::readDuration()
{
    setDurationValue(m_engine ? m_engine->GetDuration() : 0);
}

void ZAudioPlayer::setMedia(const QUrl &media)
{
    emit currentMediaChanged();
    setState(UnknownState);
    setPositionValue(0);
    setDurationValue(0);
    if (!media.isValid() || !media.isLocalFile() || !QFileInfo::exists(media.toLocalFile())) {
        m_seekable = false;
        m_status = InvalidMedia;
        m_failure = FileMissing;
        emit error(ResourceError);
        return;
    }
    const QString path = media.toLocalFile();
    m_title = QFileInfo(path).completeBaseName();
    if (!m_currentFile.isEmpty() && path == m_currentFile && m_engine) {
        // The same file again: rewind only
        m_seekable = true;
        m_status = LoadedMedia;
        readDuration();
        if (m_engine->GetCurrentPosition() != 0) {
            m_engine->Seek(0);
            m_position = 0;
        }
        return;
    }
    killTimer();
    closeEngine();
    m_engine = createEnginePlayer();
    if (!m_engine) {
        qDebug() << "ZAudioPlayer::setMedia -> palyer is null!";
        m_seekable = false;
        m_currentFile.clear();
        m_status = InvalidMedia;
        m_failure = DeviceFailed;
        emit error(ResourceError);
        return;
    }
    m_engine->EnableStream(false, true, false);
    m_engine->SetVideoPostion(m_videoRect.x(), m_videoRect.y(), m_videoRect.width(), m_videoRect.height());
    // A window is needed by the engine even for sound only; the manager gives a hidden one
    const HWND window = m_window > 0 ? HWND(m_window) : HWND(1);
    const QByteArray local = QFile::encodeName(path);
    if (m_engine->Open(local.constData(), window, 0)) {
        m_seekable = true;
        m_position = qMax<qint64>(0, m_engine->GetCurrentPosition());
        m_currentFile = path;
        m_status = LoadedMedia;
        m_failure = NoFailure;
        m_engine->SetVolume(m_muted ? 0 : m_volume);
        readDuration();
    } else {
        m_seekable = false;
        m_currentFile.clear();
        m_status = InvalidMedia;
        // A file the engine reads well failed on the sound side
        qint64 length = 0;
        QString title;
        m_failure = probeFile(path, length, title) ? DeviceFailed : FileNotOpened;
        emit error(ResourceError);
    }
}

void ZAudioPlayer::play()
{
    if (!m_engine) {
        qDebug() << "ZAudioPlayer::play -> palyer is null!";
        if (m_status == InvalidMedia) {
            setState(PlayingState);
            setState(StoppedState);
            emit error(ResourceError);
            emit mediaStatusChanged(InvalidMedia);
        }
        return;
    }
    if (m_state == PlayingState) {
        const qint64 position = m_engine->GetCurrentPosition();
        if (position >= 0)
            setPositionValue(position);
        return;
    }
    switch (m_status) {
    case LoadedMedia:
        m_engine->Play();
        m_seekable = true;
        setState(PlayingState);
        startTimer();
        emit mediaStatusChanged(LoadedMedia);
        break;
    case EndOfMedia:
        m_engine->Seek(0);
        m_engine->Play();
        m_seekable = true;
        m_status = LoadedMedia;
        setPositionValue(0);
        setState(PlayingState);
        startTimer();
        break;
    case InvalidMedia:
        m_seekable = false;
        killTimer();
        setState(PlayingState);
        setState(StoppedState);
        emit error(ResourceError);
        emit mediaStatusChanged(InvalidMedia);
        break;
    default:
        break;
    }
}

void ZAudioPlayer::pause()
{
    if (!m_engine) {
        qDebug() << "ZAudioPlayer::pause -> palyer is null!";
        return;
    }
    if (m_state == PausedState)
        return;
    m_engine->Pause();
    m_seekable = true;
    killTimer();
    setState(PausedState);
}

void ZAudioPlayer::stop()
{
    if (!m_engine) {
        qDebug() << "ZAudioPlayer::stop -> palyer is null!";
        return;
    }
    if (m_state == StoppedState)
        return;
    if (m_status == EndOfMedia) {
        m_engine->Pause();
        m_seekable = true;
        killTimer();
        setState(StoppedState);
        const qint64 duration = m_engine->GetDuration();
        if (duration >= 0)
            setPositionValue(duration);
        return;
    }
    m_engine->Seek(0);
    m_engine->Pause();
    m_seekable = true;
    killTimer();
    setState(StoppedState);
    setPositionValue(0);
}

void ZAudioPlayer::setPosition(qint64 ms)
{
    if (!m_engine) {
        qDebug() << "ZAudioPlayer::setPosition -> palyer is null!";
        return;
    }
    if (!m_seekable || ms == m_position)
        return;
    m_engine->Seek(ms);
    m_position = ms;
    emit positionChanged(ms);
    m_status = LoadedMedia;
    if (m_state == StoppedState)
        m_state = PausedState;
    m_lastTick = m_clock();
}

void ZAudioPlayer::setVolume(int vol)
{
    if (!m_engine)
        qDebug() << "ZAudioPlayer::setVolume -> palyer is null!";
    vol = qBound(0, vol, 100);
    // Muted, the engine stays silent whatever the volume
    if (m_engine)
        m_engine->SetVolume(m_muted ? 0 : vol);
    if (vol == m_volume)
        return;
    m_volume = vol;
    emit volumeChanged(vol);
}

void ZAudioPlayer::setMuted(bool muted)
{
    if (!m_engine)
        qDebug() << "ZAudioPlayer::setMuted -> palyer is null!";
    if (m_engine)
        m_engine->SetVolume(muted ? 0 : m_volume);
    if (muted == m_muted)
        return;
    m_muted = muted;
    emit mutedChanged(muted);
}

QVariant ZAudioPlayer::metaData(const QString &key) const
{
    if (key == QLatin1String("Duration"))
        return QVariant::fromValue<qint64>(m_duration);
    if (key == QLatin1String("Title"))
        return m_title;
    return QVariant();
}

void ZAudioPlayer::reset()
{
    killTimer();
    closeEngine();
    m_seekable = false;
    m_muted = false;
    m_volume = 100;
    m_title.clear();
    m_currentFile.clear();
    m_duration = 0;
    m_position = 0;
    m_state = UnknownState;
    m_status = UnknownMediaStatus;
}

void ZAudioPlayer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId || m_timerId == -1) {
        QObject::timerEvent(event);
        return;
    }
    if (!m_engine) {
        qDebug() << "ZAudioPlayer::timerEvent -> palyer is null!";
        killTimer();
        return;
    }
    const qint64 duration = m_engine->GetDuration();
    // Signed: a position past the end (a late tick) ends the file too
    if (duration - m_position < m_notifyInterval) {
        killTimer();
        if (duration >= 0)
            setPositionValue(duration);
        setState(UnknownState);
        m_status = EndOfMedia;
        emit mediaStatusChanged(EndOfMedia);
        return;
    }
    const qint64 now = m_clock();
    const qint64 step = qMax<qint64>(0, now - m_lastTick);
    m_lastTick = now;
    m_position += step;
    emit positionChanged(m_position);
}

bool ZAudioPlayer::probeFile(const QString &path, qint64 &duration, QString &name)
{
    name = QFileInfo(path).completeBaseName();
    duration = -1;
    using Probe = int (*)(const char16_t *, FILE_INFO *);
    using FreeString = void (*)(BSTR);
    Probe probe = resolveEngine<Probe>("GetFileInfo");
    FreeString freeString = resolveEngine<FreeString>("ReelboxFreeString");
    if (!probe || !QFileInfo(path).isFile())
        return false;
    FILE_INFO info;
    std::memset(&info, 0, sizeof info);
    const std::u16string wide = path.toStdU16String();
    const bool filled = probe(wide.c_str(), &info) != 0;
    if (filled)
        duration = info.duration;
    if (freeString) {
        auto release = [freeString](BSTR &text) {
            if (text)
                freeString(text);
            text = nullptr;
        };
        release(info.fileName);
        release(info.formatName);
        for (int i = 0; i < qBound(0, int(info.videoCount), kFileInfoMaxStreams); ++i) {
            release(info.video[i].codecName);
            release(info.video[i].pixelFormatName);
            release(info.video[i].reservedText);
        }
        for (int i = 0; i < qBound(0, int(info.audioCount), kFileInfoMaxStreams); ++i) {
            release(info.audio[i].codecName);
            release(info.audio[i].sampleFormatName);
            release(info.audio[i].reservedText);
            release(info.audio[i].language);
        }
    }
    return duration > 0;
}
