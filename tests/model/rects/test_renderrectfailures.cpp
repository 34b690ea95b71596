// Render rectangles when the engine fails: no render item, no frame, refused setters; and the
// engine calls that the real engine does not let a test read back.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "rectsengine.h"
#include "recordingengine.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zdataevent.h"
#include "base/core/zmsgengine.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/media/zrenderrectowner.h"
#include "base/core/zshowengine.h"

using rectstest::box;

namespace renderrectfailurestest {

// An engine that makes no frame objects.
class FramelessEngine : public recording::Engine
{
public:
    using recording::Engine::Engine;
    HRESULT CreateFrame(IZorvaneFrame **) override { return E_FAIL; }
};

class RectFailures : public ::testing::Test
{
protected:
    void SetUp() override { ZShowEngine::setPlayer(&engine); }
    void TearDown() override
    {
        ZRenderRectManager *rects = ZRenderRectManager::instance();
        rects->removeRenderRects(rects->allRects());
        ZShowEngine::setPlayer(nullptr);
    }

    ZRenderRectBase *add(ZAbstractRenderObject *frameTarget = nullptr, int group = 0)
    {
        st_RenderRectInfo info;
        info.owner = &owner;
        info.dstRect = box(0, 0, 100, 100);
        info.frameTarget = frameTarget;
        info.mode = group;
        return ZRenderRectManager::instance()->addRenderRect(info);
    }

    recording::Log log;
    FramelessEngine engine{&log};
    ZRenderRectOwner owner;
};

// Logs, while 1277 is delivered, how far the engine's teardown had come.
class EngineCallsAtRemoval : public QObject
{
public:
    explicit EngineCallsAtRemoval(recording::Log *log) : log(log) {}
    recording::Log *log;
    QStringList seen;

protected:
    void customEvent(QEvent *) override { seen = log->calls; }
};

} // namespace renderrectfailurestest

using namespace renderrectfailurestest;

TEST_F(RectFailures, WithoutARenderItemTheRectangleLivesAndItsSettersFail)
{
    log.failing = {QStringLiteral("CreateRenderItem")};
    ZRenderRectBase *a = add();
    ZRenderRectBase *b = add();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->renderItem(), nullptr);
    EXPECT_EQ(a->renderFrame(), nullptr) << "no frame without a render item";
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    EXPECT_TRUE(rects->renderRectExisted(a));
    EXPECT_TRUE(rects->renderRectExisted(b)) << "two rectangles without an item do not replace each other";
    EXPECT_EQ(rects->getRenderRectByRenderItem(nullptr), nullptr);
    EXPECT_FALSE(a->setAlphaChannelEnabled(true));
    EXPECT_FALSE(a->setPlayProperty(ZPlayProperty()));
    EXPECT_FALSE(a->setVideoProperty(VIDEO_PROPERTY{}, false));
    EXPECT_FALSE(a->setRatioEnabled(true, true));
    EXPECT_FALSE(a->setRatioInfo(1.0f, 0));
    EXPECT_EQ(a->bindedValue(ZRenderRectBase::Width), QVariant(0));
    a->setDeforMergeEnable(true);
    a->setRenderEffectEnabled(26, true);
    rects->removeRenderRect(a);
    EXPECT_FALSE(rects->renderRectExisted(a));
    EXPECT_TRUE(rects->renderRectExisted(b));
    EXPECT_EQ(owner.renderCount(), 1);
}

TEST_F(RectFailures, RefusedEngineSettersAnswerFalse)
{
    log.failing = {QStringLiteral("SetAlphaChannelEnabled"), QStringLiteral("SetPlayProperty")};
    ZRenderRectBase *rect = add();
    ASSERT_NE(rect->renderItem(), nullptr);
    EXPECT_FALSE(rect->setAlphaChannelEnabled(false));
    EXPECT_FALSE(rect->isAlphaChannelEnabled()) << "stored all the same";
    EXPECT_FALSE(rect->setPlayProperty(ZPlayProperty()));
    EXPECT_TRUE(rect->setRatioEnabled(true, false));
}

TEST_F(RectFailures, WithoutFrameObjectsNoFrameIsMadeAndNothingSignalled)
{
    ZAbstractRenderObject window(nullptr, QStringLiteral("window"));
    ZRenderRectBase *rect = add(&window);
    ASSERT_NE(rect->renderItem(), nullptr);
    EXPECT_EQ(rect->renderFrame(), nullptr);
    QSignalSpy spy(rect, &ZRenderRectBase::frameCreateSignal);
    rect->addFrame(st_FrameProperty());
    rect->addMaskFrame(st_FrameProperty());
    EXPECT_EQ(rect->renderFrame(), nullptr);
    EXPECT_EQ(rect->maskFrame(), nullptr);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(rect->addGrid({0, 0, 1, 1, QStringLiteral("A")}), nullptr);
    rect->addFrameText(1, QStringLiteral("label"), 16, 0xffffffff, 0xffffff, 3, 3, true);
    EXPECT_EQ(rect->frameText(1), QString());
}

TEST_F(RectFailures, WarpAndBlendPagesSwitchOnlyTheirOwnMap)
{
    struct Case
    {
        int group;
        bool warp;
        bool blend;
    };
    for (const Case &c : {Case{7, false, true}, Case{6, true, false}, Case{1, true, true}}) {
        ZRenderRectBase *rect = add(nullptr, c.group);
        log.clear();
        rect->setDeforMergeEnable(true);
        EXPECT_EQ(log.calls.filter(QStringLiteral("SetDeforEnable(1)")).size(), c.warp ? 1 : 0) << c.group;
        EXPECT_EQ(log.calls.filter(QStringLiteral("SetMergeEnable(1)")).size(), c.blend ? 1 : 0) << c.group;
    }
}

TEST_F(RectFailures, RemovalAnnouncesBeforeTheEngineItemGoes)
{
    ZRenderRectBase *rect = add();
    rect->addRenderEffectObj(new ZRenderEffectObj(26));
    EngineCallsAtRemoval watcher(&log);
    ZMsgEngine::instance()->subscribe(&watcher, 1277, rect);
    log.clear();
    ZRenderRectManager::instance()->removeRenderRect(rect);
    EXPECT_TRUE(watcher.seen.filter(QStringLiteral("RemoveRenderItem")).isEmpty());
    EXPECT_EQ(log.calls.filter(QStringLiteral("RemoveRenderItem")).size(), 1);
}
