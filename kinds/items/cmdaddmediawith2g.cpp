#include "kinds/items/cmdaddmediawith2g.h"

#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"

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
    m_item = registerMadeItem(item);
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
