// Warp and blend data of screens: watched from the record's texts, handed to the screen's output
// rects and to the copies a switch path makes of them, dropped with the screen; LED-shaped
// screens' maps handed the same way; on the recording engine.

#include <gtest/gtest.h>

#include "recordingengine.h"
#include "zcanvasitem.h"
#include "zdeformergemanager.h"
#include "zpointrect.h"
#include "zrenderrectbase.h"
#include "zrenderrectmanager.h"
#include "zrenderwindow.h"
#include "zscreenitem.h"
#include "zshowengine.h"
#include "zwindowrenderpath.h"

namespace stagetest {

// A canvas drawn into an engine window of its own, as a switch path finds them.
struct CanvasOnWindow
{
    CanvasOnWindow(const char *canvasGuid, unsigned long long windowId)
        : canvas(canvasGuid, "c", QSize(320, 180), nullptr), window(windowId)
    {
        window.setName("out");
        window.resize(320, 180);
    }
    ~CanvasOnWindow() { window.releaseCore(); }

    ZCanvasItem canvas;
    ZRenderWindow window;
};

class WarpBlend : public ::testing::Test
{
protected:
    void SetUp() override { ZShowEngine::setPlayer(&engine); }
    void TearDown() override
    {
        ZRenderRectManager::instance()->removeRenderRects(ZRenderRectManager::instance()->allRects());
        ZShowEngine::setPlayer(nullptr);
    }

    ZRenderRectBase *outputRect(ZMonitorItem *item, IZorvaneRenderObject *source = nullptr,
                                ZRenderWindow *target = nullptr)
    {
        st_RenderRectInfo info;
        info.owner = item;
        info.mode = 4;
        info.srcObj = source;
        info.srcType = 1;
        if (target)
            info.dstObj = target;
        info.dstType = 2;
        info.dstRect = pointRectFromRect(QRectF(0, 0, 100, 100));
        return ZRenderRectManager::instance()->addRenderRect(info);
    }
    static ZDeforMergeImage map(int side, char fill)
    {
        ZDeforMergeImage image;
        image.width = side;
        image.height = side;
        image.pixels = QByteArray(side * side * 8, fill);
        return image;
    }
    QString allCalls() const { return log.calls.join(' '); }

    ZDeforMergeManager *warps = DeforMergeManagerGetter();
    recording::Log log;
    recording::Engine engine{&log};
};

TEST_F(WarpBlend, TheRecordsTextsAreWatchedAndNewTextsDropTheirMaps)
{
    ZScreenItem screen("{6C1D0000-0000-4000-8000-0000000000B1}");
    EXPECT_FALSE(warps->isWatched(&screen));
    st_MonitorInfoStru info = screen.getInfo();
    info.deformation = "warp-1";
    info.merge = "blend-1";
    screen.setInfo(info);
    ASSERT_TRUE(warps->isWatched(&screen));

    const PointRect given = pointRectFromRect(QRectF(5, 5, 50, 50));
    const PointRect onOutput = pointRectFromRect(QRectF(10, 20, 300, 200));
    ZDeforMergeImage warp;
    ZDeforMergeImage blend;
    PointRect destination{};
    EXPECT_TRUE(warps->getDeforMergeData(&screen, warp, given, destination, blend));
    EXPECT_FALSE(warp.hasData());
    EXPECT_FALSE(blend.hasData());
    EXPECT_TRUE(pointRectEquals(destination, given)) << "without a warp map the rect's own destination";

    warps->setDeforMergeMaps(&screen, map(129, 1), onOutput, map(4, 2));
    warps->getDeforMergeData(&screen, warp, given, destination, blend);
    EXPECT_EQ(warp.width, 129);
    EXPECT_EQ(blend.pixels, QByteArray(4 * 4 * 8, 2));
    EXPECT_TRUE(pointRectEquals(destination, onOutput));

    // The same texts keep the maps; a new warp text drops only the warp map
    screen.setInfo(info);
    warps->getDeforMergeData(&screen, warp, given, destination, blend);
    EXPECT_TRUE(warp.hasData());
    info.deformation = "warp-2";
    screen.setInfo(info);
    warps->getDeforMergeData(&screen, warp, given, destination, blend);
    EXPECT_FALSE(warp.hasData());
    EXPECT_TRUE(blend.hasData());

    warps->removeWatchData(&screen);
    EXPECT_FALSE(warps->isWatched(&screen));
    EXPECT_FALSE(warps->getDeforMergeData(&screen, warp, given, destination, blend));
}

TEST_F(WarpBlend, ADestroyedScreenLeavesNoData)
{
    ZMonitorItem *address = nullptr;
    {
        ZScreenItem screen("{6C1D0000-0000-4000-8000-0000000000B2}");
        screen.setInfo(screen.getInfo());
        address = &screen;
        ASSERT_TRUE(warps->isWatched(address));
    }
    EXPECT_FALSE(warps->isWatched(address));
}

TEST_F(WarpBlend, AWarpedScreenHandsItsMapsToItsOutputRects)
{
    ZScreenItem screen("{6C1D0000-0000-4000-8000-0000000000B3}");
    ZRenderRectBase *rect = outputRect(&screen);
    ASSERT_TRUE(rect);
    rect->setName("out");
    screen.setInfo(screen.getInfo());
    warps->setDeforMergeMaps(&screen, map(129, 1), pointRectFromRect(QRectF(0, 0, 50, 50)), map(8, 3));
    log.clear();
    screen.setTransform(ScreenTransformProjection);
    const QString calls = allCalls();
    EXPECT_TRUE(calls.contains("SetDeforEnable(1)")) << calls.toStdString();
    EXPECT_TRUE(calls.contains("SetMergeEnable(1)"));
    EXPECT_TRUE(calls.contains("SetDeforMapImage"));
    EXPECT_TRUE(calls.contains("SetDeforMapDstRect"));
    EXPECT_TRUE(calls.contains("SetMergeMapImage"));

    // Plain again: warp off, no maps handed over
    log.clear();
    screen.setTransform(ScreenTransformNone);
    EXPECT_TRUE(allCalls().contains("SetDeforEnable(0)"));
    EXPECT_FALSE(allCalls().contains("SetDeforMapImage"));

    // Warped without maps: warp and blend on, nothing else
    warps->removeWatchData(&screen);
    log.clear();
    screen.setTransform(ScreenTransformProjection);
    EXPECT_TRUE(allCalls().contains("SetDeforEnable(1)"));
    EXPECT_FALSE(allCalls().contains("SetDeforMapImage"));
    EXPECT_FALSE(allCalls().contains("SetMergeMapImage"));
}

TEST_F(WarpBlend, ASwitchPathCopyOfAWarpedScreenWarpsToo)
{
    CanvasOnWindow target("{6C1D0000-0000-4000-8000-0000000000B4}", 0x7600042ull);
    ZCanvasItem &canvas = target.canvas;
    ZRenderWindow &window = target.window;
    ASSERT_TRUE(canvas.renderTarget());
    ZScreenItem warped("{6C1D0000-0000-4000-8000-0000000000B5}");
    ZScreenItem plain("{6C1D0000-0000-4000-8000-0000000000B6}");
    st_MonitorInfoStru info = warped.getInfo();
    info.transform = ScreenTransformProjection;
    warped.setInfo(info);
    warps->setDeforMergeMaps(&warped, map(129, 1), pointRectFromRect(QRectF(0, 0, 50, 50)), ZDeforMergeImage());
    ASSERT_TRUE(outputRect(&warped, canvas.renderTarget(), &window));
    ASSERT_TRUE(outputRect(&plain, canvas.renderTarget(), &window));
    log.clear();
    ASSERT_TRUE(buildWindowRenderPath(&canvas, &window, true));
    const QString calls = allCalls();
    EXPECT_EQ(calls.count("SetDeforEnable(1)"), 1) << "the warped screen's copy only: " << calls.toStdString();
    EXPECT_EQ(calls.count("SetDeforMapImage"), 1);
    EXPECT_EQ(calls.count("SetMergeMapImage"), 0) << "no blend map";
    endWindowRenderPath(&canvas, &window, true);
}

TEST_F(WarpBlend, AnLedShapedScreenHandsItsMapToItsOutputRectsAndSwitchCopies)
{
    CanvasOnWindow target("{6C1D0000-0000-4000-8000-0000000000C1}", 0x7600043ull);
    ZCanvasItem &canvas = target.canvas;
    ZRenderWindow &window = target.window;
    ASSERT_TRUE(canvas.renderTarget());
    ZScreenItem led("{6C1D0000-0000-4000-8000-0000000000C2}");
    led.setWdith(4);
    led.setHeight(2);
    SpecialLayerData band;
    band.repeatCount = 1;
    band.rowCount = 2;
    band.rowWidths = {4, 2};
    led.setLEDSpecialData({band});
    ZRenderRectBase *rect = outputRect(&led, canvas.renderTarget(), &window);
    ASSERT_TRUE(rect);

    // Switched on: the rect draws through the map
    log.clear();
    led.setTransform(ScreenTransformLEDShaped);
    EXPECT_TRUE(allCalls().contains("SetSpecialShapedEnable(1)")) << allCalls().toStdString();
    EXPECT_EQ(allCalls().count("SetSpecialShapedMapImage"), 1);
    EXPECT_EQ(led.specialMapSize(), QSize(4, 2));

    // New layers reach the rect at once
    log.clear();
    band.rowWidths = {3, 3};
    led.setLEDSpecialData({band});
    EXPECT_EQ(allCalls().count("SetSpecialShapedMapImage"), 1) << allCalls().toStdString();

    // A switch copy of the shaped screen's rect is shaped as it is made
    log.clear();
    ASSERT_TRUE(buildWindowRenderPath(&canvas, &window, true));
    EXPECT_EQ(allCalls().count("SetSpecialShapedEnable(1)"), 1) << "the copy of the shaped screen's rect: "
                                                                << allCalls().toStdString();
    EXPECT_EQ(allCalls().count("SetSpecialShapedMapImage"), 1);
    endWindowRenderPath(&canvas, &window, true);

    // Plain again: shape off, and new layers are not handed over
    log.clear();
    led.setTransform(ScreenTransformNone);
    EXPECT_TRUE(allCalls().contains("SetSpecialShapedEnable(0)"));
    led.setLEDSpecialData({band});
    EXPECT_FALSE(allCalls().contains("SetSpecialShapedMapImage"));
}

} // namespace stagetest
