#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "actions/media/cmdaddtimer.h"
#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

class MediaAddCommands : public MediaCommandTest
{
protected:
    QList<ZMediaItemBase *> addFiles(const QString &groupGuid, const QStringList &paths, int index = -1,
                                     QStringList *guids = nullptr)
    {
        QStringList fresh;
        for (int i = 0; i < paths.size(); ++i)
            fresh << ZSafeObjectRegistry::createGuid();
        if (guids)
            *guids = fresh;
        const QVariant result =
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(groupGuid, paths, fresh, index)));
        return result.value<QList<ZMediaItemBase *>>();
    }
};

TEST_F(MediaAddCommands, ReplayedPacksBuildTheSameTreeUnderTheSameGuids)
{
    const QString groupGuid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new CmdImpl::Media::AddGroup(groupGuid, "clips", 1, media->guid(), -1, false, true)));
    const QStringList paths{makeClip("v.mp4", "video"), makeClip("s.mp3", "audio"), makeClip("p.png", "picture")};
    const QList<ZMediaItemBase *> items = addFiles(groupGuid, paths);
    ASSERT_EQ(items.size(), 3);
    const qint64 size = items.first()->info().size;
    const QStringList before = tree(manager->root());
    ASSERT_EQ(client.sent.size(), 2) << "each command forwarded once";

    resetLibrary();
    ASSERT_NE(tree(manager->root()), before);
    replayRecorded();
    EXPECT_EQ(tree(manager->root()), before);
    const QStringList videoLine = tree(manager->root()).filter("v.mp4");
    ASSERT_EQ(videoLine.size(), 1);
    ZMediaItemBase *video = manager->findItem(videoLine.first().trimmed().section(' ', 0, 0));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->info().size, size) << "the sizes of the building host";
}

TEST_F(MediaAddCommands, APathAlreadyInTheGroupOrBelowGivesThatItem)
{
    ZMediaGroup *sub = addGroup(media, "sub", 1);
    const QString path = makeClip("v.mp4", "silent");
    const QList<ZMediaItemBase *> first = addFiles(sub->guid(), {path});
    ASSERT_EQ(first.size(), 1);
    ZConfiger::instance()->setConfigValue("LastOpenDir", "/elsewhere");
    mediatest::Recorder recorder{1601, 1612};
    const int count = manager->itemCount();
    const QList<ZMediaItemBase *> again = addFiles(media->guid(), {path});
    EXPECT_EQ(again, first);
    EXPECT_EQ(manager->itemCount(), count);
    EXPECT_EQ(recorder.count(1601), 0);
    EXPECT_EQ(recorder.count(1612), 1);
    EXPECT_EQ(ZConfiger::instance()->configVariant("LastOpenDir").toString(), QStringLiteral("/elsewhere"));
}

TEST_F(MediaAddCommands, NewFilesAtIndexTwoLandInReverseOrder)
{
    for (const char *name : {"0.mp4", "1.mp4", "2.mp4"})
        addFiles(media->guid(), {makeClip(name, "silent")});
    addFiles(media->guid(), {makeClip("x.mp4", "silent"), makeClip("y.mp4", "silent")}, 2);
    EXPECT_EQ(mediatest::childNames(media), (QStringList{"0.mp4", "1.mp4", "y.mp4", "x.mp4", "2.mp4"}));
    EXPECT_EQ(ZConfiger::instance()->configVariant("LastOpenDir").toString(), QDir(folder.path()).absolutePath());
}

TEST_F(MediaAddCommands, AnUnlistedExtensionIsSkippedInsideTheBatch)
{
    const QString path = folder.filePath("notes.zzq");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not media");
    file.close();
    mediatest::Recorder recorder{1612, 1620, 1621};
    EXPECT_TRUE(addFiles(media->guid(), {path}).isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.count(1620), 1);
    EXPECT_EQ(recorder.count(1621), 1);
    EXPECT_EQ(recorder.count(1612), 0);
    EXPECT_EQ(media->childCount(), 0);
}

TEST_F(MediaAddCommands, ATakenGuidOrAMissingGroupCreatesNothing)
{
    const QString path = makeClip("v.mp4", "silent");
    const int count = manager->itemCount();
    EXPECT_TRUE(ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(media->guid(), {path},
                                                                                   {media->guid()}, -1)))
                    .value<QList<ZMediaItemBase *>>()
                    .isEmpty());
    EXPECT_TRUE(addFiles(ZSafeObjectRegistry::createGuid(), {path}).isEmpty());
    EXPECT_EQ(manager->itemCount(), count);
}

TEST_F(MediaAddCommands, ShortListsAreWalkedToTheShortestAndAMissingSizeIsTheFilesOwn)
{
    const QString pathA = makeClip("a.mp4", "silent");
    const QString pathB = makeClip("b.mp4", "silent");
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZDataPack pack = CmdImpl::Media::AddFile(media->guid(), {pathA, pathB}, {guid, QString()}, -1).pack().clone();
    // One GUID and no sizes
    pack.child(0).child(1).removeFromParent();
    pack.child(1).clearChildren();
    const auto items = ZCMD::executeCommand(ZCMD::createCommand(217, pack)).value<QList<ZMediaItemBase *>>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->guid(), guid);
    EXPECT_EQ(items.first()->info().size, QFileInfo(pathA).size());
}

TEST_F(MediaAddCommands, TimersAreMadeUnderTheirGuidInTheirGroupOrWithoutOne)
{
    const struct
    {
        bool countDown;
        bool inGroup;
        int type;
    } cases[] = {{true, true, 0x40000}, {false, true, 0x400000}, {false, false, 0x400000}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.type + (each.inGroup ? 1 : 0));
        const QString guid = ZSafeObjectRegistry::createGuid();
        mediatest::Recorder recorder{1601, 1612};
        auto command = QSharedPointer<CmdImpl::Media::AddTimer>::create(guid, each.inGroup ? media : nullptr,
                                                                       each.countDown);
        auto *item = qobject_cast<ZMediaItemBase *>(ZCMD::executeCommand(command).value<QObject *>());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->guid(), guid);
        EXPECT_EQ(item->mediaType(), each.type);
        EXPECT_EQ(item->parentNode(), each.inGroup ? static_cast<ZMediaNode *>(media) : nullptr);
        EXPECT_EQ(manager->findItem(guid), item);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(recorder.count(1601), 1);
        EXPECT_EQ(recorder.count(1612), 1);
        EXPECT_EQ(command->pack().value("_key1").toString(),
                  each.inGroup ? media->guid() : QStringLiteral("{nullptr_guid}"));
        EXPECT_FALSE(ZCMD::executeCommand(QSharedPointer<CmdImpl::Media::AddTimer>::create(guid, media, true))
                         .value<QObject *>())
            << "a taken GUID makes nothing";
    }
    const QStringList before = tree(media);
    resetLibrary();
    replayRecorded();
    EXPECT_EQ(tree(media).join('\n').toStdString(), before.join('\n').toStdString());
}

} // namespace
} // namespace mediacmdtest
