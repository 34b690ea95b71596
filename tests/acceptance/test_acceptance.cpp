// The operator's road in the real program, by real input: the built `zorvane` on an X server of the
// test's own, driven by XTest clicks, keys, drags and typing, judged by the pixels of the canvas,
// the "输出" panel and the output window and by the saved project file. Once on one screen and
// once on two X screens. With ZV_SCREENSHOT_DIR set, each step leaves
// acceptance-<road>-<N>-<step>.png there; a failed step leaves the screenshot it saw.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QFileInfo>

#include "acceptanceroad.h"
#include "roadwaits.h"
#include "zvofficedocs.h"
#include "zvtestenv.h"

namespace acceptance {

namespace {

// Places of the "属性" and "时间轴" entries among the "窗口" menu's text rows
constexpr int kPropertyRow = 5;
constexpr int kTimeLineRow = 9;

// Marks of a picture's frame: pixels along the picture's edge that are neither the picture's
// colour nor the dark canvas or screen under it (outline, handles, labels)
int frameMarks(const QImage &canvas, const QRect &picture, const std::function<bool(QRgb)> &pictureColour)
{
    int marks = 0;
    const QRect outer = picture.adjusted(-5, -5, 5, 5).intersected(canvas.rect());
    const QRect inner = picture.adjusted(3, 3, -3, -3);
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y))
                continue;
            const QRgb c = canvas.pixel(x, y);
            if (!pictureColour(c) && !isDark(c))
                ++marks;
        }
    }
    return marks;
}



// The library's tiles of one colour, top first: runs of the colour 30 px or more long down the
// column through the middle of what shows that colour
QList<QRect> tilesOfColour(const QImage &tiles, const std::function<bool(QRgb)> &colour)
{
    QList<QRect> found;
    const ColourArea all = findColour(tiles, colour);
    if (all.count < 16)
        return found;
    const int x = all.bounds.center().x();
    int top = -1;
    for (int y = 0; y <= tiles.height(); ++y) {
        const bool inside = y < tiles.height() && colour(tiles.pixel(x, y));
        if (inside && top < 0)
            top = y;
        if (!inside && top >= 0) {
            if (y - top >= 30)
                found << QRect(all.bounds.left(), top, all.bounds.width(), y - top);
            top = -1;
        }
    }
    return found;
}

// The clock entry's tile in the library

bool isClockTile(QRgb c)
{
    return qAbs(qRed(c) - 118) <= 6 && qAbs(qGreen(c) - 188) <= 6 && qAbs(qBlue(c) - 177) <= 6;
}

// The art text entry's tile in the library
bool isArtTextTile(QRgb c)
{
    return qAbs(qRed(c) - 74) <= 6 && qAbs(qGreen(c) - 110) <= 6 && qAbs(qBlue(c) - 110) <= 6;
}

// The blue clip inverted
bool isYellow(QRgb c)
{
    return qRed(c) > 170 && qGreen(c) > 170 && qBlue(c) < 90;
}

// The second page of the test document
bool isGreen(QRgb c)
{
    return qGreen(c) > 170 && qRed(c) < 90 && qBlue(c) < 90;
}

// The clock's text on the dark canvas
bool isWhite(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

} // namespace

class OperatorRoad : public AcceptanceRoad
{
protected:
    void documentRoad(const QString &road, const QString &suffix);
    // Where the output shows: the output window on the last screen with two screens, the "输出"
    // panel of the main window with one
    struct OutputView
    {
        int screen = 0;
        QRect area;
        QString what;
    };
    OutputView outputView() const
    {
        OutputView view;
        if (m_x.screenCount() < 2) {
            view.area = outputPanel();
            view.what = QStringLiteral("the \"输出\" panel");
            return view;
        }
        const TopWindow window = m_x.findWindow(QStringLiteral("输出窗口"), m_x.screenCount() - 1);
        if (window.id) {
            view.screen = window.screen;
            view.area = window.geometry;
            view.what = QStringLiteral("the output window on screen %1").arg(window.screen);
        } else {
            view.what = QStringLiteral("no output window to grab on screen %1").arg(m_x.screenCount() - 1);
        }
        return view;
    }
    // The clip's picture in the output view, by its colour
    ColourArea outputShows(const OutputView &view, const std::function<bool(QRgb)> &colour) const
    {
        return view.area.isEmpty() ? ColourArea() : findColour(m_x.grab(view.screen, view.area), colour);
    }
    bool outputShowsClip(const OutputView &view, const ColourArea &seen) const
    {
        return seen.count >= qMax(400, view.area.width() * view.area.height() / 8);
    }
    // Waits for the output view to show the blue clip; a failed step when it does not
    bool outputShowsBlue(const QString &step, OutputView *view)
    {
        ColourArea seen;
        const bool shows = XSession::waitFor(20000, [&] {
            *view = outputView();
            seen = outputShows(*view, isBlue);
            return outputShowsClip(*view, seen);
        });
        return check(step, shows,
                     view->area.isEmpty() ? view->what
                                          : QStringLiteral("%1 (%2) shows %3 blue pixels of the clip")
                                                .arg(view->what, describe(view->area))
                                                .arg(seen.count));
    }

    // "退出" (Ctrl+W) right after a save: no question, the program ends well. False when it still runs.
    bool quit(const QString &step)
    {
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Ctrl+W"));
        // Until the program ends or asks (a question comes before the end)
        TopWindow asked;
        XSession::waitFor(3000, [&] { return !m_program->running() || (asked = waitNewWindow(before, 0)).id != 0; });
        if (asked.id) {
            check(step, false, QStringLiteral("\"退出\" asked a question right after the save"));
            m_x.focus(asked);
            m_x.key(QStringLiteral("Return"));
        }
        if (!check(step, m_program->waitEnded(30000), QStringLiteral("the program still runs 30 s after \"退出\"")))
            return false;
        check(step, m_program->exitCode() == 0,
              QStringLiteral("the program ended with %1 (log %2)").arg(m_program->exitCode()).arg(m_log));
        return true;
    }

    // The clock's text in the area: its white pixels' bounds, a little widened; null with fewer
    // than 40
    QRect clockTextIn(const QRect &area) const
    {
        const ColourArea white = findColour(m_x.grab(0, area), isWhite);
        return white.count >= 40 ? white.bounds.translated(area.topLeft()).adjusted(-4, -4, 4, 4) : QRect();
    }
    // The library's tiles of the colour once its page holds still for three looks (a page still
    // scrolling or filling in would move the entry from under the drag): the entry's plate of
    // that colour, or (under the kind's thumbnail) that plate's corners. Empty when none showed.
    QList<QRect> stillTilesOfColour(const std::function<bool(QRgb)> &colour, int timeoutMs) const
    {
        QList<QRect> entries;
        QImage last;
        int same = 0;
        XSession::waitFor(timeoutMs, [&] {
            const QImage tiles = m_x.grab(0, libraryTiles());
            same = !tiles.isNull() && tiles == last ? same + 1 : 0;
            last = tiles;
            if (same < 2) {
                XSession::pause(100);
                return false;
            }
            entries = tilesOfColour(tiles, colour);
            const ColourArea corners = findColour(tiles, colour);
            if (entries.isEmpty() && corners.count >= 16 && corners.bounds.width() >= 30 && corners.bounds.height() >= 30)
                entries << corners.bounds;
            return !entries.isEmpty();
        });
        return entries;
    }
    // The digital clock of the "小工具" group dropped on the canvas's middle; its text where it shows
    bool placeClock(const QString &step, QRect *text)
    {
        // (clicked again while the page is still filling in, as a person would, never so soon
        // that two clicks make a double click)
        QList<QRect> entries;
        for (int attempt = 0; attempt < 3 && entries.isEmpty(); ++attempt) {
            m_x.click(0, libraryGroup(1));
            entries = stillTilesOfColour(isClockTile, 5000);
        }
        if (!check(step, !entries.isEmpty(), QStringLiteral("the \"小工具\" group shows no clock entry%1").arg(coveredBy(libraryTiles()))))
            return false;
        const QRect view(canvasView().center() - QPoint(250, 60), QSize(500, 120));
        // (the drag's picture of the entry may still hang beside the pointer while the drop is
        // being taken: only white around the drop point is the clock; a drag the busy program
        // did not take is made again, as a person would)
        bool placed = false;
        for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
            m_x.drag(0, entries.first().center() + libraryTiles().topLeft(), canvasView().center());
            placed = XSession::waitFor(15000, [&] {
                *text = clockTextIn(view);
                return !text->isNull() && text->contains(canvasView().center());
            });
        }
        if (!check(step, !text->isNull(), QStringLiteral("the canvas shows no clock text after the drop")))
            return false;
        return check(step, placed, QStringLiteral("the clock's text %1 is not where it was dropped").arg(describe(*text)));
    }

    // The whole road, or with `toReopen` its first part: the show made, saved and opened again
    void walk(const QString &road, const QStringList &screens, bool toReopen = false);
};

void OperatorRoad::walk(const QString &road, const QStringList &screens, bool toReopen)
{
    NEEDS(prepare(road, screens));
    // Switches fade over two seconds, not half of one: the cut's fade is judged in the output panel,
    // which a busy machine repaints only a few times a second
    NEEDS(check(QStringLiteral("start"), writeSettings({{QStringLiteral("SwitchEffLen"), 2000}}),
                QStringLiteral("the settings file was not written")));
    const bool twoScreens = screens.size() > 1;
    const QString projectPath = m_home + QStringLiteral("/Documents/first-show.Vox");

    // Start: the window on its start page with the templates
    NEEDS(startProgram(QStringLiteral("start"), {}));
    stepDone(QStringLiteral("start"));

    // A new project from "空白工程": its thumbnail, then the name and folder typed into the dialog
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("first-show"), twoScreens));

    // Add a clip: the library's "添加本地媒体", the path typed into the file dialog
    QRect blueTile;
    {
        const QString step = QStringLiteral("clip-added");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        XSession::waitFor(kTilePictureMs, [&] { return !(blueTile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !blueTile.isNull(), QStringLiteral("the library shows no tile of blue.mp4%1").arg(coveredBy(libraryTiles()))));
        stepDone(step);
    }

    // One display: a new project makes no output for it. The operator opens "屏幕管理" (the first
    // button of the canvas bar), which must draw itself, adds a screen with the "+" of its
    // "屏幕" list and confirms: the "输出" panel then shows that screen of the stage
    if (!twoScreens && !toReopen) {
        const QString step = QStringLiteral("screen-manager");
        const QList<TopWindow> before = m_x.topWindows();
        const QImage under = m_x.grab(0);
        m_x.click(0, mainArea(0.26, 0.142, 0.26, 0.142).topLeft());
        const TopWindow manager = waitNewWindow(before, 10000);
        NEEDS(check(step, manager.id != 0, QStringLiteral("the canvas bar's first button opened no \"屏幕管理\"")));
        // Its title bar and the top of its body, over what was the main window's menu bar
        const QRect &g = manager.geometry;
        const QRect middle(g.x() + g.width() / 10, g.y() + g.height() * 3 / 100, g.width() * 8 / 10, g.height() * 7 / 100);
        int same = 0;
        const bool drawn = XSession::waitFor(10000, [&] {
            same = unchangedShare(m_x.grab(0, middle), under.copy(middle));
            return same < 20;
        });
        check(step, drawn, QStringLiteral("\"屏幕管理\" does not draw itself: %1% of its top is what was under it").arg(same));
        // The dialog keeps its layout at its one size: the "+" ends the "屏幕" header, "确认" is
        // the middle button of the bottom row
        const auto at = [&g](int x, int y) {
            return QPoint(g.x() + g.width() * x / 1366, g.y() + g.height() * y / 758);
        };
        const QRect screenList(at(20, 320), at(230, 400));
        const QImage listBefore = m_x.grab(0, screenList);
        m_x.click(0, at(161, 307));
        const bool added = XSession::waitFor(5000, [&] { return m_x.grab(0, screenList) != listBefore; });
        check(step, added, QStringLiteral("the \"+\" of the \"屏幕\" list added no screen"));
        stepDone(step);
        m_x.click(0, at(681, 699));
        if (!XSession::waitFor(5000, [&] { return !isShown(manager); })) {
            check(step, false, QStringLiteral("\"屏幕管理\" stayed open after \"确认\""));
            m_x.focus(manager);
            m_x.key(QStringLiteral("Escape"));
        }
    }

    // Drag the tile onto the canvas: on the screen frame where the canvas shows one, else its middle
    QRect bluePicture;
    bool droppedOnScreen = false;
    {
        const QString step = QStringLiteral("dropped");
        // (a screen laid out a moment ago may take a while to show on a busy machine). A new project
        // on one display has none until "屏幕管理" lays one out
        QRect screen;
        if (twoScreens || !toReopen) {
            screen = settledCanvasScreen();
            if (screen.isNull())
                XSession::waitFor(10000, [&] { return !(screen = settledCanvasScreen()).isNull(); });
        }
        const QPoint drop = screen.isNull() ? canvasView().center() : screen.center();
        droppedOnScreen = !screen.isNull();
        // The dropped picture where it fell, in its frame; a busy machine may show it a moment
        // before its frame, so the road waits for both (and judges what it saw last). A drag the
        // busy program did not take (nothing shows) is made again, as a person would
        int marks = 0;
        const auto framed = [&] { return marks >= (bluePicture.width() + bluePicture.height()) / 2; };
        for (int attempt = 0; attempt < 2 && bluePicture.isNull(); ++attempt) {
            m_x.drag(0, blueTile.center(), drop);
            XSession::waitFor(15000, [&] {
                bluePicture = pictureOf(isBlue);
                marks = bluePicture.isNull() ? 0 : frameMarks(m_x.grab(0), bluePicture, isBlue);
                return bluePicture.contains(drop) && framed();
            });
        }
        check(step, bluePicture.contains(drop),
              QStringLiteral("dropped at (%1,%2): the canvas shows the clip's picture as %3")
                  .arg(drop.x())
                  .arg(drop.y())
                  .arg(describe(bluePicture)));
        if (!bluePicture.isNull()) {
            check(step, framed(),
                  QStringLiteral("the picture %1 on the canvas has no frame: %2 frame pixels around it")
                      .arg(describe(bluePicture))
                      .arg(marks));
            // The dropped clip plays on the canvas: its square moves on between two grabs
            const QImage first = m_x.grab(0, bluePicture);
            const bool moved = XSession::waitFor(5000, [&] {
                const QImage later = m_x.grab(0, bluePicture);
                return !later.isNull() && later != first;
            });
            check(step, moved,
                  QStringLiteral("two grabs of the picture %1 on the canvas over 5 s are the same: the clip does not play")
                      .arg(describe(bluePicture)));
        }
        stepDone(step);
    }

    // Play: the dropped clip plays at once; Space pauses the stage and plays it again (or plays a
    // stage that stands). The output shows the clip, moving
    if (!toReopen) {
        const QString step = QStringLiteral("playing");
        focusMain();
        if (twoScreens) {
            const TopWindow output = m_x.findWindow(QStringLiteral("输出窗口"));
            check(step, output.id && output.screen == 1,
                  output.id ? QStringLiteral("the output window opened on screen %1 at %2, not on the second screen")
                                  .arg(output.screen)
                                  .arg(describe(output.geometry))
                            : QStringLiteral("no output window \"输出窗口\""));
        }
        OutputView view;
        if (outputShowsBlue(step, &view)) {
            const auto movesWithin = [&](int ms) {
                const QImage first = m_x.grab(view.screen, view.area);
                return XSession::waitFor(ms, [&] {
                    const QImage later = m_x.grab(view.screen, view.area);
                    return !later.isNull() && later != first;
                });
            };
            if (movesWithin(3000)) {
                m_x.key(QStringLiteral("Space"));
                const bool still = XSession::waitFor(5000, [&] {
                    const QImage before = m_x.grab(view.screen, view.area);
                    XSession::pause(400);
                    return !before.isNull() && m_x.grab(view.screen, view.area) == before;
                });
                check(step, still, QStringLiteral("Space left the playing clip moving on %1: the stage did not pause").arg(view.what));
            }
            m_x.key(QStringLiteral("Space"));
            check(step, movesWithin(5000),
                  QStringLiteral("two grabs of %1 over 5 s are the same: the clip does not play").arg(view.what));
            // While the output window plays on the second screen, the "输出" panel shows it too
            if (twoScreens) {
                OutputView panel;
                panel.area = outputPanel();
                panel.what = QStringLiteral("the \"输出\" panel");
                ColourArea seen;
                check(step, XSession::waitFor(10000, [&] { return outputShowsClip(panel, seen = outputShows(panel, isBlue)); }),
                      QStringLiteral("%1 (%2) shows %3 blue pixels while the output window plays the clip")
                          .arg(panel.what, describe(panel.area)).arg(seen.count));
            }
        }
        stepDone(step);
    }

    // Save with Ctrl+S: the file holds the clip in the library and on the real stage's program
    QString blueId;
    {
        const QString step = QStringLiteral("saved");
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("blue.mp4"), &blueId));
        stepDone(step);
    }

    // Quit with "退出" (Ctrl+W): nothing is asked after the save, the program ends
    {
        const QString step = QStringLiteral("quit");
        NEEDS(quit(step));
        stepDone(step);
    }

    // Start again with the project path: the clip is back in the library and on the canvas
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        QRect picture;
        QRect tile;
        // Until the picture is where it was saved (it may show before the canvas has its place)
        const auto back = [&] {
            return !picture.isNull() && (bluePicture.isNull() || (picture.center() - bluePicture.center()).manhattanLength() < 12);
        };
        XSession::waitFor(20000, [&] {
            tile = tileOf(isBlue);
            picture = pictureOf(isBlue);
            return !tile.isNull() && back();
        });
        check(step, !tile.isNull(), QStringLiteral("the reopened library shows no tile of blue.mp4"));
        check(step, !picture.isNull(), QStringLiteral("the reopened canvas shows no picture of blue.mp4"));
        if (!bluePicture.isNull() && !picture.isNull())
            check(step, (picture.center() - bluePicture.center()).manhattanLength() < 12,
                  QStringLiteral("the clip came back at %1, it was at %2").arg(describe(picture), describe(bluePicture)));
        bluePicture = picture;
        // On two screens the output window shows the reopened show's clip too (when the clip was
        // dropped on the screen the canvas showed; in its middle it lies outside every output)
        if (twoScreens && droppedOnScreen) {
            OutputView view;
            outputShowsBlue(step, &view);
        }
        stepDone(step);
    }
    if (toReopen) {
        // "退出" at once after a start that reopened the show, nothing touched: nothing is asked
        {
            const QString step = QStringLiteral("quit-after-reopen");
            NEEDS(quit(step));
            stepDone(step);
        }
        // Started with no arguments, the program opens the last show by itself; "退出" at once
        // asks nothing either
        {
            const QString step = QStringLiteral("reopened-by-itself");
            NEEDS(startProgram(step, {}));
            const bool back = XSession::waitFor(20000, [&] { return !tileOf(isBlue).isNull() && !pictureOf(isBlue).isNull(); });
            NEEDS(check(step, back, QStringLiteral("a start without arguments did not bring the last show back")));
            stepDone(step);
        }
        {
            const QString step = QStringLiteral("quit-after-reopened-by-itself");
            NEEDS(quit(step));
            stepDone(step);
        }
        return;
    }

    // A second clip, dropped on the first: the output cuts to it with a fade
    const auto outputRed = [this] {
        const OutputView view = outputView();
        return outputShowsClip(view, outputShows(view, isRed));
    };
    const auto outputBlack = [this] {
        const OutputView view = outputView();
        return !view.area.isEmpty()
            && outputShows(view, isDark).count >= view.area.width() * view.area.height() * 9 / 10;
    };
    // The canvas bar's black-out button is greyed while a switch (a cut, a black-out) runs and
    // its key does nothing then: a person waits for the button to come back before pressing it
    const auto blackOutAllowed = [this] {
        const QImage button = m_x.grab(0, mainArea(0.586, 0.128, 0.613, 0.157));
        const ColourArea bright = findColour(button, [](QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) >= 180; });
        return bright.count >= 10;
    };
    const auto waitForBlackOutButton = [&](const QString &step) {
        check(step, XSession::waitFor(10000, blackOutAllowed),
              QStringLiteral("the black-out button stayed greyed 10 s: a switch did not end"));
    };
    bool redShown = false;
    {
        const QString step = QStringLiteral("cut-fade");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("red"))));
        QRect redTile;
        XSession::waitFor(kTilePictureMs, [&] { return !(redTile = tileOf(isRed)).isNull(); });
        NEEDS(check(step, !redTile.isNull(), QStringLiteral("the library shows no tile of red.mp4%1").arg(coveredBy(libraryTiles()))));
        focusMain();
        m_x.key(QStringLiteral("Space"));
        const OutputView view = outputView();
        ColourArea blue = outputShows(view, isBlue);
        XSession::waitFor(10000, [&] { return outputShowsClip(view, blue = outputShows(view, isBlue)); });
        const bool bluePlays = outputShowsClip(view, blue);
        check(step, bluePlays, QStringLiteral("%1 shows no blue before the cut: the cut cannot be judged")
                                   .arg(view.what.isEmpty() ? QStringLiteral("no output view") : view.what));
        const QPoint target = bluePicture.isNull() ? canvasView().center() : bluePicture.center() + QPoint(0, -20);
        // A small part of the picture above the moving box, watched through the cut
        const QRect sample = QRect(blue.bounds.center().x() - 8, blue.bounds.top() + blue.bounds.height() / 5, 16, 8)
                                 .translated(view.area.topLeft());
        bool mixed = false;
        // (a drag the busy program did not take, the red clip nowhere, is made again)
        for (int attempt = 0; attempt < 2 && pictureOf(isRed).isNull() && !redShown; ++attempt) {
            m_x.drag(0, redTile.center(), target);
            if (!bluePlays) {
                XSession::waitFor(10000, [&] { return !pictureOf(isRed).isNull(); });
                continue;
            }
            redShown = XSession::waitFor(15000, [&] {
                for (int i = 0; i < 10; ++i) {
                    const QImage part = m_x.grab(view.screen, sample);
                    mixed = mixed || findColour(part, isRedBlueMix).count > part.width() * part.height() / 3;
                    if (findColour(part, isRed).count > part.width() * part.height() * 3 / 4)
                        return true;
                }
                return false;
            });
        }
        if (bluePlays) {
            check(step, redShown, QStringLiteral("%1 did not cut to the red clip").arg(view.what));
            check(step, !redShown || mixed, QStringLiteral("the cut to the red clip showed no fade (no frame mixing the two)"));
        }
        QRect onCanvas;
        XSession::waitFor(bluePicture.isNull() ? 3000 : 10000, [&] { return (onCanvas = pictureOf(isRed)).contains(target); });
        check(step, onCanvas.contains(target), QStringLiteral("dropped at (%1,%2): the canvas shows the red clip as %3")
                                                   .arg(target.x())
                                                   .arg(target.y())
                                                   .arg(describe(onCanvas)));
        redShown = redShown || outputRed();
        stepDone(step);
    }

    // Black-out and back (Ctrl+B): the output goes black and shows the clip again
    {
        const QString step = QStringLiteral("black-out");
        check(step, redShown, QStringLiteral("%1 shows no clip: the black-out cannot be judged").arg(outputView().what));
        waitForBlackOutButton(step);
        focusMain();
        m_x.key(QStringLiteral("Ctrl+B"));
        if (redShown) {
            const bool black = XSession::waitFor(10000, outputBlack);
            check(step, black, QStringLiteral("%1 is not black after Ctrl+B").arg(outputView().what));
        }
        stepDone(step);
        const QString back = QStringLiteral("black-back");
        waitForBlackOutButton(back);
        m_x.key(QStringLiteral("Ctrl+B"));
        if (redShown)
            check(back, XSession::waitFor(10000, outputRed),
                  QStringLiteral("%1 shows no red clip after the second Ctrl+B").arg(outputView().what));
        stepDone(back);
    }

    // A pre-plan made from the stage in the main-ZV group (Ctrl+D), bound to Alt+1; the stage is
    // cleared, and Alt+1 brings the stored show back
    bool prePlanMade = false;
    {
        const QString step = QStringLiteral("pre-plan-saved");
        const QRect plans = prePlanPanel();
        // The group list's first group under its "新建分组" button is "主ZV"
        m_x.click(0, QPoint(plans.left() + plans.width() / 6, plans.top() + plans.height() / 7));
        const QImage plansBefore = m_x.grab(0, plans);
        // (the stage is taken as it shows once the black-out's switch has ended)
        waitForBlackOutButton(step);
        if (saveStageAsPrePlan(step)) {
            // Its tile shows the stage's picture
            prePlanMade = XSession::waitFor(15000, [&] { return findColour(m_x.grab(0, plans), isRed).count >= 16; });
            check(step, prePlanMade, QStringLiteral("the \"预案\" panel shows no tile of the new pre-plan (%1)")
                                         .arg(m_x.grab(0, plans) == plansBefore ? QStringLiteral("unchanged")
                                                                                : QStringLiteral("changed")));
        }
        stepDone(step);

        const QString cleared = QStringLiteral("stage-cleared");
        check(cleared, redShown, QStringLiteral("%1 shows no clip: clearing the stage cannot be judged").arg(outputView().what));
        const QRect red = pictureOf(isRed);
        if (!red.isNull())
            m_x.click(0, red.center());
        m_x.key(QStringLiteral("Delete"));
        if (redShown) {
            const bool gone = XSession::waitFor(10000, [&] { return outputBlack() && pictureOf(isRed).isNull(); });
            check(cleared, gone, QStringLiteral("after Delete the canvas shows the red clip as %1 and %2 is %3")
                                     .arg(describe(pictureOf(isRed)), outputView().what,
                                          outputBlack() ? QStringLiteral("black") : QStringLiteral("not black")));
        }
        stepDone(cleared);

        // Blacked out first: "黑屏时静音" (on by default) mutes the show, and the call that lifts the
        // black-out gives the sound back as the black-out's own end does
        const QString called = QStringLiteral("pre-plan-called");
        check(called, prePlanMade, QStringLiteral("no pre-plan was made: calling it cannot be judged"));
        focusMain();
        waitForBlackOutButton(called);
        m_x.key(QStringLiteral("Ctrl+B"));
        check(called, XSession::waitFor(10000, [this] { return storedSetting(QStringLiteral("Mute")).toBool(); }),
              QStringLiteral("Ctrl+B did not mute the show (Mute %1)").arg(storedSetting(QStringLiteral("Mute")).toString()));
        waitForBlackOutButton(called);
        m_x.key(QStringLiteral("Alt+1"));
        if (prePlanMade)
            check(called, XSession::waitFor(15000, outputRed),
                  QStringLiteral("%1 shows no red clip after Alt+1").arg(outputView().what));
        check(called, XSession::waitFor(10000, [this] { return !storedSetting(QStringLiteral("Mute")).toBool(); }),
              QStringLiteral("the show stays muted after Alt+1 lifted the black-out"));
        stepDone(called);
    }

    // Save and quit: the file keeps the second clip and the pre-plan with its key
    {
        const QString step = QStringLiteral("final-save");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(prePlanMade ? 10000 : 3000, [&] {
            saved = readProject(projectPath);
            return saved.read && saved.libraryFiles.contains(QStringLiteral("red.mp4")) && !saved.mainKvPrePlans.isEmpty();
        });
        check(step, saved.read, saved.error);
        check(step, saved.libraryFiles.contains(QStringLiteral("red.mp4")), QStringLiteral("the saved library has no red.mp4"));
        check(step, !saved.mainKvPrePlans.isEmpty(), QStringLiteral("the saved main-ZV group holds no pre-plan with a key"));
        quit(step);
        stepDone(step);
    }
}

// The show made with the mouse and keys, saved, and back after a new start
TEST_F(OperatorRoad, OneScreenToReopen)
{
    walk(QStringLiteral("one-screen"), {QStringLiteral("1920x1080x24")}, true);
}

// The whole road on one screen: the operator lays a screen out in "屏幕管理", then plays, cuts,
// blacks out, makes and calls a pre-plan and saves
TEST_F(OperatorRoad, OneScreen)
{
    walk(QStringLiteral("one-screen"), {QStringLiteral("1920x1080x24")});
}

// The two-screen road to the reopened show, whose output window shows the clip again
TEST_F(OperatorRoad, TwoScreensToReopen)
{
    walk(QStringLiteral("two-screens"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}, true);
}

// The whole road on two screens, the output window on the second
TEST_F(OperatorRoad, TwoScreens)
{
    walk(QStringLiteral("two-screens"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")});
}

// An office document added through the library goes to the document player: the bridge tests'
// scripted player installed as "DocHost" in the folder the program is pointed at, recording what
// reaches it; the item is ready once the player reported
TEST_F(OperatorRoad, AnOfficeDocumentAddedThroughTheLibraryIsOpenedByTheDocumentPlayer)
{
    NEEDS(prepare(QStringLiteral("office"), {QStringLiteral("1920x1080x24")}));
    const QString players = m_home + QStringLiteral("/players");
    QDir().mkpath(players);
    const QString program = players + QStringLiteral("/DocHost");
    ASSERT_TRUE(QFile::copy(zvtest::binaryPath(QStringLiteral("bridge_scriptedplayer")), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QFile script(players + QStringLiteral("/DocHost.script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("connect\nkey\nwait 1 15000\nsend result0\nsend quit\nwait-end 5000\n");
    script.close();
    qputenv("ZV_PLAYER_FOLDER", QFile::encodeName(players));
    const QString document = m_home + QStringLiteral("/Documents/notes.docx");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a document");
    file.close();

    NEEDS(startProgram(QStringLiteral("start"), {}));
    qunsetenv("ZV_PLAYER_FOLDER");
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("office-show"), false));
    {
        const QString step = QStringLiteral("office-added");
        NEEDS(addThroughLibrary(step, document, 3));
        // The player's record: its start on a hidden desktop and the Open it received
        QString record;
        XSession::waitFor(30000, [&] {
            const QStringList files = QDir(players).entryList({QStringLiteral("DocHost-*.rec")}, QDir::Files);
            QFile read(files.isEmpty() ? QString() : QDir(players).filePath(files.first()));
            record = read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
            return record.contains(QStringLiteral(" end "));
        });
        NEEDS(check(step, record.contains(QStringLiteral(" recv 1 ")),
                    QStringLiteral("the document player received no Open: %1").arg(record)));
        check(step, record.contains(QStringLiteral(" arg 1 Zorvane\n")), record);
        check(step, record.contains(QStringLiteral(" env ZV_DESKTOP=office1\n")), record);
        check(step, record.contains(QStringLiteral(" env DISPLAY=\n")), QStringLiteral("the player saw a display: ") + record);
        const QString open = record.section(QStringLiteral(" recv 1 "), 1).section(QLatin1Char('\n'), 0, 0);
        QDataStream stream(QByteArray::fromBase64(open.toLatin1()));
        stream.setVersion(QDataStream::Qt_5_12);
        qint32 type = 0, mode = -1;
        QString path, argument;
        stream >> type >> mode >> path >> argument;
        check(step, mode == 0 && path == document, QStringLiteral("Open %1 \"%2\"").arg(mode).arg(path));
        check(step, argument.endsWith(QStringLiteral("/office_cache")), QStringLiteral("the cache \"%1\"").arg(argument));
        stepDone(step);
    }
}

// The document road: the document "pages.<suffix>" (a red page, then a green one, made by
// LibreOffice) added through the library shows its first page where its tile is dropped on the
// canvas, and Page Down on its tile in the library turns to the second
void OperatorRoad::documentRoad(const QString &road, const QString &suffix)
{
    NEEDS(prepare(road, {QStringLiteral("1920x1080x24")}));
    const QString folder = m_home + QStringLiteral("/Documents");
    const QString made = zvtest::makeOfficePages(folder, QStringLiteral("pages"), {QStringLiteral("#ff0000"), QStringLiteral("#00ff00")});
    ASSERT_TRUE(made.isEmpty()) << qPrintable(made);
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("document-show"), false));
    QRect tile;
    {
        const QString step = QStringLiteral("document-added");
        tile = addDocumentTile(step, folder + QStringLiteral("/pages.") + suffix);
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of pages.%1").arg(suffix)));
        stepDone(step);
    }
    QRect page;
    {
        const QString step = QStringLiteral("first-page-shown");
        // A text document goes to the document player first, LibreOffice converts it in a few
        // seconds (its log says when); a PDF is rasterised at once
        QString hostLog;
        if (suffix == QLatin1String("docx")) {
            XSession::waitFor(60000, [&] {
                hostLog = officePlayerLog();
                return hostLog.contains(QStringLiteral("DocHost Exit."));
            });
            NEEDS(check(step, hostLog.contains(QStringLiteral("文档转换完成")),
                        QStringLiteral("the document player did not convert the document: %1").arg(hostLog)));
        }
        // A tile that is still loading does not drag: a person tries again
        for (int attempt = 0; attempt < 3 && page.width() <= 40; ++attempt) {
            m_x.drag(0, tile.center(), canvasView().center());
            XSession::waitFor(10000, [&] { return (page = pictureOf(isRed)).width() > 40; });
        }
        NEEDS(check(step, page.width() > 40, QStringLiteral("the canvas shows no red first page (%1); DocHost's log: %2")
                                                 .arg(describe(page), hostLog.isEmpty() ? QStringLiteral("none") : hostLog)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("page-turned");
        m_x.click(0, tile.center());
        XSession::pause(300);
        m_x.key(QStringLiteral("Page_Down"));
        QRect green;
        const bool turned = XSession::waitFor(20000, [&] {
            green = pictureOf(isGreen);
            return green.width() > 40 && pictureOf(isRed).isNull();
        });
        check(step, turned, QStringLiteral("after Page Down the canvas shows green as %1 and red as %2")
                                 .arg(describe(green), describe(pictureOf(isRed))));
        stepDone(step);
    }
}

// A text document added through the library plays page by page on the canvas: DocHost, started
// on its hidden desktop, converts it with LibreOffice
TEST_F(OperatorRoad, ADocumentAddedThroughTheLibraryPlaysItsPagesOnTheCanvasAndTurns)
{
    documentRoad(QStringLiteral("document"), QStringLiteral("docx"));
}

// A PDF added through the library plays page by page on the canvas: PageRaster draws its pages
TEST_F(OperatorRoad, APdfAddedThroughTheLibraryPlaysItsPagesOnTheCanvasAndTurns)
{
    documentRoad(QStringLiteral("pdf"), QStringLiteral("pdf"));
}

// An effect from the library's "特效" group dropped on a clip on the canvas: "反色" (the fifth
// entry) turns the blue picture yellow on the canvas
TEST_F(OperatorRoad, AnEffectFromTheLibraryDroppedOnAClipChangesItsPicture)
{
    NEEDS(prepare(QStringLiteral("effect"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("effect-show"), false));
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("effect-dropped");
        QList<QRect> entries;
        NEEDS(effectEntries(step, &entries));
        // A part of the picture away from the clip's moving box
        const QRect inner = picture.adjusted(picture.width() / 8, picture.height() / 8, -picture.width() / 8,
                                             -picture.height() / 8);
        ColourArea yellow;
        ColourArea blue;
        // A drag that the busy program did not take (the clip is not selected then) is made again,
        // as a person would
        bool inverted = false;
        for (int attempt = 0; attempt < 2 && !inverted; ++attempt) {
            m_x.drag(0, entries.at(4).center() + libraryTiles().topLeft(), inner.center());
            inverted = XSession::waitFor(10000, [&] {
                const QImage shown = m_x.grab(0, inner);
                yellow = findColour(shown, isYellow);
                blue = findColour(shown, isBlue);
                return yellow.count > inner.width() * inner.height() / 2 && blue.count < inner.width() * inner.height() / 20;
            });
        }
        check(step, inverted,
              QStringLiteral("after \"反色\" the clip's picture %1 shows %2 yellow and %3 blue pixels")
                  .arg(describe(inner))
                  .arg(yellow.count)
                  .arg(blue.count));
        stepDone(step);
    }
}

// The digital clock of the "小工具" group placed on the canvas: its time shows and ticks, is saved
// with the show and plays again after a new start
TEST_F(OperatorRoad, AClockFromTheToolsGroupPlaysOnTheCanvasAndComesBackAfterReopening)
{
    NEEDS(prepare(QStringLiteral("clock"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/clock-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("clock-show"), false));
    // The clock's text where it is dropped, the canvas's middle, and whether it changes within
    // a few seconds
    const auto clockShown = [this](QRect *text) {
        *text = clockTextIn(QRect(canvasView().center() - QPoint(250, 60), QSize(500, 120)));
        return !text->isNull();
    };
    // (the text stays: a picture that went away changes as well). A program that has just
    // started may still be busy opening the show for some seconds, and may still be laying its
    // panels out: a clock that moved is followed and judged again where it now shows
    const auto ticks = [&](QRect text) {
        QImage first = m_x.grab(0, text);
        return XSession::waitFor(20000, [&] {
            QRect now;
            if (!clockShown(&now))
                return false;
            if (qAbs(now.top() - text.top()) > 3 || qAbs(now.bottom() - text.bottom()) > 3
                || qAbs(now.center().x() - text.center().x()) > 8) {
                text = now;
                first = m_x.grab(0, text);
                return false;
            }
            const QImage later = m_x.grab(0, text);
            return later != first && findColour(later, isWhite).count >= 40;
        });
    };
    {
        const QString step = QStringLiteral("clock-placed");
        QRect text;
        NEEDS(placeClock(step, &text));
        check(step, ticks(text), QStringLiteral("the clock's text %1 did not change in 20 s%2").arg(describe(text), coveredBy(text)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        QString clockId;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("数字时钟"), &clockId));
        NEEDS(quit(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        QRect text;
        const bool shown = XSession::waitFor(20000, [&] { return clockShown(&text); });
        NEEDS(check(step, shown, QStringLiteral("the reopened canvas shows no clock text")));
        check(step, ticks(text),
              QStringLiteral("the reopened clock's text %1 did not change in 20 s%2").arg(describe(text), coveredBy(text)));
        stepDone(step);
    }
}

// The art text of the "小工具" group placed on the canvas: its words switch in and stand on the
// canvas, it is saved with the show and plays again after a new start
TEST_F(OperatorRoad, AnArtTextFromTheToolsGroupAnimatesOnTheCanvasAndComesBackAfterReopening)
{
    NEEDS(prepare(QStringLiteral("arttext"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/arttext-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("arttext-show"), false));
    // The white words around the canvas's middle, with no window over them (not the loading
    // message) and wider than the selected rectangle's thin centre handle
    const auto wordsShown = [this](QRect *words) {
        const QRect view(canvasView().center() - QPoint(300, 100), QSize(600, 200));
        const QImage seen = m_x.grab(0, view);
        const ColourArea white = findColour(seen, isWhite);
        // The loading message's blue frame
        const ColourArea frame = findColour(seen, [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) > 90 && qGreen(c) < 170; });
        const bool wide = white.count >= 120 && white.bounds.width() >= 60 && frame.count < 20;
        *words = wide ? white.bounds.translated(view.topLeft()).adjusted(-4, -4, 4, 4) : QRect();
        return !words->isNull() && coveredBy(*words).isEmpty();
    };
    // The words switch in anew after their hold: the picture changes while words stay on it
    const auto animates = [this](const QRect &words) {
        const QImage first = m_x.grab(0, words);
        return XSession::waitFor(30000, [&] { return m_x.grab(0, words) != first; });
    };
    {
        const QString step = QStringLiteral("arttext-placed");
        QList<QRect> entries;
        for (int attempt = 0; attempt < 3 && entries.isEmpty(); ++attempt) {
            const QImage group = m_x.grab(0, libraryTiles());
            m_x.click(0, libraryGroup(1));
            // Its entry stands below the clocks, timers, table, weather and prize draw: the wheel
            // brings it into view once the group's tiles show (a group already shown stays)
            settledSince(m_x, 0, libraryTiles(), group, attempt == 0 ? 10000 : 2000);
            for (int notch = 0; notch < 8; ++notch)
                m_x.click(0, libraryTiles().center(), 5);
            entries = stillTilesOfColour(isArtTextTile, 5000);
        }
        NEEDS(check(step, !entries.isEmpty(), QStringLiteral("the \"小工具\" group shows no art text entry%1").arg(coveredBy(libraryTiles()))));
        m_x.drag(0, entries.first().center() + libraryTiles().topLeft(), canvasView().center());
        QRect words;
        const bool placed = XSession::waitFor(20000, [&] { return wordsShown(&words) && words.contains(canvasView().center()); });
        NEEDS(check(step, !words.isNull(), QStringLiteral("the canvas shows no art text after the drop")));
        NEEDS(check(step, placed, QStringLiteral("the art text %1 is not where it was dropped").arg(describe(words))));
        check(step, animates(words), QStringLiteral("the art text %1 did not switch in 30 s%2").arg(describe(words), coveredBy(words)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        QString wordsId;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("请输入内容"), &wordsId));
        NEEDS(quit(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        QRect words;
        const bool shown = XSession::waitFor(30000, [&] { return wordsShown(&words); });
        NEEDS(check(step, shown, QStringLiteral("the reopened canvas shows no art text")));
        stepDone(step);
    }
}

// The selected clock's settings in the "属性" panel (opened from the "窗口" menu): its X typed in
// moves it on the canvas, a click on the opacity slider fades it; the show keeps both, and after a
// new start the clock is where it was left
TEST_F(OperatorRoad, ThePropertyPanelMovesAndFadesTheSelectedClockAndTheShowKeepsIt)
{
    NEEDS(prepare(QStringLiteral("properties"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/property-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("property-show"), false));
    // Places in the main window of the 1920 x 1080 screen: in the property panel (where the pre-plans are) the X field and the opacity slider's left end
    const auto at = [this](int x, int y) { return mainWindow().geometry.topLeft() + QPoint(x, y); };
    const QPoint xField(1251, 684), fadedEnd(1225, 783);
    QRect placed;
    NEEDS(placeClock(QStringLiteral("clock-placed"), &placed));
    stepDone(QStringLiteral("clock-placed"));
    const auto clockText = [this] { return clockTextIn(canvasView()); };
    QRect moved;
    // (the small text is drawn in greys: every light grey pixel counts; the frame is cyan)
    const auto whiteIn = [this](const QRect &area) {
        return findColour(m_x.grab(0, area), [](QRgb c) { return qRed(c) > 120 && qGreen(c) > 120 && qBlue(c) > 120; }).count;
    };
    int unfaded = 0;
    {
        const QString step = QStringLiteral("moved");
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, kPropertyRow));
        // The panel comes up where the pre-plans were
        waitTurned(prePlanPanel(), plans, 10000);
        m_x.click(0, at(xField.x(), xField.y()));
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.type(QStringLiteral("100"));
        const bool left = XSession::waitFor(10000, [&] {
            moved = clockText();
            return !moved.isNull() && moved.center().x() < placed.center().x() - 40;
        });
        NEEDS(check(step, left, QStringLiteral("after X 100 in the \"属性\" panel the clock's text is at %1 (was %2)%3")
                                    .arg(describe(moved), describe(placed), coveredBy(prePlanPanel()))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("faded");
        // (where the text was: the selection's handle line over it stays white)
        const int before = unfaded = whiteIn(moved);
        m_x.click(0, at(fadedEnd.x(), fadedEnd.y()));
        int after = before;
        const bool faded = XSession::waitFor(10000, [&] { return (after = whiteIn(moved)) < before / 2; });
        NEEDS(check(step, faded, QStringLiteral("the clock's text %1 keeps %2 of %3 white pixels after the opacity slider's left end")
                                     .arg(describe(moved)).arg(after).arg(before)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        QString clockId;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("数字时钟"), &clockId));
        QFile saved(projectPath);
        NEEDS(check(step, saved.open(QIODevice::ReadOnly), QStringLiteral("the saved show does not open")));
        const QString text = QString::fromUtf8(saved.readAll());
        const QRegularExpression file(QStringLiteral("<file guid=\"[^\"]*\" resourceid=\"%1\"[^>]*").arg(QRegularExpression::escape(clockId)));
        const QString placement = file.match(text).captured(0);
        const QRegularExpressionMatch alpha = QRegularExpression(QStringLiteral(" fAlpha=\"([0-9.]+)\"")).match(placement);
        check(step, placement.contains(QStringLiteral(" position=\"100,")),
              QStringLiteral("the saved clock is placed %1").arg(placement.section(QStringLiteral(" position="), 1).left(40)));
        check(step, alpha.hasMatch() && alpha.captured(1).toDouble() < 0.2,
              QStringLiteral("the saved clock's opacity is \"%1\"").arg(alpha.captured(1)));
        NEEDS(quit(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        // The show is open once the canvas shows the clock's cyan frame where it was moved (two
        // looks in a row)
        const QRect around = moved.adjusted(-30, -30, 30, 30);
        const auto isFrameCyan = [](QRgb c) { return qRed(c) < 80 && qGreen(c) > 150 && qBlue(c) > 150; };
        int looks = 0;
        NEEDS(check(step, XSession::waitFor(30000, [&] {
                        looks = findColour(m_x.grab(0, around), isFrameCyan).count >= 40 ? looks + 1 : 0;
                        return looks >= 2;
                    }),
                    QStringLiteral("the reopened canvas shows no frame of the clock at %1").arg(describe(moved))));
        // The clock comes back faded (no selection's handle over it now)
        int now = unfaded;
        check(step, XSession::waitFor(10000, [&] { return (now = whiteIn(moved)) < unfaded / 2; }),
              QStringLiteral("the reopened clock at %1 shows %2 of its %3 white pixels: its saved opacity was not applied")
                  .arg(describe(moved)).arg(now).arg(unfaded));
        // A click where it was left selects it: its frame shows there
        m_x.click(0, moved.center());
        const bool framed = XSession::waitFor(5000, [&] {
            return findColour(m_x.grab(0, moved), [](QRgb c) { return qRed(c) < 90 && qGreen(c) > 170 && qBlue(c) > 170; })
                       .count >= 40;
        });
        check(step, framed, QStringLiteral("no clock is selected at %1 after the new start").arg(describe(moved)));
        stepDone(step);
    }
}

// The matte from the library's "特效" group on a blue clip, then in the "属性" panel (opened from
// the "窗口" menu) its colour typed by name: the matte's panel keys the blue out on the canvas
TEST_F(OperatorRoad, TheMattesColourTypedInThePropertyPanelKeysTheClipOut)
{
    NEEDS(prepare(QStringLiteral("matte"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("matte-show"), false));
    const auto at = [this](int x, int y) { return mainWindow().geometry.topLeft() + QPoint(x, y); };
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    const QRect inner = picture.adjusted(picture.width() / 8, picture.height() / 8, -picture.width() / 8,
                                         -picture.height() / 8);
    const auto blueIn = [this, inner] { return findColour(m_x.grab(0, inner), isBlue).count; };
    {
        const QString step = QStringLiteral("matte-dropped");
        QList<QRect> entries;
        NEEDS(effectEntries(step, &entries));
        // "抠像" is the first entry; its green key leaves the blue clip as it was
        m_x.drag(0, entries.at(0).center() + libraryTiles().topLeft(), inner.center());
        XSession::pause(1500);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("keyed-out");
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, kPropertyRow));
        waitTurned(prePlanPanel(), plans, 10000);
        const QRect panel(at(1154, 393), QSize(380, 440));
        // The matte's colour button shows its green key; the colour text is right of it
        ColourArea key;
        const auto keyShown = [&] {
            // The effect panels stand at the page's end: the wheel over its scroll bar goes there
            for (int turn = 0; turn < 40; ++turn)
                m_x.click(0, QPoint(panel.right() - 8, panel.center().y()), 5);
            return XSession::waitFor(10000, [&] {
                key = findColour(m_x.grab(0, panel), [](QRgb c) { return qGreen(c) > 220 && qRed(c) < 40 && qBlue(c) < 40; });
                return key.count >= 150 && key.bounds.width() <= 24 && key.bounds.height() <= 24;
            });
        };
        // A matte drag that the busy program did not take (nothing on the page then) is made again,
        // as a person would
        if (!keyShown()) {
            QList<QRect> entries;
            NEEDS(effectEntries(step, &entries));
            m_x.drag(0, entries.at(0).center() + libraryTiles().topLeft(), inner.center());
            XSession::pause(1500);
            keyShown();
        }
        NEEDS(check(step, key.count >= 150 && key.bounds.width() <= 24,
                    QStringLiteral("the \"属性\" panel shows no green colour button of the matte (%1 pixels in %2)%3")
                        .arg(key.count).arg(describe(key.bounds.translated(panel.topLeft())), coveredBy(panel))));
        const int before = blueIn();
        m_x.click(0, key.bounds.translated(panel.topLeft()).center() + QPoint(51, 0));
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.type(QStringLiteral("blue"));
        int now = before;
        const bool keyed = XSession::waitFor(10000, [&] { return (now = blueIn()) < before / 10; });
        check(step, keyed, QStringLiteral("after the colour \"blue\" the clip %1 keeps %2 of %3 blue pixels")
                               .arg(describe(inner)).arg(now).arg(before));
        stepDone(step);
    }
}

} // namespace acceptance

namespace acceptance {

TEST_F(OperatorRoad, TheWindowMenuBringsUpTheTimeLineOverTheCanvas)
{
    NEEDS(prepare(QStringLiteral("timeline"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("timeline-show"), false));
    // The title bar's "窗口" > "时间轴"
    const auto chooseTimeLine = [this](const QString &step) { return chooseWindowMenuEntry(step, kTimeLineRow); };
    // The lower half of the canvas, where the time line's panel lies
    const QRect lower = mainArea(0.30, 0.62, 0.70, 0.95);
    const auto blackIn = [this, lower] {
        return findColour(m_x.grab(0, lower), [](QRgb c) { return qRed(c) < 8 && qGreen(c) < 8 && qBlue(c) < 8; }).count;
    };
    const int before = blackIn();
    {
        const QString step = QStringLiteral("time-line-shown");
        NEEDS(chooseTimeLine(step));
        int now = before;
        const bool shown = XSession::waitFor(10000, [&] { return (now = blackIn()) < before / 4; });
        NEEDS(check(step, shown, QStringLiteral("after \"窗口\" > \"时间轴\" the lower canvas %1 keeps %2 of %3 black pixels%4")
                                     .arg(describe(lower)).arg(now).arg(before).arg(coveredBy(lower))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("time-line-hidden");
        NEEDS(chooseTimeLine(step));
        int now = 0;
        check(step, XSession::waitFor(10000, [&] { return (now = blackIn()) > before / 2; }),
              QStringLiteral("the second \"时间轴\" leaves the canvas covered: %1 of %2 black pixels").arg(now).arg(before));
        stepDone(step);
    }
}

// The prize draw of the "小工具" group in an installation that ships its participants' photos:
// dropped on the canvas it shows its gift box; F7 rolls the photos and F7 again stops on a
// winner; the show keeps the draw, so after a new start the full award draws no one, and the
// draw panel's all-winners view replaces the gift box on the canvas
TEST_F(OperatorRoad, APrizeDrawRollsThePhotosAndKeepsItsWinnerAfterReopening)
{
    NEEDS(prepare(QStringLiteral("prizedraw"), {QStringLiteral("1920x1080x24")}));
    const QList<QColor> colours = {QColor(0, 200, 0), QColor(0, 64, 255), QColor(255, 208, 0), QColor(200, 0, 200),
                                   QColor(0, 200, 200)};
    {
        const QString step = QStringLiteral("install");
        const QString install = m_home + QStringLiteral("/install");
        NEEDS(check(step, m_program->installInto(install), QStringLiteral("no installation in %1").arg(install)));
        QDir().mkpath(install + QStringLiteral("/LotteryPersons"));
        for (int i = 0; i < colours.size(); ++i) {
            QImage photo(300, 400, QImage::Format_RGB32);
            photo.fill(colours.at(i));
            NEEDS(check(step, photo.save(install + QStringLiteral("/LotteryPersons/P%1.png").arg(i)),
                        QStringLiteral("photo %1 not written").arg(i)));
        }
    }
    const QString projectPath = m_home + QStringLiteral("/Documents/draw-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("draw-show"), false));
    const QRect around(canvasView().center() - QPoint(300, 200), QSize(600, 400));
    // The gift box's deep red, and the photo whose colour fills most of the area (-1: none)
    const auto giftRed = [this, around] {
        return findColour(m_x.grab(0, around), [](QRgb c) { return qRed(c) > 120 && qGreen(c) < 70 && qBlue(c) < 80; }).count;
    };
    const auto photoOnShow = [&] {
        const QImage seen = m_x.grab(0, around);
        int best = -1;
        int most = 1500;
        for (int i = 0; i < colours.size(); ++i) {
            const QRgb want = colours.at(i).rgb();
            const int count = findColour(seen, [want](QRgb c) {
                return qAbs(qRed(c) - qRed(want)) <= 12 && qAbs(qGreen(c) - qGreen(want)) <= 12 && qAbs(qBlue(c) - qBlue(want)) <= 12;
            }).count;
            if (count > most) {
                most = count;
                best = i;
            }
        }
        return best;
    };
    {
        const QString step = QStringLiteral("draw-placed");
        // The seventh tile of the group: clocks, timers, table, weather, then the prize draw
        QList<QRect> tiles;
        for (int attempt = 0; attempt < 3 && tiles.size() < 7; ++attempt) {
            m_x.click(0, libraryGroup(1));
            XSession::waitFor(5000, [&] { return (tiles = framedTiles(m_x.grab(0, libraryTiles()))).size() >= 7; });
        }
        NEEDS(check(step, tiles.size() >= 7,
                    QStringLiteral("the \"小工具\" group shows %1 tiles%2").arg(tiles.size()).arg(coveredBy(libraryTiles()))));
        bool placed = false;
        for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
            m_x.drag(0, tiles.at(6).center() + libraryTiles().topLeft(), canvasView().center());
            placed = XSession::waitFor(20000, [&] { return giftRed() > 3000; });
        }
        NEEDS(check(step, placed, QStringLiteral("the canvas shows no gift box after the drop%1").arg(coveredBy(around))));
        stepDone(step);
    }
    int winner = -1;
    {
        const QString step = QStringLiteral("rolling");
        focusMain();
        m_x.key(QStringLiteral("F7"));
        QSet<int> seen;
        XSession::waitFor(15000, [&] {
            const int on = photoOnShow();
            if (on >= 0)
                seen.insert(on);
            return seen.size() >= 3;
        });
        NEEDS(check(step, seen.size() >= 3, QStringLiteral("F7 rolled %1 photos through the canvas").arg(seen.size())));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("winner");
        m_x.key(QStringLiteral("F7"));
        // The roll slows down and stays on one photo
        int last = -2;
        QElapsedTimer still;
        const bool stopped = XSession::waitFor(30000, [&] {
            const int on = photoOnShow();
            if (on != last || on < 0) {
                last = on;
                still.start();
                return false;
            }
            return still.elapsed() >= 3000;
        });
        NEEDS(check(step, stopped, QStringLiteral("the second F7 left the roll moving (last photo %1)").arg(last)));
        winner = last;
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        QString drawId;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("抽奖"), &drawId));
        NEEDS(quit(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        NEEDS(check(step, XSession::waitFor(30000, [&] { return giftRed() > 3000; }),
                    QStringLiteral("the reopened canvas shows no gift box")));
        // The award's one place went to the winner: F7 draws no one
        focusMain();
        m_x.key(QStringLiteral("F7"));
        int rolled = -1;
        XSession::waitFor(5000, [&] { return (rolled = photoOnShow()) >= 0; });
        check(step, rolled < 0, QStringLiteral("after reopening F7 drew again (photo %1 on show; the winner was %2)").arg(rolled).arg(winner));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("all-winners");
        // The draw selected on the canvas brings up its panel; its display list's third entry
        const QImage panelBefore = m_x.grab(0, prePlanPanel());
        m_x.click(0, around.center());
        waitTurned(prePlanPanel(), panelBefore, 10000);
        // The list opens over the panel
        const QList<TopWindow> beforeList = m_x.topWindows();
        m_x.click(0, mainArea(0.84, 0.48, 0.88, 0.50).center());
        const TopWindow list = waitNewWindow(beforeList, 5000);
        if (list.id != 0)
            waitPainted(list, 5000);
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        // (the names are wider than the selection's thin white handle line)
        int red = 0;
        ColourArea names;
        const bool listed = XSession::waitFor(15000, [&] {
            red = giftRed();
            names = findColour(m_x.grab(0, around), isWhite);
            return red < 300 && names.count >= 20 && names.bounds.width() >= 8;
        });
        check(step, listed,
              QStringLiteral("the all-winners view left %1 gift-box pixels, white %2 px over %3%4")
                  .arg(red).arg(names.count).arg(describe(names.bounds), coveredBy(around)));
        stepDone(step);
    }
}

// The "播放进度" tab of the "属性" panel (opened from the "窗口" menu) lists the clip playing on the
// canvas; its row's button pauses the clip (the canvas and the row's times stand still) and plays
// it again
TEST_F(OperatorRoad, ThePlayProgressTabPausesAndPlaysTheClipOnTheCanvas)
{
    NEEDS(prepare(QStringLiteral("progress"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("progress-show"), false));
    // Places in the main window of the 1920 x 1080 screen: the property panel's "播放进度" tab, the first row of its output section and that row's play button
    const auto at = [this](int x, int y) { return mainWindow().geometry.topLeft() + QPoint(x, y); };
    const QPoint progressTab(1297, 423), playButton(1501, 493);
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    const QRect row(at(1157, 479), QSize(326, 30));
    // Whether the area's picture changes within the time, and whether it stays the same for 2 s
    const auto changes = [this](const QRect &area, int ms) {
        const QImage first = m_x.grab(0, area);
        return XSession::waitFor(ms, [&] { return m_x.grab(0, area) != first; });
    };
    const auto standsStill = [this](const QRect &area, int ms) {
        QImage last = m_x.grab(0, area);
        QElapsedTimer still;
        still.start();
        return XSession::waitFor(ms, [&] {
            const QImage now = m_x.grab(0, area);
            if (now != last) {
                last = now;
                still.start();
            }
            return still.elapsed() >= 2000;
        });
    };
    {
        const QString step = QStringLiteral("progress-tab");
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, kPropertyRow));
        waitTurned(prePlanPanel(), plans, 10000);
        m_x.click(0, at(progressTab.x(), progressTab.y()));
        const bool listed = XSession::waitFor(10000, [&] {
            return findColour(m_x.grab(0, row), [](QRgb c) { return qRed(c) > 170 && qGreen(c) > 170 && qBlue(c) > 170; }).count >= 40;
        });
        NEEDS(check(step, listed, QStringLiteral("the \"播放进度\" tab shows no row at %1%2").arg(describe(row), coveredBy(row))));
        NEEDS(check(step, changes(row, 5000), QStringLiteral("the row's times at %1 do not run").arg(describe(row))));
        NEEDS(check(step, changes(picture, 5000), QStringLiteral("the clip %1 does not play").arg(describe(picture))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("paused");
        m_x.click(0, at(playButton.x(), playButton.y()));
        NEEDS(check(step, standsStill(picture, 10000), QStringLiteral("the row's button left the clip %1 playing").arg(describe(picture))));
        check(step, standsStill(row, 5000), QStringLiteral("the paused clip's row %1 still runs").arg(describe(row)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("played");
        m_x.click(0, at(playButton.x(), playButton.y()));
        check(step, changes(picture, 10000), QStringLiteral("the row's second click left the clip %1 paused").arg(describe(picture)));
        check(step, changes(row, 5000), QStringLiteral("the playing clip's row %1 stands still").arg(describe(row)));
        stepDone(step);
    }
}

// A pre-plan saved by Ctrl+D, selected in the "预案" panel and edited on the "属性" panel's pre-plan
// page (opened from the "窗口" menu): its name and fade-in typed there are what the saved show keeps
TEST_F(OperatorRoad, APrePlansNameAndFadeInTypedOnItsPageAreSavedWithTheShow)
{
    NEEDS(prepare(QStringLiteral("preplanpage"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/preplan-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("preplan-show"), false));
    // Places in the main window of the 1920 x 1080 screen: the first tile of the "预案" panel, and on the pre-plan page the name and the fade-in fields
    const auto at = [this](int x, int y) { return mainWindow().geometry.topLeft() + QPoint(x, y); };
    const QPoint firstPrePlan(1409, 445), nameField(1330, 451),
        fadeInField(1238, 513);
    QRect placed;
    NEEDS(placeClock(QStringLiteral("clock-placed"), &placed));
    stepDone(QStringLiteral("clock-placed"));
    {
        const QString step = QStringLiteral("pre-plan-saved");
        NEEDS(saveStageAsPrePlan(step));
        // Its tile: the clock's white text in the panel's first place
        const QRect tile(at(firstPrePlan.x(), firstPrePlan.y()) - QPoint(50, 30), QSize(100, 60));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return findColour(m_x.grab(0, tile), isWhite).count >= 20; }),
                    QStringLiteral("the \"预案\" panel shows no new pre-plan at %1%2").arg(describe(tile), coveredBy(tile))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("page-edited");
        // The tile selected (its frame drawn), then the panel up where the pre-plans were
        const QRect tile(at(firstPrePlan.x(), firstPrePlan.y()) - QPoint(60, 40), QSize(120, 80));
        const QImage unselected = m_x.grab(0, tile);
        m_x.click(0, at(firstPrePlan.x(), firstPrePlan.y()));
        XSession::waitFor(5000, [&] { return m_x.grab(0, tile) != unselected; });
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, kPropertyRow));
        waitTurned(prePlanPanel(), plans, 10000);
        // Each field is left once the page shows what was typed into it
        const QRect fields(at(fadeInField.x() - 110, nameField.y() - 20), QSize(420, fadeInField.y() - nameField.y() + 40));
        QImage typed = m_x.grab(0, fields);
        m_x.click(0, at(nameField.x(), nameField.y()));
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.type(QStringLiteral("PlanA"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, settledSince(m_x, 0, fields, typed), QStringLiteral("the page's name field showed nothing of \"PlanA\"")));
        typed = m_x.grab(0, fields);
        m_x.click(0, at(fadeInField.x(), fadeInField.y()));
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.type(QStringLiteral("1.5"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, settledSince(m_x, 0, fields, typed), QStringLiteral("the page's fade-in field showed nothing of \"1.5\"")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QString plan;
        const bool kept = XSession::waitFor(15000, [&] {
            QFile saved(projectPath);
            if (!saved.open(QIODevice::ReadOnly))
                return false;
            plan = QRegularExpression(QStringLiteral("<PrePlan name=\"PlanA\"[^>]*")).match(QString::fromUtf8(saved.readAll())).captured(0);
            return plan.contains(QStringLiteral(" inDuration=\"1500\""));
        });
        check(step, kept, plan.isEmpty() ? QStringLiteral("the saved show has no pre-plan \"PlanA\"")
                                         : QStringLiteral("the saved pre-plan reads %1").arg(plan.left(300)));
        stepDone(step);
    }
}

} // namespace acceptance
