#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Sets the background music's global mute.
class ZV_EXPORT AudioGlobalMuteSet : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 809;
    int type() const override { return TypeId; }

    explicit AudioGlobalMuteSet(bool mute);
    explicit AudioGlobalMuteSet(const ZDataPack &pack);

    void redo() override;

private:
    bool m_mute = false;
};

} // namespace AudioPlay
} // namespace CmdImpl
