#include "actions/commands/cmdsetwindowlayout.h"

#include "base/core/zcommandmanager.h"
#include "actions/commands/zsyssetting.h"

namespace CmdImpl {
namespace GlobalCtrl {

SetWindowLayout::SetWindowLayout(const QString &layout) : m_layout(layout)
{
    writeFields(*this);
}

SetWindowLayout::SetWindowLayout(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetWindowLayout::redo()
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SysSetting(QVariantMap{{QStringLiteral("WindowLayout"), m_layout}})));
}

} // namespace GlobalCtrl
} // namespace CmdImpl
