#include "zplaylistmediaitem.h"

#include "ivideoplayercom.h"
#include "izorvaneplaylist.h"
#include "zmediamanager.h"
#include "zmediatypes.h"
#include "zshowengine.h"

ZPlayListMediaItem::ZPlayListMediaItem(std::unique_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZMediaItemBase(std::move(info), parent)
{
    this->info().type = MT_Playlist;
}

ZPlayListMediaItem::~ZPlayListMediaItem()
{
    // Our own destroyCore must still run for the objects left.
    dropAllCores(this);
}

int ZPlayListMediaItem::entryAt(qint64 time) const
{
    if (time < 0)
        return -1;
    qint64 start = 0;
    for (int i = 0; i < m_lengths.size(); ++i) {
        const qint64 end = start + qMax<qint64>(0, m_lengths.at(i));
        if (time < end)
            return i;
        start = end;
    }
    return -1;
}

qint64 ZPlayListMediaItem::entryStartTime(int index) const
{
    if (index < 0 || index >= m_lengths.size())
        return -1;
    qint64 start = 0;
    for (int i = 0; i < index; ++i)
        start += qMax<qint64>(0, m_lengths.at(i));
    return start;
}

IZorvaneMedia *ZPlayListMediaItem::makeCore(int previewMode)
{
    (void)previewMode;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return nullptr;
    IZorvanePlaylist *playlist = nullptr;
    if (engine->CreatePlayList(&playlist) < 0 || !playlist)
        return nullptr;
    m_playlists.append(playlist);
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->setItemOfCore(playlist, QSharedPointer<ZMediaItemBase>(this, [](ZMediaItemBase *) {}));
    return playlist;
}

void ZPlayListMediaItem::destroyCore(IZorvaneMedia *core)
{
    for (int i = 0; i < m_playlists.size(); ++i) {
        if (m_playlists.at(i) != core)
            continue;
        IZorvanePlaylist *playlist = m_playlists.takeAt(i);
        if (ZMediaManager *manager = ZMediaManager::instance())
            manager->setItemOfCore(playlist, QSharedPointer<ZMediaItemBase>());
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemovePlayList(playlist);
        playlist->Release();
        return;
    }
    ZMediaItemBase::destroyCore(core);
}
