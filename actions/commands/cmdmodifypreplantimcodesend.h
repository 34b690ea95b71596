#pragma once

#include "actions/commands/cmdpreplantimecodesetting.h"

namespace CmdImpl {
namespace Preplan {

// Switches the sending of time code while the pre-plan plays, with its offset.
// Peers rebuild it from its pack under its own id.
class ZV_EXPORT ModifyPrePlanTimCodeSend : public PrePlanTimeCodeSetting
{
    ZV_COMMAND(ModifyPrePlanTimCodeSend, 311)

public:
    using PrePlanTimeCodeSetting::PrePlanTimeCodeSetting;

protected:
    void apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value) override;
};

} // namespace Preplan
} // namespace CmdImpl
