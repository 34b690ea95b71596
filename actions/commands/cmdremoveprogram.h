#pragma once

#include "base/core/zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Takes a program out of the show. Position 0: the program object.
class ZV_EXPORT RemoveProgram : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 402;
    int type() const override { return TypeId; }

    explicit RemoveProgram(ZProgramItem *program);
    explicit RemoveProgram(const ZDataPack &pack);

    // Nothing for "{nullptr_guid}"; the precondition fails when the program is gone.
    void redo() override;

    ZProgramItem *program() const { return m_program; }

private:
    ZProgramItem *m_program = nullptr;
};

} // namespace Program
} // namespace CmdImpl
