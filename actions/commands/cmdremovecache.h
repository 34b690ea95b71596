#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Drops one pre-plan from the cache; only sent by a related host.
class ZV_EXPORT RemoveCache : public ZCMD::ZCommandAction
{
    ZV_COMMAND(RemoveCache, 323)

public:
    explicit RemoveCache(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &RemoveCache::m_preplan)); }

    void redo() override;

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
};

} // namespace Preplan
} // namespace CmdImpl
