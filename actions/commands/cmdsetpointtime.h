#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Moves a program's time-line pointer; only rebuilt from a received pack. Positions: 0 the program
// object, 1 the point time (ms).
class ZV_EXPORT SetPointTime : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 415;
    int type() const override { return TypeId; }

    explicit SetPointTime(const ZDataPack &pack);

    // Nothing for no program or a program without a time line.
    void redo() override;

    ZProgramItem *program() const { return m_program; }
    int pointTime() const { return m_pointTime; }

private:
    ZProgramItem *m_program = nullptr;
    int m_pointTime = 0;
};

} // namespace Program
} // namespace CmdImpl
