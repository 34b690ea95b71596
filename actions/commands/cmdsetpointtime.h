#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Moves a program's time-line pointer; only rebuilt from a received pack. Positions: 0 the program
// object, 1 the point time (ms).
class ZV_EXPORT SetPointTime : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetPointTime, 415)

public:
    explicit SetPointTime(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &SetPointTime::m_program), ZCMD::arg(1, &SetPointTime::m_pointTime));
    }

    // Nothing for no program or a program without a time line.
    void redo() override;

    ZProgramItem *program() const { return m_program; }
    int pointTime() const { return m_pointTime; }

private:
    ZCMD::ZObjectRef<ZProgramItem> m_program;
    int m_pointTime = 0;
};

} // namespace Program
} // namespace CmdImpl
