#include "actions/media/cmdmediasetalwaysopen.h"

#include "model/media/zcoresinglecoremediaitembase.h"
#include "kinds/items/zmediacommandtrace.h"

namespace CmdImpl {
namespace Media {

SetAlwaysOpen::SetAlwaysOpen(const QString &guid, bool on)
    : m_item(ZCMD::ZObjectRef<ZCoreSingleCoreMediaItemBase>::fromGuid(guid)), m_on(on)
{
    writeFields(*this);
}

SetAlwaysOpen::SetAlwaysOpen(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetAlwaysOpen::redo()
{
    traceMediaCommand("SetAlwaysOpen", "redo");
    ZCoreSingleCoreMediaItemBase *single = m_item;
    if (!single)
        return;
    single->setKeepCoreOpen(m_on);
    emit single->thumbnailChangedSignal();
}

void SetAlwaysOpen::undo()
{
    traceMediaCommand("SetAlwaysOpen", "undo");
}

} // namespace Media
} // namespace CmdImpl
