#include "actions/media/cmdmediarename.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediaitembase.h"

namespace CmdImpl {
namespace Media {

Rename::Rename(const QString &itemGuid, const QString &name)
    : m_item(ZCMD::ZObjectRef<ZMediaItemBase>::fromGuid(itemGuid)), m_name(name)
{
    writeFields(*this);
}

Rename::Rename(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Rename::redo()
{
    traceMediaCommand("Rename", "redo");
    if (ZMediaItemBase *item = m_item)
        item->rename(m_name, true);
}

void Rename::undo()
{
    traceMediaCommand("Rename", "undo");
}

} // namespace Media
} // namespace CmdImpl
