#include "renderfixture.h"

#include "engine/render/cegldevice.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {
// Shows a window of the X server that nothing but the renderer paints.
bool showBareWindow(QWindow &window, int width, int height)
{
    window.setSurfaceType(QSurface::RasterSurface);
    window.resize(width, height);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Runs open with devices on the X server (this suite's devices are headless otherwise).
template <class F>
auto onXServer(F open)
{
    CEglDevice::setForceHeadless(false);
    const auto result = open();
    CEglDevice::setForceHeadless(true);
    return result;
}
} // namespace

// A window of the X server shows what was drawn into its display target, the right way up.
TEST_F(RenderTest, PresentsOnARealWindowTheRightWayUp)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the shared X server";
    QWindow window;
    ASSERT_TRUE(showBareWindow(window, 64, 48));

    CGLRender windowed;
    ASSERT_EQ(onXServer([&] { return windowed.Initialize(0, 0, 0); }), 0);
    ASSERT_FALSE(windowed.headless());
    int64_t chain = 0;
    ASSERT_TRUE(windowed.CreateSwapChain(window.winId(), &chain, 0, 0)) << "sized to the window";
    ASSERT_TRUE(windowed.SetRenderTarget(RTK_SWAP_CHAIN, chain));
    windowed.SetDrawMode(1);
    ASSERT_TRUE(windowed.ClearTarget(argb(255, 255, 0, 0)));
    ASSERT_TRUE(windowed.DrawQuad(rect(0, 0, 64, 16), QuadStyle{argb(255, 0, 0, 255), 0, 3}));
    // A swap on the vertical blank; without vertical sync nothing waits for the display
    windowed.SetVerticalSync(true);
    ASSERT_EQ(windowed.Present(chain), PR_PRESENTED);
    windowed.SetVerticalSync(false);
    ASSERT_EQ(windowed.Present(chain), PR_PRESENTED_UNPACED);

    // The window's own pixels: blue on top, red below
    QImage shown;
    for (int attempt = 0; attempt < 50; ++attempt) {
        shown = window.screen()->grabWindow(window.winId()).toImage();
        if (!shown.isNull() && shown.pixel(32, 40) == 0xFFFF0000u)
            break;
        QTest::qWait(20);
    }
    ASSERT_EQ(shown.size(), QSize(64, 48));
    EXPECT_COLOR(shown.pixel(32, 4), argb(255, 0, 0, 255));
    EXPECT_COLOR(shown.pixel(32, 40), argb(255, 255, 0, 0));

    // The client size was taken over by the display target
    int64_t copy = 0;
    ASSERT_TRUE(windowed.CreateTexture(64, 48, 1, 1, &copy));
    ASSERT_TRUE(windowed.CopySwapChainToTexture(chain, copy));
    ASSERT_TRUE(windowed.PrepareRead(copy));
    std::vector<uint32_t> pixels(64 * 48);
    int32_t size = static_cast<int32_t>(pixels.size() * 4);
    ASSERT_TRUE(windowed.ReadTexture(copy, nullptr, reinterpret_cast<uint8_t *>(pixels.data()), 0, &size));
    EXPECT_COLOR(pixels[47 * 64 + 63], argb(255, 255, 0, 0));

    // A hidden window is not presented
    window.hide();
    QTest::qWait(50);
    EXPECT_EQ(windowed.Present(chain), PR_HIDDEN);
    EXPECT_TRUE(windowed.ReleaseWindowResources(chain));
}

// A present readied ahead (drawn into the window and finished) shows the picture of that moment,
// not what was drawn to the target after it; a hidden window answers so at once; an unreadied
// present afterwards draws as before.
TEST_F(RenderTest, APreparedPresentShowsThePictureOfItsPreparation)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the shared X server";
    QWindow window;
    ASSERT_TRUE(showBareWindow(window, 64, 48));
    CGLRender windowed;
    ASSERT_EQ(onXServer([&] { return windowed.Initialize(0, 0, 0); }), 0);
    windowed.SetVerticalSync(false);
    int64_t chain = 0;
    ASSERT_TRUE(windowed.CreateSwapChain(window.winId(), &chain, 0, 0));
    EXPECT_EQ(windowed.PreparePresent(chain + 1), PR_NO_CHAIN);
    const auto shownAt = [&](int x, int y, uint32_t wanted) {
        QImage shown;
        for (int attempt = 0; attempt < 50; ++attempt) {
            shown = window.screen()->grabWindow(window.winId()).toImage();
            if (!shown.isNull() && shown.pixel(x, y) == wanted)
                break;
            QTest::qWait(20);
        }
        return shown.isNull() ? 0u : shown.pixel(x, y);
    };
    struct Step
    {
        bool prepare;
        uint32_t drawn;
        uint32_t drawnAfter;
        uint32_t shown;
    };
    const Step steps[] = {
        {true, argb(255, 0, 255, 0), argb(255, 255, 0, 0), argb(255, 0, 255, 0)},
        {false, argb(255, 0, 0, 255), argb(255, 255, 255, 0), argb(255, 255, 255, 0)},
        {true, argb(255, 255, 0, 255), argb(255, 0, 255, 255), argb(255, 255, 0, 255)},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(windowed.SetRenderTarget(RTK_SWAP_CHAIN, chain));
        ASSERT_TRUE(windowed.ClearTarget(step.drawn));
        if (step.prepare)
            ASSERT_EQ(windowed.PreparePresent(chain), PR_PRESENTED);
        ASSERT_TRUE(windowed.ClearTarget(step.drawnAfter));
        ASSERT_EQ(windowed.Present(chain), PR_PRESENTED_UNPACED);
        EXPECT_COLOR(shownAt(32, 24, step.shown), step.shown) << (step.prepare ? "prepared" : "not prepared");
    }
    window.hide();
    QTest::qWait(50);
    EXPECT_EQ(windowed.PreparePresent(chain), PR_HIDDEN);
    EXPECT_EQ(windowed.Present(chain), PR_HIDDEN);
    EXPECT_TRUE(windowed.ReleaseWindowResources(chain));
}

// Devices of one process share one X connection, also while two are open, and a device opened
// after others were closed still makes and presents window surfaces (a connection closed and
// opened again at the same address got Mesa's terminated display back, and a window surface made
// on it crashed in the driver now and then).
TEST_F(RenderTest, DevicesShareOneXConnectionAndKeepMakingWindowSurfaces)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the shared X server";
    QWindow window;
    ASSERT_TRUE(showBareWindow(window, 32, 24));

    CEglDevice first;
    CEglDevice second;
    ASSERT_TRUE(onXServer([&] { return first.open() && second.open(); }));
    ASSERT_FALSE(first.headless());
    EXPECT_EQ(second.nativeDisplay(), first.nativeDisplay());
    void *const connection = first.nativeDisplay();
    first.close();
    second.close();

    for (int round = 0; round < 8; ++round) {
        CEglDevice device;
        ASSERT_TRUE(onXServer([&] { return device.open(); })) << round;
        EXPECT_EQ(device.nativeDisplay(), connection) << round;
        const EGLSurface surface = device.createWindowSurface(window.winId());
        ASSERT_NE(surface, EGL_NO_SURFACE) << round;
        EXPECT_TRUE(device.makeCurrent(surface)) << round;
        EXPECT_TRUE(device.swap(surface, false)) << round;
        device.destroySurface(surface);
        device.close();
    }
}
