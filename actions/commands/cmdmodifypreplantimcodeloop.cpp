#include "actions/commands/cmdmodifypreplantimcodeloop.h"

#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

void ModifyPrePlanTimCodeLoop::apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value)
{
    preplan->setTimeCodeLoop(flag, value);
}

} // namespace Preplan
} // namespace CmdImpl
