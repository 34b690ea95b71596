#include "actions/commands/cmdupdatescreenlayer.h"

#include "base/core/zcommandpacks.h"
#include "model/stage/zmonitormanager.h"

namespace CmdImpl {
namespace Monitor {

UpdateScreenLayer::UpdateScreenLayer(const QStringList &screenGuids) : m_screenGuids(screenGuids)
{
    writeListArg(0, ZCMD::toVariantList(screenGuids));
}

UpdateScreenLayer::UpdateScreenLayer(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_screenGuids = ZCMD::toStringList(readListArg(0));
}

void UpdateScreenLayer::redo()
{
    MonitorManagerGetter()->setScreenLayers(m_screenGuids);
}

} // namespace Monitor
} // namespace CmdImpl
