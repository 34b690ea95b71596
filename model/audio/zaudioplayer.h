#pragma once

#include <QObject>
#include <QRect>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "base/core/zglobal.h"

class IBasePlayer;

// Plays one sound file at a time for the background-music list, on the video engine's stand-alone
// player. The engine reports neither progress nor the end of a file, so the position advances on
// a 200 ms timer by the monotonic time since the last tick, and the file ends when that position
// comes within one tick of the engine's duration. Main thread only.
class ZV_EXPORT ZAudioPlayer : public QObject
{
    Q_OBJECT

public:
    enum State { UnknownState = -1, StoppedState = 0, PlayingState = 1, PausedState = 2 };
    Q_ENUM(State)
    enum MediaStatus {
        UnknownMediaStatus = 0,
        NoMedia = 1,
        LoadingMedia = 2,
        LoadedMedia = 3,
        StalledMedia = 4,
        BufferingMedia = 5,
        BufferedMedia = 6,
        EndOfMedia = 7,
        InvalidMedia = 8
    };
    Q_ENUM(MediaStatus)
    enum Error { NoError = 0, ResourceError = 1 };
    Q_ENUM(Error)
    // What the last ResourceError came from: the sound side (no player, or the device would not
    // open a file that probes well), a file that is not there, or a file the engine cannot read
    enum Failure { NoFailure = 0, DeviceFailed = 1, FileMissing = 2, FileNotOpened = 3 };
    Q_ENUM(Failure)

    using EngineFactory = std::function<IBasePlayer *()>;
    using Clock = std::function<qint64()>;

    explicit ZAudioPlayer(QObject *parent = nullptr);
    ~ZAudioPlayer() override;

    // Loads a local file (the same file again only rewinds); never plays.
    void setMedia(const QUrl &media);
    void play();
    void pause();
    void stop();
    // Seeks while seekable; nothing for the current position.
    void setPosition(qint64 ms);
    // The engine gets the volume at once, also while muted (as the engine's mute is not used).
    void setVolume(int vol);
    // The engine gets volume 0 when muted, the stored volume otherwise.
    void setMuted(bool muted);
    // "Duration" (ms) and "Title"; an invalid variant for any other key.
    QVariant metaData(const QString &key) const;
    State state() const { return m_state; }
    MediaStatus mediaStatus() const { return m_status; }
    // The cause of the last error (NoFailure after a file loaded).
    Failure failure() const { return m_failure; }
    bool isSeekable() const { return m_seekable; }
    bool isMuted() const { return m_muted; }
    int volume() const { return m_volume; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    QString errorString() const { return QString(); }
    // Used at the next open.
    void setWindowHandle(qint64 handle) { m_window = handle; }
    void setVideoRect(int x, int y, int width, int height) { m_videoRect = QRect(x, y, width, height); }
    // Closes the engine player and returns every value to its start, without signals.
    void reset();
    // The engine player in use; null before the first new file.
    IBasePlayer *enginePlayer() const { return m_engine; }

    // Name (complete base name) and duration (ms, -1 unknown) of a file without opening it; true
    // when the duration is above 0.
    static bool probeFile(const QString &path, qint64 &duration, QString &name);
    // Where engine players come from (the engine library's CreatePlayer by default).
    static void setEngineFactory(const EngineFactory &factory);
    // The engine library used by the default factory and the probe.
    static void setEngineLibraryPath(const QString &path);
    // Milliseconds of a monotonic clock (QElapsedTimer by default); for tests that steer time.
    void setClock(const Clock &clock);
    int notifyInterval() const { return m_notifyInterval; }

signals:
    void error(ZAudioPlayer::Error err);
    void currentMediaChanged();
    void durationChanged(qint64 duration);
    void positionChanged(qint64 position);
    void stateChanged(ZAudioPlayer::State state);
    void mediaStatusChanged(ZAudioPlayer::MediaStatus status);
    void volumeChanged(int vol);
    void mutedChanged(bool muted);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void closeEngine();
    void setState(State state);
    void setPositionValue(qint64 position);
    void setDurationValue(qint64 duration);
    void startTimer();
    void killTimer();
    void readDuration();

    IBasePlayer *m_engine = nullptr;
    qint64 m_window = -1;
    QRect m_videoRect;
    bool m_seekable = false;
    bool m_muted = false;
    int m_volume = 100;
    QString m_title;
    QString m_currentFile;
    qint64 m_duration = 0;
    qint64 m_position = 0;
    State m_state = UnknownState;
    MediaStatus m_status = UnknownMediaStatus;
    Failure m_failure = NoFailure;
    int m_timerId = -1;
    int m_notifyInterval = 200;
    qint64 m_lastTick = 0;
    Clock m_clock;
};
