#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Switches Zeta mode ("ZetaMode") and makes the matching stage current; built only from a pack.
// Positions: 0 Zeta mode (false when absent), 1 force.
class ZV_EXPORT SetZetaMode : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetZetaMode, 13)

public:
    explicit SetZetaMode(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &SetZetaMode::m_zeta), ZCMD::arg(1, &SetZetaMode::m_force));
    }

    // Nothing when the mode is unchanged and not forced; the stage's last program becomes
    // current; sends 1108. A missing stage keeps the current one.
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    bool m_zeta = false;
    bool m_force = false;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
