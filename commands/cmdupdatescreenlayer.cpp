#include "cmdupdatescreenlayer.h"

#include "zcommandfactory.h"
#include "zmonitormanager.h"

namespace CmdImpl {
namespace Monitor {

namespace {
const ZCMD::ZCommandRegistration<UpdateScreenLayer> updateScreenLayerRegistration(UpdateScreenLayer::TypeId);
}

UpdateScreenLayer::UpdateScreenLayer(const QStringList &screenGuids) : m_screenGuids(screenGuids)
{
    QVariantList guids;
    for (const QString &guid : screenGuids)
        guids << guid;
    writeListArg(0, guids);
}

UpdateScreenLayer::UpdateScreenLayer(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    for (const QVariant &guid : readListArg(0))
        m_screenGuids << guid.toString();
}

void UpdateScreenLayer::redo()
{
    MonitorManagerGetter()->setScreenLayers(m_screenGuids);
}

} // namespace Monitor
} // namespace CmdImpl
