// The pre-plan cacher on the real video engine with clips made by the ffmpeg program: clones of one
// file share one loaded object, the opened pre-plan's programs load, and a project close leaves the
// cacher holding nothing.

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "engine/core/izorvanemedia.h"
#include "preplanfixture.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediagroup.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "app/approot/zvideoplayerloader.h"
#include "zvtestenv.h"
#include "platform/zconfig/zconfiger.h"
#include "actions/commands/cmdcachepreplan.h"
#include "actions/commands/zactionscommandsinit.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zprogramfileitembase.h"

using namespace preplantest;

namespace {

class PreplanRealEngine : public PreplanTest
{
protected:
    static void SetUpTestSuite() { s_loader = new ZVideoPlayerLoader(zvtest::binaryPath(QStringLiteral(REELBOX_LIBRARY))); }
    static void TearDownTestSuite()
    {
        delete s_loader;
        s_loader = nullptr;
    }

    void SetUp() override
    {
        PreplanTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_NE(s_loader, nullptr);
        ASSERT_NE(s_loader->engine(), nullptr);
        ZShowEngine::setPlayer(s_loader->engine());
    }

    void TearDown() override
    {
        ZPrePlanCacher::instance()->clearAndRelease();
        container.clear();
        PreplanTest::TearDown();
    }

    // A registered video item of a 2 s clip made by ffmpeg; a single one keeps one engine object
    // for all its holders.
    ZMediaItemBase *clip(const QString &name, const QString &source = QStringLiteral("testsrc2"), bool single = false)
    {
        const QString path = folder.filePath(name + ".mp4");
        EXPECT_TRUE(zvtest::runFfmpeg({"-f", "lavfi", "-i",
                                       source + (source.contains('=') ? ":" : "=") + "size=160x120:rate=25:duration=2",
                                       "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", path},
                                      nullptr, 60000));
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = 1;
        info->name = name;
        info->path = path;
        info->duration = 2000;
        info->width = 160;
        info->height = 120;
        info->aspect = 1.0f;
        info->region = showtest::rectAt(0, 0, 160, 120);
        ZMediaItemBase *item = single ? static_cast<ZMediaItemBase *>(new showtest::FixtureSingleMedia(std::move(info)))
                                      : static_cast<ZMediaItemBase *>(new showtest::FixtureMedia(std::move(info)));
        media.append(item);
        ZMediaManager::instance()->registerCreatedItem(item);
        return item;
    }

    static inline ZVideoPlayerLoader *s_loader = nullptr;
    QTemporaryDir folder;
};

TEST_F(PreplanRealEngine, ClonesShareOneLoadedObjectAndTheOpenedProgramsLoad)
{
    ZMediaItemBase *shared = clip("shared");
    ZMediaItemBase *single = clip("single");
    QStringList guids;
    ZPrePlanMediaItem *preplan = addPreplan(
        "A", {programWith({shared, shared, shared, single},
                          {{{"cloneID", "{c}"}}, {{"cloneID", "{c}"}}, {{"cloneID", "{c}"}}, {}}, &guids)});
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    cacher->cachePrePlan(preplan);
    ASSERT_TRUE(waitFor([&] { return preplan->cacheState() == 3 && !cacher->isBusy(); }, 20000));
    const QMap<QString, IZorvaneMedia *> objects = cacher->cachedCores(preplan);
    ASSERT_EQ(objects.size(), 4);
    IZorvaneMedia *cloneObject = objects.value(guids.at(0));
    ASSERT_NE(cloneObject, nullptr);
    EXPECT_EQ(objects.value(guids.at(1)), cloneObject);
    EXPECT_EQ(objects.value(guids.at(2)), cloneObject);
    ASSERT_NE(objects.value(guids.at(3)), nullptr);
    EXPECT_NE(objects.value(guids.at(3)), cloneObject);
    // The engine answers a loading question off its thread on a later call.
    for (IZorvaneMedia *object : {cloneObject, objects.value(guids.at(3))}) {
        EXPECT_TRUE(waitFor([object] {
            int32_t loaded = 0;
            object->IsLoaded(&loaded);
            return loaded == 1;
        }, 2000)) << "pre-rolled until loaded";
    }

    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(preplan, preedit);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(waitFor([&] { return opened.first()->isLoaded(); }, 20000));
    EXPECT_TRUE(cacher->isCached(preplan)) << "the pre-edit stage leaves the cache";

    cacher->clearAndRelease();
    EXPECT_EQ(preplan->cacheState(), 0);
    EXPECT_TRUE(cacher->holdings().isEmpty()) << "nothing held after a project close";
}

// Opening a pre-plan on the output pre-rolls the next of its group through the cache command; that
// one then opens on the objects the cache holds, loaded
TEST_F(PreplanRealEngine, OpeningOnTheOutputCachesTheNextPrePlanWhichThenOpensFromTheCache)
{
    if (!ZCMD::commandFactories().contains(CmdImpl::Preplan::CachePrePlan::TypeId))
        initActionsCommands();
    ZConfiger::instance()->setConfigValue(QStringLiteral("AutoCachePreplan"), true);
    ZPrePlanMediaItem *first = addPreplan("A", {programWith({clip("first")}, {})});
    ZPrePlanMediaItem *next = addPreplan("B", {programWith({clip("next", QStringLiteral("testsrc2"), true)}, {})});
    ASSERT_EQ(first->nextPrePlan(), next);
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    ASSERT_EQ(ZPreplanInvoker::instance()->preOpen(first, output).size(), 1);
    ASSERT_TRUE(waitFor([&] { return next->cacheState() == 3 && !cacher->isBusy(); }, 20000));
    EXPECT_EQ(cacher->cachedPreplans(), QList<ZPrePlanMediaItem *>{next});
    EXPECT_EQ(cacher->manualCachePrePlan(), nullptr) << "an automatic cache is no manual one";
    IZorvaneMedia *cached = cacher->cachedCores(next).values().value(0);
    ASSERT_NE(cached, nullptr);

    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(next, output);
    ASSERT_EQ(opened.size(), 1);
    const QList<ZProgramFileItemBase *> files = opened.first()->getAllFiles(-1);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first()->coreObj(), cached) << "the program plays the object the cache pre-rolled";
    EXPECT_TRUE(waitFor([&] { return opened.first()->isLoaded(); }, 20000));
}

// With the setting off, or a pre-plan cached by hand, opening on the output caches nothing more
TEST_F(PreplanRealEngine, WithoutAutomaticCachingOpeningOnTheOutputCachesNothing)
{
    if (!ZCMD::commandFactories().contains(CmdImpl::Preplan::CachePrePlan::TypeId))
        initActionsCommands();
    ZPrePlanMediaItem *first = addPreplan("A", {programWith({clip("first")}, {})});
    ZPrePlanMediaItem *next = addPreplan("B", {programWith({clip("next")}, {})});
    ZPrePlanMediaItem *manual = addPreplan("M", {programWith({clip("manual")}, {})});
    ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
    const struct
    {
        const char *why;
        bool automatic;
        ZPrePlanMediaItem *byHand;
    } cases[] = {{"the setting is off", false, nullptr}, {"a pre-plan is cached by hand", true, manual}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        ZConfiger::instance()->setConfigValue(QStringLiteral("AutoCachePreplan"), c.automatic);
        if (c.byHand) {
            cacher->setManualCachePrePlan(c.byHand);
            cacher->cachePrePlan(c.byHand);
            ASSERT_TRUE(waitFor([&] { return c.byHand->cacheState() == 3 && !cacher->isBusy(); }, 20000));
        }
        ASSERT_EQ(ZPreplanInvoker::instance()->preOpen(first, output).size(), 1);
        // What the opening posted has run once a call posted after it has
        bool after = false;
        ZCMD::postToMainThread([&after] { after = true; });
        ASSERT_TRUE(waitFor([&] { return after; }));
        EXPECT_EQ(next->cacheState(), 0);
        EXPECT_TRUE(cacher->queuedTasks().isEmpty());
        EXPECT_FALSE(cacher->isBusy());
        EXPECT_EQ(cacher->cachedPreplans(), c.byHand ? QList<ZPrePlanMediaItem *>{c.byHand} : QList<ZPrePlanMediaItem *>{});
        cacher->setManualCachePrePlan(nullptr);
        cacher->clearAndRelease();
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("AutoCachePreplan"), true);
}

TEST_F(PreplanRealEngine, AStageStillShowsWhatItsProgramsDraw)
{
    const QString still = folder.filePath("still.jpg");
    EXPECT_FALSE(preedit->snapshotToFile(still, 320, 240)) << "no program canvas, no still";
    EXPECT_TRUE(takeStageThumbnail().isNull()) << "no thumbnail without an open project";

    ZPrePlanMediaItem *preplan = addPreplan("A", {programWith({clip("shown")}, {})});
    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(preplan, preedit);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(waitFor([&] { return opened.first()->isLoaded(); }, 20000));
    // The engine draws the first picture on a later frame
    QImage picture;
    ASSERT_TRUE(waitFor([&] {
        if (!preedit->snapshotToFile(still, 320, 240) || !picture.load(still))
            return false;
        for (int y = 0; y < picture.height(); y += 8) {
            for (int x = 0; x < picture.width(); x += 8) {
                if (qGray(picture.pixel(x, y)) > 40)
                    return true;
            }
        }
        return false;
    }, 20000)) << "a still that is not all black";
    EXPECT_EQ(picture.size(), QSize(320, 240));
}

// The pre-plan's thumbnail shows what the stage's files show, not the whole layout: a red clip on
// a quarter of the canvas fills the content capture and a quarter of the layout's still
TEST_F(PreplanRealEngine, TheContentCaptureIsCutToTheVisibleFiles)
{
    ZPrePlanMediaItem *preplan = addPreplan(
        "A", {programWith({clip("red", QStringLiteral("color=c=red"))},
                          {QVariantMap{{QStringLiteral("position"), QStringLiteral("0,0,960,0,0,540,960,540")}}})});
    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(preplan, preedit);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(waitFor([&] { return opened.first()->isLoaded(); }, 20000));
    EXPECT_EQ(preedit->fileIndex(opened.first()->getAllFiles(-1).value(0)), 0);
    EXPECT_EQ(preedit->fileIndex(nullptr), -1);
    const auto redShare = [](const QImage &picture) {
        int red = 0;
        int all = 0;
        for (int y = 4; y < picture.height(); y += 8) {
            for (int x = 4; x < picture.width(); x += 8, ++all)
                red += qRed(picture.pixel(x, y)) > 150 && qGreen(picture.pixel(x, y)) < 90 ? 1 : 0;
        }
        return all ? red * 100 / all : 0;
    };
    const QString content = folder.filePath("content.jpg");
    const QString layout = folder.filePath("layout.jpg");
    QImage contentPicture;
    QImage layoutPicture;
    // (the engine draws the first picture on a later frame)
    ASSERT_TRUE(waitFor([&] {
        return preedit->captureContent(content, 0, 320, 240) && contentPicture.load(content) && redShare(contentPicture) > 90;
    }, 20000)) << "red share of the content capture " << redShare(contentPicture) << "%";
    EXPECT_EQ(contentPicture.size(), QSize(320, 240));
    ASSERT_TRUE(preedit->snapshotToFile(layout, 320, 240) && layoutPicture.load(layout));
    EXPECT_LT(redShare(layoutPicture), 50) << "the layout's still shows the black around the clip";
    EXPECT_FALSE(preedit->captureContent(content, 7, 320, 240) && QImage(content).width() > 0 && redShare(QImage(content)) > 50)
        << "another mode captures an empty region";
}

TEST_F(PreplanRealEngine, APictureKvStoresOneStillPerCloneGroupWithStillModes)
{
    ZMediaItemBase *shared = clip("shared");
    ZMediaItemBase *single = clip("single");
    ZPrePlanMediaItem *source = addPreplan(
        "A", {programWith({shared, shared, single},
                          {{{"cloneID", "{c}"}, {"playMode", 2}, {"endMode", 2}, {"enableTimeCut", true}},
                           {{"cloneID", "{c}"}, {"playMode", 2}, {"endMode", 2}, {"enableTimeCut", true}},
                           {{"playMode", 1}, {"endMode", 1}}})});
    const QList<ZProgramItem *> opened = ZPreplanInvoker::instance()->preOpen(source, preedit);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(waitFor([&] { return opened.first()->isLoaded(); }, 20000));
    ZMediaGroup *stills = ZMediaManager::instance()->keyPictureGroup();
    ASSERT_NE(stills, nullptr);
    const int stillsBefore = stills->childCount();

    ZPrePlanMediaItem *made = createPrePlanFromStage(preedit, "图", group, 0, 2, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->createType(), 2);
    EXPECT_EQ(stills->childCount(), stillsBefore + 2) << "one still for the two clones, one for the single file";
    const QList<ZDataPack> files = filesOf(made);
    ASSERT_EQ(files.size(), 3);
    for (const ZDataPack &file : files) {
        EXPECT_EQ(file.value("type").toInt(), 4) << "a still in place of the video";
        EXPECT_FALSE(file.value("enableTimeCut").toBool());
        auto *still = dynamic_cast<ZMediaItemBase *>(
            ZSafeObjectRegistry::instance()->find(file.value("resourceid").toString()));
        ASSERT_NE(still, nullptr);
        EXPECT_EQ(still->parentGroup(), stills);
        EXPECT_TRUE(QFileInfo::exists(still->info().path)) << still->info().path.toStdString();
    }
    EXPECT_EQ(files.at(0).value("resourceid"), files.at(1).value("resourceid")) << "the clones share their still";
    EXPECT_NE(files.at(0).value("resourceid"), files.at(2).value("resourceid"));
    EXPECT_EQ(files.at(0).value("playMode").toInt(), 0) << "played a number of times becomes a loop";
    EXPECT_EQ(files.at(0).value("endMode").toInt(), 4);
    EXPECT_EQ(files.at(2).value("playMode").toInt(), 1);
    EXPECT_EQ(files.at(2).value("endMode").toInt(), 0) << "holding the last frame becomes stop";
    EXPECT_EQ(files.at(0).value("cloneID"), files.at(1).value("cloneID"));
    EXPECT_NE(files.at(0).value("cloneID").toString(), "{c}");
}

} // namespace
