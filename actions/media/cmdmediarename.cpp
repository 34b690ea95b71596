#include "actions/media/cmdmediarename.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

Rename::Rename(const QString &itemGuid, const QString &name) : m_itemGuid(itemGuid), m_name(name)
{
    writeArg(0, m_itemGuid);
    writeArg(1, m_name);
}

Rename::Rename(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_itemGuid);
    readArg(1, m_name);
}

void Rename::redo()
{
    traceMediaCommand("Rename", "redo");
    if (auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(m_itemGuid)))
        item->rename(m_name, true);
}

void Rename::undo()
{
    traceMediaCommand("Rename", "undo");
}

} // namespace Media
} // namespace CmdImpl
