#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <limits>

#include "kinds/items/playlist/cmdplaylistsetting.h"
#include <cstring>
#include <vector>

#include "engine/playback/playbacktypes.h"
#include "model/media/zcorefilemediaitembase.h"
#include "model/media/zimagemediaitem.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneplaylist.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/media/zthumbnailmanager.h"

namespace zplaylistmediaitem {
constexpr int CoverAttempts = 30;
constexpr int CoverWaitMs = 100;
// A member whose load never ends does not hold the list up forever.
constexpr qint64 MemberLoadLimitMs = 30000;
// A program file item showing the list: its length changed

ZMediaItemBase *memberOf(const QString &guid)
{
    return guid.isEmpty() ? nullptr : dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
}

// The play time of an entry; saturates instead of overflowing.
qint64 playTime(const st_PlayListParam::_PlayItemInfo &item, const ZMediaItemBase *member)
{
    if (item.playTimeType != 0)
        return qMax<qint64>(0, item.llPlayDuration);
    qint64 total = 0;
    if (__builtin_mul_overflow(qint64(qMax(0, item.times)), qMax<qint64>(0, member->duration()), &total))
        return std::numeric_limits<qint64>::max();
    return total;
}
} // namespace zplaylistmediaitem

ZPlayListMediaItem::ZPlayListMediaItem(const QString &guid, const QString &name, QObject *parent)
    : ZMediaItemBase(MT_Playlist, guid, name, parent)
{
    setMimeText(QStringLiteral("zmedia/playlist"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_bofangliebiao.png"));
    setColor(QColor(233, 11, 242, 255));
    // Size and length come with the entries
    info().width = 0;
    info().height = 0;
    info().duration = 0;
    info().iSoundChannelNum = 8;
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
    // The members must not keep watching a list that is gone
    ZCoreMediaUser::releaseAllCores();
}

ZPlayListMediaItem *ZPlayListMediaItem::create(const QString &guid, const st_PlayListParam &record, ZMediaGroup *group)
{
    auto *playlist = new ZPlayListMediaItem(guid, record.name);
    playlist->setMatchingSystemTime(record.matchingSystemTime);
    playlist->info().width = 0;
    playlist->info().height = 0;
    playlist->info().duration = 0;
    // Deleted during a member's wait: nothing to hand back
    if (!playlist->addEntries(record.file))
        return nullptr;
    const QPixmap cover = ZProjectManager::instance()->projectImage(guid);
    if (!cover.isNull())
        playlist->setThumbnail(cover, false);
    if (group)
        group->addChild(playlist, -1, false);
    return playlist;
}

QPixmap ZPlayListMediaItem::overviewOf(const st_PlayListParam &record)
{
    // Members are found again on every attempt: one may go while the loop waits.
    QStringList members;
    for (const PlayItem &item : record.file) {
        if (zplaylistmediaitem::memberOf(item.resourceid))
            members.append(item.resourceid);
    }
    if (members.isEmpty())
        return {};
    QVector<QImage> pictures;
    for (int attempt = 1; attempt <= zplaylistmediaitem::CoverAttempts; ++attempt) {
        pictures.clear();
        for (const QString &guid : qAsConst(members)) {
            QImage picture;
            const ZMediaItemBase *member = zplaylistmediaitem::memberOf(guid);
            if (member && ZThumbnailManager::loadCachedThumbnail(QFileInfo(member->path()).absoluteFilePath(), picture))
                pictures.append(picture);
        }
        if (pictures.size() == members.size() || attempt == zplaylistmediaitem::CoverAttempts)
            break;
        QEventLoop wait;
        QTimer::singleShot(zplaylistmediaitem::CoverWaitMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    if (pictures.isEmpty())
        return {};
    return QPixmap::fromImage(ZThumbnailManager::makeOverviewImage(pictures, 0));
}

void ZPlayListMediaItem::addPathEntry(const Entry &entry)
{
    m_entries.append(entry);
    m_lengths.append(entry.property.length);
    ZMediaManager *manager = ZMediaManager::instance();
    const ZMediaItemBase *item = manager && !entry.path.isEmpty() ? manager->findItemByPath(entry.path) : nullptr;
    m_entryGuids.append(item ? item->guid() : QString());
    PlayItem record;
    record.resourceid = m_entryGuids.last();
    record.path = entry.path;
    record.llPlayDuration = entry.property.length;
    m_items.append(record);
}

bool ZPlayListMediaItem::addEntry(const PlayItem &item)
{
    bool gone = false;
    return addEntryUntil(item, QDeadlineTimer(zplaylistmediaitem::MemberLoadLimitMs), gone);
}

bool ZPlayListMediaItem::addEntries(const QList<PlayItem> &items)
{
    const QDeadlineTimer until(zplaylistmediaitem::MemberLoadLimitMs);
    bool gone = false;
    for (const PlayItem &item : items) {
        addEntryUntil(item, until, gone);
        if (gone)
            return false;
    }
    return true;
}

bool ZPlayListMediaItem::addEntryUntil(const PlayItem &item, const QDeadlineTimer &until, bool &gone)
{
    ZMediaItemBase *member = zplaylistmediaitem::memberOf(item.resourceid);
    if (!member || member == this)
        return false;
    // A member still loading has no length yet: wait for its load, found again by GUID each
    // time. The operator's input waits meanwhile; other events may delete the list itself.
    const QPointer<ZPlayListMediaItem> self(this);
    while (member && member->initState() == 2 && member->sourceState() != 6 && !until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!self) {
            gone = true;
            return false;
        }
        QThread::msleep(1);
        member = zplaylistmediaitem::memberOf(item.resourceid);
    }
    if (!member)
        return false;
    const qint64 time = zplaylistmediaitem::playTime(item, member);
    st_MediaInfoStru &record = info();
    if (__builtin_add_overflow(record.duration, time, &record.duration))
        record.duration = std::numeric_limits<qint64>::max();
    if (record.width == 0)
        record.width = member->info().width;
    if (record.height == 0)
        record.height = member->info().height;
    watch(member);
    Entry entry;
    entry.path = member->path();
    entry.name = member->name();
    entry.property.length = time;
    m_entries.append(entry);
    m_lengths.append(time);
    m_entryGuids.append(member->guid());
    PlayItem kept = item;
    kept.path = member->path();
    m_items.append(kept);
    return true;
}

st_PlayListParam ZPlayListMediaItem::param() const
{
    st_PlayListParam record;
    static_cast<st_MediaInfoStru &>(record) = info();
    record.matchingSystemTime = m_matchingSystemTime;
    record.file = m_items;
    return record;
}

void ZPlayListMediaItem::updateFromParam(const st_PlayListParam &record)
{
    for (const QString &guid : qAsConst(m_entryGuids)) {
        if (ZMediaItemBase *member = zplaylistmediaitem::memberOf(guid))
            unwatch(member);
    }
    m_entries.clear();
    m_lengths.clear();
    m_entryGuids.clear();
    m_items.clear();
    info().duration = 0;
    if (!record.name.isEmpty())
        rename(record.name, true);
    m_matchingSystemTime = record.matchingSystemTime;
    info().width = 0;
    info().height = 0;
    if (!addEntries(record.file))
        return;
    const QPixmap cover = ZProjectManager::instance()->projectImage(guid());
    if (!cover.isNull())
        setThumbnail(cover, true);
    setSourceState(sourceState());
    // Pre-plans holding the list open it with its new length
    updateWatchingPrePlans(false);
    emit durationChangedSignal();
}

void ZPlayListMediaItem::runSettingCommand(const QString &guid, const st_PlayListParam &record)
{
    ZCMD::ZCommandPtr command(new CmdImpl::Media::PlaylistSetting(guid, record));
    command->setFlags(0);
    ZCMD::executeCommand(command);
}

void ZPlayListMediaItem::writePack(ZDataPack &pack)
{
    pack.setName(QStringLiteral("playlist"));
    pack.setValue(QStringLiteral("name"), name());
    pack.setValue(QStringLiteral("resourceid"), guid());
    pack.setValue(QStringLiteral("width"), info().width);
    pack.setValue(QStringLiteral("height"), info().height);
    pack.setValue(QStringLiteral("playtime"), info().duration);
    pack.setValue(QStringLiteral("matchingSystemTime"), m_matchingSystemTime);
    for (const PlayItem &item : qAsConst(m_items)) {
        ZDataPack child;
        item.pack(child);
        pack.appendChild(child);
    }
}

int ZPlayListMediaItem::entryAtTime(qint64 time) const
{
    qint64 sum = 0;
    for (int i = 0; i < m_lengths.size(); ++i) {
        sum += qMax<qint64>(0, m_lengths.at(i));
        if (sum >= time)
            return i;
    }
    return int(m_lengths.size()) - 1;
}

qint64 ZPlayListMediaItem::entryStartTime(int count, qint64 offset) const
{
    qint64 sum = 0;
    for (int i = 0; i < qMin(count, int(m_lengths.size())); ++i)
        sum += qMax<qint64>(0, m_lengths.at(i));
    return sum + offset;
}

bool ZPlayListMediaItem::hasValidEntry() const
{
    for (const PlayItem &item : m_items) {
        const ZMediaItemBase *member = zplaylistmediaitem::memberOf(item.resourceid);
        if (member && member->mediaType() != 0)
            return true;
    }
    return false;
}

IZorvaneMedia *ZPlayListMediaItem::createCoreMedia(int previewMode)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvanePlaylist *playlist = nullptr;
    if (!engine || engine->CreatePlayList(&playlist) < 0 || !playlist)
        return nullptr;
    playlist->SetVideoRenderOption(info().interLacedMode);
    playlist->SetVideoPreviewMode(tagVideoPreviewMode(previewMode));
    // Every existing member's file with its rule, in play order, in one call
    std::vector<std::u16string> paths;
    std::vector<std::u16string> previews;
    std::vector<PLAY_PROPERTY> properties;
    ZThumbnailManager *thumbnails = ZThumbnailManager::instance();
    for (const PlayItem &item : qAsConst(m_items)) {
        ZMediaItemBase *member = zplaylistmediaitem::memberOf(item.resourceid);
        if (!member)
            continue;
        auto *picture = qobject_cast<ZImageMediaItem *>(member);
        paths.push_back((picture ? picture->pathInUse() : member->path()).toStdU16String());
        auto *file = dynamic_cast<ZCoreFileMediaItemBase *>(member);
        previews.push_back(thumbnails && file ? thumbnails->thumbnailPathOf(file).toStdU16String() : std::u16string());
        PLAY_PROPERTY property;
        std::memset(&property, 0, sizeof(property));
        if (item.playTimeType != 0) {
            property.llDuration = item.llPlayDuration;
            property.iPlayTimeType = 1;
        } else {
            property.llDuration = member->duration();
            property.llPlayCount = item.times;
            property.iPlayTimeType = 2;
        }
        properties.push_back(property);
    }
    if (!paths.empty()) {
        const auto count = int32_t(paths.size());
        std::vector<const char16_t *> pathTexts;
        std::vector<const char16_t *> previewTexts;
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < count; ++i) {
            pathTexts.push_back(paths[size_t(i)].c_str());
            previewTexts.push_back(previews[size_t(i)].c_str());
            keys.push_back(i);
        }
        std::vector<IZorvaneFile *> files(size_t(count), nullptr);
        playlist->AddMultiFilePathWithPlayProperty(pathTexts.data(), properties.data(),
                                                   int32_t(tagVideoPreviewMode(previewMode)), previewTexts.data(),
                                                   keys.data(), files.data(), count);
    }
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
    playlist->Close();
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->RemovePlayList(playlist);
    playlist->Release();
    return true;
}

void ZPlayListMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZDataPack own;
    writePack(own);
    if (own == pack)
        return;
    st_PlayListParam record;
    record.unpack(pack);
    runSettingCommand(guid(), record);
}

void ZPlayListMediaItem::replaceMember(ZMediaItemBase *oldItem, ZMediaItemBase *newItem)
{
    if (!oldItem || !newItem || oldItem == newItem || !m_entryGuids.contains(oldItem->guid()))
        return;
    unwatch(oldItem);
    for (QString &guid : m_entryGuids) {
        if (guid == oldItem->guid())
            guid = newItem->guid();
    }
    qint64 &duration = info().duration;
    for (PlayItem &item : m_items) {
        if (item.resourceid != oldItem->guid())
            continue;
        item.resourceid = newItem->guid();
        item.path = newItem->path();
        if (item.playTimeType == 0)
            duration += (newItem->duration() - oldItem->duration()) * qMax(0, item.times);
    }
    watch(newItem);
    // The programs showing the list hear of its new length
    for (IZorvaneMedia *core : cores()) {
        for (ZCoreMediaUser *holder : usersOfCore(core)) {
            if (auto *file = dynamic_cast<ZProgramFileItemBase *>(holder))
                zmsg::post<ZMsg::PlaylistLengthChanged>(nullptr, file);
        }
        if (auto *playlist = dynamic_cast<IZorvanePlaylist *>(core)) {
            const std::u16string newPath = newItem->path().toStdU16String();
            const std::u16string oldPath = oldItem->path().toStdU16String();
            playlist->ReplaceFileW(newPath.c_str(), oldPath.c_str());
        }
    }
    emit durationChangedSignal();
}

namespace {

// The library makes its play lists through this maker.
class PlayListMaker : public IPlayListMaker
{
public:
    ZMediaItemBase *makePlayList(const QString &guid, const QString &name) override
    {
        return new ZPlayListMediaItem(guid, name);
    }

    ZMediaItemBase *makePlayList(const QString &guid, const st_PlayListParam &record, ZMediaGroup *group) override
    {
        return ZPlayListMediaItem::create(guid, record, group);
    }
};

} // namespace

void installPlayListMakerPart()
{
    installPlayListMaker(new PlayListMaker);
}
