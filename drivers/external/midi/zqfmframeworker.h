#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "model/project/timecode/mtcpacket.h"

class ZSafeObject;

// Sends the running time of a followed object as MIDI quarter frames. A position timer reads the
// object's time; when the time has moved on enough (moved), a cycle of the eight pieces starts:
// piece 0 at once, the others on a quarter-frame timer (10 ms at 24 and 25 fps, else 8 ms), the
// rest of a cycle under way sent at once before a new one. Messages and texts leave through
// signals (queued to the sender on the main thread). Lives in the sender's worker thread; every
// slot runs there, the timers are started and stopped through the worker's own queued signals.
class ZV_EXPORT ZQfmFrameWorker : public QObject
{
    Q_OBJECT

public:
    // The followed object's time in milliseconds; called on the worker's thread.
    using TimeSource = std::function<qint64()>;

    explicit ZQfmFrameWorker(QObject *parent = nullptr);

    // The quarter-frame timer's interval at a rate code: 10 ms at 24 and 25 fps, else 8 ms.
    static int quarterFrameMs(int fpsType) { return fpsType == 0 || fpsType == 1 ? 10 : 8; }

    // Follows the object (null: none) at the rate code; its time comes from the source. Any
    // thread (queued into the worker's).
    void follow(ZSafeObject *object, const TimeSource &time, int fpsType);
    // The rate code of the next cycles, the followed object kept. Any thread (queued).
    void setFpsType(int fpsType);

signals:
    void sStartPosTimer(int ms);
    void sStopPosTimer();
    void sStartPlusTimer(int ms);
    void sStopPlusTimer();
    void sResetCount();
    void sSendQfmPlus(QByteArray message);
    void sTimeCodeString(QString text);
    void sTimeCodeEnable(bool enable);

protected:
    // Whether the new time starts a new cycle after the last one taken.
    virtual bool moved(const MTCPacket &now, const MTCPacket &last) const = 0;

private slots:
    void startPosTimer(int ms);
    void stopPosTimer();
    void startPlusTimer(int ms);
    void stopPlusTimer();
    // The next cycle starts from piece 0 with the next time read.
    void resetCount();
    void onPosTick();
    void onPlusTick();
    void setFollowed(ZSafeObject *object, const ZQfmFrameWorker::TimeSource &time, int fpsType);

private:
    void sendPiece(int piece);

    QTimer m_posTimer;
    QTimer m_plusTimer;
    ZSafeObject *m_object = nullptr;
    TimeSource m_time;
    int m_fpsType = 1;
    MTCPacket m_current;
    bool m_hasCurrent = false;
    // The next piece of the cycle under way; 0 when none is
    int m_piece = 0;
};
