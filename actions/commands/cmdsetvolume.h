#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Sets the global volume of the sound cards ("Volume", 0..100); position 0, 100 when absent.
class ZV_EXPORT SetVolume : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetVolume, 2)

public:
    // Clamped to 0..100.
    explicit SetVolume(int volume);
    explicit SetVolume(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &SetVolume::m_volume)); }

    // Applies and stores the clamped volume; 0 mutes and above 0 unmutes through a nested
    // SetMute; posts 1009.
    void redo() override;
    int volume() const { return m_volume; }

protected:
    int attributes() const override { return 0x27; }

private:
    int m_volume = 100;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
