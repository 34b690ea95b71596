// Following an incoming time code: seeking the sequence in use, calling its pre-plans
#include "model/project/timecode/ztimecodemanager.h"

#include <QDebug>
#include <cmath>

#include "model/project/preplan/zpreplaninvoker.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zexternalcontroltypes.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"

namespace ztimecodemanagerfollow {

// Frames a running time code may move between two events and still run on (quarter frames come
// in sets of two frames)
constexpr qint64 RunningFrames = 3;

qint64 millisecondsOf(const MTCPacket &tc)
{
    return (qint64(tc.hour) * 3600 + tc.min * 60 + tc.sec) * 1000
        + qint64(std::trunc(tc.frame * 1000.0 / mtcFrameRate(tc.fpsType)));
}

// Whether an event of the device carries a time: MIDI frames and full frames, linear frames
bool carriesTime(int deviceType, int msgType)
{
    if (deviceType == ECD_MidiIn)
        return msgType == MTC_Frame || msgType == MTC_FullFrame;
    return deviceType == ECD_AudioIn && msgType == 0;
}

// Whether the event ends the time code: MIDI stop and reset, linear loss
bool endsTime(int deviceType, int msgType)
{
    if (deviceType == ECD_MidiIn)
        return msgType == MTC_Stop || msgType == MTC_Reset;
    return deviceType == ECD_AudioIn && msgType == 2;
}

// A locked show is moved by no time code: the time is still told, nothing is called or sought
bool showLocked()
{
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RT_Locked"));
}

} // namespace ztimecodemanagerfollow

qint64 ZTimeCodeManager::offsetMs() const
{
    return qint64(std::trunc(ZConfiger::instance()->getConfigDouble(QStringLiteral("MTCOffset"))));
}

void ZTimeCodeManager::followTimeCode(int deviceType, int msgType, const MTCPacket &timeCode)
{
    using namespace ztimecodemanagerfollow;
    const int mode = ZConfiger::instance()->getConfigInt(QStringLiteral("TimeCodeMode"));
    const int wanted = mode == 1 ? ECD_AudioIn : ECD_MidiIn;
    if (deviceType != wanted)
        return;
    if (endsTime(deviceType, msgType)) {
        stopFollowing();
        return;
    }
    if (!carriesTime(deviceType, msgType) || !timeCode.isValid())
        return;
    const MTCPacket last = m_timeCode;
    const bool wasFollowing = m_following;
    m_timeCode = timeCode;
    m_lastTimeAt.start();
    m_source = mode == 1 ? 1 : 0;
    if (!m_following) {
        m_following = true;
        m_textTimer.start();
        onTextTimer();
    }
    const qint64 moved = timeCode.totalFrames() - last.totalFrames();
    const bool runsOn = wasFollowing && last.fpsType == timeCode.fpsType && moved >= 0 && moved <= RunningFrames;
    if (!runsOn) {
        // A jump: sought once it settles
        m_seekTimer.start();
        return;
    }
    // A seek to come takes the latest time
    if (m_seekTimer.isActive())
        return;
    // Locked: once unlocked, the entry the time is in is called again
    if (showLocked()) {
        m_calledFrom = -1;
        m_pendingSeekGuid.clear();
        return;
    }
    // Running on: the entry it is in now, when it is another than the one called last
    const std::optional<Seek> pick = preplanSeek_mtc(timeCode, offsetMs());
    if (!pick)
        return;
    const qint64 from = millisecondsOf(timeCode) - pick->offset;
    if (from == m_calledFrom)
        return;
    m_calledFrom = from;
    seekPreplan(pick->preplanGuid, pick->offset);
}

void ZTimeCodeManager::stopFollowing()
{
    m_following = false;
    m_seekTimer.stop();
    m_textTimer.stop();
    m_calledFrom = -1;
    m_pendingSeekGuid.clear();
}

void ZTimeCodeManager::onSeekTimer()
{
    if (!m_following)
        return;
    if (ztimecodemanagerfollow::showLocked()) {
        m_calledFrom = -1;
        m_pendingSeekGuid.clear();
        return;
    }
    const std::optional<Seek> pick = preplanSeek_mtc(m_timeCode, offsetMs());
    if (!pick) {
        m_calledFrom = -1;
        return;
    }
    m_calledFrom = ztimecodemanagerfollow::millisecondsOf(m_timeCode) - pick->offset;
    seekPreplan(pick->preplanGuid, pick->offset);
}

void ZTimeCodeManager::onTextTimer()
{
    // A source that went quiet without a stop
    if (m_lastTimeAt.elapsed() > QuietMs) {
        stopFollowing();
        return;
    }
    emit timeCodeStringChanged(m_source, timeString(m_timeCode, offsetMs()));
    seekWhenOpen();
}

void ZTimeCodeManager::seekPreplan(const QString &preplanGuid, qint64 positionMs)
{
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(preplanGuid));
    if (!preplan) {
        qDebug() << "ZTimeCodeManager::seekPreplan -> pPreplan by guid is null:" << preplanGuid;
        return;
    }
    // The pre-plan called last, still shown as it was called: the output is moved
    const QList<ZProgramItem *> captured = currentStagePrograms();
    ZStageItem *stage = StageManagerGetter()->currentStage();
    const QList<ZProgramItem *> shown = stage ? stage->programList() : QList<ZProgramItem *>();
    bool stillShown = currentPreplan() == preplan && !captured.isEmpty() && !shown.isEmpty();
    for (ZProgramItem *program : shown)
        stillShown = stillShown && captured.contains(program);
    if (stillShown) {
        const QList<ZProgramItem *> output = ZProgramManager::instance()->realStagePrograms();
        if (!output.isEmpty()) {
            qDebug() << "================================seekPreplan::groupSeek================================";
            ZPreplanInvoker::instance()->requestGroupSeek(output.first()->guid(), positionMs);
        }
        return;
    }
    qDebug() << "================================seekPreplan::invoke:State_Stop================================";
    // The called pre-plan's copy on the output takes the task's id
    const QString task = ZSafeObjectRegistry::createGuid();
    invokePreplan(preplanGuid, task);
    // At its moment it plays from its start; past it, it is moved there once its programs open
    m_pendingSeekGuid.clear();
    if (positionMs <= 0)
        return;
    m_pendingSeekGuid = task;
    m_pendingSeekMs = positionMs;
    m_pendingSince.start();
}

void ZTimeCodeManager::seekWhenOpen()
{
    if (m_pendingSeekGuid.isEmpty())
        return;
    if (m_pendingSince.elapsed() > m_seekWaitMs || ztimecodemanagerfollow::showLocked()) {
        m_pendingSeekGuid.clear();
        return;
    }
    // The copy is made when the call's task runs, which may wait behind another cut
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(m_pendingSeekGuid));
    if (!preplan || preplan->programs(false).isEmpty())
        return;
    // The time that has run since the call counts
    const qint64 position = m_pendingSeekMs + m_pendingSince.elapsed();
    const QString guid = m_pendingSeekGuid;
    m_pendingSeekGuid.clear();
    qDebug() << "================================seekPreplan::groupSeek================================";
    ZPreplanInvoker::instance()->requestPreplanSeek(guid, position);
}

void ZTimeCodeManager::invokePreplan(const QString &preplanGuid, const QString &taskGuid)
{
    IHostLink *network = hostLink();
    const int role = network->role();
    if (role == 4)
        return;
    if (role != 16 && role == 8 && !network->connectionNames(2).isEmpty())
        return;
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    if (detector && !detector->canSwitch()) {
        qDebug() << "ZTimeCodeManager::invokePreplan -> Switch not allow:" << detector->switchText();
        return;
    }
    if (!dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(preplanGuid))) {
        qDebug() << "ZTimeCodeManager::invokePreplan -> pPreplan by guid is null:" << preplanGuid;
        return;
    }
    qDebug() << "================================invokePreplan::invoke:State_Play================================";
    ZPreplanInvoker::instance()->requestOpenTimeCodePreplan(preplanGuid, taskGuid, ZStageIds::OutputStage, 1);
}
