#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Selects the sequence in use by its index (-1 none) through the panel; nothing without one.
class ZV_EXPORT SetCurrentUseOrder : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetCurrentUseOrder, 905)

public:
    explicit SetCurrentUseOrder(int index);
    explicit SetCurrentUseOrder(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &SetCurrentUseOrder::m_index)); }

    void redo() override;

private:
    int m_index = -1;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
