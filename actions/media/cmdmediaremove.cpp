#include "actions/media/cmdmediaremove.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"

namespace CmdImpl {
namespace Media {

Remove::Remove(const QString &itemGuid) : m_item(ZCMD::ZObjectRef<ZMediaItemBase>::fromGuid(itemGuid))
{
    writeFields(*this);
}

Remove::Remove(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Remove::redo()
{
    traceMediaCommand("Remove", "redo");
    if (ZMediaItemBase *item = m_item)
        ZMediaManager::instance()->removeItem(item);
}

void Remove::undo()
{
    traceMediaCommand("Remove", "undo");
}

} // namespace Media
} // namespace CmdImpl
