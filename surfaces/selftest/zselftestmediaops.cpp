// The self-test's media-library operations: items (add, delete, rename, replace, play lists,
// office reloads, network streams) and folders (add, import, rename, delete, move into).
#include "surfaces/selftest/zautomatictestingdlg.h"

#include "model/media/st_mediainfostru.h"
#include "model/media/st_playlistparam.h"
#include "model/media/zcoremediacreator.h"
#include "surfaces/dialogs/media/zmediaaddcommands.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/selftest/zselftestshared.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {

using namespace selftestops;


} // namespace

void ZAutomaticTestingDlg::testAddMedia(const MediaLimiter &limit)
{
    appendLog(QStringLiteral("添加媒体..."));
    if (!guard())
        return;
    ZMediaGroup *group = mediaGroup();
    if (!group)
        return;
    QFileInfoList files = listFolderTree(mediaFolder(), false, ZMediaManager::allExtensions());
    if (files.isEmpty())
        return;
    limit(allMedia(), 1000);
    const int count = files.size() % 5;
    for (int i = 0; i < count && !files.isEmpty(); ++i) {
        const int index = randomBelow(files.size());
        const QString path = files.at(index).absoluteFilePath();
        appendLog(QStringLiteral("添加媒体...") + path);
        queueAddFileCommand(group->guid(), path, ZSafeObjectRegistry::createGuid());
        files.removeAt(index);
    }
}

void ZAutomaticTestingDlg::testDeleteMedia()
{
    appendLog(QStringLiteral("媒体删除..."));
    if (!guard() || !mediaGroup())
        return;
    if (ZMediaItemBase *item = pick(allMedia())) {
        appendLog(QStringLiteral("媒体删除...") + item->name());
        user()->removeMedia(item->guid());
    }
}

void ZAutomaticTestingDlg::testRenameMedia()
{
    appendLog(QStringLiteral("媒体重命名..."));
    if (!guard() || !mediaGroup())
        return;
    ZMediaItemBase *item = pick(allMedia());
    if (!item)
        return;
    const QString name = QStringLiteral("素材") + QString::number(nameNumber());
    appendLog(QStringLiteral("媒体重命名...") + item->name() + QStringLiteral("->") + name);
    user()->renameMedia(item->guid(), name);
}

void ZAutomaticTestingDlg::testAddPlaylist()
{
    appendLog(QStringLiteral("添加播放列表..."));
    if (!guard() || !mediaGroup())
        return;
    const QList<ZMediaItemBase *> candidates = mediaGroup()->collectMediaItems(
        [](ZMediaItemBase *item) { return item->isItemVisible() && (item->mediaType() & (MT_Video | MT_Picture)); }, true);
    if (candidates.isEmpty()) {
        appendLog(QStringLiteral("添加播放列表...没有可用素材"));
        return;
    }
    const int r = randomBelow(candidates.size());
    st_PlayListParam record;
    record.name = QStringLiteral("播放列表") + QString::number(nameNumber());
    appendLog(QStringLiteral("添加播放列表...") + record.name);
    const int c = r == 0 ? 1 : r;
    for (int i = 0; i < 5 && i < c; ++i) {
        ZMediaItemBase *item = candidates.at(randomBelow(c));
        st_PlayListParam::_PlayItemInfo entry;
        entry.resourceid = item->guid();
        entry.playTimeType = 0;
        entry.times = 1;
        entry.llPlayDuration = 600;
        record.file << entry;
        appendLog(QStringLiteral("添加播放列表 列表项...") + QString::number(i) + item->path());
    }
    queueAddPlaylistCommand(ZSafeObjectRegistry::createGuid(), record);
}

void ZAutomaticTestingDlg::testDeletePlaylist()
{
    appendLog(QStringLiteral("删除播放列表..."));
    if (!guard() || !mediaGroup())
        return;
    // Play lists are made in the play-list group; those moved into the media tab count as well
    QList<ZMediaItemBase *> lists;
    const auto isList = [](ZMediaItemBase *item) { return item->mediaType() == MT_Playlist; };
    lists << mediaGroup()->collectMediaItems(isList, true);
    if (ZMediaGroup *group = ZMediaManager::instance()->topGroup(ZMediaManager::PlaylistGroupType))
        lists << group->collectMediaItems(isList, true);
    if (ZMediaItemBase *item = pick(lists)) {
        appendLog(QStringLiteral("删除播放列表...") + item->name());
        user()->removeMedia(item->guid());
    }
}

void ZAutomaticTestingDlg::testReplaceMedia()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("文件替换..."));
    ZMediaGroup *group = mediaGroup();
    if (!group)
        return;
    ZMediaItemBase *item =
        pick(group->collectMediaItems(
            [](ZMediaItemBase *m) { return ZMediaKinds::has(m->mediaType(), ZMediaKindInfo::FileReplaceable); }, true));
    if (!item)
        return;
    QStringList filters;
    for (const QString &extension : ZMediaManager::extensionsOfType(item->mediaType()))
        filters << QStringLiteral("*.") + extension;
    const QFileInfoList files = listFolderTree(mediaFolder(), false, filters);
    if (files.isEmpty())
        return;
    const QString path = files.at(randomBelow(files.size())).absoluteFilePath();
    appendLog(QStringLiteral("文件替换...") + path + QStringLiteral("->") + item->name());
    user()->replaceMedia(item->guid(), path);
}

void ZAutomaticTestingDlg::testReloadFailedPpt()
{
    appendLog(QStringLiteral("PPT重新加载..."));
    if (!guard() || !mediaGroup())
        return;
    const QList<ZMediaItemBase *> office =
        mediaGroup()->collectMediaItems([](ZMediaItemBase *m) { return (m->mediaType() & MT_PPT) != 0; }, true);
    for (ZMediaItemBase *item : office) {
        if (item->initState() != 4)
            continue;
        appendLog(QStringLiteral("PPT重新加载...") + item->name() + item->path());
        user()->reloadOfficeMedia(item->guid());
    }
}

void ZAutomaticTestingDlg::testAddWebStream()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("添加http..."));
    if (!mediaGroup())
        return;
    if (ZMediaGroup *group = pick(visibleFolders())) {
        appendLog(QStringLiteral("添加http...") + webStreamAddress());
        queueAddNetLiveStreamCommand(ZSafeObjectRegistry::createGuid(), group->guid(), webStreamAddress());
    }
}

void ZAutomaticTestingDlg::testDeleteWebStreams()
{
    appendLog(QStringLiteral("删除http..."));
    if (!guard() || !mediaGroup())
        return;
    for (ZMediaItemBase *item : allMedia()) {
        if (item->mediaType() != MT_NetworkStream)
            continue;
        appendLog(QStringLiteral("删除http...") + item->name());
        user()->removeMedia(item->guid());
    }
}

void ZAutomaticTestingDlg::testAddFolder(const FolderLimiter &limit)
{
    if (!guard())
        return;
    ZMediaGroup *group = mediaGroup();
    if (!group)
        return;
    const int n = randomBelow(1000);
    limit(group->findChildren<ZMediaGroup>({}, false), 50);
    const QString name = QStringLiteral("文件夹") + QString::number(n);
    appendLog(QStringLiteral("新建文件夹...") + name);
    user()->addMediaGroup(ZSafeObjectRegistry::createGuid(), name, ZMediaManager::MediaGroupType, group->guid(),
                          &kAtEnd, false, true);
}

void ZAutomaticTestingDlg::testImportFolder(const MediaLimiter &limit)
{
    if (!guard())
        return;
    appendLog(QStringLiteral("导入文件夹..."));
    const QFileInfoList folders = listFolderTree(mediaFolder(), true, ZMediaManager::allExtensions());
    if (folders.isEmpty())
        return;
    const QFileInfo entry = folders.at(randomBelow(folders.size()));
    const QString containing = entry.absolutePath();
    appendLog(QStringLiteral("导入文件夹...") + containing);
    ZMediaGroup *group = mediaGroup();
    if (!group)
        return;
    QList<ZMediaGroup *> targets = visibleFolders();
    limit(allMedia(), 1000);
    targets << group;
    if (entry.isDir())
        user()->importIntoMediaGroup(containing, pick(targets)->guid());
}

void ZAutomaticTestingDlg::testRenameFolder()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("文件夹重命名..."));
    ZMediaGroup *folder = pick(visibleFolders());
    if (!folder)
        return;
    const QString name = QStringLiteral("文件夹") + QString::number(nameNumber());
    appendLog(QStringLiteral("文件夹重命名...") + folder->name() + QStringLiteral("->") + name);
    user()->renameMediaGroup(folder->guid(), name);
}

void ZAutomaticTestingDlg::testDeleteFolder()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("删除文件夹..."));
    if (ZMediaGroup *folder = pick(visibleFolders())) {
        appendLog(QStringLiteral("删除文件夹...") + folder->name());
        user()->deleteMediaGroup(folder->guid());
    }
}

void ZAutomaticTestingDlg::testMoveMedia()
{
    appendLog(QStringLiteral("移动媒体资源..."));
    if (!guard())
        return;
    ZMediaGroup *group = mediaGroup();
    if (!group)
        return;
    const QList<ZMediaItemBase *> items = allMedia();
    QList<ZMediaGroup *> groups = group->findChildren<ZMediaGroup>({}, true);
    groups << group;
    if (items.isEmpty())
        return;
    ZMediaGroup *target = groups.at(randomBelow(groups.size()));
    const int n = randomBelow(groups.size() + items.size() - 1);
    QStringList guids;
    for (int i = 0; i < n; ++i)
        guids << items.at(randomBelow(items.size()))->guid();
    appendLog(QStringLiteral("移动媒体资源到...") + target->name());
    user()->moveMediaNodes(guids, target->guid(), 2);
}
