#include "base/core/zcommandrebuild.h"

#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"

namespace ZCMD {

QVariant executeRebuilt(const ZCommandPtr &built)
{
    if (!built)
        return QVariant();
    ZCommandPtr command = createCommand(built->type(), built->pack().clone());
    return executeCommand(command ? command : built);
}

void postRebuilt(const ZCommandPtr &built)
{
    if (!built)
        return;
    ZCommandPtr command = createCommand(built->type(), built->pack().clone());
    postCommand(command ? command : built);
}

} // namespace ZCMD
