// The media formats' road in the real program, by real input: on two X screens a keyed clip (VP9
// with alpha, its right half transparent over red) is dropped on the new project's screen and the
// output window shows its own colour through the transparent half; a phone clip (stored
// landscape, turned a quarter by its display matrix) dropped in its place with its ratio kept
// stands upright in the output window.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "acceptanceroad.h"
#include "zvtestenv.h"

namespace acceptance {

namespace {

bool isGreen(QRgb c)
{
    return qGreen(c) > 150 && qRed(c) < 90 && qBlue(c) < 90;
}

bool runFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral("/usr/bin/ffmpeg"));
    process.setArguments(QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                     QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                         arguments);
    process.start();
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A green 320 x 180 clip whose track matrix turns it a quarter clockwise: shown 180 x 320
bool makePortraitClip(const QString &path)
{
    if (!runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("color=c=0x00C000:s=320x180:r=25:d=10"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                    QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path}))
        return false;
    const QString turned = zvtest::turnMp4QuarterClockwise(path);
    EXPECT_TRUE(turned.isEmpty()) << qPrintable(turned);
    return turned.isEmpty();
}

// A 320 x 180 VP9 clip with alpha: its left half opaque red, its right half transparent
bool makeKeyedClip(const QString &path)
{
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("color=c=red:s=320x180:r=25:d=10,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':"
                                     "a='if(lt(X,160),255,0)'"),
                      QStringLiteral("-c:v"), QStringLiteral("libvpx-vp9"), QStringLiteral("-deadline"),
                      QStringLiteral("realtime"), QStringLiteral("-cpu-used"), QStringLiteral("8"),
                      QStringLiteral("-pix_fmt"), QStringLiteral("yuva420p"), path});
}

} // namespace

class MediaFormatsRoad : public AcceptanceRoad
{
protected:
    // A clip added through the library, its tile found by its colour and dragged to the point of
    // the canvas; where its colour shows on the canvas afterwards (null when it does not)
    QRect dropClip(const QString &step, const QString &path, const std::function<bool(QRgb)> &colour, const QPoint &drop)
    {
        if (!addClipThroughLibrary(step, path))
            return QRect();
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(colour)).isNull(); });
        if (!check(step, !tile.isNull(), QStringLiteral("the library shows no tile of %1").arg(path)))
            return QRect();
        QRect picture;
        for (int attempt = 0; attempt < 2 && picture.isNull(); ++attempt) {
            m_x.drag(0, tile.center(), drop);
            XSession::waitFor(15000, [&] {
                const QRect seen = pictureOf(colour);
                XSession::pause(300);
                picture = pictureOf(colour);
                return picture == seen && picture.contains(drop);
            });
        }
        check(step, picture.contains(drop),
              QStringLiteral("dropped at (%1,%2): the canvas shows the clip as %3").arg(drop.x()).arg(drop.y()).arg(describe(picture)));
        return picture;
    }
};

TEST_F(MediaFormatsRoad, AKeyedClipShowsTheBackgroundAndAPhoneClipStandsUprightOnTheOutput)
{
    NEEDS(prepare(QStringLiteral("media-formats"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    const QString portrait = m_home + QStringLiteral("/Documents/phone.mp4");
    const QString keyed = m_home + QStringLiteral("/Documents/keyed.webm");
    NEEDS(check(QStringLiteral("clips"), makePortraitClip(portrait) && makeKeyedClip(keyed),
                QStringLiteral("ffmpeg made no phone or keyed clip")));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("formats-show"), true));

    QRect screen = settledCanvasScreen();
    if (screen.isNull())
        XSession::waitFor(10000, [&] { return !(screen = settledCanvasScreen()).isNull(); });
    NEEDS(check(QStringLiteral("screen"), !screen.isNull(), QStringLiteral("the canvas shows no screen")));
    const TopWindow output = m_x.findWindow(QStringLiteral("输出窗口"), 1);
    NEEDS(check(QStringLiteral("screen"), output.id != 0, QStringLiteral("no output window \"输出窗口\" on the second screen")));

    // The keyed clip on the screen: its red half fills the left of the screen, and through its
    // transparent half the output's own black shows, not the red under the alpha
    {
        const QString step = QStringLiteral("keyed-dropped");
        const QPoint drop(screen.left() + screen.width() / 4, screen.center().y());
        const QRect red = dropClip(step, keyed, isRed, drop);
        NEEDS(!red.isNull());
        check(step, red.width() < screen.width() * 6 / 10,
              QStringLiteral("the keyed clip's red covers %1 of the screen %2: its transparent half shows red")
                  .arg(describe(red), describe(screen)));
        int redLeft = 0;
        int redRight = 0;
        int blackRight = 0;
        const int half = output.geometry.width() / 2;
        const QRect left(half / 8, output.geometry.height() / 8, half * 3 / 4, output.geometry.height() * 3 / 4);
        const QRect right = left.translated(half, 0);
        const int area = left.width() * left.height();
        const bool shows = XSession::waitFor(20000, [&] {
            const QImage grab = m_x.grab(1, output.geometry);
            redLeft = findColour(grab, isRed, left).count;
            redRight = findColour(grab, isRed, right).count;
            blackRight = findColour(grab, isNearBlack, right).count;
            return redLeft > area * 9 / 10 && redRight == 0 && blackRight > area * 9 / 10;
        });
        check(step, shows,
              QStringLiteral("the output window's left half holds %1 red pixels of %2, its right half %3 red and %4 "
                             "black")
                  .arg(redLeft)
                  .arg(area)
                  .arg(redRight)
                  .arg(blackRight));
        stepDone(step);
    }

    // The phone clip on the screen in its place, its ratio kept from the clip's menu ("保持比例"):
    // it stands upright on the output, black at its sides
    {
        const QString step = QStringLiteral("phone-upright");
        const QRect green = dropClip(step, portrait, isGreen, screen.center());
        NEEDS(!green.isNull());
        TopWindow menu;
        XSession::waitFor(15000, [&] {
            const QList<TopWindow> shown = m_x.topWindows();
            m_x.click(0, green.center(), 3);
            menu = waitNewWindow(shown, 2500);
            return menu.id != 0;
        });
        NEEDS(check(step, menu.id != 0, QStringLiteral("a right click on the phone clip opened no menu")));
        // From the bottom: "更新播放预案", "另存为播放预案", "锁定", "定位媒体资源", "保持比例"
        for (int up = 0; up < 5; ++up)
            m_x.key(QStringLiteral("Up"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(menu); }),
                    QStringLiteral("the menu stayed open after Return")));
        ColourArea seen;
        const bool upright = XSession::waitFor(20000, [&] {
            seen = findColour(m_x.grab(1, output.geometry), isGreen);
            return seen.count > 1000 && seen.bounds.height() > seen.bounds.width() * 13 / 10;
        });
        check(step, upright,
              QStringLiteral("the output window shows the phone clip as %1 (%2 green pixels), not upright")
                  .arg(describe(seen.bounds))
                  .arg(seen.count));
        stepDone(step);
    }
}

} // namespace acceptance
