#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>

#include "model/project/timecode/mtcpacket.h"

class PreplanQFMFrameWorker;
class ProgFileQFMFrameWorker;
class ZQfmFrameWorker;
class ZPrePlanMediaItem;
class ZSafeObject;

// Play states of a followed pre-plan.
enum TCSnd_Stage_State : int
{
    TCSnd_None = -1,
    TCSnd_Playing = 0,
    TCSnd_Paused = 1,
    TCSnd_Stopped = 2,
};

// Sends MIDI timecode for a followed pre-plan ("MTCOutObj" 0) or program file ("MTCOutObj" 1)
// marked to send it, at the rate code "MTCOutFPS": Start, Continue and Stop with the play states,
// full frames where the time is set, quarter frames while it runs (from its workers' thread),
// all through ZMidiOut::sendTimeCodeMessage. The sent time is told as text for the program
// editing area. The played time of a pre-plan runs on a monotonic clock. Main thread.
class ZV_EXPORT ZMidiTimeCodeSender : public QObject
{
    Q_OBJECT

public:
    // A program file's playing position in milliseconds (negative when it cannot be read);
    // called on the workers' thread.
    using PositionSource = std::function<qint64()>;

    explicit ZMidiTimeCodeSender(QObject *parent = nullptr);
    ~ZMidiTimeCodeSender() override;

    // The pre-plan whose play states onPreplanStateChanged receives (null: none).
    void followPreplan(ZPrePlanMediaItem *preplan);
    // The program file whose play states onProgFileStateChanged receives, its position and its
    // start offset (null: none).
    void followProgFile(ZSafeObject *file, const PositionSource &position, qint64 offsetMs);

    // "MTCOutFPS" read again: the next cycles of both workers take it, their times kept.
    void applyRate();

    // The followed pre-plan's time: played time plus its start offset, within its loop when it
    // loops. Any thread.
    qint64 preplanTimeMs() const;

signals:
    void timeCodeSendString(QString text);
    void timeCodeSendEnable(bool enable);

public slots:
    void onPreplanStateChanged(TCSnd_Stage_State state);
    // A PLAYER_STATE of the followed program file.
    void onProgFileStateChanged(int state);
    // Sends one message to the timecode outputs.
    void sendQfmPlus(const QByteArray &message);

private:
    static int outFps();
    // Shows the time a stop leaves, queued through the worker behind the times it sent.
    static void showStopTime(ZQfmFrameWorker *worker, qint64 ms);
    qint64 progFileTimeMs() const;
    void sendFullFrame(qint64 ms);
    void connectWorker(QObject *worker);

    QThread m_thread;
    PreplanQFMFrameWorker *m_preplanWorker = nullptr;
    ProgFileQFMFrameWorker *m_fileWorker = nullptr;

    // The pre-plan, its clock and the start offset and loop read when its state changed
    QPointer<ZPrePlanMediaItem> m_preplan;
    mutable QMutex m_clockMutex;
    QElapsedTimer m_clock;
    qint64 m_playedMs = 0;
    qint64 m_playingSince = -1;
    qint64 m_offsetMs = 0;
    qint64 m_loopMs = 0;
    TCSnd_Stage_State m_preplanState = TCSnd_None;

    ZSafeObject *m_file = nullptr;
    // Read by the workers' thread under the clock's lock
    PositionSource m_position;
    qint64 m_fileOffsetMs = 0;
    int m_fileState = -1;
};
