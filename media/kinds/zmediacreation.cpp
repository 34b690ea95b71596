#include "zmediacreation.h"

#include <any>

#include "zmediaitembase.h"
#include "zmediamanager.h"
#include "zmsgengine.h"

namespace CmdImpl {
namespace Media {

ZMediaItemBase *registerMadeItem(ZMediaItemBase *item, bool announce)
{
    if (!item)
        return nullptr;
    if (!ZMediaManager::instance()->registerCreatedItem(item)) {
        if (ZMediaNode *parent = item->parentNode())
            parent->removeChild(item, false);
        delete item;
        return nullptr;
    }
    if (announce)
        ZMsgEngine::instance()->postMessage(1612, std::any(QList<ZMediaItemBase *>{item}), false);
    return item;
}

} // namespace Media
} // namespace CmdImpl
