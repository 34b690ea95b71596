#include "cmdaddmediawith2g.h"

#include <any>

#include "zmediagroup.h"
#include "zmediaitembase.h"
#include "zmediamanager.h"
#include "zmsgengine.h"

namespace CmdImpl {
namespace Media {

AddMediaWith2G::AddMediaWith2G(const QString &guid, ZMediaGroup *group) : m_guid(guid), m_group(group)
{
    writeArg(0, m_guid);
    writeObjectArg(1, group);
    addObjectPrecondition(1, m_group);
}

AddMediaWith2G::AddMediaWith2G(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    addObjectPrecondition(1, m_group);
}

void AddMediaWith2G::finishCreation(ZMediaItemBase *item)
{
    m_item = nullptr;
    if (item && !ZMediaManager::instance()->registerCreatedItem(item)) {
        if (ZMediaNode *parent = item->parentNode())
            parent->removeChild(item, false);
        delete item;
        item = nullptr;
    }
    m_item = item;
    setResult(QVariant::fromValue<QObject *>(m_item));
    if (m_item)
        ZMsgEngine::instance()->postMessage(1612, std::any(QList<ZMediaItemBase *>{m_item}), false);
}

} // namespace Media
} // namespace CmdImpl
