#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "kinds/items/playlist/cmdaddplaylist.h"
#include "actions/media/cmdmediaaddfile.h"
#include "kinds/items/playlist/cmdplaylistsetting.h"
#include "mediacommandfixture.h"
#include "model/media/st_playlistparam.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zthumbnailgetter.h"
#include "model/media/zthumbnailmanager.h"

namespace mediacmdtest {
namespace {

using PlayItem = st_PlayListParam::_PlayItemInfo;

PlayItem entry(const QString &guid, int type, int times, qint64 duration)
{
    PlayItem item;
    item.resourceid = guid;
    item.playTimeType = type;
    item.times = times;
    item.llPlayDuration = duration;
    return item;
}

class PlaylistCommands : public MediaCommandTest
{
protected:
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        playlists = manager->topGroup(ZMediaManager::PlaylistGroupType);
        // Long enough for the video thumbnail's snapshot at two seconds.
        const QString clip = folder.filePath("clip.mp4");
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "3", "-pix_fmt", "yuv420p",
                               clip}));
        const QStringList paths{clip, makeClip("still.png", "picture")};
        guids = QStringList{ZSafeObjectRegistry::createGuid(), ZSafeObjectRegistry::createGuid()};
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(media->guid(), paths, guids, -1)));
        for (const QString &guid : qAsConst(guids)) {
            ZMediaItemBase *member = manager->findItem(guid);
            ASSERT_TRUE(member);
            members << member;
            ZThumbnailGetter::instance()->requestThumbnail(member);
        }
        // The cover is made from the members' cached thumbnails.
        ASSERT_TRUE(waitFor([&paths] {
            QImage picture;
            for (const QString &path : paths) {
                if (!ZThumbnailManager::loadCachedThumbnail(QFileInfo(path).absoluteFilePath(), picture))
                    return false;
            }
            return true;
        }, 20000));
        ASSERT_TRUE(waitFor([this] { return members.at(0)->duration() == 3000; }));
    }

    // Two passes of the clip, then the picture for 2.5 s.
    st_PlayListParam record(const QString &name) const
    {
        st_PlayListParam made;
        made.name = name;
        made.matchingSystemTime = true;
        made.file = {entry(guids.at(0), 0, 2, 0), entry(guids.at(1), 1, 1, 2500)};
        return made;
    }

    ZPlayListMediaItem *runAdd(const QString &guid, const st_PlayListParam &settings)
    {
        QObject *made = ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddPlaylist(guid, settings)))
                            .value<QObject *>();
        return qobject_cast<ZPlayListMediaItem *>(made);
    }

    ZMediaGroup *playlists = nullptr;
    QStringList guids;
    QList<ZMediaItemBase *> members;
};

TEST_F(PlaylistCommands, TheRecordPacksItsEntriesWithTheMembersPathsAndReadsDefaults)
{
    st_PlayListParam settings = record("evening");
    settings.file.append(entry(ZSafeObjectRegistry::createGuid(), 1, 1, 100));
    ZDataPack pack;
    settings.pack(pack);
    ASSERT_EQ(pack.children().size(), 3);
    EXPECT_EQ(pack.children().at(0).name(), "file");
    EXPECT_EQ(pack.children().at(0).value("path").toString(), members.at(0)->path());
    EXPECT_EQ(pack.children().at(2).value("path").toString(), QString()) << "a gone member has no path";
    EXPECT_TRUE(pack.value("matchingSystemTime").toBool());

    st_PlayListParam read;
    read.unpack(pack);
    EXPECT_EQ(read.name, "evening");
    EXPECT_TRUE(read.matchingSystemTime);
    ASSERT_EQ(read.file.size(), 3);
    EXPECT_EQ(read.file.at(0).times, 2);
    EXPECT_EQ(read.file.at(1).llPlayDuration, 2500);

    ZDataPack bare;
    ZDataPack child;
    child.setName("anything");
    bare.appendChild(child);
    read.unpack(bare);
    ASSERT_EQ(read.file.size(), 1) << "every child is an entry, whatever its name";
    EXPECT_EQ(read.file.at(0).playTimeType, 1);
    EXPECT_EQ(read.file.at(0).times, 1);
    EXPECT_EQ(read.file.at(0).llPlayDuration, 6000);
    EXPECT_FALSE(read.matchingSystemTime);
}

TEST_F(PlaylistCommands, AddingMakesTheListInThePlayListLibraryAndReplaysUnderTheSameGuid)
{
    mediatest::Recorder recorder{1612};
    const QString guid = ZSafeObjectRegistry::createGuid();
    CmdImpl::Media::AddPlaylist typed(guid, record("evening"));
    EXPECT_FALSE(typed.cover().isNull()) << "the cover is made from the members' thumbnails";
    // The cover travels in the pack's binary form, as other hosts receive it
    CmdImpl::Media::AddPlaylist received(ZDataPack::fromByteArray(typed.pack().toByteArray()));
    EXPECT_EQ(received.cover().toImage(), typed.cover().toImage());
    EXPECT_EQ(received.record().name, QStringLiteral("evening"));

    ZPlayListMediaItem *list = runAdd(guid, record("evening"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->guid(), guid);
    EXPECT_EQ(list->parentNode(), playlists);
    EXPECT_EQ(list->name(), "evening");
    EXPECT_TRUE(list->matchingSystemTime());
    EXPECT_EQ(list->entryGuids(), guids);
    const qint64 clip = members.at(0)->duration();
    EXPECT_EQ(list->duration(), 2 * clip + 2500);
    EXPECT_EQ(list->entryStartTime(1, 0), 2 * clip);
    EXPECT_EQ(list->info().width, members.at(0)->info().width) << "the first member's size";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.count(1612), 1);
    EXPECT_FALSE(runAdd(guid, record("again"))) << "a taken GUID makes nothing";

    const QStringList before = tree(manager->root());
    resetLibrary();
    ASSERT_EQ(manager->findItem(guid), nullptr);
    replayRecorded();
    EXPECT_EQ(tree(manager->root()), before);
    auto *replayed = qobject_cast<ZPlayListMediaItem *>(manager->findItem(guid));
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->entryGuids(), guids);
    EXPECT_TRUE(replayed->matchingSystemTime());
    EXPECT_EQ(replayed->duration(), 2 * clip + 2500);
}

TEST_F(PlaylistCommands, SettingsRebuildTheListOnEveryHostAndSkipOtherItems)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZPlayListMediaItem *list = runAdd(guid, record("evening"));
    ASSERT_TRUE(list);
    st_PlayListParam changed;
    changed.name = QStringLiteral("late");
    changed.file = {entry(guids.at(1), 1, 1, 4000), entry(ZSafeObjectRegistry::createGuid(), 1, 1, 1000),
                    entry(guids.at(1), 0, 3, 0)};
    CmdImpl::Media::PlaylistSetting typed(guid, changed);
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(typed.type(), typed.pack().clone());
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->pack() == typed.pack());
    ZCMD::executeCommand(rebuilt);
    EXPECT_EQ(list->name(), "late");
    EXPECT_FALSE(list->matchingSystemTime());
    EXPECT_EQ(list->entryGuids(), QStringList({guids.at(1), guids.at(1)})) << "an entry without a member is dropped";
    EXPECT_EQ(list->duration(), 4000 + 3 * members.at(1)->duration());
    EXPECT_EQ(list->playItems().at(1).times, 3);
    EXPECT_FALSE(members.at(0)->watchers().contains(list)) << "the dropped member is given back";
    EXPECT_TRUE(members.at(1)->watchers().contains(list));

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::PlaylistSetting(guids.at(0), record("x"))));
    EXPECT_EQ(members.at(0)->name(), QFileInfo(members.at(0)->path()).fileName()) << "not a play list: nothing";
}

TEST_F(PlaylistCommands, AListIsSavedAsItsOwnPackAndReadBackWithItsEntries)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZPlayListMediaItem *list = runAdd(guid, record("evening"));
    ASSERT_TRUE(list);
    ZDataPack own;
    list->writePack(own);
    EXPECT_EQ(own.name(), "playlist");
    EXPECT_EQ(own.value("resourceid").toString(), guid);
    EXPECT_EQ(own.value("playtime").toLongLong(), list->duration());
    ASSERT_EQ(own.children().size(), 2);
    EXPECT_EQ(own.children().at(1).value("llPlayDuration").toLongLong(), 2500);

    const ZDataPack saved = manager->writeMediaLibs();
    resetLibrary();
    manager->readMediaLibs(saved, false);
    auto *read = qobject_cast<ZPlayListMediaItem *>(manager->findItem(guid));
    ASSERT_TRUE(read) << "the list comes back from the saved library";
    EXPECT_EQ(read->parentNode(), manager->topGroup(ZMediaManager::PlaylistGroupType));
    EXPECT_EQ(read->name(), "evening");
    EXPECT_EQ(read->entryGuids(), guids);
    EXPECT_TRUE(read->matchingSystemTime());
    EXPECT_EQ(read->playItems().at(0).times, 2);

    // The same pack changes nothing; a changed one runs the settings command on this host.
    client.sent.clear();
    read->updateFromPack(saved.children().isEmpty() ? ZDataPack() : own);
    EXPECT_EQ(read->name(), "evening");
    ZDataPack renamed = own;
    renamed.setValue("name", "renamed");
    read->updateFromPack(renamed);
    EXPECT_EQ(read->name(), "renamed");
    ASSERT_FALSE(client.sent.isEmpty());
    for (const auto &sent : qAsConst(client.sent)) {
        EXPECT_EQ(sent.type, CmdImpl::Media::PlaylistSetting::TypeId);
        EXPECT_EQ(sent.bits, 0) << "run here only: no host is named";
    }
}

} // namespace
} // namespace mediacmdtest
