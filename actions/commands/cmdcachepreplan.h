#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Caches one pre-plan unless one of its media is too large (7680 × 4320 pixels or more); a
// foreground refusal warns the operator, except on a networked host that is neither master nor
// slave.
class ZV_EXPORT CachePrePlan : public ZCMD::ZCommandAction
{
    ZV_COMMAND(CachePrePlan, 322)

public:
    // The foreground flag comes before the pass-on flag; they travel as arguments 2 and 1.
    CachePrePlan(ZPrePlanMediaItem *preplan, bool foreground, bool passOn);
    // A pre-plan the GUID names none of here caches nothing (the command still runs).
    explicit CachePrePlan(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::typedTarget(0, &CachePrePlan::m_preplan), ZCMD::arg(1, &CachePrePlan::m_passOn),
                               ZCMD::arg(2, &CachePrePlan::m_foreground));
    }

    void redo() override;

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    bool m_passOn = false;
    bool m_foreground = false;
};

} // namespace Preplan
} // namespace CmdImpl
