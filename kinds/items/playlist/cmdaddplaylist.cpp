#include "kinds/items/playlist/cmdaddplaylist.h"

#include "kinds/items/zmediacreation.h"
#include "model/media/zmediamanager.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

AddPlaylist::AddPlaylist(const QString &guid, const st_PlayListParam &record)
    : PlaylistRecordCommand(guid, record, ZPlayListMediaItem::overviewOf(record))
{
}

AddPlaylist::AddPlaylist(const ZDataPack &pack) : PlaylistRecordCommand(pack)
{
}

void AddPlaylist::redo()
{
    m_item = nullptr;
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::PlaylistGroupType);
    if (library && !m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid)) {
        if (!m_cover.isNull())
            ZProjectManager::instance()->setProjectImage(m_guid, m_cover);
        m_item = registerMadeItem(ZPlayListMediaItem::create(m_guid, m_record, library));
    }
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
