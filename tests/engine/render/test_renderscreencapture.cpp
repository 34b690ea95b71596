// Screen capture on the shared X server: a second process shows a window with known colours,
// the source copies it from the window, from the screen and from a monitor.
#include "sourcestestsupport.h"

#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/render/cscreencapture.h"
#include "engine/render/x11screengrabber.h"

#include <QProcess>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>
#include <memory>

namespace {
struct ScreenSampleDeleter
{
    void operator()(CMediaSample *sample) const { delete sample; }
};
using ScreenSample = std::unique_ptr<CMediaSample, ScreenSampleDeleter>;

constexpr uint32_t screenRed = 0xFF0000;
constexpr uint32_t screenBlue = 0x0000FF;
constexpr uint32_t screenGreen = 0x00FF00;

// 0xRRGGBB of a BGR0 frame's pixel.
uint32_t screenPixel(const AVFrame *frame, int x, int y)
{
    const uint8_t *p = frame->data[0] + y * frame->linesize[0] + x * 4;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

bool screenSame(const RectI &a, const RectI &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

class ScreenCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the shared X server";
    }
    void TearDown() override
    {
        m_source.Close();
        stopWindow();
    }
    // Shows the test window at x, y (80 x 60) and returns its id; on another screen of the server
    // when its number is given.
    uintptr_t showWindow(int x, int y, int screen = -1)
    {
        m_x = x;
        m_y = y;
        if (screen >= 0) {
            QByteArray display = qgetenv("DISPLAY");
            if (const int dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':'))
                display.truncate(dot);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display) + QLatin1Char('.') + QString::number(screen));
            m_window.setProcessEnvironment(environment);
        }
        m_window.setProgram(QString::fromStdString(sourcestest::helperProgram("zvsourcesproducer")));
        m_window.setArguments({QStringLiteral("window"), QString::number(x), QString::number(y), QStringLiteral("80"),
                               QStringLiteral("60")});
        m_window.start();
        if (!m_window.waitForStarted(5000) || !m_window.waitForReadyRead(5000))
            return 0;
        const QByteArray line = m_window.readLine().trimmed();
        if (!line.startsWith("window "))
            return 0;
        return static_cast<uintptr_t>(line.mid(7).toULongLong());
    }
    void stopWindow()
    {
        if (m_window.state() != QProcess::NotRunning) {
            m_window.closeWriteChannel();
            if (!m_window.waitForFinished(5000))
                m_window.kill();
        }
    }
    // Takes frames for up to three seconds until one passes the check (another window may cover
    // ours for a moment on the shared server).
    bool frameMatches(const std::function<bool(const AVFrame *)> &check)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            ScreenSample sample(sourcestest::waitSample(m_source.GetVideoQueue(), std::chrono::milliseconds(500)));
            if (sample && sample->frame() && check(sample->frame()))
                return true;
        }
        return false;
    }

    CScreenCapture m_source;
    QProcess m_window;
    sourcestest::LogCollector m_log;
    int m_x = 0;
    int m_y = 0;
};

TEST(ScreenCapturePlacement, RectanglesArePlacedOnTheirBase)
{
    const RectI base{1920, 0, 3200, 720};
    struct Case
    {
        RectI rect;
        RectI expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {1920, 0, 3200, 720}},
        {{100, 50, 740, 530}, {2020, 50, 2660, 530}},
        {{0, 0, 320, 240}, {1920, 0, 2240, 240}},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(screenSame(CScreenCapture::placeRect(base, c.rect), c.expected));
}

TEST_F(ScreenCaptureTest, AWindowsClientAreaIsCopiedAtTheRectangle)
{
    const uintptr_t window = showWindow(1700, 100);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"capture", window, RectI{30, 20, 70, 50}, 25, -1));
    EXPECT_EQ(m_source.GetPlayStatus(), PS_READY);
    EXPECT_EQ(m_source.GetSourceKind(), 1);
    EXPECT_EQ(m_source.GetDuration(), 0);
    EXPECT_EQ(m_source.GetAudioQueue(), nullptr);
    int32_t format = 0, w = 0, h = 0;
    float aspect = 0;
    ASSERT_TRUE(m_source.GetVideoFormat(&format, &w, &h, &aspect));
    EXPECT_EQ(format, -1);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // Nothing before Play
    EXPECT_EQ(sourcestest::waitSample(m_source.GetVideoQueue(), std::chrono::milliseconds(60)), nullptr);
    m_source.Play();
    EXPECT_EQ(m_source.GetPlayStatus(), PS_PLAYING);
    EXPECT_TRUE(frameMatches([](const AVFrame *frame) {
        return frame->format == AV_PIX_FMT_BGR0 && frame->width == 40 && frame->height == 30 &&
               screenPixel(frame, 0, 0) == screenRed && screenPixel(frame, 9, 29) == screenRed &&
               screenPixel(frame, 10, 0) == screenBlue && screenPixel(frame, 39, 29) == screenBlue;
    }));
}

TEST_F(ScreenCaptureTest, AMonitorRectangleIsCopiedFromTheScreen)
{
    const uintptr_t window = showWindow(1700, 250);
    ASSERT_NE(window, 0u);
    const std::vector<RectI> monitors = X11ScreenGrabber::monitors();
    ASSERT_FALSE(monitors.empty());
    const RectI monitor = monitors[0];
    // The window's top-left 20 x 20 as a rectangle of monitor 0
    const RectI rect{m_x - monitor.left, m_y - monitor.top, m_x - monitor.left + 20, m_y - monitor.top + 20};
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"monitor", 0, rect, 30, 0));
    EXPECT_EQ(m_source.sourceWindow(), 0u);
    EXPECT_TRUE(screenSame(m_source.captureRect(), RectI{m_x, m_y, m_x + 20, m_y + 20}));
    m_source.Play();
    EXPECT_TRUE(frameMatches([](const AVFrame *frame) {
        return frame->width == 20 && screenPixel(frame, 0, 0) == screenRed && screenPixel(frame, 4, 4) == screenRed &&
               screenPixel(frame, 5, 5) == screenGreen && screenPixel(frame, 14, 14) == screenGreen &&
               screenPixel(frame, 15, 15) == screenRed;
    }));

    // A copy captures the same area
    CBaseInputSource *copy = m_source.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(screenSame(static_cast<CScreenCapture *>(copy)->captureRect(), m_source.captureRect()));
    copy->Close();
    copy->Release();

    // An empty rectangle is the whole monitor
    m_source.Close();
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"monitor", 0, RectI{0, 0, 0, 0}, 30, 0));
    EXPECT_TRUE(screenSame(m_source.captureRect(), monitor));
}

// The monitors counted over every screen of the server
int serverMonitorCount()
{
    RectI rect{};
    uintptr_t root = 0;
    int count = 0;
    while (count < 64 && X11ScreenGrabber::serverMonitor(count, &rect, &root))
        ++count;
    return count;
}

// A server of two screens (each its own root, as Xvfb's -screen 0 and -screen 1): the monitor
// after the default screen's is read from the second screen's root, at that screen's coordinates.
TEST_F(ScreenCaptureTest, AMonitorOfTheSecondScreenIsCopiedFromThatScreen)
{
    const int first = static_cast<int>(X11ScreenGrabber::monitors().size());
    if (serverMonitorCount() <= first)
        GTEST_SKIP() << "the X server has one screen";
    RectI monitor{};
    uintptr_t root = 0;
    ASSERT_TRUE(X11ScreenGrabber::serverMonitor(first, &monitor, &root));
    EXPECT_NE(root, 0u);
    // At the place of another window of the default screen: only the second screen's shows there
    const uintptr_t window = showWindow(300, 200, 1);
    ASSERT_NE(window, 0u);
    const RectI rect{300 - monitor.left, 200 - monitor.top, 320 - monitor.left, 220 - monitor.top};
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"second", 0, rect, 30, first));
    EXPECT_EQ(m_source.sourceWindow(), root);
    EXPECT_TRUE(screenSame(m_source.captureRect(), RectI{300, 200, 320, 220}));
    m_source.Play();
    EXPECT_TRUE(frameMatches([](const AVFrame *frame) {
        return frame->width == 20 && frame->height == 20 && screenPixel(frame, 0, 0) == screenRed &&
               screenPixel(frame, 5, 5) == screenGreen && screenPixel(frame, 15, 15) == screenRed;
    }));
    // The whole second monitor: its own size, whatever the first's
    m_source.Close();
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"second", 0, RectI{0, 0, 0, 0}, 30, first));
    EXPECT_TRUE(screenSame(m_source.captureRect(), monitor));
}

TEST_F(ScreenCaptureTest, AWindowInMonitorModeIsCopiedWholeFromTheScreen)
{
    const uintptr_t window = showWindow(1700, 400);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"window", window, RectI{0, 0, 0, 0}, 30, 3));
    EXPECT_TRUE(screenSame(m_source.captureRect(), RectI{m_x, m_y, m_x + 80, m_y + 60}));
    EXPECT_EQ(m_source.sourceWindow(), 0u);
    m_source.Play();
    EXPECT_TRUE(frameMatches([](const AVFrame *frame) {
        return frame->width == 80 && frame->height == 60 && screenPixel(frame, 39, 59) == screenRed &&
               screenPixel(frame, 40, 0) == screenBlue && screenPixel(frame, 10, 10) == screenGreen;
    }));
}

TEST_F(ScreenCaptureTest, InvalidRequestsFailTheOpen)
{
    const std::vector<RectI> monitors = X11ScreenGrabber::monitors();
    ASSERT_FALSE(monitors.empty());
    struct Case
    {
        int32_t monitor;
        RectI rect;
        int32_t rate;
        uintptr_t window;
    };
    const Case cases[] = {
        {serverMonitorCount(), {0, 0, 0, 0}, 25, 0},                  // beyond the last monitor
        {-1, {0, 0, 0, 0}, 25, 0},                                    // the screen needs a rectangle
        {-1, {10, 10, 10, 50}, 25, 0},                                // empty width
        {0, {0, 0, 100, 100}, 0, 0},                                  // frame rate below 1
        {-1, {0, 0, 100, 100}, 25, 0x7ffffff0},                       // no such window
    };
    for (const Case &c : cases) {
        CScreenCapture source;
        source.Init();
        EXPECT_FALSE(source.Open(u"bad", c.window, c.rect, c.rate, c.monitor)) << c.monitor << " " << c.rate;
        source.Close();
        EXPECT_EQ(source.GetPlayStatus(), PS_CLOSED);
    }
    EXPECT_TRUE(m_log.logged("frame rate 0 refused"));
}

TEST_F(ScreenCaptureTest, TheQueueOfThreePacesCaptureAndPauseStopsIt)
{
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"screen", 0, RectI{0, 0, 64, 48}, 60, -1));
    m_source.Pause();
    EXPECT_EQ(m_source.GetPlayStatus(), PS_PAUSED);
    EXPECT_EQ(sourcestest::waitSample(m_source.GetVideoQueue(), std::chrono::milliseconds(80)), nullptr);
    m_source.Play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (m_source.GetVideoQueue()->dataCount() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(m_source.GetVideoQueue()->dataCount(), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // A consumer that takes nothing holds the capture at three frames
    EXPECT_EQ(m_source.GetVideoQueue()->dataCount(), 3);
    // After Abort the worker ends; Play does not bring it back
    m_source.Abort();
    while (CMediaSample *sample = sourcestest::waitSample(m_source.GetVideoQueue(), std::chrono::milliseconds(100)))
        delete sample;
    m_source.Play();
    // A worker brought back would fill the queue again at 60 frames a second; the aborted one may
    // still hand over the frame it was making when Abort came (a busy machine can hold it up past
    // the drain), and nothing after it
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(m_source.GetVideoQueue()->dataCount(), 1);
    m_source.Close();
    EXPECT_FALSE(m_source.isRunning());
}

TEST_F(ScreenCaptureTest, AWindowThatGoesAwayDropsFramesWithoutHarm)
{
    const uintptr_t window = showWindow(1700, 550);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_source.Init());
    ASSERT_TRUE(m_source.Open(u"capture", window, RectI{0, 0, 20, 20}, 50, -1));
    m_source.Play();
    ScreenSample first(sourcestest::waitSample(m_source.GetVideoQueue()));
    ASSERT_TRUE(first && first->frame());
    stopWindow();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (m_source.droppedFrames() == 0 && std::chrono::steady_clock::now() < deadline) {
        delete sourcestest::waitSample(m_source.GetVideoQueue(), std::chrono::milliseconds(20));
    }
    EXPECT_GT(m_source.droppedFrames(), 0);
    EXPECT_FALSE(X11ScreenGrabber::windowExists(window));
}

TEST_F(ScreenCaptureTest, TheGrabberUsesSharedMemoryAndBlacksOutWhatLiesOutside)
{
    const uintptr_t window = showWindow(1700, 700);
    ASSERT_NE(window, 0u);
    X11ScreenGrabber grabber;
    // 10 pixels past the window's right and bottom edges
    ASSERT_TRUE(grabber.open(window, RectI{60, 40, 90, 70}));
    EXPECT_TRUE(grabber.usesSharedMemory());
    std::vector<uint8_t> pixels(30 * 30 * 4, 0x55);
    auto at = [&pixels](int x, int y) {
        const uint8_t *p = &pixels[static_cast<size_t>((y * 30 + x) * 4)];
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    };
    bool matched = false;
    for (int attempt = 0; attempt < 100 && !matched; ++attempt) {
        ASSERT_TRUE(grabber.grab(pixels.data(), 30 * 4));
        matched = at(0, 0) == screenBlue && at(19, 19) == screenBlue && at(20, 0) == 0 && at(0, 20) == 0 && at(29, 29) == 0;
        if (!matched)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(matched);
    EXPECT_FALSE(grabber.open(window, RectI{5, 5, 5, 20}));
}
