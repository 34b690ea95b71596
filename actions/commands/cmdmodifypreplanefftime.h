#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Sets a pre-plan's cut-in and cut-out durations (ms), and those of its clones.
class ZV_EXPORT ModifyPrePlanEffTime : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ModifyPrePlanEffTime, 309)

public:
    ModifyPrePlanEffTime(const QString &preplanGuid, qint64 inDuration, qint64 outDuration);
    explicit ModifyPrePlanEffTime(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ModifyPrePlanEffTime::m_preplan),
                               ZCMD::arg(1, &ModifyPrePlanEffTime::m_in), ZCMD::arg(2, &ModifyPrePlanEffTime::m_out));
    }

    // Durations outside 32 bits are clamped; message 1708 for the pre-plan itself only.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    qint64 m_in = 0;
    qint64 m_out = 0;
};

} // namespace Preplan
} // namespace CmdImpl
