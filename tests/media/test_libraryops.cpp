// The media library as it runs: engine objects registered once, sources that come and go on
// disk, the key-picture clean-up, the pre-plan markers and the pre-plan group list.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUuid>

#include "mediafixture.h"
#include "st_preplanmediastru.h"
#include "zconfiger.h"
#include "zfilemediaitem.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zpreplanmediaitem.h"
#include "zprojectmanager.h"
#include "zsafeobjectregistry.h"

using namespace mediatest;

namespace {

class LibraryOperations : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        manager->createDefaultGroups(false);
        media = manager->topGroup(ZMediaManager::MediaGroupType);
    }
    void TearDown() override
    {
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
        MediaTest::TearDown();
    }

    ZMediaItemBase *addFile(const QString &name, const QString &kind, int type)
    {
        const QString path = makeClip(name, kind);
        ZMediaItemBase *item = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), type, path);
        EXPECT_TRUE(waitFor([item] { return item->initState() != 2; }));
        return item;
    }

    ZPrePlanMediaItem *addPrePlan(ZMediaGroup *group, const QString &name)
    {
        st_PreplanMediaStru record;
        record.resourceid = ZSafeObjectRegistry::createGuid();
        record.name = name;
        return qobject_cast<ZPrePlanMediaItem *>(manager->createItemFromInfo(group, record));
    }

    ZMediaGroup *addGroup(ZMediaNode *parent, const QString &name, int type)
    {
        return manager->createGroup(ZSafeObjectRegistry::createGuid(), name, type, parent, -1, false, true);
    }

    // A picture in the key-picture folder named as the clean-up expects.
    QString keyPicture(const QString &folderPath)
    {
        const QString path = folderPath + "/ZV[clip.mp4]" + QUuid::createUuid().toString().toUpper() + ".jpg";
        EXPECT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "color=c=green:size=32x18", "-frames:v", "1", path}));
        return path;
    }

    ZMediaManager *manager = ZMediaManager::instance();
    ZMediaGroup *media = nullptr;
};

} // namespace

TEST_F(LibraryOperations, AnEngineObjectIsRegisteredOnceAndUnregisteredOnce)
{
    ZMediaItemBase *clip = addFile("clip.mp4", "video", 1);
    Recorder recorder({1614, 1615});
    Holder holder;
    IZorvaneMedia *core = holder.createCore(clip, 0);
    ASSERT_NE(core, nullptr);
    manager->registerCore(core, clip);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.count(1614), 1);
    EXPECT_EQ(manager->registeredCores(), (QList<const void *>{core}));
    EXPECT_EQ(manager->itemOfCore(core).get(), clip);
    holder.releaseCore(clip, core);
    manager->unregisterCore(core);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.count(1615), 1);
    EXPECT_TRUE(manager->registeredCores().isEmpty());
}

TEST_F(LibraryOperations, AVideoFollowsItsFileAndIsProbedAgainWhenItReturns)
{
    ZMediaItemBase *clip = addFile("moving.mp4", "video", 1);
    QFile notes(folder.filePath("notes.docx"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a real document");
    notes.close();
    ZMediaItemBase *document = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 0x2000,
                                                       QFileInfo(notes).absoluteFilePath());
    ASSERT_NE(document, nullptr);
    const qint64 probed = clip->duration();
    ASSERT_GT(probed, 0);
    Holder watcher;
    watcher.watch(clip);
    for (ZMediaItemBase *item : {clip, document})
        ASSERT_TRUE(QFile::rename(item->path(), item->path() + ".away"));
    ASSERT_TRUE(waitFor([clip] { return clip->sourceState() == 6; }));
    EXPECT_EQ(clip->initState(), 3);
    EXPECT_EQ(document->sourceState(), 7);
    EXPECT_FALSE(watcher.initStates.isEmpty());
    clip->info().duration = 1;
    for (ZMediaItemBase *item : {clip, document})
        ASSERT_TRUE(QFile::rename(item->path() + ".away", item->path()));
    ASSERT_TRUE(waitFor([clip, probed] { return clip->sourceState() == 7 && clip->duration() == probed; }));
    EXPECT_EQ(document->sourceState(), 7);
    watcher.unwatch(clip);
}

TEST_F(LibraryOperations, AMissingPictureIsProbedAgainOnReturn)
{
    ZMediaItemBase *picture = addFile("still.png", "picture", 4);
    ASSERT_TRUE(QFile::rename(picture->path(), picture->path() + ".away"));
    ASSERT_TRUE(waitFor([picture] { return picture->sourceState() == 6; }));
    ASSERT_TRUE(QFile::rename(picture->path() + ".away", picture->path()));
    ASSERT_TRUE(waitFor([picture] { return picture->sourceState() == 7 && picture->initState() == 3; }));
}

TEST_F(LibraryOperations, OnlyKeyPicturesOfTheKeyPictureFolderMayBeDeleted)
{
    const QString keys = ZConfiger::getKVPicPath();
    const QString own = keyPicture(keys);
    const QString outside = keyPicture(folder.path());
    QFile plain(keys + "/holiday.jpg");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString linked = keys + "/ZV[link]" + QUuid::createUuid().toString().toUpper() + ".jpg";
    ASSERT_TRUE(QFile::link(outside, linked));
    const QList<QPair<QString, bool>> cases = {
        {own, true},       {QDir(keys).filePath("../KVPic/" + QFileInfo(own).fileName()), true},
        {outside, false},  {plain.fileName(), false},
        {linked, false},   {keys + "/ZV[gone]{00000000-0000-0000-0000-000000000000}.jpg", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ZMediaManager::isOwnKVPicture(c.first), c.second) << c.first.toStdString();
    QFile::remove(linked);
    QFile::remove(plain.fileName());
    QFile::remove(own);
}

TEST_F(LibraryOperations, TheKeyPictureCleanUpDeletesFilesOnlyWhileAProjectIsOpen)
{
    for (bool open : {false, true}) {
        ZProjectManager::instance()->setProjectState(open ? ZProjectManager::Opened : ZProjectManager::NoProject);
        const QString path = keyPicture(ZConfiger::getKVPicPath());
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZMediaItemBase *item = manager->createFileItem(media, guid, 1, path);
        ASSERT_TRUE(waitFor([item] { return item->initState() != 2; }));
        manager->setKeyPictureIdleAction(item, path);
        Holder user;
        user.watch(item);
        user.unwatch(item);
        ASSERT_TRUE(waitFor([guid] { return ZSafeObjectRegistry::instance()->find(guid) == nullptr; }));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(QFile::exists(path), !open);
        QFile::remove(path);
    }
}

TEST_F(LibraryOperations, PrePlanGroupsAreListedDepthFirst)
{
    ZMediaGroup *library = manager->topGroup(ZMediaManager::PrePlanGroupType);
    ZMediaGroup *a = addGroup(library, "A", 8);
    ZMediaGroup *a1 = addGroup(a, "A1", 8);
    addPrePlan(a, "between");
    ZMediaGroup *a2 = addGroup(a, "A2", 8);
    ZMediaGroup *b = addGroup(library, "B", 8);
    EXPECT_EQ(manager->allPrePlanGroups(), (QList<ZMediaGroup *>{a, a1, a2, b}));
    EXPECT_TRUE(manager->isNodeAlive(a1));
    EXPECT_FALSE(manager->isNodeAlive(nullptr));
    ASSERT_TRUE(manager->deleteGroup(a));
    EXPECT_EQ(manager->allPrePlanGroups(), (QList<ZMediaGroup *>{b}));
}

TEST_F(LibraryOperations, TheRealPrePlanCarriesTheInUseMarkAndTemporaryOnesAreIgnored)
{
    ZMediaGroup *group = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "group", 8);
    ZPrePlanMediaItem *first = addPrePlan(group, "first");
    ZPrePlanMediaItem *second = addPrePlan(group, "second");
    ZPrePlanMediaItem *temporary = addPrePlan(manager->topGroup(ZMediaManager::TemporaryGroupType), "temporary");
    manager->setNextRealPrePlan(second);
    manager->setCurrentRealPrePlan(first);
    EXPECT_EQ(manager->currentRealPrePlan(), first);
    EXPECT_EQ(manager->nextRealPrePlan(), nullptr);
    EXPECT_TRUE(first->preplanRecord()->isusing);
    manager->setNextRealPrePlan(second);
    manager->setCurrentRealPrePlan(temporary);
    EXPECT_EQ(manager->currentRealPrePlan(), first);
    EXPECT_EQ(manager->nextRealPrePlan(), second);
    EXPECT_FALSE(temporary->preplanRecord()->isusing);
    manager->setCurrentRealPrePlan(second);
    EXPECT_FALSE(first->preplanRecord()->isusing);
    EXPECT_TRUE(second->preplanRecord()->isusing);
    manager->setNextPreeditPrePlan(first);
    manager->setCurrentPreeditPrePlan(second);
    EXPECT_EQ(manager->currentPreeditPrePlan(), second);
    EXPECT_EQ(manager->nextPreeditPrePlan(), nullptr);
    manager->setNextPreeditPrePlan(first);
    ASSERT_TRUE(manager->removeItem(second));
    EXPECT_EQ(manager->currentRealPrePlan(), nullptr);
    EXPECT_EQ(manager->currentPreeditPrePlan(), nullptr);
    EXPECT_EQ(manager->nextPreeditPrePlan(), first);
}
