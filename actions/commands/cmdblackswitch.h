#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace UserCommand {

// Switches the output to black or back on every host of a group at one clock, with a chosen
// fade length. Positions: 0 black (false when absent), 1 the fade length in ms (10 when absent).
class ZV_EXPORT BlackSwitch : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BlackSwitch, 1102)

public:
    // Without a length the setting "SwitchEffLen" is taken.
    explicit BlackSwitch(bool black, const int *fadeMs = nullptr);
    explicit BlackSwitch(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &BlackSwitch::m_black), ZCMD::arg(1, &BlackSwitch::m_fadeMs));
    }

    // False while the switch detector refuses a switch.
    bool canExecute() override;
    // Meets the group at steps 302, 312, 315, 319, 334 and 339 and runs black begin, the mute
    // (with "BlackNoAudio") and black end, each with flag word 0. The length travels to black end;
    // "SwitchEffLen" is never written.
    void redo() override;

    bool isBlack() const { return m_black; }
    int fadeLength() const { return m_fadeMs; }

protected:
    int attributes() const override { return 0x27; }

private:
    bool m_black = false;
    int m_fadeMs = 10;
};

} // namespace UserCommand
} // namespace CmdImpl
