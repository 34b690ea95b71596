// The cut controller: queuing a switch's rectangles, fading them through the engine's render
// notifications, one timer per switch length, and the completion callbacks.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include "engine/core/izorvanerendertarget.h"
#include "rectsengine.h"
#include "model/rects/zabstractrenderobject.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"

using namespace rectstest;

namespace rendercutcontrollertest {

class CutController : public RectsEngine
{
protected:
    void TearDown() override
    {
        // A switch left running ends before the rectangles go
        waitUntil([this] { return !cuts->isSwitching(); }, 5000);
        RectsEngine::TearDown();
    }

    ZRenderRectBase *incoming(const PointRect &destination)
    {
        ZRenderRectBase *rect = placePicture(destination);
        rect->setSwitchFlag(st_RenderRectInfo::SwitchingIn);
        return rect;
    }

    // Processes events until the condition holds (bounded); false when the time ran out.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    static RenderNotifyParams fresh()
    {
        RenderNotifyParams params;
        params.alpha = -7.0f;
        params.volume = -7;
        return params;
    }

    ZRenderCutController *cuts = ZRenderCutController::instance();
};

} // namespace rendercutcontrollertest

using namespace rendercutcontrollertest;

TEST_F(CutController, AFadeInRunsOverItsKeyTimesThroughApplyEffects)
{
    ZRenderRectBase *rect = incoming(box(0, 0, 10, 10));
    cuts->startCut(rect, 1000);
    EXPECT_TRUE(cuts->isSwitching());
    cuts->setSwitchTime(100000);
    bool finished = false;
    cuts->startAll([&finished] { finished = true; });
    const QList<SwitchKeyPoint> points = rect->switchEffector(RenderSwitchFadeInOut)->keyPoints();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.at(0).time, 0);
    EXPECT_EQ(points.at(1).time, 1060) << "the timer runs 1200 ms, the fade ends 140 ms before";
    EXPECT_FLOAT_EQ(rect->switchEffector(RenderSwitchFadeInOut)->heldAlpha(), 0.0f) << "starts invisible";

    struct Case
    {
        qint64 time;
        float alpha;
        qint32 volume;
    };
    for (const Case &c : {Case{100265, 0.25f, 50}, Case{100530, 0.5f, 100}, Case{101060, 1.0f, 100}}) {
        RenderNotifyParams params = fresh();
        EXPECT_TRUE(cuts->applyEffects(rect->renderItem(), 0, c.time, params));
        EXPECT_FLOAT_EQ(params.alpha, c.alpha) << c.time;
        EXPECT_EQ(params.volume, c.volume) << c.time;
    }
    // Before the switch time the fade is not run; the cut effector writes nothing
    RenderNotifyParams early = fresh();
    EXPECT_TRUE(cuts->applyEffects(rect->renderItem(), 0, 99990, early));
    EXPECT_FLOAT_EQ(early.alpha, -7.0f);
    // An item that is not queued is left alone
    ZRenderRectBase *other = placePicture(box(0, 0, 10, 10));
    RenderNotifyParams none = fresh();
    EXPECT_TRUE(cuts->applyEffects(other->renderItem(), 0, 100500, none));
    EXPECT_EQ(none.volume, -7);

    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
    EXPECT_FALSE(cuts->isSwitching());
    EXPECT_EQ(cuts->switchTime(), 0);
    EXPECT_TRUE(rect->switchEffector(RenderSwitchFadeInOut)->keyPoints().isEmpty()) << "finished";
}

TEST_F(CutController, ACutReportsTheHeldFadeValuesWhileItsEntryExists)
{
    ZRenderRectBase *rect = incoming(box(0, 0, 10, 10));
    rect->resetEffectAlpha(0.4f);
    rect->resetEffectVolume(30);
    cuts->startCut(rect, 0);
    cuts->setSwitchTime(5000);
    RenderNotifyParams params = fresh();
    EXPECT_TRUE(cuts->applyEffects(rect->renderItem(), 0, 4000, params));
    EXPECT_FLOAT_EQ(params.alpha, 0.4f);
    EXPECT_EQ(params.volume, 30);
    bool finished = false;
    cuts->startAll([&finished] { finished = true; });
    EXPECT_TRUE(rect->switchEffector(RenderSwitchFadeInOut)->keyPoints().isEmpty()) << "no fade for a cut";
    ASSERT_TRUE(waitUntil([&finished] { return finished; })) << "the timer fires on the next pass";
}

TEST_F(CutController, OneTimerPerLengthAndOneEndForTheWholeSwitch)
{
    QList<QString> order;
    ZRenderRectBase *a = incoming(box(0, 0, 10, 10));
    ZRenderRectBase *b = incoming(box(20, 0, 10, 10));
    ZRenderRectBase *c = incoming(box(40, 0, 10, 10));
    cuts->startCut(a, 1, [&order] { order << "a"; });
    cuts->startCut(b, 1, [&order] { order << "b"; });
    cuts->startCut(c, 100, [&order] { order << "c"; });
    cuts->startCut(a, 1, [&order] { order << "a again"; });
    int ends = 0;
    cuts->startAll([&order, &ends] {
        order << "end";
        ++ends;
    });
    ASSERT_TRUE(waitUntil([&ends] { return ends > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order.at(3), QStringLiteral("end"));
    EXPECT_EQ(order.at(2), QStringLiteral("c")) << "the 201 ms timer fires before the 300 ms one";
    EXPECT_TRUE((order.mid(0, 2) == QList<QString>{"a", "b"}) || (order.mid(0, 2) == QList<QString>{"b", "a"}));
}

TEST_F(CutController, QueuingIgnoresRemovedRectanglesAndEmptySwitchesEndAtOnce)
{
    ZRenderRectBase *rect = incoming(box(0, 0, 10, 10));
    ZRenderRectManager::instance()->removeRenderRect(rect);
    bool called = false;
    cuts->startCut(rect, 100, [&called] { called = true; });
    EXPECT_FALSE(cuts->isSwitching());
    int ends = 0;
    cuts->startAll([&ends] { ++ends; });
    EXPECT_EQ(ends, 1) << "nothing queued";
    EXPECT_FALSE(called);
}

TEST_F(CutController, ARectangleRemovedMidFadeLosesItsCallbackAndTheRestFinish)
{
    ZRenderRectBase *leaving = incoming(box(0, 0, 10, 10));
    ZRenderRectBase *staying = incoming(box(20, 0, 10, 10));
    IZorvaneRenderItem *item = leaving->renderItem();
    bool leavingDone = false;
    bool stayingDone = false;
    cuts->startCut(leaving, 50, [&leavingDone] { leavingDone = true; });
    cuts->startCut(staying, 50, [&stayingDone] { stayingDone = true; });
    int ends = 0;
    cuts->startAll([&ends] { ++ends; });
    EXPECT_EQ(cuts->queuedRectCount(), 2);
    ZRenderRectManager::instance()->removeRenderRect(leaving);
    EXPECT_EQ(cuts->queuedRectCount(), 1);
    RenderNotifyParams params = fresh();
    EXPECT_TRUE(cuts->applyEffects(item, 0, 10, params));
    EXPECT_EQ(params.volume, -7) << "the removed rectangle is not fed";
    ASSERT_TRUE(waitUntil([&ends] { return ends > 0; }));
    EXPECT_TRUE(stayingDone);
    EXPECT_FALSE(leavingDone);
    EXPECT_EQ(ends, 1);
}

// A rectangle whose own completion removes it (the end of a batch replacement) leaves the
// switch at once: the frames rendered while the switch's other timers run never read it.
TEST_F(CutController, ARectangleRemovedByItsOwnCallbackLeavesTheSwitchAtOnce)
{
    ZRenderRectBase *replaced = incoming(box(0, 0, 10, 10));
    ZRenderRectBase *staying = incoming(box(20, 0, 10, 10));
    IZorvaneRenderItem *item = replaced->renderItem();
    bool removed = false;
    cuts->startCut(replaced, 0, [replaced, &removed] {
        ZRenderRectManager::instance()->removeRenderRect(replaced);
        removed = true;
    });
    cuts->startCut(staying, 2000);
    int ends = 0;
    cuts->startAll([&ends] { ++ends; });
    ASSERT_TRUE(waitUntil([&removed] { return removed; }));
    EXPECT_EQ(ends, 0) << "the fade of the other rectangle still runs";
    EXPECT_EQ(cuts->queuedRectCount(), 1);
    RenderNotifyParams params = fresh();
    float alpha = 0.5f;
    EXPECT_FALSE(cuts->onRenderNotify(item, 10, &alpha)) << "the removed rectangle is not fed";
    EXPECT_TRUE(cuts->applyEffects(item, 0, 10, params));
    EXPECT_EQ(params.volume, -7);
    ASSERT_TRUE(waitUntil([&ends] { return ends > 0; }));
}

TEST_F(CutController, AFadeOutHidesTheFrameAndEndsTransparent)
{
    ZRenderRectBase *rect = placePicture(box(0, 0, 10, 10));
    rect->setSwitchFlag(st_RenderRectInfo::SwitchingOut);
    rect->switchEffector(RenderSwitchFadeInOut)->setVolumeEnabled(false);
    cuts->startCut(rect, 1000);
    cuts->setSwitchTime(0);
    bool finished = false;
    cuts->startAll([&finished] { finished = true; });
    EXPECT_FALSE(rect->isFrameVisible()) << "a rectangle switching out hides its frame";
    RenderNotifyParams params = fresh();
    cuts->applyEffects(rect->renderItem(), 0, 530, params);
    EXPECT_FLOAT_EQ(params.alpha, 0.5f);
    EXPECT_EQ(params.volume, -7) << "volume switched off: not written";
    cuts->applyEffects(rect->renderItem(), 0, 1100, params);
    EXPECT_FLOAT_EQ(params.alpha, 0.0f);
    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
    EXPECT_TRUE(rect->switchEffector(RenderSwitchFadeInOut)->isVolumeEnabled()) << "switched on again";
}

TEST_F(CutController, TheFadeReachesThePicturesFrameByFrame)
{
    ZRenderRectBase *rect = incoming(box(100, 60, 64, 64));
    ZRenderEffectorBase *fade = rect->switchEffector(RenderSwitchFadeInOut);
    const QImage before = view(canvas);
    EXPECT_EQ(before.pixel(130, 90) & 0xffffff, 0xff0000u);

    // The switch starts at the engine's time now; the timers start only when the event loop runs,
    // so the fade is stepped through the engine's clock alone. Each frame's notification writes
    // the alpha of its time: the picture read lies between the alphas held before and after it.
    cuts->startCut(rect, 1000);
    cuts->setSwitchTime(renderClock());
    bool finished = false;
    cuts->startAll([&finished] { finished = true; });
    auto expectBetween = [&](float from, float to) {
        const int red = qRed(view(canvas).pixel(130, 90));
        const float reached = fade->heldAlpha();
        EXPECT_GE(red, int(from * 255) - 4);
        EXPECT_LE(red, int(reached * 255) + 4);
        EXPECT_LT(reached, to);
        return reached;
    };
    const float early = expectBetween(0.0f, 1.0f);
    advanceClock(530);
    const float middle = expectBetween(early, 1.0f);
    EXPECT_GT(middle, 0.45f) << "half way at 530 ms";
    EXPECT_GT(middle, early);

    advanceClock(600);
    const QImage image = view(canvas);
    EXPECT_EQ(image.pixel(130, 90) & 0xffffff, 0xff0000u) << "fully in";
    EXPECT_EQ(image.pixel(20, 20) & 0xffffff, 0u);
    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
}

TEST_F(CutController, TheEndOfASwitchGivesUpWaitingForItsTimersAfterTheLimit)
{
    EXPECT_EQ(cuts->endWaitLimit(), 60000);
    cuts->setEndWaitLimit(300);
    ZRenderRectBase *rect = incoming(box(0, 0, 10, 10));
    bool rectDone = false;
    cuts->startCut(rect, 1000000, [&rectDone] { rectDone = true; });
    int ends = 0;
    cuts->startAll([&ends] { ++ends; });
    const bool ended = waitUntil([&ends] { return ends > 0; });
    cuts->setEndWaitLimit(60000);
    ASSERT_TRUE(ended) << "allFinished although the timer is still pending";
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(rectDone) << "its timer never fired";
    EXPECT_FALSE(cuts->isSwitching());
    EXPECT_EQ(cuts->switchTime(), 0);
}

// An operation started during a fade that waits in a loop of its own for the switch to end (a
// save, a black-out) sees the end when the fade's time is over, not when its own wait runs out
TEST_F(CutController, AWaitStartedDuringTheFadeEndsWithTheFade)
{
    ZRenderRectBase *rect = incoming(box(0, 0, 10, 10));
    cuts->startCut(rect, 300);
    bool finished = false;
    cuts->startAll([&finished] { finished = true; });
    bool waited = false;
    bool endedInTime = false;
    // (the operation arrives as events do while the switch runs; its own wait would run out long
    // after the fade's 300 ms)
    QTimer::singleShot(100, [&] {
        endedInTime = waitUntil([&] { return !cuts->isCutting(); }, 60000);
        waited = true;
    });
    ASSERT_TRUE(waitUntil([&] { return waited; }, 120000));
    EXPECT_TRUE(endedInTime) << "the switch ended only after the operation gave up waiting";
    EXPECT_TRUE(finished);
}
