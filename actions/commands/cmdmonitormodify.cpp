#include "actions/commands/cmdmonitormodify.h"

#include "model/stage/zmonitoritem.h"
#include "base/core/zmessages.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Monitor {

Modify::Modify(const QString &guid, const st_MonitorInfoStru &info) : m_guid(guid), m_info(info)
{
    writeArg(0, m_guid);
    m_info.pack(writeRecordArg(1));
}

Modify::Modify(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_info.unpack(record);
}

void Modify::redo()
{
    auto *item = dynamic_cast<ZMonitorItem *>(ZSafeObjectRegistry::instance()->find(m_guid));
    if (!item)
        return;
    item->setInfo(m_info);
    item->setTransform(E_ScreenTransformMode(m_info.transform));
    zmsg::post<ZMsg::MonitorModified>(item, item, false);
}

} // namespace Monitor
} // namespace CmdImpl
