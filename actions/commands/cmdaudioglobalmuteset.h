#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Sets the background music's global mute.
class ZV_EXPORT AudioGlobalMuteSet : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioGlobalMuteSet, 809)

public:
    explicit AudioGlobalMuteSet(bool mute);
    explicit AudioGlobalMuteSet(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &AudioGlobalMuteSet::m_mute)); }

    void redo() override;

private:
    bool m_mute = false;
};

} // namespace AudioPlay
} // namespace CmdImpl
