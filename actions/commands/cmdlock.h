#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Locks or unlocks the edit area ("RT_Locked"); position 0, false when absent.
class ZV_EXPORT Lock : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 5;
    int type() const override { return TypeId; }

    explicit Lock(bool locked);
    explicit Lock(const ZDataPack &pack);

    // Nothing on a backup host; else writes the state and sends 1106.
    void redo() override;

protected:
    int attributes() const override { return 0x2b; }

private:
    bool m_locked = false;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
