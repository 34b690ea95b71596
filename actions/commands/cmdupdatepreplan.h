#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Overwrites a pre-plan's stored programs with a new programs pack and sets how it was made.
class ZV_EXPORT UpdatePrePlan : public ZCMD::ZCommandAction
{
    ZV_COMMAND(UpdatePrePlan, 310)

public:
    UpdatePrePlan(const QString &preplanGuid, int createType, const ZDataPack &programs);
    explicit UpdatePrePlan(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &UpdatePrePlan::m_preplan), ZCMD::arg(1, &UpdatePrePlan::m_createType),
                               ZCMD::child(0, &UpdatePrePlan::m_programs));
    }

    // Nothing when the pre-plan is gone; message 1708 from the pre-plan. Main thread.
    void redo() override;
    // Writes a debug line only.
    void undo() override;

protected:
    int attributes() const override { return 0x05; }

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    int m_createType = 0;
    ZDataPack m_programs;
};

} // namespace Preplan
} // namespace CmdImpl
