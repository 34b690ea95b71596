#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Takes a program out of the show. Position 0: the program object.
class ZV_EXPORT RemoveProgram : public ZCMD::ZCommandAction
{
    ZV_COMMAND(RemoveProgram, 402)

public:
    explicit RemoveProgram(ZProgramItem *program);
    explicit RemoveProgram(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::target(0, &RemoveProgram::m_program)); }

    // Nothing for "{nullptr_guid}"; the precondition fails when the program is gone.
    void redo() override;

    ZProgramItem *program() const { return m_program; }

private:
    ZCMD::ZObjectRef<ZProgramItem> m_program;
};

} // namespace Program
} // namespace CmdImpl
