#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Drops one pre-plan from the cache; only sent by a related host.
class ZV_EXPORT RemoveCache : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 323;
    int type() const override { return TypeId; }

    explicit RemoveCache(const ZDataPack &pack);

    void redo() override;

private:
    ZPrePlanMediaItem *m_preplan = nullptr;
};

} // namespace Preplan
} // namespace CmdImpl
