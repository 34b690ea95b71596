#include "actions/media/cmdmediaremove.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

Remove::Remove(const QString &itemGuid) : m_itemGuid(itemGuid)
{
    writeArg(0, m_itemGuid);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_itemGuid);
}

void Remove::redo()
{
    traceMediaCommand("Remove", "redo");
    if (auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(m_itemGuid)))
        ZMediaManager::instance()->removeItem(item);
}

void Remove::undo()
{
    traceMediaCommand("Remove", "undo");
}

} // namespace Media
} // namespace CmdImpl
