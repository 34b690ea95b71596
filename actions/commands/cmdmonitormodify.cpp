#include "actions/commands/cmdmonitormodify.h"

#include "model/stage/zmonitoritem.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Monitor {

Modify::Modify(const QString &guid, const st_MonitorInfoStru &info)
    : m_monitor(ZCMD::ZObjectRef<ZMonitorItem>::fromGuid(guid)), m_info(info)
{
    writeFields(*this);
}

Modify::Modify(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Modify::redo()
{
    ZMonitorItem *item = m_monitor;
    if (!item)
        return;
    item->setInfo(m_info);
    item->setTransform(E_ScreenTransformMode(m_info.transform));
    zmsg::post<ZMsg::MonitorModified>(item, item, false);
}

} // namespace Monitor
} // namespace CmdImpl
