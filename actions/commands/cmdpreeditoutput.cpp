#include "actions/commands/cmdpreeditoutput.h"

#include <QPointer>
#include <QThread>

#include "actions/commands/cmdclearprogram.h"
#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdpreeditoutputend.h"
#include "actions/commands/cmdsetmute.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zetaprogramitem.h"
#include "actions/commands/zguidmaps.h"
#include "base/core/zmessages.h"
#include "base/common/znetpointer.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace UserCommand {

namespace {
bool switchAllowedNow()
{
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    return !detector || detector->canSwitch();
}

QVariant preeditOutputClock()
{
    return QVariant(qint64(ZShowEngine::correctClock(2)));
}

// On a host that meets no other host there is no time to agree. Its copies play from the frame
// that runs the play (0: the engine starts their clock there, after their media loaded)...
QVariant aloneStartClock()
{
    return QVariant(qint64(0));
}

// ...and the cut is due now, which makes the engine render that frame at once.
QVariant aloneCutClock()
{
    return QVariant(qint64(ZShowEngine::clockNow()));
}

// Leaves the black output: the old output programs are emptied first.
void leaveBlackOutput()
{
    QStringList emptied;
    for (ZProgramItem *program : ZProgramManager::instance()->realStagePrograms()) {
        if (auto *zeta = qobject_cast<ZetaProgramItem *>(program))
            zeta->setZetaSync(false);
        if (ZPrePlanMediaItem *preplan = program->fromPreplan())
            preplan->rebuildPacks();
        emptied << program->guid();
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Program::ClearProgram(emptied, false)));
    GlobalCtrl::SetMute::restoreAfterBlack();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
    zmsg::post<ZMsg::BlackSwitchBegin>(nullptr, false, false);
    zmsg::post<ZMsg::BlackSwitchEnd>(nullptr, false, false);
}
} // namespace

PreeditOutput::PreeditOutput(const QStringList &newGuids, const QMap<QString, QString> &guidMap)
    : m_newGuids(newGuids), m_guidMap(guidMap)
{
    writeFields(*this);
}

PreeditOutput::PreeditOutput(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

bool PreeditOutput::canExecute()
{
    return switchAllowedNow();
}

void PreeditOutput::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::PreeditOutput));
    if (!switchAllowedNow())
        return;
    const bool grouped = point.takesPart();
    const ZNetPointer::ValueProvider startClock = grouped ? preeditOutputClock : aloneStartClock;
    const ZNetPointer::ValueProvider cutClock = grouped ? preeditOutputClock : aloneCutClock;
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("RT_BlackOutput")))
        leaveBlackOutput();
    ZStageItem *preedit = ZStageManager::instance()->findStage(ZStageIds::PreeditStage);
    const int count = preedit ? int(preedit->programList().size()) : 0;
    while (m_newGuids.size() < count)
        m_newGuids << ZSafeObjectRegistry::createGuid();
    zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
    fillPreeditGuidMap(m_newGuids, m_guidMap);
    const QMap<QString, QString> agreed = agreeGuidMap(point, 8000, 526, m_guidMap);
    const QStringList made = ZProgramManager::instance()->copyPreeditToOutput(agreed);
    point.wait(10000, 534);
    // The other hosts rely on this pause before the copies are looked up
    if (grouped)
        QThread::msleep(10);

    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<QPointer<ZProgramItem>> incoming;
    QStringList preplans;
    for (const QString &guid : made) {
        auto *program = dynamic_cast<ZProgramItem *>(registry->find(guid));
        if (!program)
            continue;
        incoming << program;
        if (ZPrePlanMediaItem *preplan = program->fromPreplan())
            preplans << preplan->guid();
    }
    if (!preplans.isEmpty())
        ZReadyWait::syncRequestOnMain(ZReadyWait::PreplansLoaded, preplans, 5000);
    const qint64 playClock = point.waitClock(8000, 569, startClock);
    for (const QPointer<ZProgramItem> &program : qAsConst(incoming)) {
        if (!program || !registry->isAlive(program.data()) || !program->fromPreplan())
            continue;
        ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new GlobalCtrl::PlayPause(program->fromPreplan()->guid(), true, playClock)));
    }
    const qint64 cutTime = point.waitClock(5000, 581, cutClock);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Canvas::PreeditOutputEnd(cutTime)));
}

} // namespace UserCommand
} // namespace CmdImpl
