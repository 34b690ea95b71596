#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Stores the main window's panel layout ("WindowLayout") through a nested SysSetting.
class ZV_EXPORT SetWindowLayout : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetWindowLayout, 8)

public:
    explicit SetWindowLayout(const QString &layout);
    explicit SetWindowLayout(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &SetWindowLayout::m_layout)); }

    void redo() override;

private:
    QString m_layout;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
