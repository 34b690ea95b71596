#include "drivers/external/midi/zqfmframeworker.h"

#include "base/core/zsafeobjectregistry.h"

ZQfmFrameWorker::ZQfmFrameWorker(QObject *parent)
    : QObject(parent)
    , m_posTimer(this)
    , m_plusTimer(this)
{
    m_posTimer.setTimerType(Qt::PreciseTimer);
    m_plusTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_posTimer, &QTimer::timeout, this, &ZQfmFrameWorker::onPosTick);
    connect(&m_plusTimer, &QTimer::timeout, this, &ZQfmFrameWorker::onPlusTick);
    connect(this, &ZQfmFrameWorker::sStartPosTimer, this, &ZQfmFrameWorker::startPosTimer, Qt::QueuedConnection);
    connect(this, &ZQfmFrameWorker::sStopPosTimer, this, &ZQfmFrameWorker::stopPosTimer, Qt::QueuedConnection);
    connect(this, &ZQfmFrameWorker::sStartPlusTimer, this, &ZQfmFrameWorker::startPlusTimer, Qt::QueuedConnection);
    connect(this, &ZQfmFrameWorker::sStopPlusTimer, this, &ZQfmFrameWorker::stopPlusTimer, Qt::QueuedConnection);
    connect(this, &ZQfmFrameWorker::sResetCount, this, &ZQfmFrameWorker::resetCount, Qt::QueuedConnection);
}

void ZQfmFrameWorker::follow(ZSafeObject *object, const TimeSource &time, int fpsType)
{
    QMetaObject::invokeMethod(this, [this, object, time, fpsType] { setFollowed(object, time, fpsType); },
                              Qt::QueuedConnection);
}

void ZQfmFrameWorker::setFpsType(int fpsType)
{
    QMetaObject::invokeMethod(this, [this, fpsType] { m_fpsType = fpsType; }, Qt::QueuedConnection);
}

void ZQfmFrameWorker::setFollowed(ZSafeObject *object, const TimeSource &time, int fpsType)
{
    m_object = object;
    m_time = time;
    m_fpsType = fpsType;
    resetCount();
}

void ZQfmFrameWorker::startPosTimer(int ms)
{
    m_posTimer.start(ms);
}

void ZQfmFrameWorker::stopPosTimer()
{
    m_posTimer.stop();
}

void ZQfmFrameWorker::startPlusTimer(int ms)
{
    m_plusTimer.start(ms);
}

void ZQfmFrameWorker::stopPlusTimer()
{
    m_plusTimer.stop();
}

void ZQfmFrameWorker::resetCount()
{
    m_plusTimer.stop();
    m_piece = 0;
    m_hasCurrent = false;
}

void ZQfmFrameWorker::onPosTick()
{
    if (!m_object || !m_time || !ZSafeObjectRegistry::instance()->isAlive(m_object)) {
        // The followed object is gone
        m_posTimer.stop();
        m_plusTimer.stop();
        m_object = nullptr;
        m_time = nullptr;
        m_piece = 0;
        m_hasCurrent = false;
        emit sTimeCodeEnable(false);
        return;
    }
    const MTCPacket now = MTCPacket::fromMilliseconds(m_fpsType, m_time());
    if (m_hasCurrent && !moved(now, m_current))
        return;
    m_plusTimer.stop();
    while (m_piece > 0 && m_piece <= 7)
        sendPiece(m_piece++);
    m_current = now;
    m_hasCurrent = true;
    sendPiece(0);
    m_piece = 1;
    m_plusTimer.start(quarterFrameMs(m_fpsType));
}

void ZQfmFrameWorker::onPlusTick()
{
    if (m_piece <= 0 || m_piece > 7) {
        m_plusTimer.stop();
        m_piece = 0;
        return;
    }
    sendPiece(m_piece++);
    if (m_piece > 7) {
        m_plusTimer.stop();
        m_piece = 0;
    }
}

void ZQfmFrameWorker::sendPiece(int piece)
{
    emit sSendQfmPlus(mtcQuarterFrameMessage(m_current, piece));
    if (piece == 3) {
        MTCPacket earlier = m_current;
        earlier.previousFrame();
        emit sTimeCodeString(earlier.toString());
    } else if (piece == 7) {
        emit sTimeCodeString(m_current.toString());
    }
}
