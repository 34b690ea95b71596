// Frames, mask frames, labels, grids and mirrors of render rectangles on the real engine.

#include <QCoreApplication>
#include <QSignalSpy>

#include "engine/core/izorvanerendertarget.h"
#include "rectsengine.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zpointrect.h"
#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectframe.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/media/zrenderrectowner.h"

using namespace rectstest;

namespace renderrectoverlaystest {

// An edit view at half size: view pixels are canvas units halved.
class HalfMapper : public ZPointRectMapper
{
public:
    PointRect mapToView(const PointRect &rect) const override
    {
        PointRect view = rect;
        pointRectScale(view, 0.5f, 0.5f);
        return view;
    }
    PointRect mapToCanvas(const PointRect &rect) const override
    {
        PointRect canvas = rect;
        pointRectScale(canvas, 2, 2);
        return canvas;
    }
    int toCanvasLength(int length) const override { return length * 2; }
};

class Overlays : public RectsEngine
{
protected:
    void SetUp() override
    {
        RectsEngine::SetUp();
        window = newCanvas(320, 180, QStringLiteral("window"));
    }

    // A rectangle of the picture on the canvas whose frame is drawn on the window through the mapper.
    ZRenderRectBase *framed(const PointRect &destination, quint32 colour = 0xff00ff00)
    {
        st_RenderRectInfo info;
        info.owner = &owner;
        info.srcObj = picture;
        info.srcType = 1;
        info.dstObj = canvas;
        info.dstRect = destination;
        info.frameTarget = window;
        info.mapper = &mapper;
        info.frameProperty.color = colour;
        info.frameProperty.lineStyle = 3; // filled
        return ZRenderRectManager::instance()->addRenderRect(info);
    }

    QImage windowShot() { return view(window); }

    ZAbstractRenderObject *window = nullptr;
    HalfMapper mapper;
    ZRenderRectOwner owner;
};

} // namespace renderrectoverlaystest

using namespace renderrectoverlaystest;

TEST_F(Overlays, TheFrameLiesOnTheFrameTargetAtTheMappedPlaceAndFollowsUpdates)
{
    ZRenderRectBase *rect = framed(box(100, 60, 200, 120));
    ASSERT_NE(rect->renderFrame(), nullptr);
    EXPECT_EQ(rect->renderFrame()->owner(), nullptr) << "frames belong to no owner";
    EXPECT_EQ(owner.renderCount(), 1);
    EXPECT_EQ(boxMismatches(windowShot(), 50, 30, 150, 90, qRgb(0, 255, 0), qRgb(0, 0, 0)), 0);
    rect->dstRect() = box(200, 100, 100, 60);
    rect->update(false);
    EXPECT_EQ(boxMismatches(windowShot(), 100, 50, 150, 80, qRgb(0, 255, 0), qRgb(0, 0, 0)), 0);
    rect->setFrameVisible(false);
    EXPECT_FALSE(rect->isFrameVisible());
    EXPECT_EQ(boxMismatches(windowShot(), 0, 0, 0, 0, 0, qRgb(0, 0, 0)), 0) << "the frame is hidden";
}

TEST_F(Overlays, AddFrameNeedsAFrameTargetAndSignalsTheNewFrame)
{
    st_RenderRectInfo info;
    info.srcObj = picture;
    info.srcType = 2; // keeps no label frame
    info.dstObj = canvas;
    info.dstRect = box(10, 10, 40, 40);
    ZRenderRectBase *bare = ZRenderRectManager::instance()->addRenderRect(info);
    QSignalSpy bareSpy(bare, &ZRenderRectBase::frameCreateSignal);
    bare->addFrame(st_FrameProperty());
    EXPECT_EQ(bare->renderFrame(), nullptr);
    EXPECT_EQ(bareSpy.count(), 0);

    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    ASSERT_EQ(rect->renderFrame(), nullptr);
    rect->info().frameTarget = window;
    rect->info().mapper = &mapper;
    QSignalSpy spy(rect, &ZRenderRectBase::frameCreateSignal);
    rect->setName(QStringLiteral("pic"));
    st_FrameProperty property;
    property.color = 0xffff00ff;
    property.lineStyle = 3;
    rect->addFrame(property);
    ASSERT_NE(rect->renderFrame(), nullptr);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(rect->renderFrame()->name(), QStringLiteral("#Frame#pic"));
    EXPECT_EQ(rect->frameProperty().color, 0xffff00ffu);
    EXPECT_EQ(boxMismatches(windowShot(), 5, 5, 25, 25, qRgb(255, 0, 255), qRgb(0, 0, 0)), 0);
}

TEST_F(Overlays, MaskFrameLiesOnTheRectanglesOwnDestination)
{
    // A rectangle showing nothing itself, so that only its mask frame reaches the canvas
    st_RenderRectInfo info;
    info.dstObj = canvas;
    info.dstRect = box(100, 60, 40, 40);
    info.frameProperty.color = 0xff00ff00;
    info.frameProperty.lineStyle = 3;
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    QSignalSpy spy(rect, &ZRenderRectBase::frameCreateSignal);
    st_FrameProperty property;
    property.color = 0xff0000ff;
    property.lineStyle = 3;
    rect->addMaskFrame(property);
    ASSERT_NE(rect->maskFrame(), nullptr);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(rect->info().maskFrameProperty.color, 0xff0000ffu);
    EXPECT_EQ(boxMismatches(view(canvas), 100, 60, 140, 100, qRgb(0, 0, 255), qRgb(0, 0, 0)), 0)
        << "drawn with the property given";
    // Every update sends the rectangle's own frame property, and places the mask where the rectangle is
    rect->dstRect() = box(20, 30, 40, 40);
    rect->update(false);
    EXPECT_EQ(boxMismatches(view(canvas), 20, 30, 60, 70, qRgb(0, 255, 0), qRgb(0, 0, 0)), 0);
    rect->setVisible(false);
    EXPECT_EQ(boxMismatches(view(canvas), 0, 0, 0, 0, 0, qRgb(0, 0, 0)), 0) << "the mask hides with it";
}

TEST_F(Overlays, LabelsKeepTheirFirstTextAndFollowRenames)
{
    ZRenderRectBase *rect = framed(box(0, 0, 100, 100));
    ZRenderRectFrame *frame = rect->renderFrame();
    ASSERT_NE(frame, nullptr);
    frame->addFrameText(1, QStringLiteral("clip"), 16, 0xffffffff, 0xffffff, 3, 3, true);
    frame->addFrameText(1, QStringLiteral("other"), 16, 0xffffffff, 0xffffff, 3, 3, true);
    EXPECT_EQ(frame->frameText(1), QStringLiteral("clip"));
    EXPECT_EQ(frame->frameText(7), QString());
    frame->updateFrameText(1, QStringLiteral("renamed"), 20);
    EXPECT_EQ(frame->frameText(1), QStringLiteral("renamed"));
    EXPECT_EQ(frame->frameTextSize(1), 20);
    frame->updateFrameText(2, QStringLiteral("none"), 20);
    EXPECT_EQ(frame->frameText(2), QString()) << "no label of that id";
    EXPECT_EQ(rect->frameText(1), QStringLiteral("renamed")) << "the rectangle reads its frame's labels";
    frame->removeFrameText(1);
    EXPECT_EQ(frame->frameText(1), QString());
}

TEST_F(Overlays, GridCellsPlaceAtAnyAngleAndCarryTheirLabel)
{
    ZRenderRectBase *rect = framed(box(100, 50, 1920, 1080));
    const st_RenderRectGridItem half{0.5f, 0, 0.5f, 1, QStringLiteral("B")};
    for (float angle : {0.0f, 30.0f}) {
        if (angle != 0) {
            // Turned, with the first corner kept where it was: the cell is not turned
            rect->dstRect() = pointRectMakeRotated({100, 50}, angle, 1920, 1080);
            rect->info().rotation = angle;
            rect->update(false);
        }
        const PointRect cell = rect->mapGridRegionToRect(half);
        EXPECT_NEAR(cell.pt[0].x, 960, 1e-3);
        EXPECT_NEAR(cell.pt[3].x, 1920, 1e-3);
        EXPECT_NEAR(cell.pt[3].y, 1080, 1e-3);
    }
    rect->dstRect() = box(100, 50, 1920, 1080);
    rect->update(false);
    ZRenderRectFrame *grid = rect->addGrid(half);
    ASSERT_NE(grid, nullptr);
    const PointRect placed = rect->gridRect(grid);
    EXPECT_EQ(placed.pt[0].x, 1060);
    EXPECT_EQ(placed.pt[0].y, 50);
    EXPECT_EQ(placed.pt[3].x, 2020);
    EXPECT_EQ(placed.pt[3].y, 1130);
    EXPECT_EQ(grid->frameText(3), QStringLiteral("B"));
    EXPECT_EQ(grid->name(), QStringLiteral("#Grid#Frame[Grid]->Window[window]"));
    EXPECT_EQ(grid->info().frameProperty.color, 0xff00ffffu) << "the grid's own record keeps the defaults";
    EXPECT_EQ(rect->gridItems().size(), 1);
    // Mapped onto the window at half size and moved with the rectangle
    PointRect seen = grid->info().dstRect;
    EXPECT_EQ(seen.pt[0].x, 530);
    rect->dstRect() = box(0, 0, 1920, 1080);
    rect->update(false);
    seen = grid->info().dstRect;
    EXPECT_EQ(seen.pt[0].x, 480);
    EXPECT_EQ(rect->gridRect(nullptr).pt[3].x, 0) << "an unknown grid is all zero";
    rect->setVisible(false);
    rect->clearGrid();
    EXPECT_TRUE(rect->gridItems().isEmpty());
}

TEST_F(Overlays, MirrorsFollowTheirSourceAndRefuseEveryLoop)
{
    ZRenderRectBase *a = framed(box(0, 0, 50, 50));
    ZRenderRectBase *b = framed(box(100, 0, 50, 50));
    ZRenderRectBase *c = framed(box(200, 0, 50, 50));
    a->addMirroring(b, 1);
    EXPECT_EQ(b->mirrorSource(), a);
    b->addMirroring(a, 1);
    EXPECT_EQ(a->mirrorSource(), nullptr) << "two rectangles never mirror each other";
    b->addMirroring(c, 1);
    c->addMirroring(a, 1);
    EXPECT_EQ(a->mirrorSource(), nullptr) << "nor three";
    a->addMirroring(a, 1);
    EXPECT_TRUE(a->mirrors() == QList<ZRenderRectBase *>({b}));

    // A chain: a moves b, b moves c, depth first through update
    Probe probe({1451});
    a->dstRect() = box(10, 20, 30, 40);
    a->rotate(0, true);
    EXPECT_EQ(b->dstRect().pt[0].x, 10);
    EXPECT_EQ(c->dstRect().pt[3].y, 60);
    ASSERT_TRUE(probe.waitFor(1451, 3));

    // Flags 0: updated and announced, not moved
    ZRenderRectBase *d = framed(box(300, 0, 50, 50));
    c->addMirroring(d, 0);
    probe.messages.clear();
    Probe fromD({1451}, d);
    c->mirror();
    EXPECT_EQ(d->dstRect().pt[0].x, 300);
    ASSERT_TRUE(probe.waitFor(1451, 1));
    EXPECT_EQ(probe.messages.at(0).data, d);
    EXPECT_EQ(fromD.count(1451), 1) << "sent from the mirror";

    // Moving a mirror to another source takes it out of the first
    a->addMirroring(c, 1);
    EXPECT_EQ(c->mirrorSource(), a);
    EXPECT_TRUE(b->mirrors().isEmpty());
    // Removal clears the links both ways
    ZRenderRectManager::instance()->removeRenderRect(a);
    EXPECT_EQ(c->mirrorSource(), nullptr);
    EXPECT_EQ(b->mirrorSource(), nullptr);
}
