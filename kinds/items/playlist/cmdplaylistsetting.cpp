#include "kinds/items/playlist/cmdplaylistsetting.h"

#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

PlaylistSetting::PlaylistSetting(const QString &guid, const st_PlayListParam &record)
    : PlaylistRecordCommand(guid, record, ZPlayListMediaItem::overviewOf(record))
{
}

PlaylistSetting::PlaylistSetting(const ZDataPack &pack) : PlaylistRecordCommand(pack)
{
}

void PlaylistSetting::redo()
{
    auto *playlist = dynamic_cast<ZPlayListMediaItem *>(ZSafeObjectRegistry::instance()->find(m_guid));
    if (!playlist)
        return;
    if (!m_cover.isNull())
        ZProjectManager::instance()->setProjectImage(m_guid, m_cover);
    playlist->updateFromParam(m_record);
}

} // namespace Media
} // namespace CmdImpl
