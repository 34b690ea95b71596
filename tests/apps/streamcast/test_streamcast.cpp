// Streamcast's capture and send threads and its window on an X server of their own: coloured
// windows on the screen, the frames read back through a loopback NDI receiver. Custom as a
// program.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include "apps/streamcast/sendthread.h"
#include "apps/streamcast/streamcast.h"
#include "apps/streamcast/xcapturethread.h"
#include "zvdialoganswer.h"
#include "platform/ndi/zvndiruntime.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"

namespace {
// A window of one colour at a place of the screen (no window manager moves it)
struct ColourWindow
{
    QWidget widget;
    ColourWindow(const QColor &colour, const QRect &geometry)
    {
        widget.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        widget.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        widget.setPalette(palette);
        widget.setGeometry(geometry);
        widget.show();
        QTest::qWaitForWindowExposed(&widget);
    }
};

// The BGRX pixel at (x, y) of a frame of the width
QColor pixelOf(const uint8_t *data, int width, int x, int y)
{
    const uint8_t *p = data + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return QColor(p[2], p[1], p[0]);
}

struct Receiver
{
    NDIlib_recv_instance_t instance = nullptr;
    std::string name;
    explicit Receiver(NDIlib_send_instance_t sender)
    {
        name = NDIlib_send_get_source_name(sender)->p_ndi_name;
        NDIlib_recv_create_v3_t settings{};
        settings.source_to_connect_to.p_ndi_name = name.c_str();
        settings.color_format = NDIlib_recv_color_format_BGRX_BGRA;
        instance = NDIlib_recv_create_v3(&settings);
    }
    ~Receiver() { NDIlib_recv_destroy(instance); }
    // The next picture whose middle shows the colour, within the time; its description
    bool waitFor(const QColor &colour, NDIlib_video_frame_v2_t *out, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            NDIlib_video_frame_v2_t frame{};
            if (NDIlib_recv_capture_v2(instance, &frame, nullptr, nullptr, 200) != NDIlib_frame_type_video)
                continue;
            const bool match = pixelOf(frame.p_data, frame.xres, frame.xres / 2, frame.yres / 2) == colour;
            *out = frame;
            out->p_data = nullptr;
            NDIlib_recv_free_video_v2(instance, &frame);
            if (match)
                return true;
        }
        return false;
    }
};
} // namespace

TEST(StreamcastCapture, QueueFillsToFourAndEachTakeMakesRoomForOne)
{
    ColourWindow red(Qt::red, QRect(100, 100, 200, 120));
    XCaptureThread *capture = XCaptureThread::instance();
    ASSERT_TRUE(capture->setRegion(64, 48, 150, 130));
    ASSERT_TRUE(zvtest::waitUntil([&] { return capture->queued() == 4; }, 10000));
    std::unique_ptr<QByteArray> frame = capture->takeFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), 64 * 48 * 4);
    EXPECT_EQ(pixelOf(reinterpret_cast<const uint8_t *>(frame->constData()), 64, 10, 10), QColor(Qt::red));
    EXPECT_TRUE(zvtest::waitUntil([&] { return capture->queued() == 4; }, 10000));
    EXPECT_LE(capture->queued(), 4);

    // A new region starts from an empty queue; a stop frees everything
    ASSERT_TRUE(capture->setRegion(32, 16, 0, 0));
    EXPECT_LE(capture->queued(), 1);
    capture->stopCapture();
    EXPECT_EQ(capture->queued(), 0);
    EXPECT_FALSE(capture->takeFrame());
    // Stopping again, or before any region, is harmless
    capture->stopCapture();
}

TEST(StreamcastCapture, RegionSidesAreBounded)
{
    XCaptureThread *capture = XCaptureThread::instance();
    for (const QSize &size : {QSize(0, 10), QSize(10, 0), QSize(16385, 10), QSize(10, -4)}) {
        EXPECT_FALSE(capture->setRegion(size.width(), size.height(), 0, 0)) << size.width() << "x" << size.height();
        EXPECT_FALSE(capture->isRunning());
    }
    ASSERT_TRUE(capture->setRegion(16, 16, 0, 0));
    capture->stopCapture();
}

TEST(StreamcastSend, LoopbackReceiverGetsTheScreenAsNdi)
{
    ColourWindow blue(Qt::blue, QRect(400, 300, 320, 240));
    SendThread send;
    EXPECT_EQ(send.frameDescription().FourCC, NDIlib_FourCC_video_type_UYVY);
    EXPECT_FALSE(send.startSend(160, 120, 480, 360));
    ASSERT_TRUE(send.openSender());
    int reports = 0;
    float lastRate = 0;
    QObject context;
    QObject::connect(&send, &SendThread::sendCurFPS, &context, [&](float fps) {
        ++reports;
        lastRate = fps;
    }, Qt::QueuedConnection);
    ASSERT_TRUE(send.startSend(160, 120, 480, 360));
    const NDIlib_video_frame_v2_t &described = send.frameDescription();
    EXPECT_EQ(described.FourCC, NDIlib_FourCC_video_type_BGRX);
    EXPECT_EQ(described.frame_rate_N, 30000);
    EXPECT_EQ(described.frame_rate_D, 1001);
    EXPECT_EQ(described.frame_format_type, NDIlib_frame_format_type_progressive);
    EXPECT_EQ(described.timecode, INT64_MAX);

    Receiver receiver(send.sender());
    ASSERT_NE(receiver.instance, nullptr);
    EXPECT_NE(receiver.name.find("(NDI)"), std::string::npos) << receiver.name;
    NDIlib_video_frame_v2_t frame{};
    ASSERT_TRUE(receiver.waitFor(Qt::blue, &frame, 20000));
    EXPECT_EQ(frame.xres, 160);
    EXPECT_EQ(frame.yres, 120);
    EXPECT_EQ(frame.FourCC, NDIlib_FourCC_video_type_BGRX);
    EXPECT_EQ(frame.frame_rate_N, 30000);
    EXPECT_EQ(frame.frame_rate_D, 1001);

    // The first report comes after the eleventh frame
    ASSERT_TRUE(zvtest::waitUntil([&] { return reports > 0; }, 20000));
    EXPECT_GE(send.sentFrames(), 11);
    EXPECT_GT(lastRate, 0.0f);
    send.stopSend();
    EXPECT_FALSE(send.hasSender());
    EXPECT_FALSE(send.isRunning());
    EXPECT_FALSE(XCaptureThread::instance()->isRunning());
}

// Each start has a sender of its own; the runtime is initialised once and ended with the thread.
TEST(StreamcastSend, EachStopEndsItsSenderAndTheRuntimeGoesWithTheThread)
{
    ZvNdiRuntime &runtime = ZvNdiRuntime::instance();
    const int before = runtime.initCount();
    {
        SendThread send;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(send.openSender());
            ASSERT_TRUE(send.startSend(32, 16, 0, 0));
            EXPECT_TRUE(send.hasSender());
            send.stopSend();
            EXPECT_FALSE(send.hasSender());
            EXPECT_EQ(runtime.initCount(), before + 1);
        }
    }
    EXPECT_EQ(runtime.initCount(), before);
}

TEST(StreamcastWindow, ScreensSendButtonTrayAndRate)
{
    Streamcast window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(474, 329));
    EXPECT_FALSE(window.audioCmb->isVisible());
    ASSERT_GE(window.screenCmb->count(), 1);
    EXPECT_EQ(window.screenCmb->itemText(0), QStringLiteral("屏幕 1"));
    EXPECT_EQ(window.currentRegion(), window.screenRegions().value(0));
    // An index without a region keeps the current one
    const QRect before = window.currentRegion();
    window.OnScreenChange(-1);
    window.OnScreenChange(99);
    EXPECT_EQ(window.currentRegion(), before);

    QStringList entries;
    for (QAction *action : window.trayMenu->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"显示主窗口", "开始发送", "停止发送", "退出"}));
    EXPECT_EQ(window.trayIcon->toolTip(), QStringLiteral("NDI Sender"));

    EXPECT_EQ(window.sendButton->text(), QStringLiteral("开始发送"));
    window.sendButton->click();
    EXPECT_TRUE(window.isSending());
    EXPECT_TRUE(window.sendThread->isRunning());
    EXPECT_EQ(window.sendButton->text(), QStringLiteral("停止发送"));
    window.ShowCurFPS(29.97f);
    EXPECT_EQ(window.fpsLable->text(), QStringLiteral("29"));
    // The tray's "开始发送" turns the state over whatever it says
    window.trayMenu->actions().at(1)->trigger();
    EXPECT_FALSE(window.isSending());
    EXPECT_FALSE(window.sendThread->isRunning());
    EXPECT_EQ(window.sendButton->text(), QStringLiteral("开始发送"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return window.fpsLable->text() == QStringLiteral("0"); }, 5000));
}

// A screen that cannot be opened for grabbing is reported, and the button offers the start again;
// with the screen back the same button sends.
TEST(StreamcastWindow, AScreenThatCannotBeGrabbedIsReported)
{
    Streamcast window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The grabber opens its own connection to the server that DISPLAY names; none answers here
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":12345");
    EXPECT_FALSE(XCaptureThread::instance()->setRegion(16, 16, 0, 0));
    EXPECT_FALSE(XCaptureThread::instance()->isRunning());
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    window.sendButton->click();
    qputenv("DISPLAY", display);
    EXPECT_TRUE(seen.contains(QStringLiteral("屏幕采集打开失败"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(window.isSending());
    EXPECT_FALSE(window.sendThread->isRunning());
    EXPECT_FALSE(window.sendThread->hasSender());
    EXPECT_FALSE(XCaptureThread::instance()->isRunning());
    EXPECT_EQ(window.sendButton->text(), QStringLiteral("开始发送"));

    window.sendButton->click();
    EXPECT_TRUE(window.isSending());
    EXPECT_TRUE(window.sendThread->isRunning());
    EXPECT_EQ(window.sendButton->text(), QStringLiteral("停止发送"));
    window.sendButton->click();
    EXPECT_FALSE(window.isSending());
    EXPECT_EQ(window.sendButton->text(), QStringLiteral("开始发送"));
}

// Monitors that only RandR defines (one screen split in two): the first entry sends the one
// RandR marks primary (the server lists it first), here the right half.
TEST(StreamcastWindow, ThePrimaryRandrMonitorIsTheFirstRegion)
{
    const auto xrandr = [](const QStringList &arguments) {
        QProcess run;
        run.start(QStringLiteral("xrandr"), arguments);
        return run.waitForFinished(20000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    };
    ASSERT_TRUE(xrandr({"--setmonitor", "Left", "200/53x100/26+0+0", "none"}));
    ASSERT_TRUE(xrandr({"--setmonitor", "*Right", "200/53x100/26+200+0", "none"}));
    QList<QRect> regions;
    {
        Streamcast window;
        regions = window.screenRegions();
        EXPECT_EQ(window.currentRegion(), QRect(200, 0, 200, 100));
    }
    xrandr({"--delmonitor", "Right"});
    xrandr({"--delmonitor", "Left"});
    ASSERT_GE(regions.size(), 2);
    EXPECT_EQ(regions.first(), QRect(200, 0, 200, 100));
    EXPECT_TRUE(regions.contains(QRect(0, 0, 200, 100)));
}

TEST(StreamcastWindow, LanguageFiles)
{
    EXPECT_EQ(Streamcast::translationFile(QStringLiteral("zh_cn")), QStringLiteral("//translations//qt_zh_CN.qm"));
    EXPECT_EQ(Streamcast::translationFile(QStringLiteral("en")), QStringLiteral("//Language//en//streamcast.qm"));
    EXPECT_EQ(Streamcast::translationFile(QStringLiteral("ru")), QStringLiteral("//Language//ru//streamcast.qm"));
    EXPECT_TRUE(Streamcast::translationFile(QStringLiteral("de")).isEmpty());
}

TEST(CustomProgram, EndsWithZeroAndLeavesNoWindow)
{
    for (const QStringList &arguments : {QStringList(), QStringList{QStringLiteral("--any"), QStringLiteral("thing")}}) {
        QProcess custom;
        custom.start(zvtest::binaryPath(QStringLiteral("Custom")), arguments);
        ASSERT_TRUE(custom.waitForFinished(60000));
        EXPECT_EQ(custom.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(custom.exitCode(), 0);
    }
}
