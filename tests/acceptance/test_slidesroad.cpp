// The presentation road: a deck made by LibreOffice (a red slide, then a green one) added through
// the library's "添加Office"; the real DocHost exports its slides, then plays the live show, whose
// first slide shows where the tile is dropped on the canvas, and Page Down on the tile moves the
// show to the green slide. The tile's "设置" takes an interval of 3 seconds, and the saved show
// keeps it.
#include <QDir>
#include <QFile>

#include "acceptanceroad.h"
#include "zvslidedecks.h"

namespace acceptance {

namespace slidesroad {
bool isGreenSlide(QRgb c)
{
    return qGreen(c) > 170 && qRed(c) < 90 && qBlue(c) < 90;
}
} // namespace slidesroad

class SlidesRoad : public AcceptanceRoad
{
};

TEST_F(SlidesRoad, APresentationAddedThroughTheLibraryPlaysItsLiveShowOnTheCanvasAndTurns)
{
    using slidesroad::isGreenSlide;
    NEEDS(prepare(QStringLiteral("slides"), {QStringLiteral("1920x1080x24")}));
    const QString folder = m_home + QStringLiteral("/Documents");
    const QString made = zvtest::makeSlideDeck(folder, QStringLiteral("slides"), {QStringLiteral("#ff0000"), QStringLiteral("#00ff00")});
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("slides-show"), false));
    QRect tile;
    {
        const QString step = QStringLiteral("deck-added");
        const QRect tiles = mainArea(0.125, 0.16, 0.25, 0.93);
        const QImage before = m_x.grab(0, tiles);
        NEEDS(addThroughLibrary(step, folder + QStringLiteral("/slides.pptx"), 3));
        // The library shows one tile more, the deck's
        tile = newTileSince(before, tiles, kTilePictureMs);
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of slides.pptx")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("slides-exported");
        // The first document player exports the slides and ends; the second runs the show
        const bool exported = XSession::waitFor(90000, [&] {
            const QString log = officePlayerLog();
            return log.contains(QStringLiteral("文档转换完成!")) && log.contains(QStringLiteral("create meomery size"));
        });
        NEEDS(check(step, exported, QStringLiteral("the document player did not export and show the deck: %1").arg(officePlayerLog())));
        stepDone(step);
    }
    QRect page;
    {
        const QString step = QStringLiteral("first-slide-shown");
        // A tile that is still loading does not drag: a person tries again
        for (int attempt = 0; attempt < 3 && page.width() <= 40; ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            XSession::waitFor(15000, [&] { return (page = pictureOf(isRed)).width() > 40; });
        }
        NEEDS(check(step, page.width() > 40,
                    QStringLiteral("the canvas shows no red first slide (%1); DocHost's log: %2").arg(describe(page), officePlayerLog())));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("show-turned");
        // A busy program may take the key before the click has chosen the tile: a person whose
        // show did not turn clicks the tile and presses the key again (once the show has heard
        // no Next for a while: a second Next would go past the green slide)
        const auto toldNext = [&] { return officePlayerLog().contains(QStringLiteral("Recv Msg [Next]")); };
        for (int attempt = 0; attempt < 3 && !toldNext(); ++attempt) {
            m_x.click(0, tile.center());
            XSession::pause(300);
            m_x.key(QStringLiteral("Page_Down"));
            XSession::waitFor(15000, toldNext);
        }
        QRect green;
        const bool turned = XSession::waitFor(20000, [&] {
            green = pictureOf(isGreenSlide);
            return green.width() > 40 && pictureOf(isRed).isNull();
        });
        check(step, turned, QStringLiteral("after Page Down the canvas shows green as %1 and red as %2; DocHost's log: %3")
                                .arg(describe(green), describe(pictureOf(isRed)), officePlayerLog()));
        check(step, toldNext(), QStringLiteral("the show was not told Next: %1").arg(officePlayerLog()));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("deck-settings");
        const TopWindow dialog = openTileMenuEntry(step, tile, 2, 300);
        NEEDS(dialog.id != 0);
        // The content (329 x 223) between the frame's 28-pixel title and its 55-pixel button row;
        // the interval box in its first row right of "自动播放：" (61), "是" (51) and "间隔"
        const int top = 28 + (dialog.geometry.height() - 28 - 55 - 223) / 2;
        const QPoint content = dialog.geometry.topLeft() + QPoint((dialog.geometry.width() - 329) / 2, top);
        m_x.focus(dialog);
        m_x.click(0, content + QPoint(61 + 6 + 51 + 6 + 26 + 6 + 16, 11));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("3"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the deck's settings stayed open after Return")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("deck-interval-saved");
        const QString projectPath = m_home + QStringLiteral("/Documents/slides-show.Vox");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QString interval;
        XSession::waitFor(15000, [&] {
            for (const QXmlStreamAttributes &file : savedLibraryFiles(projectPath)) {
                if (file.hasAttribute(QLatin1String("timeInterval")))
                    interval = file.value(QLatin1String("timeInterval")).toString();
            }
            return interval == QLatin1String("3000");
        });
        check(step, interval == QLatin1String("3000"), QStringLiteral("the saved deck's interval is \"%1\"").arg(interval));
        stepDone(step);
    }
}

} // namespace acceptance
