#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Sets the background music's global volume; 0 mutes it, anything above unmutes it.
class ZV_EXPORT AudioGlobalVolumeSet : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioGlobalVolumeSet, 808)

public:
    explicit AudioGlobalVolumeSet(int volume);
    explicit AudioGlobalVolumeSet(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &AudioGlobalVolumeSet::m_volume)); }

    void redo() override;

private:
    int m_volume = 0;
};

} // namespace AudioPlay
} // namespace CmdImpl
