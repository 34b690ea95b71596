#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Switches the real stage's black output on or off through the stage's black fade, pauses or
// resumes its programs and announces the new black state. Positions: 0 black (true when absent),
// 1 the clock at which the fade starts (0 when absent), 2 the fade length in ms (absent: the
// setting "SwitchEffLen").
class ZV_EXPORT BlackScreenEnd : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BlackScreenEnd, 4)

public:
    // A negative fade length leaves position 2 out.
    BlackScreenEnd(bool black, qint64 clock, qint64 fadeMs = -1);
    explicit BlackScreenEnd(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &BlackScreenEnd::m_black), ZCMD::arg(1, &BlackScreenEnd::m_clock),
                               ZCMD::form<&writeFade, &readFade>(2, &BlackScreenEnd::m_fadeMs));
    }

    // Nothing at the current state or while the switch detector is busy; otherwise 2109, the
    // fade, and 2110 when the fade has finished.
    void redo() override;

    bool isBlack() const { return m_black; }
    qint64 clock() const { return m_clock; }
    // -1 when the setting decides.
    qint64 fadeLength() const { return m_fadeMs; }

protected:
    int attributes() const override { return 0x07; }

private:
    // The fade length when one is set (not negative)
    static void writeFade(ZDataPack &pack, int position, const qint64 &fadeMs);
    static void readFade(const ZDataPack &pack, int position, qint64 &fadeMs);

    bool m_black = true;
    qint64 m_clock = 0;
    qint64 m_fadeMs = -1;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
