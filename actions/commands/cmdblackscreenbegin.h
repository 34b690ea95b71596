#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// First step of a switch to black: keeps the mute state to restore when black ends.
// Position 0 black, true when absent.
class ZV_EXPORT BlackScreenBegin : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BlackScreenBegin, 3)

public:
    explicit BlackScreenBegin(bool black);
    explicit BlackScreenBegin(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &BlackScreenBegin::m_black)); }

    // Going to black from not black: "Mute" is copied to "RT_MuteQuitBlack".
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    bool m_black = true;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
