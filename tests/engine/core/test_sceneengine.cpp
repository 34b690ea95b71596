// The scene through the engine's exported interfaces, on the recording null renderer, one frame
// at a time: composition of a frame, marker pixels before the present, item destruction, the
// frame clock correction of grouped hosts.

#include "enginescene.h"

#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"

#include <chrono>
#include <regex>
#include <thread>

namespace {

PointRect sceneEngineBox(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

} // namespace

class SceneEngine : public EngineSceneTest
{
protected:
    void SetUp() override
    {
        EngineSceneTest::SetUp();
        startStepped(clockStart);
    }

    // Waits (bounded) until at least count records of the kind arrived; answers how many did
    size_t waitForCount(int32_t kind, size_t count)
    {
        for (int i = 0; i < 500 && countStatus(kind) < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return countStatus(kind);
    }

    size_t countStatus(int32_t kind)
    {
        size_t n = 0;
        for (const EnginePlayStatus &status : callback.statuses())
            n += status.kind == kind;
        return n;
    }

    const int64_t clockStart = 1700000000000LL;
};

TEST_F(SceneEngine, AFrameComposesCanvasesIntoWindowsAndMarksThemBeforeThePresent)
{
    IZorvaneRenderTarget *canvas = newTarget(2, 1920, 1080);
    IZorvaneRenderTarget *picture = newTarget(3, 64, 64);
    IZorvaneRenderTarget *window = newTarget(4, 640, 360, 0x7200001);
    picture->SetBackColor(0xFFFF0000u);
    window->SetBackColor(0xFF000000u);
    window->SetPreventCrash(1);
    newItem(picture, sceneEngineBox(0, 0, 64, 64), canvas, sceneEngineBox(100, 50, 64, 64));
    newItem(canvas, sceneEngineBox(0, 0, 640, 360), window, sceneEngineBox(0, 0, 640, 360));
    runFrames(1);
    EXPECT_EQ(engineValue("canvasToWinItems"), 1);
    render->ClearCalls();
    com->InvalidateRender();
    runFrames(1);
    const std::string calls = renderCalls();
    // The picture is cleared red, the window black; the canvas region reaches the window through
    // the camera straight into a viewport over the destination
    const std::regex composed("ClearTarget\\(ffff0000\\)[\\s\\S]*ClearTarget\\(ff000000\\)[\\s\\S]*SetViewTransform\\n"
                              "SetViewport\\(0,0,640,360\\)\\nDrawTexture\\([0-9]+,auto\\)[\\s\\S]*"
                              "FillRects\\(1,ff[0-9a-f]{2}4d4b\\)\\nPresent\\(");
    EXPECT_TRUE(std::regex_search(calls, composed)) << calls;
    EXPECT_EQ(render->CallCount("DrawTexture"), 1);

    // A frame over the window, drawn in its pass
    IZorvaneFrame *frame = nullptr;
    ASSERT_EQ(com->CreateFrame(&frame), S_OK);
    objects.push_back(frame);
    FRAME_PROPERTY property{static_cast<int32_t>(0xFF00FFFFu), 3, 2, 0, 0, 1, 0};
    frame->SetFrameProperty(&property);
    newItem(frame, sceneEngineBox(0, 0, 100, 100), window, sceneEngineBox(10, 10, 100, 100));
    runFrames(1);
    EXPECT_EQ(engineValue("frameToWinItems"), 1);
    EXPECT_NE(renderCalls().find("DrawQuad(ff00ffff,2)"), std::string::npos);
}

TEST_F(SceneEngine, DestroyingAnItemPostsExactlyOneRecord)
{
    IZorvaneRenderTarget *canvas = newTarget(2, 640, 360);
    IZorvaneRenderItem *item = nullptr;
    ASSERT_EQ(com->CreateRenderItem(&item), S_OK);
    const PointRect r = sceneEngineBox(0, 0, 10, 10);
    item->SetMedia(canvas, &r, canvas, &r);
    IZorvaneEffectInstance *effect = nullptr;
    ASSERT_EQ(com->CreateEffectInstance(u"Blur", &effect), S_OK);
    objects.push_back(effect);
    item->AddEffect(effect);
    runFrames(2);
    EXPECT_EQ(com->RemoveRenderItem(item), S_OK);
    runFrames(1);
    EXPECT_EQ(countStatus(23), 0u) << "the host still holds it";
    EXPECT_EQ(item->Release(), 0u);
    const auto object = reinterpret_cast<intptr_t>(item);
    EXPECT_TRUE(callback.waitForStatus([&](const EnginePlayStatus &s) {
        return s.kind == 23 && s.category == 4 && s.object == object && s.value == 0;
    }));
    runFrames(2);
    EXPECT_EQ(countStatus(23), 1u);
}

TEST_F(SceneEngine, AMainHostLearnsTheBaseAndReportsItOnce)
{
    IZorvaneRenderTarget *window = newTarget(4, 640, 360, 0x7200002);
    (void)window;
    com->SetPresentOnlyOnChange(0);
    ASSERT_EQ(com->SetRunMode(0), S_OK);
    EXPECT_EQ(com->SetBaseTime(clockStart), E_FAIL) << "a main host learns its own base";
    // A display at 60 Hz: the presents pace the frames, the clock moves by the frame periods
    for (int n = 1; n <= 30; ++n) {
        hooks->AdvanceClock(n % 3 == 0 ? 16 : 17);
        runFrames(1);
    }
    EXPECT_TRUE(callback.waitForStatus([](const EnginePlayStatus &s) { return s.kind == 17 && s.category == 3; }));
    int64_t base = 0;
    com->GetBaseTime(&base);
    EXPECT_NE(base, 0);
    EXPECT_EQ(countStatus(17), 1u);
    EXPECT_TRUE(debugLines().size() > 0);
}

TEST_F(SceneEngine, AStandbyHostReportsMissesOfItsBase)
{
    newTarget(4, 640, 360, 0x7200003);
    com->SetPresentOnlyOnChange(0);
    ASSERT_EQ(com->SetRunMode(1), S_OK);
    ASSERT_EQ(com->SetBaseTime(clockStart + 1000 + 8), S_OK);
    for (int n = 1; n <= 24; ++n) {
        hooks->AdvanceClock(n % 3 == 0 ? 16 : 17);
        runFrames(1);
    }
    EXPECT_EQ(waitForCount(18, 2), 2u) << "after 11 and after 22 misses";
    const auto statuses = callback.statuses();
    for (const EnginePlayStatus &status : statuses)
        if (status.kind == 18)
            EXPECT_EQ(status.object, static_cast<intptr_t>(clockStart + 1008));
    int64_t base = 0;
    com->GetBaseTime(&base);
    EXPECT_EQ(base, clockStart + 1008);
}

TEST_F(SceneEngine, AfterSetAntiAliasEveryTargetAndItemGetsNewDeviceObjects)
{
    // The renderer's warm-up at the start is not one of the targets' textures
    render->ClearCalls();
    IZorvaneRenderTarget *canvas = newTarget(2, 1920, 1080);
    IZorvaneRenderTarget *picture = newTarget(3, 64, 64);
    IZorvaneRenderTarget *window = newTarget(4, 640, 360, 0x7200004);
    VIDEO_PROPERTY half{0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    newItem(picture, sceneEngineBox(0, 0, 64, 64), canvas, sceneEngineBox(0, 0, 64, 64));
    newItem(canvas, sceneEngineBox(0, 0, 640, 360), window, sceneEngineBox(0, 0, 320, 180))->SetVideoProperty(&half);
    runFrames(2);
    // Canvas, picture, the item's intermediate texture and the text texture; one swap chain
    EXPECT_EQ(render->CallCount("CreateTexture"), 4);
    EXPECT_EQ(render->CallCount("CreateSwapChain"), 1);
    render->ClearCalls();
    EXPECT_EQ(com->SetAntiAlias(4), S_OK);
    runFrames(2);
    EXPECT_EQ(render->CallCount("ReleaseWindowResources"), 1);
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 4);
    EXPECT_EQ(render->CallCount("ReleaseFont"), 2);
    EXPECT_EQ(render->CallCount("CreateTexture"), 4) << "made again on their next use";
    EXPECT_EQ(render->CallCount("CreateSwapChain"), 1);
    EXPECT_EQ(render->CallCount("CreateFont"), 2);
}

TEST_F(SceneEngine, TheCommonLooksAreDrawnOnceBeforeTheFirstFrameAndTheirTexturesFreed)
{
    // A software rasteriser compiles each drawing state's program at its first draw: that is
    // done at the start, not in the first cut. No frame has run yet
    const std::string calls = renderCalls();
    EXPECT_EQ(calls.find("Present("), std::string::npos) << calls;
    EXPECT_GE(render->CallCount("DrawTexture"), 32) << "4 looks, opaque and translucent, 2D and 3D, blended or not";
    EXPECT_NE(calls.find("SetAlphaBlend(0)"), std::string::npos);
    EXPECT_NE(calls.find("SetAlphaBlend(1)"), std::string::npos);
    // Every texture it made is freed again
    const std::regex made("CreateTexture\\(64,64,1,1\\)=([0-9]+)");
    int textures = 0;
    for (auto it = std::sregex_iterator(calls.begin(), calls.end(), made); it != std::sregex_iterator(); ++it) {
        ++textures;
        EXPECT_NE(calls.find("ReleaseTexture(" + (*it)[1].str() + ")"), std::string::npos) << (*it)[1].str();
    }
    EXPECT_EQ(textures, 3);
}

TEST_F(SceneEngine, TargetPixelsAreReadOnTheRenderThread)
{
    IZorvaneRenderTarget *window = newTarget(4, 64, 32, 0x7200005);
    IZorvaneRenderTarget *texture = newTarget(3, 16, 8);
    runFrames(1);
    std::vector<uint8_t> buffer(64 * 32 * 4);
    int32_t w = 0;
    int32_t h = 0;
    auto read = [&](IZorvaneRenderTarget *target, int32_t capacity) {
        return callWithFrames([&] {
            return hooks->ReadTargetPixels(target, buffer.data(), capacity, &w, &h) ? S_OK : E_FAIL;
        });
    };
    render->ClearCalls();
    EXPECT_EQ(read(window, static_cast<int32_t>(buffer.size())), S_OK);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(render->CallCount("CopySwapChainToTexture"), 1) << "a window is copied first";
    EXPECT_EQ(read(window, 100), E_FAIL) << "too small a buffer";
    EXPECT_EQ(read(texture, 16 * 8 * 4), S_OK);
    EXPECT_EQ(w, 16);
    IZorvaneRenderTarget *unbound = newTarget(2, 0, 0);
    EXPECT_EQ(read(unbound, 100), E_FAIL) << "no surface";
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 2) << "the copies are freed";
}
