// The media library as it runs: engine objects registered once, sources that come and go on
// disk, the key-picture clean-up, the pre-plan markers and the pre-plan group list.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUuid>

#include "mediafixture.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanemedia.h"
#include "engine/core/izorvanerendertarget.h"
#include "app/approot/zvideoplayerloader.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/project/document/zprojectmanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zpointrect.h"
#include "model/stage/zmonitormanager.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "../stage/testcontainer.h"
#include "base/core/zsafeobjectregistry.h"

using namespace mediatest;

namespace {

class LibraryOperations : public LibraryTest
{
protected:
    // A picture in the key-picture folder named as the clean-up expects.
    QString keyPicture(const QString &folderPath)
    {
        const QString path = folderPath + "/ZV[clip.mp4]" + QUuid::createUuid().toString().toUpper() + ".jpg";
        EXPECT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "color=c=green:size=32x18", "-frames:v", "1", path}));
        return path;
    }
};

} // namespace

TEST_F(LibraryOperations, AnEngineObjectIsRegisteredOnceAndUnregisteredOnce)
{
    ZMediaItemBase *clip = addClip(media, "clip.mp4", "video");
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
    ZMediaItemBase *clip = addClip(media, "moving.mp4", "video");
    QFile notes(folder.filePath("notes.docx"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a real document");
    notes.close();
    ZMediaItemBase *document = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 0x2000,
                                                       QFileInfo(notes).absoluteFilePath());
    ASSERT_NE(document, nullptr);
    // Its probe runs on the pool; a file gone before the probe is a missing source for good.
    ASSERT_TRUE(waitFor([document] { return document->initState() == 3; }));
    ASSERT_EQ(document->sourceState(), 7);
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
    ZMediaItemBase *picture = addClip(media, "still.png", "picture", 4);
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

TEST_F(LibraryOperations, AKeyPictureIsSavedFromTheFilesRectangleAndGoesWithItsLastUser)
{
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    // The capture needs the render thread: the start-up runs it.
    IVideoPlayerCOM *engine = s_loader->engine();
    IZorvaneRenderTarget *probe = nullptr;
    for (int attempt = 0; attempt < 10 && engine->CreateRenderTarget(&probe) < 0; ++attempt)
        engine->SetAdapter(0);
    ASSERT_NE(probe, nullptr) << "the engine runs";
    engine->RemoveRenderTarget(probe);
    probe->Release();
    ZMediaItemBase *clip = addClip(media, "clip.mp4", "video");
    Holder holder;
    IZorvaneMedia *core = holder.createCore(clip, 0);
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(waitFor([&holder] { return holder.notified.contains(PS_OPENED); }));
    auto *file = new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), clip);
    // Without a rectangle nothing is saved.
    EXPECT_EQ(manager->saveKVPicture(file), nullptr);
    EXPECT_EQ(manager->saveKVPicture(nullptr), nullptr);
    st_RenderRectInfo info;
    info.owner = file;
    info.srcObj = core;
    info.dstRect = pointRectFromRect(QRectF(0, 0, 160, 120));
    ASSERT_NE(ZRenderRectManager::instance()->addRenderRect(info), nullptr);
    ZMediaItemBase *picture = manager->saveKVPicture(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name(), "clip.jpg");
    EXPECT_EQ(picture->parentGroup(), manager->keyPictureGroup());
    const QFileInfo saved(picture->path());
    EXPECT_EQ(saved.absolutePath(), QFileInfo(ZConfiger::getKVPicPath()).absoluteFilePath());
    EXPECT_TRUE(saved.fileName().startsWith("ZV[clip.mp4]{")) << saved.fileName().toStdString();
    EXPECT_TRUE(saved.fileName().endsWith("}.jpg"));
    EXPECT_TRUE(ZMediaManager::isOwnKVPicture(saved.filePath()));
    // A name with folder steps stays a plain file name inside the key-picture folder.
    clip->rename("up/../over\\clip.mp4", false);
    ZMediaItemBase *second = manager->saveKVPicture(file);
    ASSERT_NE(second, nullptr);
    const QFileInfo stepped(second->path());
    EXPECT_EQ(stepped.absolutePath(), saved.absolutePath());
    EXPECT_TRUE(stepped.fileName().startsWith("ZV[up___over_clip.mp4]{")) << stepped.fileName().toStdString();
    const QString guid = picture->guid();
    Holder user;
    user.watch(picture);
    user.unwatch(picture);
    ASSERT_TRUE(waitFor([guid] { return ZSafeObjectRegistry::instance()->find(guid) == nullptr; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(saved.exists());
    ZRenderRectManager::instance()->removeRenderRectByOwner(file);
    delete file;
    holder.releaseCore(clip, core);
}

TEST_F(LibraryOperations, TheMediaOfPrePlansOnLocalScreensAreListedOnce)
{
    stagetest::TestContainer container;
    ZMonitorManager::instance()->setMonitorSet(&container);
    st_MonitorInfoStru monitorInfo;
    monitorInfo.posInSrceenMangeDlg = pointRectFromRect(QRectF(0, 0, 100, 100));
    ZMonitorItem *monitor = container.createMonitor(monitorInfo);
    st_MonitorInfoStru near;
    near.posInSrceenMangeDlg = pointRectFromRect(QRectF(10, 10, 50, 50));
    near.position = pointRectFromRect(QRectF(0, 0, 1920, 1080));
    container.createScreen(near);
    st_MonitorInfoStru far = near;
    far.posInSrceenMangeDlg = pointRectFromRect(QRectF(500, 500, 50, 50));
    far.position = pointRectFromRect(QRectF(5000, 0, 1920, 1080));
    container.createScreen(far);

    ZMediaItemBase *shown = addClip(media, "shown.mp4");
    ZMediaItemBase *elsewhere = addClip(media, "elsewhere.mp4");
    ZMediaItemBase *entry = addClip(media, "entry.mp4");
    auto *playlist = new ZPlayListMediaItem(ZSafeObjectRegistry::createGuid(), "list");
    playlist->setEntryGuids({entry->guid(), shown->guid()});
    manager->topGroup(ZMediaManager::PlaylistGroupType)->addChild(playlist, -1, false);
    ASSERT_TRUE(manager->registerCreatedItem(playlist));
    ZPrePlanMediaItem *preplan = addPrePlan(addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), "g"), "p");
    ZDataPack layer;
    layer.setName("layer");
    const QList<std::tuple<ZMediaItemBase *, int, QRectF>> files = {
        {shown, 1, QRectF(100, 100, 200, 200)},
        {elsewhere, 1, QRectF(5100, 100, 200, 200)},
        {playlist, 0x400, QRectF(1800, 1000, 400, 400)},
        {shown, 1, QRectF(0, 0, 10, 10)}};
    for (const auto &file : files) {
        ZDataPack pack;
        pack.setName("file");
        pack.setValue("resourceid", std::get<0>(file)->guid());
        pack.setValue("type", std::get<1>(file));
        pack.setValue("position", pointRectToString(pointRectFromRect(std::get<2>(file))));
        layer.appendChild(pack);
    }
    ZDataPack program;
    program.setName("Program");
    program.appendChild(layer);
    preplan->preplanRecord()->programs.appendChild(program);

    QList<ZMediaItemBase *> found = manager->mediaOfLocalPrePlans();
    std::sort(found.begin(), found.end());
    QList<ZMediaItemBase *> expected = {shown, entry};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    // Only remote monitors: nothing.
    monitorInfo.address = "10.0.0.5";
    monitor->setInfo(monitorInfo);
    EXPECT_TRUE(manager->mediaOfLocalPrePlans().isEmpty());
    ZMonitorManager::instance()->setMonitorSet(nullptr);
}
