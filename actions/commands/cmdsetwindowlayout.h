#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Stores the main window's panel layout ("WindowLayout") through a nested SysSetting.
class ZV_EXPORT SetWindowLayout : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 8;
    int type() const override { return TypeId; }

    explicit SetWindowLayout(const QString &layout);
    explicit SetWindowLayout(const ZDataPack &pack);

    void redo() override;

private:
    QString m_layout;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
