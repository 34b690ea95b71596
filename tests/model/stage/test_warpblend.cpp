// Warp and blend data of screens: watched from the record's texts, handed to the screen's output
// rects and to the copies a switch path makes of them, dropped with the screen; LED-shaped
// screens' maps handed the same way; on the recording engine.

#include <gtest/gtest.h>

#include "meshfold/ccoloradjust.h"
#include "meshfold/cimageprojectionwarp.h"
#include "recordingengine.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zscreenitem.h"
#include "base/core/zshowengine.h"
#include "model/stage/zwindowrenderpath.h"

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
    // Stored texts of a real warp and of a real blend object with one band.
    static QString warpText(int width = 640)
    {
        CImageProjectionWarp warp(width, 360, 1.77f);
        return ZDeforMergeManager::deforStreamOf(&warp);
    }
    static QString blendText()
    {
        CColorAdjust blend(320, 180, 1920, 1080);
        blend.AddLeftRegion();
        return ZDeforMergeManager::mergeStreamOf(&blend);
    }
    // The screen's record with these texts, set.
    static void setTexts(ZScreenItem &screen, const QString &warp, const QString &blend, int transform = -1)
    {
        st_MonitorInfoStru info = screen.getInfo();
        info.deformation = warp;
        info.merge = blend;
        if (transform >= 0)
            info.transform = transform;
        screen.setInfo(info);
    }
    QString allCalls() const { return log.calls.join(' '); }

    ZDeforMergeManager *warps = DeforMergeManagerGetter();
    recording::Log log;
    recording::Engine engine{&log};
};

TEST_F(WarpBlend, TheRecordsTextsAreWatchedAndUnchangedTextsKeepTheirObjects)
{
    ZScreenItem screen("{6C1D0000-0000-4000-8000-0000000000B1}");
    EXPECT_FALSE(warps->isWatched(&screen));
    setTexts(screen, "warp-1", "blend-1");
    ASSERT_TRUE(warps->isWatched(&screen)) << "an entry even when neither text reads";
    EXPECT_FALSE(warps->warpOf(&screen));
    EXPECT_FALSE(warps->blendOf(&screen));

    const PointRect given = pointRectFromRect(QRectF(5, 5, 50, 50));
    MEMORY_IMAGE_INFO warp{};
    MEMORY_IMAGE_INFO blend{};
    PointRect destination = given;
    EXPECT_TRUE(warps->getDeforMergeData(&screen, &warp, &given, &destination, &blend));
    EXPECT_FALSE(warp.pixels);
    EXPECT_FALSE(blend.pixels);

    setTexts(screen, warpText(), blendText());
    const std::shared_ptr<CImageWarp> firstWarp = warps->warpOf(&screen);
    const std::shared_ptr<CColorAdjust> firstBlend = warps->blendOf(&screen);
    ASSERT_TRUE(firstWarp);
    ASSERT_TRUE(firstBlend);
    EXPECT_EQ(firstWarp->GetWarpType(), Projection);
    EXPECT_EQ(warps->getMergeSize(&screen), QSize(320, 180));
    warps->getDeforMergeData(&screen, &warp, &given, &destination, &blend);
    EXPECT_EQ(warp.pixels, reinterpret_cast<const uint8_t *>(firstWarp->GetWarpMap()));
    EXPECT_EQ(warp.width, 129);
    EXPECT_EQ(warp.height, 129);
    EXPECT_EQ(blend.pixels, firstBlend->GetAlphaMap());
    EXPECT_EQ(blend.width, 320);
    EXPECT_EQ(blend.height, 180);
    EXPECT_EQ(blend.pixels[0], 0) << "the band darkens the left edge";

    // The same texts keep the objects; a new warp text replaces only the warp
    setTexts(screen, warpText(), blendText());
    EXPECT_EQ(warps->warpOf(&screen), firstWarp);
    EXPECT_EQ(warps->blendOf(&screen), firstBlend);
    setTexts(screen, warpText(800), blendText());
    EXPECT_NE(warps->warpOf(&screen), firstWarp);
    EXPECT_EQ(warps->blendOf(&screen), firstBlend);

    warps->removeWatchData(&screen);
    EXPECT_FALSE(warps->isWatched(&screen));
    EXPECT_EQ(warps->getMergeSize(&screen), QSize(1920, 1080));
    EXPECT_FALSE(warps->getDeforMergeData(&screen, &warp, &given, &destination, &blend));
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
    setTexts(screen, warpText(), blendText(), ScreenTransformNone);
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
    setTexts(warped, warpText(), QString(), ScreenTransformProjection);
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
