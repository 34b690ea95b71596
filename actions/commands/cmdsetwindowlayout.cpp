#include "actions/commands/cmdsetwindowlayout.h"

#include "base/core/zcommandmanager.h"
#include "actions/commands/zsyssetting.h"

namespace CmdImpl {
namespace GlobalCtrl {

SetWindowLayout::SetWindowLayout(const QString &layout) : m_layout(layout)
{
    writeArg(0, layout);
}

SetWindowLayout::SetWindowLayout(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_layout);
}

void SetWindowLayout::redo()
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new SysSetting(QVariantMap{{QStringLiteral("WindowLayout"), m_layout}})));
}

} // namespace GlobalCtrl
} // namespace CmdImpl
