#include "kinds/items/http/cmdaddnetlivestream.h"

#include "kinds/items/http/zhttpmediaitem.h"
#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

AddNetLiveStream::AddNetLiveStream(const QString &guid, const QString &groupGuid, const QString &url)
    : m_guid(guid), m_group(ZCMD::ZObjectRef<ZMediaGroup>::fromGuid(groupGuid)), m_url(url)
{
    writeFields(*this);
}

AddNetLiveStream::AddNetLiveStream(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddNetLiveStream::redo()
{
    m_item = nullptr;
    ZMediaGroup *group = m_group;
    if (group && !m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
        m_item = registerMadeItem(ZHttpMediaItem::create(m_guid, m_url, group));
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
