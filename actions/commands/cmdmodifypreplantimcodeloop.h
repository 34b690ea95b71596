#pragma once

#include "actions/commands/cmdpreplantimecodesetting.h"

namespace CmdImpl {
namespace Preplan {

// Switches the looping of the pre-plan's time code, with its period.
// Peers rebuild it from its pack under its own id.
class ZV_EXPORT ModifyPrePlanTimCodeLoop : public PrePlanTimeCodeSetting
{
    ZV_COMMAND(ModifyPrePlanTimCodeLoop, 312)

public:
    using PrePlanTimeCodeSetting::PrePlanTimeCodeSetting;

protected:
    void apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value) override;
};

} // namespace Preplan
} // namespace CmdImpl
