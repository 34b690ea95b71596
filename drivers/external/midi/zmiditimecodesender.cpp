#include "drivers/external/midi/zmiditimecodesender.h"

#include <QDebug>

#include "drivers/external/midi/preplanqfmframeworker.h"
#include "drivers/external/midi/progfileqfmframeworker.h"
#include "engine/core/reelboxtypes.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/midi/zmidiout.h"
#include "base/core/zorvanecategory.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace {

// How often the workers read the followed object's time
constexpr int kPositionMs = 5;

} // namespace

ZMidiTimeCodeSender::ZMidiTimeCodeSender(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    m_preplanWorker = new PreplanQFMFrameWorker;
    m_fileWorker = new ProgFileQFMFrameWorker;
    connectWorker(m_preplanWorker);
    connectWorker(m_fileWorker);
    m_preplanWorker->moveToThread(&m_thread);
    m_fileWorker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_preplanWorker, &QObject::deleteLater);
    connect(&m_thread, &QThread::finished, m_fileWorker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("ZMidiTimeCodeSender"));
    m_thread.start(QThread::TimeCriticalPriority);
}

ZMidiTimeCodeSender::~ZMidiTimeCodeSender()
{
    m_thread.quit();
    m_thread.wait();
}

void ZMidiTimeCodeSender::connectWorker(QObject *worker)
{
    auto *w = static_cast<ZQfmFrameWorker *>(worker);
    connect(w, &ZQfmFrameWorker::sSendQfmPlus, this, &ZMidiTimeCodeSender::sendQfmPlus, Qt::QueuedConnection);
    connect(w, &ZQfmFrameWorker::sTimeCodeString, this, &ZMidiTimeCodeSender::timeCodeSendString,
            Qt::QueuedConnection);
    connect(w, &ZQfmFrameWorker::sTimeCodeEnable, this, &ZMidiTimeCodeSender::timeCodeSendEnable,
            Qt::QueuedConnection);
}

void ZMidiTimeCodeSender::showStopTime(ZQfmFrameWorker *worker, qint64 ms)
{
    // Through the worker, after its timers have stopped: a running time it sent before comes first
    const QString text = msecsToTimeString(ms);
    QMetaObject::invokeMethod(worker, [worker, text] { emit worker->sTimeCodeString(text); }, Qt::QueuedConnection);
}

int ZMidiTimeCodeSender::outFps()
{
    // No rate code outside 0 to 3 exists on the wire: its frames would not match the rate sent
    const int code = ZConfiger::instance()->getConfigInt(QStringLiteral("MTCOutFPS"));
    return code >= 0 && code <= 3 ? code : 1;
}

void ZMidiTimeCodeSender::followPreplan(ZPrePlanMediaItem *preplan)
{
    m_preplan = preplan;
    {
        QMutexLocker lock(&m_clockMutex);
        m_playedMs = 0;
        m_playingSince = -1;
    }
    m_preplanState = TCSnd_None;
    m_preplanWorker->follow(preplan, [this] { return preplanTimeMs(); }, outFps());
}

void ZMidiTimeCodeSender::followProgFile(ZSafeObject *file, const PositionSource &position, qint64 offsetMs)
{
    m_file = file;
    {
        QMutexLocker lock(&m_clockMutex);
        m_position = position;
        m_fileOffsetMs = offsetMs;
    }
    m_fileState = -1;
    m_fileWorker->follow(file, [this] { return progFileTimeMs(); }, outFps());
}

void ZMidiTimeCodeSender::applyRate()
{
    m_preplanWorker->setFpsType(outFps());
    m_fileWorker->setFpsType(outFps());
}

qint64 ZMidiTimeCodeSender::preplanTimeMs() const
{
    QMutexLocker lock(&m_clockMutex);
    qint64 ms = m_playedMs + m_offsetMs;
    if (m_playingSince >= 0)
        ms += m_clock.elapsed() - m_playingSince;
    if (m_loopMs > 0)
        ms %= m_loopMs;
    return ms;
}

qint64 ZMidiTimeCodeSender::progFileTimeMs() const
{
    QMutexLocker lock(&m_clockMutex);
    const qint64 position = m_position ? m_position() : 0;
    return (position < 0 ? 0 : position) + m_fileOffsetMs;
}

void ZMidiTimeCodeSender::sendQfmPlus(const QByteArray &message)
{
    if (ZMidiOut *out = ZMidiOut::instance())
        out->sendTimeCodeMessage(message);
}

void ZMidiTimeCodeSender::sendFullFrame(qint64 ms)
{
    const MTCPacket packet = MTCPacket::fromMilliseconds(outFps(), ms);
    sendQfmPlus(mtcFullFrameMessage(packet));
    emit timeCodeSendString(packet.toString());
}

void ZMidiTimeCodeSender::onPreplanStateChanged(TCSnd_Stage_State state)
{
    {
        QMutexLocker lock(&m_clockMutex);
        if (state == TCSnd_Playing) {
            if (m_playingSince < 0)
                m_playingSince = m_clock.elapsed();
        } else if (state == TCSnd_Paused || state == TCSnd_Stopped) {
            if (m_playingSince >= 0)
                m_playedMs += m_clock.elapsed() - m_playingSince;
            m_playingSince = -1;
            if (state == TCSnd_Stopped)
                m_playedMs = 0;
        }
        if (m_preplan) {
            const st_PreplanMediaStru *record = m_preplan->preplanRecord();
            m_offsetMs = record->timeCodeOffset;
            m_loopMs = record->timeCodeLoop && record->timeCodeLoopPeroid > 0 ? record->timeCodeLoopPeroid : 0;
        }
    }
    const TCSnd_Stage_State previous = m_preplanState;
    m_preplanState = state;
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("MTCOutObj")) != 0 || !m_preplan
        || !ZSafeObjectRegistry::instance()->isAlive(m_preplan.data()) || !m_preplan->timeCodeSend())
        return;

    emit timeCodeSendEnable(true);
    switch (state) {
    case TCSnd_Playing:
        if (previous == TCSnd_None || previous == TCSnd_Stopped) {
            sendQfmPlus(mtcStartMessage());
            emit m_preplanWorker->sResetCount();
        } else {
            sendQfmPlus(mtcContinueMessage());
        }
        emit m_preplanWorker->sStartPosTimer(kPositionMs);
        break;
    case TCSnd_Paused:
        emit m_preplanWorker->sStopPosTimer();
        emit m_preplanWorker->sStopPlusTimer();
        sendQfmPlus(mtcStopMessage());
        break;
    case TCSnd_Stopped:
        emit m_preplanWorker->sResetCount();
        emit m_preplanWorker->sStopPosTimer();
        emit m_preplanWorker->sStopPlusTimer();
        sendFullFrame(m_offsetMs);
        sendQfmPlus(mtcStopMessage());
        showStopTime(m_preplanWorker, m_offsetMs);
        break;
    default:
        break;
    }
}

void ZMidiTimeCodeSender::onProgFileStateChanged(int state)
{
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("MTCOutObj")) != 1 || !m_file
        || !ZSafeObjectRegistry::instance()->isAlive(m_file))
        return;
    emit timeCodeSendEnable(true);
    const int previous = m_fileState;
    switch (state) {
    case PS_OPENED:
    case PS_SEEK_COMPLETE:
        sendFullFrame(progFileTimeMs());
        break;
    case PS_PAUSED:
        if (previous != PS_SEEK_COMPLETE)
            sendFullFrame(progFileTimeMs());
        emit m_fileWorker->sStopPosTimer();
        emit m_fileWorker->sStopPlusTimer();
        sendQfmPlus(mtcStopMessage());
        break;
    case PS_PLAYING:
        if (previous == PS_READY || previous == PS_OPENED) {
            sendQfmPlus(mtcStartMessage());
            emit m_fileWorker->sResetCount();
        } else {
            sendQfmPlus(mtcContinueMessage());
        }
        emit m_fileWorker->sStartPosTimer(kPositionMs);
        break;
    case PS_LOOPED:
        emit m_fileWorker->sStopPosTimer();
        emit m_fileWorker->sStopPlusTimer();
        break;
    case PS_STOPED:
        emit m_fileWorker->sStopPosTimer();
        emit m_fileWorker->sStopPlusTimer();
        emit m_fileWorker->sResetCount();
        sendQfmPlus(mtcStopMessage());
        showStopTime(m_fileWorker, m_fileOffsetMs);
        break;
    default:
        qCDebug(zorvaneCategory) << "ZMidiTimeCodeSender::onPlayStateChanged -> state：" << state;
        break;
    }
    m_fileState = state;
}
