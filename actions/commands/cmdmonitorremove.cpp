#include "actions/commands/cmdmonitorremove.h"

#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"

namespace CmdImpl {
namespace Monitor {

Remove::Remove(const QString &guid) : m_monitor(ZCMD::ZObjectRef<ZMonitorItem>::fromGuid(guid))
{
    writeFields(*this);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Remove::redo()
{
    ZMonitorItem *item = m_monitor;
    if (!item)
        return;
    ZMonitorManager *manager = MonitorManagerGetter();
    if (item->isScreen())
        manager->removeScreen(item);
    else
        manager->removeMonitor(item);
}

} // namespace Monitor
} // namespace CmdImpl
