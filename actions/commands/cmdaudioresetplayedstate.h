#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Clears the played flag of every entry but the playing one.
class ZV_EXPORT AudioResetPlayedState : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioResetPlayedState, 810)

public:
    AudioResetPlayedState();
    explicit AudioResetPlayedState(const ZDataPack &pack);
    // No arguments
    static constexpr auto fields() { return ZCMD::fieldList(); }

    void redo() override;
};

} // namespace AudioPlay
} // namespace CmdImpl
