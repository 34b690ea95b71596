#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Locks or unlocks the edit area ("RT_Locked"); position 0, false when absent.
class ZV_EXPORT Lock : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Lock, 5)

public:
    explicit Lock(bool locked);
    explicit Lock(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &Lock::m_locked)); }

    // Nothing on a backup host; else writes the state and sends 1106.
    void redo() override;

protected:
    int attributes() const override { return 0x2b; }

private:
    bool m_locked = false;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
