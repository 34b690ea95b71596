#include "actions/commands/cmdupdatescreenlayer.h"

#include "model/stage/zmonitormanager.h"

namespace CmdImpl {
namespace Monitor {

UpdateScreenLayer::UpdateScreenLayer(const QStringList &screenGuids) : m_screenGuids(screenGuids)
{
    writeFields(*this);
}

UpdateScreenLayer::UpdateScreenLayer(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void UpdateScreenLayer::redo()
{
    MonitorManagerGetter()->setScreenLayers(m_screenGuids);
}

} // namespace Monitor
} // namespace CmdImpl
