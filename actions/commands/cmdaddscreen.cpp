#include "actions/commands/cmdaddscreen.h"

#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Monitor {

AddScreen::AddScreen(const QString &guid, const st_MonitorInfoStru &info) : m_guid(guid), m_info(info)
{
    m_info.guid = guid;
    writeFields(*this);
}

AddScreen::AddScreen(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddScreen::redo()
{
    m_screen = nullptr;
    if (m_guid.isEmpty() || !ZSafeObjectRegistry::instance()->contains(m_guid))
        m_screen = MonitorManagerGetter()->addScreen(m_info);
    setResult(QVariant::fromValue(m_screen));
}

} // namespace Monitor
} // namespace CmdImpl
