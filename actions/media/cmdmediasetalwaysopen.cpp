#include "actions/media/cmdmediasetalwaysopen.h"

#include "model/media/zcoresinglecoremediaitembase.h"
#include "kinds/items/zmediacommandtrace.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

SetAlwaysOpen::SetAlwaysOpen(const QString &guid, bool on) : m_guid(guid), m_on(on)
{
    writeArg(0, m_guid);
    writeArg(1, m_on);
}

SetAlwaysOpen::SetAlwaysOpen(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_on);
}

void SetAlwaysOpen::redo()
{
    traceMediaCommand("SetAlwaysOpen", "redo");
    auto *single = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(ZSafeObjectRegistry::instance()->find(m_guid));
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
