#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Switches real mode ("RealMode") and makes the matching stage current.
// Positions: 0 real mode (false when absent), 1 force.
class ZV_EXPORT SetWorkMode : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetWorkMode, 12)

public:
    SetWorkMode(bool realMode, bool force);
    explicit SetWorkMode(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &SetWorkMode::m_real), ZCMD::arg(1, &SetWorkMode::m_force));
    }

    // Only while a project is open.
    bool canExecute() override;
    // Nothing when the mode is unchanged and not forced; sends 1107. A missing stage keeps the
    // current one.
    void redo() override;

protected:
    int attributes() const override { return 0x27; }

private:
    bool m_real = false;
    bool m_force = false;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
