// The pre-plans' operator flows, and their tie to the invoker's requests; tied to every invoker as
// it is made.
#include "actions/user/zpreplanflows.h"
#include "actions/user/zactionsuserinit.h"

#include "actions/commands/cmdaddpreplanex.h"
#include "actions/commands/cmdmodifypreplanefftime.h"
#include "actions/commands/cmdupdatepreplan.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/zcommandmanager.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/stage/zstageitem.h"

namespace zpreplanflows {
// UpdatePrePlan of the programs pack, then the pre-plan's picture; nothing for an invalid pack.
bool store(ZPrePlanMediaItem *preplan, int createType, const ZDataPack &programs)
{
    if (!programs.isValid())
        return false;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::UpdatePrePlan(preplan->guid(), createType, programs)));
    preplan->refreshThumbnail();
    return true;
}

} // namespace zpreplanflows

void installPrePlanFlows()
{
    using namespace zpreplanflows;
    ZPreplanInvoker::installMadeHook(&ZPrePlanFlows::connectInvoker);
}

namespace ZPrePlanFlows {

ZPrePlanMediaItem *addPrePlan(const QString &groupGuid, const ZDataPack &record, int index)
{
    auto command = QSharedPointer<CmdImpl::Preplan::AddPreplanEx>::create(groupGuid, record, index);
    ZCMD::executeCommand(command);
    return command->created();
}

void setEffectTimes(const QString &preplanGuid, qint64 inDuration, qint64 outDuration)
{
    ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::Preplan::ModifyPrePlanEffTime(preplanGuid, inDuration, outDuration)));
}

void replacePrograms(ZPrePlanMediaItem *preplan, ZProgramItem *program, int createType)
{
    if (preplan)
        zpreplanflows::store(preplan, createType, preplan->programsOfOnly(program));
}

bool saveProgram(ZPrePlanMediaItem *preplan, ZProgramItem *program, int index)
{
    return preplan && zpreplanflows::store(preplan, preplan->createType(), preplan->programsWithSaved(program, index));
}

void openPrePlan(ZPrePlanMediaItem *preplan, ZStageItem *stage, int transition, bool localOnly)
{
    if (preplan && stage)
        ZUserCallerImpl::instance()->openPreplan(preplan->guid(), stage->guid(), transition, localOnly, -1);
}

void connectInvoker(ZPreplanInvoker *invoker)
{
    const auto direct = Qt::DirectConnection;
    QObject::connect(invoker, &ZPreplanInvoker::addPrePlanRequested, invoker,
                     [](const QString &groupGuid, const ZDataPack &record, int index, ZPrePlanMediaItem **made) {
                         ZPrePlanMediaItem *item = addPrePlan(groupGuid, record, index);
                         if (made)
                             *made = item;
                     },
                     direct);
    QObject::connect(invoker, &ZPreplanInvoker::effectTimesRequested, invoker, &setEffectTimes, direct);
    // The pre-plan calls and seeks of the pre-plans, the commands and the time-code follow
    QObject::connect(invoker, &ZPreplanInvoker::openPrePlanRequested, invoker,
                     [](const QString &preplanGuid, const QString &stageGuid, int transition, bool localOnly,
                        int invokeType) {
                         ZUserCallerImpl::instance()->openPreplan(preplanGuid, stageGuid, transition, localOnly,
                                                                  invokeType);
                     },
                     direct);
    QObject::connect(invoker, &ZPreplanInvoker::openTimeCodePreplanRequested, invoker,
                     [](const QString &preplanGuid, const QString &newGuid, const QString &stageGuid, int transition) {
                         ZUserCallerImpl::instance()->openTimeCodePreplan(preplanGuid, newGuid, stageGuid, transition);
                     },
                     direct);
    QObject::connect(invoker, &ZPreplanInvoker::preplanSeekRequested, invoker,
                     [](const QString &preplanGuid, qint64 position) {
                         ZUserCallerImpl::instance()->preplanSeek(preplanGuid, position);
                     },
                     direct);
    QObject::connect(invoker, &ZPreplanInvoker::groupSeekRequested, invoker,
                     [](const QString &programGuid, qint64 position) {
                         ZUserCallerImpl::instance()->groupSeek(programGuid, position);
                     },
                     direct);
}

} // namespace ZPrePlanFlows
