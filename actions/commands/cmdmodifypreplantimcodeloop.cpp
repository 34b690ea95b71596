#include "actions/commands/cmdmodifypreplantimcodeloop.h"

#include "base/core/zcommandfactory.h"
#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

namespace {
const ZCMD::ZCommandRegistration<ModifyPrePlanTimCodeLoop> timCodeLoopRegistration(ModifyPrePlanTimCodeLoop::TypeId);
}

void ModifyPrePlanTimCodeLoop::apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value)
{
    preplan->setTimeCodeLoop(flag, value);
}

} // namespace Preplan
} // namespace CmdImpl
