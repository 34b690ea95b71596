#include "cmdtoolentry.h"

#include "zmediaitembase.h"
#include "zmediamanager.h"

namespace CmdImpl {

namespace {
ToolEntryMaker &toolEntryMaker()
{
    static ToolEntryMaker maker;
    return maker;
}
} // namespace

void setToolEntryMaker(const ToolEntryMaker &maker)
{
    toolEntryMaker() = maker;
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
