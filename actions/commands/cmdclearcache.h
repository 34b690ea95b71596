#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Preplan {

// Drops every cached pre-plan; only sent by a related host.
class ZV_EXPORT ClearCache : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 324;
    int type() const override { return TypeId; }

    explicit ClearCache(const ZDataPack &pack);

    void redo() override;
};

} // namespace Preplan
} // namespace CmdImpl
