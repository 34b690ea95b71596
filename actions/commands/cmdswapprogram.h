#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Exchanges two programs' places in the show. Positions: 0 the first, 1 the second program object.
class ZV_EXPORT SwapProgram : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SwapProgram, 414)

public:
    SwapProgram(ZProgramItem *first, ZProgramItem *second);
    explicit SwapProgram(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &SwapProgram::m_first), ZCMD::target(1, &SwapProgram::m_second));
    }

    // Swaps, then sends message 1300 (synchronous) with the pair; nothing when either is none.
    void redo() override;

    ZProgramItem *first() const { return m_first; }
    ZProgramItem *second() const { return m_second; }

private:
    ZCMD::ZObjectRef<ZProgramItem> m_first;
    ZCMD::ZObjectRef<ZProgramItem> m_second;
};

} // namespace Program
} // namespace CmdImpl
