#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Sets a program's duration (ms). Positions: 0 the program object, 1 the duration.
class ZV_EXPORT SetDuration : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetDuration, 416)

public:
    SetDuration(ZProgramItem *program, int duration);
    explicit SetDuration(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &SetDuration::m_program), ZCMD::arg(1, &SetDuration::m_duration));
    }

    // Sets the duration, then sends message 1301 (synchronous) with the program; nothing for none.
    void redo() override;

    ZProgramItem *program() const { return m_program; }
    int duration() const { return m_duration; }

private:
    ZCMD::ZObjectRef<ZProgramItem> m_program;
    int m_duration = 0;
};

} // namespace Program
} // namespace CmdImpl
