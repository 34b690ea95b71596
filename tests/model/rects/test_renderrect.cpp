// A render rectangle on the real engine: its picture lands at its quadrilateral, moves, turns,
// clips and hides as the rectangle says, one frame at a time.

#include <QCoreApplication>

#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "rectsengine.h"
#include "model/rects/zabstractrenderobject.h"
#include "model/rects/zidentitymanager.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectframe.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/media/zrenderrectowner.h"

using namespace rectstest;

namespace renderrecttest {

class RenderRect : public RectsEngine
{
protected:
    QImage shot() { return view(canvas); }

    // The engine's current destination quadrilateral of the rectangle's item.
    PointRect engineDestination(ZRenderRectBase *rect)
    {
        runFrames(1);
        PointRect destination{};
        rect->renderItem()->GetRect(nullptr, nullptr, nullptr, &destination);
        return destination;
    }
    PointRect engineSource(ZRenderRectBase *rect)
    {
        runFrames(1);
        PointRect source{};
        rect->renderItem()->GetRect(nullptr, &source, nullptr, nullptr);
        return source;
    }
};

void expectSame(const PointRect &got, const PointRect &want, double tolerance = 1e-6)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got.pt[i].x, want.pt[i].x, tolerance) << "corner " << i + 1;
        EXPECT_NEAR(got.pt[i].y, want.pt[i].y, tolerance) << "corner " << i + 1;
    }
}

} // namespace renderrecttest

using namespace renderrecttest;

TEST_F(RenderRect, PictureAppearsAtItsQuadrilateralAndFollowsAMove)
{
    ZRenderRectBase *rect = placePicture(box(100, 60, 64, 64));
    ASSERT_NE(rect->renderItem(), nullptr);
    QImage image = shot();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(boxMismatches(image, 100, 60, 164, 124, qRgb(255, 0, 0), qRgb(0, 0, 0)), 0);

    // Changed in place, pushed by update
    rect->dstRect() = box(20, 30, 32, 32);
    image = shot();
    EXPECT_EQ(boxMismatches(image, 100, 60, 164, 124, qRgb(255, 0, 0), qRgb(0, 0, 0)), 0)
        << "nothing moves before update";
    rect->update(true);
    image = shot();
    EXPECT_EQ(boxMismatches(image, 20, 30, 52, 62, qRgb(255, 0, 0), qRgb(0, 0, 0)), 0);
}

TEST_F(RenderRect, RotationTurnsAboutTheCentreInWholeDegrees)
{
    ZRenderRectBase *rect = placePicture(box(100, 50, 80, 80));
    struct Case
    {
        float asked;
        float kept;
    };
    for (const Case &c : {Case{0.5f, 0}, Case{-30, 0}, Case{45.9f, 45}}) {
        rect->rotate(c.asked);
        EXPECT_EQ(rect->angle(), c.kept) << c.asked;
        EXPECT_EQ(rect->info().frameProperty.angle, c.kept);
    }
    const PointRect turned = engineDestination(rect);
    EXPECT_NEAR(pointRectAngle(turned) * 180 / M_PI, 45, 1e-3);
    const PointD centre = pointRectCenter(turned);
    EXPECT_NEAR(centre.x, 140, 1e-4);
    EXPECT_NEAR(centre.y, 90, 1e-4);
    // The diamond covers the centre, not the corners of its old square
    const QImage image = shot();
    EXPECT_EQ(image.pixel(140, 90) & 0xffffff, 0xff0000u);
    EXPECT_EQ(image.pixel(102, 52) & 0xffffff, 0x000000u);
    EXPECT_EQ(image.pixel(140, 40 + 2) & 0xffffff, 0xff0000u) << "the top vertex reaches above the old square";

    rect->resetAngle();
    expectSame(engineDestination(rect), box(100, 50, 80, 80), 1e-4);
}

TEST_F(RenderRect, ResizeAboutTheCentreKeepsTheAngle)
{
    ZRenderRectBase *rect = placePicture(box(100, 50, 80, 40));
    rect->resetSize(40, 20);
    expectSame(engineDestination(rect), box(120, 60, 40, 20));
    rect->rotate(90);
    rect->resetSize(60, 10);
    const PointRect turned = engineDestination(rect);
    float w = 0;
    float h = 0;
    pointRectSize(turned, &w, &h);
    EXPECT_NEAR(w, 60, 1e-3);
    EXPECT_NEAR(h, 10, 1e-3);
    EXPECT_NEAR(pointRectCenter(turned).x, 140, 1e-3);
    EXPECT_NEAR(pointRectCenter(turned).y, 70, 1e-3);
}

TEST_F(RenderRect, ClipWithStretchCutsTheSourceAndStretchesTheRest)
{
    ZRenderRectBase *rect = placePicture(box(0, 0, 100, 100));
    rect->clipRenderRectWithStretch(10, 0, 0, 0, 1920, 1080);
    expectSame(rect->srcRect(), PointRect{{{0, 10}, {1920, 10}, {0, 1080}, {1920, 1080}}});
    expectSame(engineSource(rect), rect->srcRect());
    expectSame(engineDestination(rect), box(0, 0, 100, 100));
    rect->clipRenderRectWithStretch(0, 0, 0, 0, 1920, 1080);
    expectSame(rect->srcRect(), PointRect{});
}

TEST_F(RenderRect, VisibilityWithoutApplyLeavesTheEngineItemAlone)
{
    ZRenderRectBase *rect = placePicture(box(10, 10, 64, 64));
    Probe probe({1452}, rect);
    rect->setVisible(false);
    EXPECT_EQ(boxMismatches(shot(), 0, 0, 0, 0, 0, qRgb(0, 0, 0)), 0) << "hidden";
    rect->setVisible(true, false);
    EXPECT_TRUE(rect->isVisible());
    EXPECT_EQ(boxMismatches(shot(), 0, 0, 0, 0, 0, qRgb(0, 0, 0)), 0) << "the engine item stays hidden";
    ASSERT_TRUE(probe.waitFor(1452, 2));
    EXPECT_EQ(probe.messages.at(0).data, rect);
    rect->setVisible(true);
    EXPECT_EQ(probe.count(1452), 2) << "an unchanged value does nothing";
}

TEST_F(RenderRect, UpdateWithNotifyPostsTheChangeOnlyForOwnedRectangles)
{
    ZRenderRectBase *loose = placePicture(box(0, 0, 10, 10));
    Probe probe({1451});
    loose->update(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(probe.count(1451), 0);

    ZRenderRectOwner owner;
    st_RenderRectInfo info;
    info.owner = &owner;
    info.dstObj = canvas;
    ZRenderRectBase *owned = ZRenderRectManager::instance()->addRenderRect(info);
    Probe fromOwned({1451}, owned);
    owned->update(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(probe.count(1451), 0);
    owned->update(true);
    EXPECT_EQ(probe.count(1451), 0) << "queued";
    ASSERT_TRUE(probe.waitFor(1451, 1));
    EXPECT_EQ(fromOwned.count(1451), 1) << "sent from the rectangle";
    EXPECT_EQ(probe.messages.at(0).data, owned);
}

TEST_F(RenderRect, IdsRiseByOnePerRectangleFramesIncluded)
{
    const int kind0 = ZIdentityManager::instance()->nextId(0);
    EXPECT_EQ(ZIdentityManager::instance()->nextId(0), kind0 + 1) << "each kind counts on its own";
    ZRenderRectBase *a = placeFramedPicture(box(0, 0, 10, 10));
    ASSERT_NE(a->renderFrame(), nullptr) << "a frame on its frame target";
    EXPECT_EQ(a->renderFrame()->id(), a->id() + 1);
    ZRenderRectBase *b = placePicture(box(0, 0, 10, 10));
    EXPECT_EQ(b->id(), a->id() + 2);
    EXPECT_EQ(b->renderFrame(), nullptr) << "no frame without a frame target";
    ZRenderRectBase *c = placePicture(box(0, 0, 10, 10));
    EXPECT_EQ(c->id(), b->id() + 1);
    EXPECT_NE(a->guid(), b->guid());
    EXPECT_EQ(a->guid().size(), 38);
}

TEST_F(RenderRect, FrameStateAndPropertiesNeedAFrame)
{
    st_RenderRectInfo info;
    info.srcObj = picture;
    info.srcType = 2; // an engine-frame kind of source keeps no label frame
    info.dstObj = canvas;
    ZRenderRectBase *bare = ZRenderRectManager::instance()->addRenderRect(info);
    ASSERT_EQ(bare->renderFrame(), nullptr);
    st_FrameProperty changed;
    changed.color = 0xff123456;
    bare->setFrameProperty(changed);
    EXPECT_EQ(bare->frameProperty().color, 0xff00ffffu) << "not even stored";
    EXPECT_FALSE(bare->isFrameVisible());
    bare->setEditEnabled(true);
    EXPECT_FALSE(bare->info().editEnabled);
    ZRenderRectBase *untargeted = placePicture(box(0, 0, 10, 10));
    EXPECT_EQ(untargeted->renderFrame(), nullptr) << "a frame needs a frame target";
    untargeted->setFrameProperty(changed);
    EXPECT_EQ(untargeted->frameProperty().color, 0xff00ffffu);

    ZRenderRectBase *rect = placeFramedPicture(box(0, 0, 10, 10));
    rect->setFrameProperty(changed);
    EXPECT_EQ(rect->frameProperty().color, 0xff123456u);
    rect->setSelected(true);
    EXPECT_EQ(rect->frameProperty().state(), 3);
    rect->setSelected(false);
    EXPECT_EQ(rect->frameProperty().state(), 1);
    EXPECT_TRUE(rect->isFrameVisible());
    rect->setLocked(true);
    EXPECT_TRUE(rect->isLocked());
    EXPECT_FALSE(rect->info().editEnabled);
    rect->setLocked(false);
    EXPECT_TRUE(rect->info().editEnabled) << "unlocking enables the edit handles";
}

TEST_F(RenderRect, SpecialEditOffRestoresTheStoredSizeUpright)
{
    st_RenderRectInfo info;
    info.srcObj = picture;
    info.srcType = 1;
    info.srcRect = box(0, 0, 64, 48);
    info.dstObj = canvas;
    info.dstRect = box(10, 20, 100, 100);
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    EXPECT_EQ(rect->info().size, QSize(64, 48)) << "a source other than a file gives the size";
    Probe probe({1451}, rect);
    rect->setSpecialEdit(true);
    rect->dstRect().pt[3] = {300, 300};
    rect->rotate(30, false);
    rect->setSpecialEdit(false);
    EXPECT_EQ(rect->angle(), 0);
    expectSame(rect->dstRect(), pointRectMakeRotated(rect->dstRect().pt[0], 0, 64, 48));
    ASSERT_TRUE(probe.waitFor(1451, 2));
}

TEST_F(RenderRect, EngineSettersAnswerAndStore)
{
    ZRenderRectBase *rect = placeFramedPicture(box(0, 0, 10, 10));
    EXPECT_TRUE(rect->setAlphaChannelEnabled(false));
    EXPECT_TRUE(rect->setRatioEnabled(true, false));
    EXPECT_TRUE(rect->setRatioInfo(1.5f, 0xff000000));
    ZPlayProperty play;
    play.length = 5000;
    play.loop = 1;
    EXPECT_TRUE(rect->setPlayProperty(play));
    ZPlayProperty back;
    EXPECT_TRUE(rect->getPlayProperty(back));
    EXPECT_EQ(back.length, 5000);
    VIDEO_PROPERTY look{};
    look.alpha = 0.5f;
    EXPECT_TRUE(rect->setVideoProperty(look, false));
    runFrames(1);
    VIDEO_PROPERTY engineLook{};
    rect->renderItem()->GetVideoProperty(&engineLook);
    EXPECT_FLOAT_EQ(engineLook.alpha, 0.5f);
    rect->setHdrToSdr(true);
    EXPECT_TRUE(rect->getHdrToSdr());
    rect->setName(QStringLiteral("clip"));
    EXPECT_EQ(rect->name(), QStringLiteral("clip"));
    EXPECT_EQ(rect->renderFrame()->name(), QStringLiteral("clip"));
}
