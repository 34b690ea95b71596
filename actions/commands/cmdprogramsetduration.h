#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Sets a program's duration (ms). Positions: 0 the program object, 1 the duration.
class ZV_EXPORT SetDuration : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 416;
    int type() const override { return TypeId; }

    SetDuration(ZProgramItem *program, int duration);
    explicit SetDuration(const ZDataPack &pack);

    // Sets the duration, then sends message 1301 (synchronous) with the program; nothing for none.
    void redo() override;

    ZProgramItem *program() const { return m_program; }
    int duration() const { return m_duration; }

private:
    ZProgramItem *m_program = nullptr;
    int m_duration = 0;
};

} // namespace Program
} // namespace CmdImpl
