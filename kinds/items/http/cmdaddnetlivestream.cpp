#include "kinds/items/http/cmdaddnetlivestream.h"

#include "kinds/items/http/zhttpmediaitem.h"
#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

AddNetLiveStream::AddNetLiveStream(const QString &guid, const QString &groupGuid, const QString &url)
    : m_guid(guid), m_groupGuid(groupGuid), m_url(url)
{
    writeArg(0, m_guid);
    writeArg(1, m_groupGuid);
    writeArg(2, m_url);
}

AddNetLiveStream::AddNetLiveStream(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_groupGuid);
    readArg(2, m_url);
}

void AddNetLiveStream::redo()
{
    m_item = nullptr;
    auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(m_groupGuid));
    if (group && !m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
        m_item = registerMadeItem(ZHttpMediaItem::create(m_guid, m_url, group));
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
