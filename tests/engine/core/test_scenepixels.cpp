// The composition on the real renderer (Mesa llvmpipe), through the engine's exported
// interfaces, one frame at a time, reading the pixels of the window targets back. Skipped where
// the engine has no renderer.

#include "enginescene.h"

#include "engine/core/izorvaneeffectinstance.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace {

PointRect scenePixelsBox(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

// Output windows: real X windows on the test server when there is one, else ids that the
// headless renderer draws for without a window
class ScenePixelsWindows
{
public:
    ScenePixelsWindows()
    {
        const char *display = std::getenv("DISPLAY");
        if (display && *display) {
            m_connection = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(m_connection)) {
                xcb_disconnect(m_connection);
                m_connection = nullptr;
            }
        }
    }
    ~ScenePixelsWindows()
    {
        if (!m_connection)
            return;
        for (uint32_t window : m_windows)
            xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }

    HWND create(uint16_t width, uint16_t height)
    {
        if (!m_connection)
            return 0x7300001 + m_windows.size() + m_fake++;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_windows.push_back(window);
        return window;
    }

private:
    xcb_connection_t *m_connection = nullptr;
    std::vector<uint32_t> m_windows;
    size_t m_fake = 0;
};

} // namespace

class ScenePixels : public EngineSceneTest
{
protected:
    void SetUp() override
    {
        EngineSceneTest::SetUp();
        if (!startSteppedOnDefaultRenderer())
            GTEST_SKIP() << "no renderer in this engine";
        if (HasFailure())
            return;
        canvas = newTarget(2, 640, 360);
        window = newTarget(4, 640, 360, windows.create(640, 360));
        window->SetBackColor(0xFF000000u);
        picture = newTarget(3, 64, 64);
        picture->SetBackColor(0xFFFF0000u);
    }

    // Runs frames and reads the window back; pixels as 0xAARRGGBB, top row first
    void capture()
    {
        runFrames(2);
        std::vector<uint8_t> bytes(640 * 360 * 4);
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(callWithFrames([&] {
                      return hooks->ReadTargetPixels(window, bytes.data(), static_cast<int32_t>(bytes.size()), &w, &h)
                                 ? S_OK
                                 : E_FAIL;
                  }),
                  S_OK);
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 360);
        pixels.assign(640 * 360, 0);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(bytes[i * 4 + 3]) << 24 | static_cast<uint32_t>(bytes[i * 4 + 2]) << 16 |
                        static_cast<uint32_t>(bytes[i * 4 + 1]) << 8 | bytes[i * 4];
    }

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + x] & 0x00FFFFFFu; }

    // Every pixel inside the box has the colour, every pixel outside it the other (within 2)
    void expectBox(int x0, int y0, int x1, int y1, uint32_t inside, uint32_t outside)
    {
        int wrong = 0;
        for (int y = 0; y < 360; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                const uint32_t want = in ? inside : outside;
                const uint32_t got = at(x, y);
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                            static_cast<int>((want >> shift) & 0xFF)) <= 2;
                if (!near && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    ScenePixelsWindows windows;
    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *window = nullptr;
    IZorvaneRenderTarget *picture = nullptr;
    std::vector<uint32_t> pixels;
};

TEST_F(ScenePixels, ARedPictureOnACanvasAppearsAtExactlyItsPixelsOfTheWindow)
{
    newItem(picture, scenePixelsBox(0, 0, 64, 64), canvas, scenePixelsBox(100, 60, 64, 64));
    newItem(canvas, scenePixelsBox(0, 0, 640, 360), window, scenePixelsBox(0, 0, 640, 360));
    capture();
    expectBox(100, 60, 164, 124, 0xFF0000u, 0x000000u);
}

// A stage's canvas measures 49920 x 27904: its items are drawn straight into the window, and the
// canvas itself holds no picture of its size (the device's largest texture, 1 GiB on the software
// renderer, was made and cleared for every canvas)
TEST_F(ScenePixels, AStageSizedCanvasIsDrawnWithoutAPictureOfItsSize)
{
    const auto residentMiB = [] {
        long pages = 0;
        long resident = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(f);
        }
        return resident * 4096 / (1024 * 1024);
    };
    IZorvaneRenderTarget *stage = newTarget(2, 49920, 27904);
    newItem(picture, scenePixelsBox(0, 0, 64, 64), stage, scenePixelsBox(30100, 20060, 64, 64));
    newItem(stage, scenePixelsBox(30000, 20000, 640, 360), window, scenePixelsBox(0, 0, 640, 360));
    capture();
    const long before = residentMiB();
    ASSERT_GT(before, 0);
    expectBox(100, 60, 164, 124, 0xFF0000u, 0x000000u);
    // A second stage canvas, drawn for a few frames, leaves the memory as it was
    IZorvaneRenderTarget *second = newTarget(2, 49920, 27904);
    newItem(picture, scenePixelsBox(0, 0, 64, 64), second, scenePixelsBox(200, 100, 64, 64));
    capture();
    EXPECT_LT(residentMiB() - before, 256) << "MiB taken by a second stage canvas";
}

TEST_F(ScenePixels, ACanvasRegionIsScaledOntoItsPlace)
{
    // The region (0, 0)-(320, 180) fills the window: the picture doubles its size
    newItem(picture, scenePixelsBox(0, 0, 64, 64), canvas, scenePixelsBox(50, 30, 32, 32));
    newItem(canvas, scenePixelsBox(0, 0, 320, 180), window, scenePixelsBox(0, 0, 640, 360));
    capture();
    expectBox(100, 60, 164, 124, 0xFF0000u, 0x000000u);
}

TEST_F(ScenePixels, ThroughTheIntermediateTextureThePictureLandsAtTheSamePlace)
{
    // Starting left of the window's origin forces the intermediate texture
    newItem(picture, scenePixelsBox(0, 0, 64, 64), canvas, scenePixelsBox(100, 60, 64, 64));
    newItem(canvas, scenePixelsBox(0, 0, 640, 360), window, scenePixelsBox(-5, 0, 640, 360));
    capture();
    expectBox(95, 60, 159, 124, 0xFF0000u, 0x000000u);
}

TEST_F(ScenePixels, AnEffectChangesExactlyThePixelsOfThePicture)
{
    newItem(picture, scenePixelsBox(0, 0, 64, 64), canvas, scenePixelsBox(100, 60, 64, 64));
    IZorvaneRenderItem *shown = newItem(canvas, scenePixelsBox(0, 0, 640, 360), window, scenePixelsBox(0, 0, 640, 360));
    IZorvaneEffectInstance *invert = nullptr;
    ASSERT_EQ(com->CreateEffectInstance(u"Invert", &invert), S_OK);
    objects.push_back(invert);
    shown->AddEffect(invert);
    shown->SetEffectEnabled(invert, 1);
    capture();
    // Red turns cyan; the transparent rest of the canvas stays transparent over black
    expectBox(100, 60, 164, 124, 0x00FFFFu, 0x000000u);
}

TEST_F(ScenePixels, FramesAndMarkerPixelsReachTheWindow)
{
    IZorvaneFrame *frame = nullptr;
    ASSERT_EQ(com->CreateFrame(&frame), S_OK);
    objects.push_back(frame);
    FRAME_PROPERTY filled{static_cast<int32_t>(0xFF00FF00u), 1, 3, 0, 0, 0, 0};
    frame->SetFrameProperty(&filled);
    newItem(frame, scenePixelsBox(0, 0, 10, 10), window, scenePixelsBox(200, 100, 40, 30));
    window->SetPreventCrash(1);
    capture();
    EXPECT_EQ(at(220, 115), 0x00FF00u) << "the filled frame";
    EXPECT_EQ(at(10, 10), 0x000000u);
    const uint32_t marker = at(639, 0);
    EXPECT_EQ(marker & 0xFFFFu, 0x4D4Bu) << std::hex << marker;
    const uint32_t counter = marker >> 16;
    capture();
    // At least the two frames of the capture ran since; each advanced the counter by 3
    const uint32_t later = at(639, 0) >> 16;
    const uint32_t steps = (later + 255 - counter) % 255;
    EXPECT_EQ(steps % 3, 0u) << counter << " then " << later;
    EXPECT_GE(steps, 6u) << counter << " then " << later;
}
