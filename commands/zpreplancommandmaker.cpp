// The commands layer's maker of the commands the pre-plan items run on themselves; installed when
// the library loads.
#include "ipreplancommands.h"

#include "cmdaddpreplanex.h"
#include "cmdmodifypreplanefftime.h"
#include "cmdupdatepreplan.h"
#include "zcommandmanager.h"

namespace {

class PrePlanCommandMaker final : public IPrePlanCommands
{
public:
    ZPrePlanMediaItem *addPrePlan(const QString &groupGuid, const ZDataPack &record, int index) override
    {
        auto command = QSharedPointer<CmdImpl::Preplan::AddPreplanEx>::create(groupGuid, record, index);
        ZCMD::executeCommand(command);
        return command->created();
    }
    ZCMD::ZCommandPtr modifyEffectTimes(const QString &preplanGuid, qint64 inDuration, qint64 outDuration) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Preplan::ModifyPrePlanEffTime(preplanGuid, inDuration, outDuration));
    }
    ZCMD::ZCommandPtr updatePrePlan(const QString &preplanGuid, int createType, const ZDataPack &programs) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Preplan::UpdatePrePlan(preplanGuid, createType, programs));
    }
};

const bool prePlanCommandsInstalled = [] {
    installPrePlanCommands(new PrePlanCommandMaker);
    return true;
}();

} // namespace
