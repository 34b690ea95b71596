#include "zplaylistmediaitem.h"

#include "ivideoplayercom.h"
#include "izorvaneplaylist.h"
#include "zmediamanager.h"
#include "zmediatypes.h"
#include "zshowengine.h"

ZPlayListMediaItem::ZPlayListMediaItem(const QString &guid, const QString &name, QObject *parent)
    : ZMediaItemBase(MT_Playlist, guid, name, parent)
{
}

ZPlayListMediaItem::ZPlayListMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZMediaItemBase(std::move(info), parent)
{
    this->info().type = MT_Playlist;
}

ZPlayListMediaItem::~ZPlayListMediaItem()
{
    // This class's deleteCoreMedia must still run for the objects left.
    if (hasAnyCore())
        ZCoreMediaCreator::releaseAllCores();
}

void ZPlayListMediaItem::addEntry(const Entry &entry)
{
    m_entries.append(entry);
    m_lengths.append(entry.property.length);
    ZMediaManager *manager = ZMediaManager::instance();
    const ZMediaItemBase *item = manager && !entry.path.isEmpty() ? manager->findItemByPath(entry.path) : nullptr;
    m_entryGuids.append(item ? item->guid() : QString());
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

IZorvaneMedia *ZPlayListMediaItem::createCoreMedia(int previewMode)
{
    (void)previewMode;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvanePlaylist *playlist = nullptr;
    if (!engine || engine->CreatePlayList(&playlist) < 0 || !playlist)
        return nullptr;
    return playlist;
}

long ZPlayListMediaItem::openCore(IZorvaneMedia *core)
{
    (void)core;
    return 0;
}

bool ZPlayListMediaItem::deleteCoreMedia(IZorvaneMedia *core)
{
    auto *playlist = dynamic_cast<IZorvanePlaylist *>(core);
    if (!playlist)
        return false;
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->RemovePlayList(playlist);
    playlist->Release();
    return true;
}

void ZPlayListMediaItem::updateFromPack(const ZDataPack &pack)
{
    (void)pack;
}

void ZPlayListMediaItem::replaceMedia(ZMediaItemBase *oldItem, ZMediaItemBase *newItem)
{
    if (!oldItem || !newItem || oldItem == newItem || !m_entryGuids.contains(oldItem->guid()))
        return;
    unwatch(oldItem);
    for (QString &guid : m_entryGuids) {
        if (guid == oldItem->guid())
            guid = newItem->guid();
    }
    watch(newItem);
    qint64 total = 0;
    for (const QString &guid : qAsConst(m_entryGuids)) {
        if (ZMediaItemBase *entry = ZMediaManager::instance()->findItem(guid))
            total += entry->duration();
    }
    info().duration = total;
}
