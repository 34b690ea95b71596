#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Exchanges two programs' places in the show. Positions: 0 the first, 1 the second program object.
class ZV_EXPORT SwapProgram : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 414;
    int type() const override { return TypeId; }

    SwapProgram(ZProgramItem *first, ZProgramItem *second);
    explicit SwapProgram(const ZDataPack &pack);

    // Swaps, then sends message 1300 (synchronous) with the pair; nothing when either is none.
    void redo() override;

    ZProgramItem *first() const { return m_first; }
    ZProgramItem *second() const { return m_second; }

private:
    ZProgramItem *m_first = nullptr;
    ZProgramItem *m_second = nullptr;
};

} // namespace Program
} // namespace CmdImpl
