#include "actions/commands/cmdmodifypreplantimcodesend.h"

#include "base/core/zcommandfactory.h"
#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

namespace {
const ZCMD::ZCommandRegistration<ModifyPrePlanTimCodeSend> timCodeSendRegistration(ModifyPrePlanTimCodeSend::TypeId);
}

void ModifyPrePlanTimCodeSend::apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value)
{
    preplan->setTimeCodeSend(flag, value);
}

} // namespace Preplan
} // namespace CmdImpl
