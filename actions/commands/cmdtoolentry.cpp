#include "actions/commands/cmdtoolentry.h"

#include "model/media/zentrancemeidaitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"

#include <functional>

namespace CmdImpl {

namespace {
// By default a library entrance makes its item itself
ZMediaItemBase *entranceMakes(ZMediaItemBase *entry, ZMediaGroup *group, const QString &guid)
{
    auto *entrance = dynamic_cast<ZEntranceMeidaItem *>(entry);
    if (!entrance)
        return nullptr;
    try {
        return entrance->instance(group, guid);
    } catch (const std::bad_function_call &) {
        return nullptr;
    }
}

ToolEntryMaker &toolEntryMaker()
{
    static ToolEntryMaker maker = entranceMakes;
    return maker;
}
} // namespace

void setToolEntryMaker(const ToolEntryMaker &maker)
{
    toolEntryMaker() = maker ? maker : ToolEntryMaker(entranceMakes);
}

ZMediaItemBase *mediaToPlace(ZMediaItemBase *media, const QString &guid)
{
    if (!media || media->mediaType() != ToolEntryType)
        return media;
    const ToolEntryMaker &maker = toolEntryMaker();
    if (!maker || guid.isEmpty())
        return nullptr;
    return maker(media, ZMediaManager::instance()->topGroup(1), guid);
}

} // namespace CmdImpl
