#include "actions/commands/cmdmonitorremove.h"

#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Monitor {

Remove::Remove(const QString &guid) : m_guid(guid)
{
    writeArg(0, m_guid);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
}

void Remove::redo()
{
    auto *item = dynamic_cast<ZMonitorItem *>(ZSafeObjectRegistry::instance()->find(m_guid));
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
