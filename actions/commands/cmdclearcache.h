#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Preplan {

// Drops every cached pre-plan; only sent by a related host.
class ZV_EXPORT ClearCache : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ClearCache, 324)

public:
    explicit ClearCache(const ZDataPack &pack);
    // No arguments
    static constexpr auto fields() { return ZCMD::fieldList(); }

    void redo() override;
};

} // namespace Preplan
} // namespace CmdImpl
