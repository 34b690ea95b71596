#include "kinds/items/cmdaddmediawith2g.h"

#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"

namespace CmdImpl {
namespace Media {

AddMediaWith2G::AddMediaWith2G(const QString &guid, ZMediaGroup *group) : AddMediaWith2G(guid, group, ExtendedFields{})
{
    writeFields(*this);
}

AddMediaWith2G::AddMediaWith2G(const ZDataPack &pack) : AddMediaWith2G(pack, ExtendedFields{})
{
    readFields(*this);
}

AddMediaWith2G::AddMediaWith2G(const QString &guid, ZMediaGroup *group, ExtendedFields) : m_guid(guid), m_group(group)
{
}

void AddMediaWith2G::finishCreation(ZMediaItemBase *item)
{
    m_item = registerMadeItem(item);
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
