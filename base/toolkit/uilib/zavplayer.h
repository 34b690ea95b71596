#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "base/core/zglobal.h"

class IBasePlayer;
class QTimer;

namespace ZUILIB {

// The player behind ZAVPlayerWidget: a thin layer over the video engine's stand-alone preview
// player (CreatePlayer) that draws into a native child widget. The file plays to its end and keeps
// the last frame (reported as stopped). Open runs on the calling (GUI) thread and blocks it until
// the engine has opened or failed.
class ZV_EXPORT ZAVPlayer : public QObject
{
    Q_OBJECT

public:
    enum State { StoppedState, PlayingState, PausedState };
    Q_ENUM(State)

    explicit ZAVPlayer(QObject *parent = nullptr);
    ~ZAVPlayer() override;

    // Where pictures go; takes effect at the next open. Null: no picture.
    void setRenderer(QWidget *widget);
    QWidget *renderer() const { return target; }
    // Opens and plays the file; a failure is reported through error().
    void play(const QString &file);
    // The same file again from the start.
    void play();
    void pause(bool paused = true);
    // Closes the file.
    void stop();
    // Seeks to the fraction of the length; seekFinished follows.
    void seek(double fraction);
    qint64 position() const;
    qint64 duration() const { return length; }
    // The engine reads ahead itself: always complete.
    double bufferProgress() const { return 1.0; }
    QString file() const { return currentFile; }
    State state() const { return playState; }
    bool isPlaying() const { return playState == PlayingState; }
    void setMute(bool mute);
    bool isMute() const { return muted; }
    // 1.0 full scale.
    void setVolume(double volume);
    double volume() const { return level; }
    // Whether the engine library could be loaded.
    bool isAvailable() const;

signals:
    void error(const QString &text);
    void stateChanged(ZUILIB::ZAVPlayer::State state);
    void durationChanged(qint64 duration);
    void seekFinished(qint64 position);

private:
    void setState(State state);
    void applyVolume();
    void checkEnd();
    void closeFile();

    IBasePlayer *core = nullptr;
    QPointer<QWidget> target;
    QTimer *endTimer;
    QString currentFile;
    State playState = StoppedState;
    qint64 length = 0;
    bool opened = false;
    bool rewinding = false;
    bool muted = false;
    double level = 1.0;
};

} // namespace ZUILIB
