#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Whether the mouse pointer is hidden on the output screens ("MouseHiddenOnOutScreen").
class ZV_EXPORT MouseHiddenOnOutScreen : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 17;
    int type() const override { return TypeId; }

    explicit MouseHiddenOnOutScreen(bool hidden);
    explicit MouseHiddenOnOutScreen(const ZDataPack &pack);

    // Writes the setting and posts 1209.
    void redo() override;
    bool isHidden() const { return m_hidden; }

private:
    bool m_hidden = false;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
