#include "ipreplancommands.h"

#include <memory>

#include "zinstalledhook.h"

IPrePlanCommands::~IPrePlanCommands() = default;

ZPrePlanMediaItem *IPrePlanCommands::addPrePlan(const QString &, const ZDataPack &, int)
{
    return nullptr;
}

ZCMD::ZCommandPtr IPrePlanCommands::modifyEffectTimes(const QString &, qint64, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IPrePlanCommands::updatePrePlan(const QString &, int, const ZDataPack &)
{
    return {};
}

namespace {
using PrePlanCommandsHook = ZInstalledHook<std::unique_ptr<IPrePlanCommands>>;
} // namespace

IPrePlanCommands *prePlanCommands()
{
    return PrePlanCommandsHook::object();
}

void installPrePlanCommands(IPrePlanCommands *commands)
{
    PrePlanCommandsHook::install(std::unique_ptr<IPrePlanCommands>(commands));
}
