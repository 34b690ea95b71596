// A project of 2,000 clips given to the real program at its start, as a person opens a file from
// the desktop: `zorvane <file>` on an X server of the test's own. The project opens, the media
// library's grid paints its tiles and the program still ends cleanly. (The grid once laid out
// every tile again for each item the project added, each tile a window of the X server's: such a
// project had no painted window after minutes.) How long it takes is measured in bench/, not here.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "programrun.h"
#include "xsession.h"
#include "zvclipproject.h"
#include "zvtestenv.h"
#include "zvoperationlog.h"

namespace acceptance {

namespace {

constexpr int kClips = 2000;
// The frame colour of a library tile
constexpr QRgb kTileFrame = 0x384A5A;

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

using zvtest::operationLogText;

// The horizontal edges of tile frames in the picture: runs of the frame colour at least `length`
// pixels long, rows next to each other counted once.
int tileEdges(const QImage &picture, int length)
{
    int edges = 0;
    bool previousRow = false;
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < picture.width(); ++x) {
            run = (picture.pixel(x, y) & 0xFFFFFF) == kTileFrame ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        const bool edge = longest >= length;
        if (edge && !previousRow)
            ++edges;
        previousRow = edge;
    }
    return edges;
}

} // namespace

TEST(LargeProject, TwoThousandClipsOpenAndTheLibraryPaintsItsTiles)
{
    const QString root = zvtest::privateRoot();
    XSession x;
    QString error;
    ASSERT_TRUE(x.start({QStringLiteral("1920x1080x24")}, root + QStringLiteral("/xvfb.log"), &error)) << qPrintable(error);
    const QString home = root + QStringLiteral("/home");
    const QString work = home + QStringLiteral("/Documents/show");
    const QString clips = home + QStringLiteral("/Videos");
    ASSERT_TRUE(QDir().mkpath(work) && QDir().mkpath(clips));
    {
        QDir().mkpath(home + QStringLiteral("/.config/Zorvane Vox"));
        QFile ini(home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nAutoLoadProject=false\n");
    }
    const QString clip = root + QStringLiteral("/clip.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25:duration=1",
                                            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << "ffmpeg made no clip";
    const QString path = work + QStringLiteral("/large.Vox");
    ASSERT_TRUE(zvtest::writeClipProject(path, clip, clips, kClips));

    ProgramRun program(home, x.displayName());
    const QString output = root + QStringLiteral("/zorvane.out");
    ASSERT_TRUE(program.start({path}, output)) << "bin/zorvane did not start";
    ASSERT_TRUE(XSession::waitFor(240000, [&] {
        return operationLogText(home).contains(QStringLiteral("工程已打开：") + path) || !program.running();
    })) << "not opened\n" << qPrintable(operationLogText(home));
    ASSERT_TRUE(program.running()) << "the program ended (exit " << program.exitCode() << ")\n" << qPrintable(fileText(output));

    // The library's grid on the left of the main window shows tiles, one above the other
    const TopWindow main = x.findWindow(QStringLiteral("Zorvane Vox"));
    ASSERT_NE(main.id, 0u) << "no main window";
    const QRect library(main.geometry.left(), main.geometry.top(), main.geometry.width() * 35 / 100, main.geometry.height());
    int edges = 0;
    EXPECT_TRUE(XSession::waitFor(60000, [&] {
        edges = tileEdges(x.grab(main.screen, library), 60);
        return edges >= 10 || !program.running();
    })) << "tile frame edges painted: " << edges;
    EXPECT_GE(edges, 10);

    // SIGTERM ends it through the normal close
    program.stop();
    EXPECT_EQ(program.exitCode(), 0) << qPrintable(fileText(output));
    EXPECT_TRUE(operationLogText(home).contains(QStringLiteral("END ^_^"))) << qPrintable(operationLogText(home));
    EXPECT_FALSE(fileText(output).contains(QStringLiteral("ERROR: AddressSanitizer"))) << qPrintable(fileText(output));
}

} // namespace acceptance
