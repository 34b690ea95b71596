#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Whether the mouse pointer is hidden on the output screens ("MouseHiddenOnOutScreen").
class ZV_EXPORT MouseHiddenOnOutScreen : public ZCMD::ZCommandAction
{
    ZV_COMMAND(MouseHiddenOnOutScreen, 17)

public:
    explicit MouseHiddenOnOutScreen(bool hidden);
    explicit MouseHiddenOnOutScreen(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &MouseHiddenOnOutScreen::m_hidden)); }

    // Writes the setting and posts 1209.
    void redo() override;
    bool isHidden() const { return m_hidden; }

private:
    bool m_hidden = false;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
