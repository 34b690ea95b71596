#include "kinds/items/zmediacreation.h"

#include <any>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Media {

ZMediaGroup *groupTakingKind(ZMediaGroup *group, int mediaType)
{
    // Media library folders (and the library of the second output) hold every kind
    const int library = group ? group->groupType() : 0;
    if (!group || library == ZMediaManager::MediaGroupType || library == 32 || (group->acceptTypes() & mediaType))
        return group;
    ZMediaGroup *media = ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType);
    return media ? media : group;
}

ZMediaItemBase *registerMadeItem(ZMediaItemBase *item, bool announce)
{
    if (!item)
        return nullptr;
    ZMediaGroup *group = item->parentGroup();
    ZMediaGroup *taking = groupTakingKind(group, item->mediaType());
    if (taking != group) {
        group->removeChild(item, false);
        taking->addChild(item, -1, false);
    }
    if (!ZMediaManager::instance()->registerCreatedItem(item)) {
        if (ZMediaNode *parent = item->parentNode())
            parent->removeChild(item, false);
        delete item;
        return nullptr;
    }
    if (announce)
        zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{item}, false);
    return item;
}

} // namespace Media
} // namespace CmdImpl
