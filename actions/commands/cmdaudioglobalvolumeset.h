#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Sets the background music's global volume; 0 mutes it, anything above unmutes it.
class ZV_EXPORT AudioGlobalVolumeSet : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 808;
    int type() const override { return TypeId; }

    explicit AudioGlobalVolumeSet(int volume);
    explicit AudioGlobalVolumeSet(const ZDataPack &pack);

    void redo() override;

private:
    int m_volume = 0;
};

} // namespace AudioPlay
} // namespace CmdImpl
