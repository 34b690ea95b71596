#include "actions/commands/cmdmodifypreplantimcodesend.h"

#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

void ModifyPrePlanTimCodeSend::apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value)
{
    preplan->setTimeCodeSend(flag, value);
}

} // namespace Preplan
} // namespace CmdImpl
