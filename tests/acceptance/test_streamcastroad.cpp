// Streamcast's road: the program on an X server of one screen split into two RandR monitors, a
// coloured window on each; "屏幕 2" and "开始发送" publish the second monitor as the NDI source
// "NDI", which a loopback receiver reads in the second window's colour; "停止发送" ends the source.
// Custom started there ends with 0 and leaves no window.
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "platform/ndi/Processing.NDI.Lib.h"
#include "acceptanceroad.h"
#include "zvtestenv.h"

namespace acceptance {

namespace {
// The source whose name ends in "(NDI)", empty when none is announced within the time
std::string findSource(int timeoutMs)
{
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    std::string found;
    QElapsedTimer timer;
    timer.start();
    while (found.empty() && timer.elapsed() < roadMs(timeoutMs)) {
        NDIlib_find_wait_for_sources(finder, 200);
        uint32_t count = 0;
        const NDIlib_source_t *sources = NDIlib_find_get_current_sources(finder, &count);
        for (uint32_t i = 0; i < count; ++i) {
            const std::string name = sources[i].p_ndi_name ? sources[i].p_ndi_name : "";
            if (name.size() >= 5 && name.compare(name.size() - 5, 5, "(NDI)") == 0)
                found = name;
        }
    }
    NDIlib_find_destroy(finder);
    return found;
}

QColor middleOf(const NDIlib_video_frame_v2_t &frame, int x, int y)
{
    const uint8_t *p = frame.p_data + (size_t(y) * size_t(frame.line_stride_in_bytes ? frame.line_stride_in_bytes : frame.xres * 4))
                       + size_t(x) * 4;
    return QColor(p[2], p[1], p[0]);
}
} // namespace

class StreamcastRoad : public AcceptanceRoad
{
protected:
    void TearDown() override
    {
        for (QProcess *process : {&streamcast, &left, &right}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        AcceptanceRoad::TearDown();
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.displayName()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        return env;
    }
    // A borderless window of one colour, drawn by ffplay at a place of the screen
    void colourWindow(QProcess &process, const QString &colour, int x, int y)
    {
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral("ffplay"),
                      {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-an"), QStringLiteral("-noborder"),
                       QStringLiteral("-left"), QString::number(x), QStringLiteral("-top"), QString::number(y),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("color=%1:s=600x400:r=10").arg(colour)});
    }

    QProcess streamcast;
    QProcess left;
    QProcess right;
};

TEST_F(StreamcastRoad, SecondMonitorGoesOutAsNdiUntilStopped)
{
    NEEDS(prepare(QStringLiteral("streamcast"), {QStringLiteral("2560x720x24")}));
    const QString display = QString::fromLatin1(m_x.displayName());
    for (const QString &monitor : {QStringLiteral("left 1280/338x720/190+0+0"), QStringLiteral("right 1280/338x720/190+1280+0")}) {
        QProcess xrandr;
        xrandr.start(QStringLiteral("xrandr"), QStringList{QStringLiteral("-d"), display, QStringLiteral("--setmonitor")}
                                                    + monitor.split(QLatin1Char(' ')) + QStringList{QStringLiteral("none")});
        NEEDS(check(QStringLiteral("monitors"), xrandr.waitForFinished(20000) && xrandr.exitCode() == 0,
                    QStringLiteral("xrandr --setmonitor failed: %1").arg(QString::fromUtf8(xrandr.readAllStandardError()))));
    }
    colourWindow(left, QStringLiteral("red"), 300, 150);
    colourWindow(right, QStringLiteral("green"), 1280 + 300, 150);
    NEEDS(check(QStringLiteral("windows"), XSession::waitFor(20000, [&] {
                    const QImage shot = m_x.grab(0);
                    return qRed(shot.pixel(600, 350)) > 200 && qGreen(shot.pixel(600, 350)) < 50 && qGreen(shot.pixel(1880, 350)) > 100
                           && qRed(shot.pixel(1880, 350)) < 50;
                }),
                QStringLiteral("ffplay drew no red and green windows")));

    // The program's own folder and environment: the NDI announcements in the road's runtime folder
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home + QStringLiteral("/runtime")));
    streamcast.setProcessEnvironment(environment());
    streamcast.setProcessChannelMode(QProcess::MergedChannels);
    streamcast.start(zvtest::binaryPath(QStringLiteral("Streamcast")), QStringList());
    TopWindow window;
    NEEDS(check(QStringLiteral("start"), XSession::waitFor(30000, [&] {
                    window = m_x.findWindow(QStringLiteral("Streamcast"));
                    return window.id != 0 && waitPainted(window, 2000);
                }),
                QStringLiteral("no Streamcast window")));
    stepDone(QStringLiteral("start"));

    {
        const QString step = QStringLiteral("screen-2");
        // The wheel over the screen choice moves it to its second entry, "屏幕 2"
        m_x.click(0, window.geometry.topLeft() + QPoint(280, 122), 5);
        XSession::pause(500);
        // "开始发送"
        clickIn(window, QPoint(386, 293));
        NEEDS(check(step, NDIlib_initialize(), QStringLiteral("no NDI")));
        const std::string source = findSource(20000);
        NEEDS(check(step, !source.empty(), QStringLiteral("no source \"NDI\" announced")));
        NDIlib_recv_create_v3_t settings{};
        settings.source_to_connect_to.p_ndi_name = source.c_str();
        settings.color_format = NDIlib_recv_color_format_BGRX_BGRA;
        NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&settings);
        NEEDS(check(step, receiver != nullptr, QStringLiteral("no receiver")));
        bool green = false;
        QString seen;
        QElapsedTimer timer;
        timer.start();
        while (!green && timer.elapsed() < roadMs(30000)) {
            NDIlib_video_frame_v2_t frame{};
            if (NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 200) != NDIlib_frame_type_video)
                continue;
            const QColor middle = middleOf(frame, 600, 350);
            seen = QStringLiteral("%1 x %2 %3, middle %4").arg(frame.xres).arg(frame.yres)
                       .arg(frame.FourCC == NDIlib_FourCC_video_type_BGRX ? QStringLiteral("BGRX") : QStringLiteral("?"))
                       .arg(middle.name());
            green = frame.xres == 1280 && frame.yres == 720 && frame.FourCC == NDIlib_FourCC_video_type_BGRX
                    && frame.frame_rate_N == 30000 && frame.frame_rate_D == 1001 && middle.green() > 100 && middle.red() < 50;
            NDIlib_recv_free_video_v2(receiver, &frame);
        }
        check(step, green, QStringLiteral("the source \"%1\" sent %2").arg(QString::fromStdString(source), seen));
        stepDone(step);

        // "停止发送": the source goes away
        const QString stop = QStringLiteral("stop");
        clickIn(window, QPoint(386, 293));
        bool ended = false;
        timer.restart();
        while (!ended && timer.elapsed() < roadMs(20000)) {
            NDIlib_video_frame_v2_t frame{};
            const NDIlib_frame_type_e type = NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 200);
            if (type == NDIlib_frame_type_video)
                NDIlib_recv_free_video_v2(receiver, &frame);
            ended = type == NDIlib_frame_type_error;
        }
        check(stop, ended, QStringLiteral("frames still came after \"停止发送\""));
        NDIlib_recv_destroy(receiver);
        NDIlib_destroy();
        stepDone(stop);
    }

    {
        const QString step = QStringLiteral("custom");
        const QList<TopWindow> before = m_x.topWindows();
        QProcess custom;
        custom.setProcessEnvironment(environment());
        custom.start(zvtest::binaryPath(QStringLiteral("Custom")), {QStringLiteral("--any")});
        NEEDS(check(step, custom.waitForFinished(60000), QStringLiteral("Custom did not end")));
        check(step, custom.exitStatus() == QProcess::NormalExit && custom.exitCode() == 0,
              QStringLiteral("Custom ended with %1").arg(custom.exitCode()));
        check(step, m_x.topWindows().size() == before.size(), QStringLiteral("Custom left a window"));
        stepDone(step);
    }
}

} // namespace acceptance
