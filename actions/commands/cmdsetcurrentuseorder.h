#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Selects the sequence in use by its index (-1 none) through the panel; nothing without one.
class ZV_EXPORT SetCurrentUseOrder : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 905;
    int type() const override { return TypeId; }

    explicit SetCurrentUseOrder(int index);
    explicit SetCurrentUseOrder(const ZDataPack &pack);

    void redo() override;

private:
    int m_index = -1;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
