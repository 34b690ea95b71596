#include "kinds/bridge/browser/cmdaddwebbrowser.h"

#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "kinds/items/zmediacreation.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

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
