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
public:
    static constexpr int TypeId = 322;
    int type() const override { return TypeId; }

    // The foreground flag comes before the pass-on flag; they travel as arguments 2 and 1.
    CachePrePlan(ZPrePlanMediaItem *preplan, bool foreground, bool passOn);
    // Resolves the pre-plan at once; null when the GUID names none here.
    explicit CachePrePlan(const ZDataPack &pack);

    void redo() override;

private:
    ZPrePlanMediaItem *m_preplan = nullptr;
    bool m_passOn = false;
    bool m_foreground = false;
};

} // namespace Preplan
} // namespace CmdImpl
