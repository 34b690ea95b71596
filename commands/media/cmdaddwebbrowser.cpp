#include "cmdaddwebbrowser.h"

#include "zbrowsermediaitem.h"
#include "zcommandfactory.h"
#include "zmediacreation.h"
#include "zmediagroup.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddWebBrowser> addWebBrowserRegistration(AddWebBrowser::TypeId);
}

AddWebBrowser::AddWebBrowser(const QString &guid, ZMediaGroup *group) : m_guid(guid), m_group(group)
{
    writeArg(0, m_guid);
    writeObjectArg(1, group);
    addObjectPrecondition(1, m_group);
}

AddWebBrowser::AddWebBrowser(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    addObjectPrecondition(1, m_group);
}

void AddWebBrowser::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return;
    BrowserParams params;
    params.key = m_guid;
    params.hidden = !isDirectExecution();
    registerMadeItem(ZBrowserMediaItem::create(m_group, m_guid, params), false);
}

} // namespace Media
} // namespace CmdImpl
