#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Sets the global mute of the sound cards ("Mute"); position 0, true when absent.
class ZV_EXPORT SetMute : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetMute, 1)

public:
    explicit SetMute(bool mute);
    explicit SetMute(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &SetMute::m_mute)); }

    // Applies and stores the state (also as the state to restore after black); posts 1010.
    void redo() override;
    bool isMute() const { return m_mute; }
    // The sound as the black output leaves it, on this host: with "BlackNoAudio" the state kept
    // when black began ("RT_MuteQuitBlack") comes back (nothing otherwise).
    static void restoreAfterBlack();

protected:
    int attributes() const override { return 0x27; }

private:
    bool m_mute = true;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
