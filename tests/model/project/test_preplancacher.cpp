// The pre-plan cacher on the recording engine: its task queue, shared objects of clone groups,
// carrying objects over to the next pre-plan, cancelling, the settings it reads and the sizes it
// refuses.

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "preplanfixture.h"
#include "recordingengine.h"
#include "model/media/st_preplanmediastru.h"
#include "model/project/preplan/zpreplancacher.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "zvsettingschange.h"

using namespace preplantest;

namespace {

class PreplanCacher : public PreplanTest
{
protected:
    void SetUp() override
    {
        PreplanTest::SetUp();
        cacher = ZPrePlanCacher::instance();
    }

    bool cachedAt(ZPrePlanMediaItem *preplan, int state)
    {
        return waitFor([=] { return preplan->cacheState() == state && !cacher->isBusy() && cacher->pendingTaskCount() == 0; });
    }

    static QList<int> actions(const QList<st_PreplanCacheActionInfoStru> &tasks)
    {
        QList<int> list;
        for (const st_PreplanCacheActionInfoStru &task : tasks)
            list << task.action;
        return list;
    }

    // Engine files the recording engine made and still holds.
    int liveFiles() const { return log.liveObjects.load(); }

    ZPrePlanCacher *cacher = nullptr;
};

TEST_F(PreplanCacher, OneTaskPerFileGroupThenTheClosingTask)
{
    ZPrePlanMediaItem *preplan =
        addPreplan("A", {programWith({makeMedia(1, "一"), makeMedia(1, "二"), makeMedia(1, "三")})});
    cacher->cachePrePlan(preplan);
    EXPECT_EQ(preplan->cacheState(), 2);
    // The drop of the previous cache runs first; the groups wait behind it, in order.
    EXPECT_EQ(actions(cacher->queuedTasks()), (QList<int>{CacheFiles, CacheFiles, CacheFiles, CacheDone}));
    cacher->cachePrePlan(preplan);
    EXPECT_EQ(cacher->queuedTasks().size(), 4) << "a pre-plan being cached is queued once";
    ASSERT_TRUE(cachedAt(preplan, 3));
    EXPECT_TRUE(cacher->isCached(preplan));
    EXPECT_EQ(cacher->cachedCores(preplan).size(), 3);
    for (IZorvaneMedia *object : cacher->cachedCores(preplan))
        EXPECT_NE(object, nullptr);
    EXPECT_EQ(cacher->threadLimit(), 2);
}

TEST_F(PreplanCacher, ClonesOfOneFileShareOneObjectAndOnePreroll)
{
    ZMediaItemBase *video = makeMedia(1, "视频");
    ZPrePlanMediaItem *preplan = addPreplan(
        "A", {programWith({video, video, video}, {{{"cloneID", "{c}"}}, {{"cloneID", "{c}"}}, {{"cloneID", "{c}"}}})});
    cacher->cachePrePlan(preplan);
    EXPECT_EQ(actions(cacher->queuedTasks()), (QList<int>{CacheFiles, CacheDone}));
    ASSERT_TRUE(cachedAt(preplan, 3));
    const QList<IZorvaneMedia *> objects = cacher->cachedCores(preplan).values();
    ASSERT_EQ(objects.size(), 3);
    EXPECT_NE(objects.at(0), nullptr);
    EXPECT_EQ(objects.at(1), objects.at(0));
    EXPECT_EQ(objects.at(2), objects.at(0));
    EXPECT_EQ(liveFiles(), 1);
}

TEST_F(PreplanCacher, CachingBAfterAKeepsWhatBothUse)
{
    ZMediaItemBase *shared = makeMedia(1, "共用");
    ZMediaItemBase *onlyA = makeMedia(1, "甲");
    ZMediaItemBase *onlyB = makeMedia(1, "乙");
    QStringList aFiles;
    QStringList bFiles;
    ZPrePlanMediaItem *a = addPreplan("A", {programWith({shared, onlyA}, {}, &aFiles)});
    ZPrePlanMediaItem *b = addPreplan("B", {programWith({shared, onlyB}, {}, &bFiles)});
    cacher->cachePrePlan(a);
    ASSERT_TRUE(cachedAt(a, 3));
    IZorvaneMedia *sharedObject = cacher->cachedCores(a).value(aFiles.at(0));
    ASSERT_NE(sharedObject, nullptr);
    cacher->cachePrePlan(b);
    ASSERT_TRUE(cachedAt(b, 3));
    EXPECT_EQ(a->cacheState(), 0);
    EXPECT_FALSE(cacher->isCached(a));
    EXPECT_EQ(cacher->cachedCores(b).value(bFiles.at(0)), sharedObject) << "carried over, not reopened";
    EXPECT_FALSE(cacher->holdsCoreOf(onlyA)) << "A's own object went back";
    EXPECT_EQ(cacher->cachedPreplans(), QList<ZPrePlanMediaItem *>{b});
}

TEST_F(PreplanCacher, ClearingWhileGroupsWaitEndsAtZero)
{
    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({makeMedia(1, "一"), makeMedia(1, "二")})});
    cacher->cachePrePlan(preplan);
    cacher->clearCache();
    EXPECT_FALSE(actions(cacher->queuedTasks()).contains(CacheFiles));
    ASSERT_TRUE(cachedAt(preplan, 0));
    EXPECT_TRUE(cacher->cachedPreplans().isEmpty());
}

TEST_F(PreplanCacher, RemovingWhatIsNotCachedQueuesNothing)
{
    ZPrePlanMediaItem *preplan = addPreplan("A", {});
    cacher->removeCache(preplan);
    cacher->removeCache(nullptr);
    EXPECT_EQ(cacher->pendingTaskCount(), 0);
    EXPECT_FALSE(cacher->isBusy());
}

TEST_F(PreplanCacher, RemovingTheManualPreplanClearsTheMark)
{
    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({makeMedia(1, "一")})});
    cacher->setManualCachePrePlan(preplan);
    cacher->cachePrePlan(preplan);
    ASSERT_TRUE(cachedAt(preplan, 3));
    const ZDataPack caches = cacher->packRuntimeCaches();
    ASSERT_EQ(caches.childCount(), 1);
    EXPECT_EQ(caches.child(0).runtimeValue("runtime_cachePreplanId").toString(), preplan->guid());
    EXPECT_TRUE(caches.child(0).runtimeValue("runtime_bManualCache").toBool());
    cacher->removeCache(preplan);
    EXPECT_EQ(cacher->manualCachePrePlan(), nullptr);
    ASSERT_TRUE(cachedAt(preplan, 0));
    EXPECT_EQ(liveFiles(), 0);
}

TEST_F(PreplanCacher, NothingCachedPacksAnEmptyList)
{
    const ZDataPack caches = cacher->packRuntimeCaches();
    EXPECT_EQ(caches.name(), "runtime_PrePlanCaches");
    EXPECT_EQ(caches.childCount(), 0);
}

TEST_F(PreplanCacher, TheCacheTimeIsAtMostFiveSeconds)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Zorvane Vox", "Zorvane Vox");
    const QList<QPair<int, int>> cases = {{8000, 5000}, {300, 300}, {-20, -20}};
    for (const auto &c : cases) {
        settings.setValue("AutoCacheTestCacheTime", c.first);
        settings.sync();
        cacher->readSettings();
        EXPECT_EQ(cacher->cacheTime(), c.second);
        settings.sync();
        EXPECT_EQ(settings.value("AutoCacheTestCacheTime").toInt(), c.second) << "written back as read";
    }
    settings.setValue("AutoCacheTestCacheTime", 0);
    settings.sync();
    cacher->readSettings();
}

TEST_F(PreplanCacher, EightKPicturesAreTooLarge)
{
    const QList<QPair<QSize, bool>> cases = {{{7680, 4320}, true}, {{7679, 4320}, false}, {{1920, 1080}, false}};
    for (const auto &c : cases) {
        ZMediaItemBase *picture = makeMedia(4, "图");
        picture->info().width = c.first.width();
        picture->info().height = c.first.height();
        ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({picture})});
        EXPECT_EQ(ZPrePlanCacher::hasOversizedMedia(preplan), c.second) << c.first.width();
    }
    EXPECT_FALSE(ZPrePlanCacher::hasOversizedMedia(addPreplan("空", {})));
}

TEST_F(PreplanCacher, ADeletedPreplanLetsItsCacheGo)
{
    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({makeMedia(1, "一")})});
    cacher->cachePrePlan(preplan);
    ASSERT_TRUE(cachedAt(preplan, 3));
    ZMediaManager::instance()->removeItem(preplan);
    ASSERT_TRUE(waitFor([&] { return cacher->cachedPreplans().isEmpty() && !cacher->isBusy(); }));
    EXPECT_EQ(liveFiles(), 0);
}

TEST_F(PreplanCacher, AutomaticCachingSwitchedOffDropsAllButTheManualCache)
{
    ZPrePlanMediaItem *automatic = addPreplan("A", {programWith({makeMedia(1, "一")})});
    ZPrePlanMediaItem *manual = addPreplan("M", {programWith({makeMedia(1, "二")})});
    cacher->cachePrePlan(automatic);
    ASSERT_TRUE(cachedAt(automatic, 3));
    ZConfiger::instance()->setConfigValue("AutoCachePreplan", false);
    zvtest::changeSettings({{"Volume", ZConfiger::instance()->configVariant("Volume")}});
    EXPECT_TRUE(cacher->isCached(automatic)) << "another setting changes nothing";
    zvtest::changeSettings({{"AutoCachePreplan", false}});
    ASSERT_TRUE(cachedAt(automatic, 0));

    cacher->setManualCachePrePlan(manual);
    cacher->cachePrePlan(manual);
    ASSERT_TRUE(cachedAt(manual, 3));
    zvtest::changeSettings({{"AutoCachePreplan", false}});
    EXPECT_TRUE(cacher->isCached(manual));
}

} // namespace

TEST_F(PreplanCacher, ClosingTheProjectLeavesTheCacherHoldingNoEngineObject)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("cached.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(projects->isProjectOpen());
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    const QList<ZMediaItemBase *> clips{makeMedia(1, "一"), makeMedia(1, "二")};
    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith(clips)}, library);
    // The clips' initialisation ends first: run first in a process, it ended during the caching
    // and the cache came out empty
    ASSERT_TRUE(waitFor([] { return ZMediaManager::instance()->pendingInits() == 0; }));
    cacher->cachePrePlan(preplan);
    ASSERT_TRUE(cachedAt(preplan, 3));
    ASSERT_FALSE(cacher->holdings().isEmpty());
    ASSERT_GT(liveFiles(), 0);

    // The close clears the media manager, which owns the clips and the pre-plan
    for (ZMediaItemBase *clip : clips)
        media.removeAll(clip);
    projects->closeWithoutAsking();
    EXPECT_FALSE(projects->isProjectOpen());
    EXPECT_TRUE(cacher->holdings().isEmpty()) << "the cache was run out before the library went";
    EXPECT_TRUE(cacher->cachedPreplans().isEmpty());
    EXPECT_TRUE(cacher->queuedTasks().isEmpty());
    EXPECT_EQ(liveFiles(), 0);
}

TEST_F(PreplanCacher, AMergedMediaLibraryRemovesWhatTheCacherHeld)
{
    ZMediaManager *manager = ZMediaManager::instance();
    manager->createDefaultGroups(false);
    ZMediaItemBase *video = makeMedia(1, "视频");
    manager->topGroup(ZMediaManager::MediaGroupType)->addChild(video, -1, false);
    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({video})});
    cacher->cachePrePlan(preplan);
    ASSERT_TRUE(cachedAt(preplan, 3));
    ASSERT_TRUE(video->hasCore()) << "the cacher holds the video's object";
    const QString guid = video->guid();
    // Another host's library without the video
    ZDataPack section;
    section.setName(QStringLiteral("Medialibs"));
    manager->readMediaLibs(section, true);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(cacher->isCached(preplan));
    EXPECT_EQ(manager->findItem(guid), nullptr) << "the merge removed it";
    if (manager->findItem(guid) == nullptr)
        media.removeAll(video);
}
