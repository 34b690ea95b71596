// Program switching on a stage: cut-in and cut-out times, texture paths on the output windows and
// the removal of the leaving programs, on the recording engine with its injectable clock.

#include <QPointer>
#include <QTimer>

#include "actions/commands/cmdpreeditoutputend.h"
#include "recordingengine.h"
#include "showfixture.h"
#include "model/stage/zcanvasitem.h"
#include "testcontainer.h"
#include "model/media/zmediatypes.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrendereffectorbase.h"
#include "model/stage/zrenderrealtexture.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zstageitem.h"
#include "zvtestenv.h"

namespace stagetest {

class StageSwitch : public showtest::ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        window = std::make_unique<ZRenderWindow>(0x7500001ull);
        window->setName(QStringLiteral("输出窗口"));
        window->resize(320, 180);
        leaving = makeProgram("leaving");
        leaving->open(output, true);
        place(leaving->getLayer(0), makeMedia(MT_Video, "v"));
        entering = makeProgram("entering");
        entering->open(output, true);
        leaving->setSwitchFlag(st_RenderRectInfo::SwitchingOut);
        entering->setSwitchFlag(st_RenderRectInfo::SwitchingIn);
        leavingDirect = screenRect(leaving);
        enteringDirect = screenRect(entering);
    }

    void TearDown() override
    {
        // Fades still queued end with the test
        zvtest::waitUntil([] { return !RenderCutControllerGetter()->isSwitching(); }, 10000);
        window.reset();
        ShowTest::TearDown();
    }

    ZRenderRectBase *screenRect(ZProgramItem *program)
    {
        st_RenderRectInfo info;
        info.srcObj = program->renderCanvas()->renderTarget();
        info.srcType = 1;
        info.dstObj = window.get();
        info.dstRect = showtest::rectAt(0, 0, 320, 180);
        info.mode = 4;
        return ZRenderRectManager::instance()->addRenderRect(info);
    }

    bool switchAndWait(int cutIn, int cutOut, qint64 at)
    {
        finished = false;
        EXPECT_TRUE(ZStageItem::switchPrograms(output, cutIn, cutOut, at, true, [this] { finished = true; }));
        return true;
    }

    bool waitDone() { return zvtest::waitUntil([this] { return finished; }, 10000); }

    ZRenderRealTexture *textureOf(ZProgramItem *program)
    {
        return window->realTextureOf(program->renderCanvas()->renderTarget());
    }

    // Where the rect's fade ends after the switch time (its length + 60 ms), -1 without fade.
    static qint64 fadeEnd(ZRenderRectBase *rect)
    {
        ZRenderEffectorBase *fade = rect ? rect->switchEffector(RenderSwitchFadeInOut) : nullptr;
        const QList<SwitchKeyPoint> points = fade ? fade->keyPoints() : QList<SwitchKeyPoint>();
        return points.isEmpty() ? -1 : points.last().time;
    }

    std::unique_ptr<ZRenderWindow> window;
    ZProgramItem *leaving = nullptr;
    ZProgramItem *entering = nullptr;
    ZRenderRectBase *leavingDirect = nullptr;
    ZRenderRectBase *enteringDirect = nullptr;
    bool finished = false;
};

TEST_F(StageSwitch, ALongerCutInFadesTheLeavingPictureThroughItsTexture)
{
    QPointer<ZProgramItem> gone(leaving);
    switchAndWait(600, 200, engine->clock);
    EXPECT_EQ(entering->switchFlag(), 0) << "reset when classified";
    ZRenderRealTexture *out = textureOf(leaving);
    ZRenderRealTexture *in = textureOf(entering);
    ASSERT_TRUE(out && in);
    ZRenderRectBase *outPath = out->getRenderRectAt(out->renderCount() - 1);
    ZRenderRectBase *inPath = in->getRenderRectAt(in->renderCount() - 1);
    EXPECT_EQ(outPath->info().switchFlag, st_RenderRectInfo::SwitchingOut);
    EXPECT_TRUE(outPath->isVisible());
    EXPECT_EQ(inPath->info().switchFlag, st_RenderRectInfo::SwitchingIn);
    EXPECT_FALSE(leavingDirect->isVisible());
    EXPECT_FALSE(enteringDirect->isVisible());
    EXPECT_EQ(RenderCutControllerGetter()->switchTime(), engine->clock);
    EXPECT_TRUE(gone) << "the leaving program stays until the fades end";
    // The leaving picture and sound fade over the shorter length, the entering ones over the cut-in
    EXPECT_EQ(fadeEnd(outPath), 200 + 60);
    EXPECT_EQ(fadeEnd(leaving->getAllFiles(-1).first()->renderRect()), 200 + 60);
    EXPECT_EQ(fadeEnd(inPath), 600 + 60);

    const QList<ZRenderRectBase *> before = ZRenderRectManager::instance()->allRects();
    ASSERT_TRUE(before.contains(leavingDirect));
    ASSERT_TRUE(waitDone());
    EXPECT_FALSE(gone) << "removed at completion";
    EXPECT_EQ(window->realTextureCount(), 0);
    EXPECT_TRUE(enteringDirect->isVisible());
    EXPECT_FALSE(container.programs().contains(leaving));
    // The screen rect that drew the leaving canvas on the window went with its canvas
    const QList<ZRenderRectBase *> after = ZRenderRectManager::instance()->allRects();
    EXPECT_FALSE(after.contains(leavingDirect));
    EXPECT_TRUE(after.contains(enteringDirect));
}

TEST_F(StageSwitch, CuttingProgramsOverAndOverKeepsTheRegistryAndTheEngineItemsLevel)
{
    // Each cut leaves the previous program's canvas behind; its screen rect must not stay
    ZProgramItem *current = leaving;
    int rects = 0;
    int objects = 0;
    for (int cut = 0; cut < 5; ++cut) {
        ZProgramItem *next = cut == 0 ? entering : makeProgram(QStringLiteral("next%1").arg(cut));
        if (cut > 0) {
            next->open(output, true);
            current->setSwitchFlag(st_RenderRectInfo::SwitchingOut);
            next->setSwitchFlag(st_RenderRectInfo::SwitchingIn);
            screenRect(next);
        }
        place(next->getLayer(0), makeMedia(MT_Video, "v"));
        switchAndWait(0, 0, engine->clock);
        ASSERT_TRUE(waitDone());
        current = next;
        // After the first cut one program, its screen rect and its file stand
        if (cut == 1) {
            rects = ZRenderRectManager::instance()->allRects().size();
            objects = log.liveObjects.load();
        }
    }
    EXPECT_EQ(ZRenderRectManager::instance()->allRects().size(), rects);
    EXPECT_EQ(log.liveObjects.load(), objects) << "no engine object is left per cut";
}

TEST_F(StageSwitch, TheLeavingSoundFadesWithItsPicture)
{
    ZProgramFileItemBase *file = leaving->getAllFiles(-1).first();
    file->setVolume(80, false);
    switchAndWait(600, 200, engine->clock);
    IZorvaneRenderItem *item = file->renderRect()->renderItem();
    ASSERT_NE(item, nullptr);
    const QString name = fileOf(file)->name;
    const auto volumes = [&] { return log.callsOf(name).filter(".SetAudioProperty("); };
    log.clear();
    // The engine's notifications of the item's frames, as it draws them (its picture fades through
    // the leaving texture): before the switch time nothing changes, a quarter into the fade the
    // sound is at half (it runs twice as fast as a picture would), from the half on it is gone
    ZRenderCutController *cuts = RenderCutControllerGetter();
    const qint64 at = cuts->switchTime();
    float alpha = 1.0f;
    ASSERT_TRUE(cuts->onRenderNotify(item, at - 10, &alpha));
    EXPECT_TRUE(volumes().isEmpty());
    ASSERT_TRUE(cuts->onRenderNotify(item, at + 65, &alpha));
    ASSERT_TRUE(cuts->onRenderNotify(item, at + 130, &alpha));
    EXPECT_EQ(volumes(), (QStringList{name + ".SetAudioProperty(40)", name + ".SetAudioProperty(0)"}));
    ASSERT_TRUE(waitDone());
}

TEST_F(StageSwitch, AMonitorWithoutWindowComposesItsPictureFromTheStagesCanvases)
{
    TestContainer monitors;
    ZMonitorManager *manager = MonitorManagerGetter();
    manager->setMonitorSet(&monitors);
    const auto record = [](const QString &name, const QRectF &place, const QString &address) {
        st_MonitorInfoStru info;
        info.name = name;
        info.address = address;
        info.posInSrceenMangeDlg = pointRectFromRect(place);
        info.position = pointRectFromRect(place);
        info.ndi_w = 960;
        info.ndi_h = 540;
        return info;
    };
    // A display machine's output: no output window here
    ZMonitorItem *remote = manager->addMonitor(record("Remote", QRectF(1920, 0, 1920, 1080), "10.0.0.7"));
    ASSERT_EQ(remote->renderWindow(), nullptr);
    ZMonitorItem *left = manager->addScreen(record("Left", QRectF(1920, 0, 960, 1080), {}));
    ZMonitorItem *right = manager->addScreen(record("Right", QRectF(2880, 0, 960, 1080), {}));
    manager->addScreen(record("Elsewhere", QRectF(0, 0, 960, 1080), {}));

    // The leaving program is switching out: only the entering canvas counts, once per screen
    QVector<ZMonitorItem::NdiInput> inputs = remote->stageInputs();
    ASSERT_EQ(inputs.size(), 2);
    for (const ZMonitorItem::NdiInput &input : inputs)
        EXPECT_EQ(input.object, entering->renderCanvas()->renderTarget());
    EXPECT_TRUE(pointRectEquals(inputs.at(0).source, left->getInfo().position));
    EXPECT_TRUE(pointRectEquals(inputs.at(0).destination, pointRectFromRect(QRectF(0, 0, 480, 540))));
    EXPECT_TRUE(pointRectEquals(inputs.at(1).destination, pointRectFromRect(QRectF(480, 0, 480, 540))));
    EXPECT_TRUE(pointRectEquals(inputs.at(1).source, right->getInfo().position));

    // Both programs standing: screens times canvases, screen by screen
    leaving->setSwitchFlag(0);
    inputs = remote->stageInputs();
    ASSERT_EQ(inputs.size(), 4);
    EXPECT_TRUE(pointRectEquals(inputs.at(1).source, left->getInfo().position));
    EXPECT_TRUE(pointRectEquals(inputs.at(2).source, right->getInfo().position));
    EXPECT_NE(inputs.at(0).object, inputs.at(1).object);
    manager->clearAll();
    manager->setMonitorSet(nullptr);
    leaving->setSwitchFlag(st_RenderRectInfo::SwitchingOut);
}

TEST_F(StageSwitch, AShorterCutInBuildsNoLeavingTexture)
{
    QPointer<ZProgramItem> gone(leaving);
    switchAndWait(200, 600, engine->clock);
    EXPECT_EQ(textureOf(leaving), nullptr);
    EXPECT_NE(textureOf(entering), nullptr);
    EXPECT_TRUE(leavingDirect->isVisible()) << "the leaving picture stays under the entering one";
    ASSERT_TRUE(waitDone());
    EXPECT_FALSE(gone);
    EXPECT_EQ(window->realTextureCount(), 0);
}

TEST_F(StageSwitch, AHardCutShowsTheEnteringRectsAndClearsTheLeavingContent)
{
    QPointer<ZProgramItem> gone(leaving);
    switchAndWait(0, 300, engine->clock);
    EXPECT_EQ(window->realTextureCount(), 0) << "no fade paths for a cut";
    ASSERT_TRUE(waitDone());
    EXPECT_FALSE(gone);
    EXPECT_TRUE(enteringDirect->isVisible());
}

TEST_F(StageSwitch, ACutOutOfZeroClearsTheLeavingContentSixteenMsAfterTheSwitchTime)
{
    QPointer<ZProgramItem> gone(leaving);
    ASSERT_EQ(leaving->getAllFiles(-1).size(), 1);
    ZRenderRectBase *fileRect = leaving->getAllFiles(-1).first()->renderRect();
    ASSERT_TRUE(fileRect && fileRect->isVisible());
    engine->clock = 100000;
    // The entering fade outlasts the clearing by far, also on a busy machine.
    switchAndWait(3000, 0, engine->clock + 200);
    // The end of a switch waits in a nested event loop: a timer watches from inside it.
    bool clearedWhileRunning = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (gone && !finished && (leaving->getAllFiles(-1).isEmpty() || !fileRect->isVisible()))
            clearedWhileRunning = true;
    });
    watch.start(20);
    ASSERT_TRUE(waitDone());
    watch.stop();
    EXPECT_TRUE(clearedWhileRunning) << "cleared while the entering fade still runs";
    ASSERT_TRUE(waitDone());
    EXPECT_FALSE(gone);
}

TEST_F(StageSwitch, ACutOutOfZeroWhoseTimeHasPassedClearsTheLeavingContentAtOnce)
{
    QPointer<ZProgramItem> gone(leaving);
    QPointer<ZRenderRectBase> fileRect(leaving->getAllFiles(-1).first()->renderRect());
    ASSERT_TRUE(fileRect && fileRect->isVisible());
    engine->clock = 100000;
    switchAndWait(3000, 0, engine->clock - 1000);
    // The end of a switch waits in a nested event loop: a timer watches from inside it.
    bool clearedWhileRunning = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (gone && !finished && (gone->getAllFiles(-1).isEmpty() || !fileRect || !fileRect->isVisible()))
            clearedWhileRunning = true;
    });
    watch.start(5);
    ASSERT_TRUE(waitDone());
    watch.stop();
    EXPECT_TRUE(clearedWhileRunning) << "no wait for a time that has passed";
    EXPECT_FALSE(gone);
}

TEST_F(StageSwitch, ProgramsWithoutSwitchFlagsStay)
{
    leaving->setSwitchFlag(0);
    entering->setSwitchFlag(0);
    switchAndWait(300, 300, engine->clock);
    ASSERT_TRUE(waitDone());
    EXPECT_TRUE(container.programs().contains(leaving));
    EXPECT_EQ(window->realTextureCount(), 0);
}

// The end of the pre-edit output with a console's take (fade of a given length) or cut, also as
// rebuilt from its pack on another host.
TEST_F(StageSwitch, ThePreeditOutputEndFadesOverTheGivenLengthOrCutsStraight)
{
    using CmdImpl::Canvas::PreeditOutputEnd;
    PreeditOutputEnd sent(engine->clock, 700, PreeditOutputEnd::Fade);
    PreeditOutputEnd take(sent.pack());
    EXPECT_EQ(take.fadeMs(), 700);
    EXPECT_EQ(take.mode(), int(PreeditOutputEnd::Fade));
    take.redo();
    // Both sides fade alike: the entering picture through its path, the leaving file in place
    ZRenderRealTexture *in = textureOf(entering);
    ASSERT_NE(in, nullptr) << "a fade builds the entering path";
    EXPECT_EQ(fadeEnd(in->getRenderRectAt(in->renderCount() - 1)), 700 + 60);
    EXPECT_EQ(fadeEnd(leaving->getAllFiles(-1).first()->renderRect()), 700 + 60);
    ASSERT_TRUE(zvtest::waitUntil([] { return !RenderCutControllerGetter()->isSwitching(); }, 10000));

    // A cut: no fade paths, the entering program shows at once
    ZProgramItem *next = makeProgram("next");
    next->open(output, true);
    ZRenderRectBase *nextDirect = screenRect(next);
    entering->setSwitchFlag(st_RenderRectInfo::SwitchingOut);
    next->setSwitchFlag(st_RenderRectInfo::SwitchingIn);
    QPointer<ZProgramItem> gone(entering);
    PreeditOutputEnd cut(engine->clock, 1000, PreeditOutputEnd::Cut);
    cut.redo();
    EXPECT_EQ(window->realTextureCount(), 0) << "no fade paths for a cut";
    EXPECT_TRUE(zvtest::waitUntil([&] { return !gone; }, 10000));
    EXPECT_TRUE(nextDirect->isVisible());

    // A pack without a mode keeps the pre-plans' durations
    PreeditOutputEnd plain(engine->clock);
    PreeditOutputEnd rebuilt(plain.pack());
    EXPECT_EQ(rebuilt.mode(), int(PreeditOutputEnd::PreplanDurations));
    PreeditOutputEnd odd(engine->clock, -5, 9);
    EXPECT_EQ(odd.fadeMs(), 0);
    EXPECT_EQ(odd.mode(), int(PreeditOutputEnd::PreplanDurations));
}

} // namespace stagetest
