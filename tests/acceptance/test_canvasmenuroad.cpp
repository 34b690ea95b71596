// The canvas in the real program: an entry of the right-click menu picked with the mouse and keys
// changes the clip under the cursor, and library items dropped together on a clip make one pre-plan
// each, as the saved show tells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "acceptanceroad.h"
#include "roadwaits.h"

namespace acceptance {

class CanvasMenuRoad : public AcceptanceRoad
{
protected:
    // The library's "列表模式" button, from the main window's top-left corner
    static constexpr QPoint kListModeButton{363, 124};
    // Ctrl+S, then the "keepAspect" of the real stage's one file once the saved file differs
    // from the previous value (an empty previous value takes the first saved one)
    QString savedKeepAspect(const QString &step, const QString &projectPath, const QString &previous)
    {
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        SavedProject saved;
        XSession::waitFor(10000, [&] {
            saved = readProject(projectPath);
            return saved.read && saved.liveKeepAspect.size() == 1
                   && !saved.liveKeepAspect.first().isEmpty() && saved.liveKeepAspect.first() != previous;
        });
        if (!check(step, saved.read, saved.error))
            return QString();
        if (!check(step, saved.liveKeepAspect.size() == 1,
                   QStringLiteral("the saved real stage holds %1 files").arg(saved.liveKeepAspect.size())))
            return QString();
        return saved.liveKeepAspect.first();
    }
};

// "保持比例" in the menu of a clip on the canvas turns its keep-ratio flag over; the saved show
// keeps the new value
TEST_F(CanvasMenuRoad, KeepRatioFromTheClipsMenuIsSavedWithTheShow)
{
    NEEDS(prepare(QStringLiteral("canvas-menu"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("ratio-show"), false));
    const QString projectPath = m_home + QStringLiteral("/Documents/ratio-show.Vox");
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    QString before;
    {
        const QString step = QStringLiteral("saved-before");
        before = savedKeepAspect(step, projectPath, QString());
        NEEDS(!before.isEmpty());
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("keep-ratio-picked");
        TopWindow menu;
        XSession::waitFor(15000, [&] {
            const QList<TopWindow> shown = m_x.topWindows();
            m_x.click(0, picture.center(), 3);
            menu = waitNewWindow(shown, 2500);
            return menu.id != 0;
        });
        NEEDS(check(step, menu.id != 0, QStringLiteral("a right click on the clip opened no menu")));
        // From the bottom: "更新播放预案", "另存为播放预案", "锁定", "定位媒体资源", "保持比例"
        for (int up = 0; up < 5; ++up)
            m_x.key(QStringLiteral("Up"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(menu); }),
                    QStringLiteral("the menu stayed open after Return")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved-after");
        const QString after = savedKeepAspect(step, projectPath, before);
        check(step, !after.isEmpty() && after != before,
              QStringLiteral("the saved clip's keepAspect is \"%1\", as before the menu").arg(after.isEmpty() ? before : after));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
        stepDone(step);
    }
}

// Two library clips chosen in the library's list and dropped together on the clip of the canvas,
// the question answered with Enter: a pre-plan for each, holding the canvas with its clip replaced
// by that one, and the saved show holds them
TEST_F(CanvasMenuRoad, TwoClipsDroppedTogetherOnAClipMakeAPrePlanEach)
{
    NEEDS(prepare(QStringLiteral("batch-preplans"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("batch-show"), false));
    const QString projectPath = m_home + QStringLiteral("/Documents/batch-show.Vox");
    QRect picture;
    {
        const QString step = QStringLiteral("clip-dropped");
        NEEDS(placeBlueClip(step, &picture));
        stepDone(step);
    }
    QRect blueTile, redTile;
    {
        const QString step = QStringLiteral("second-clip-added");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("red"))));
        XSession::waitFor(kTilePictureMs, [&] { return !(redTile = tileOf(isRed)).isNull(); });
        NEEDS(check(step, !redTile.isNull(), QStringLiteral("the library shows no tile of red.mp4")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("list-mode");
        // The library's "列表模式" (the tiles drag one item each; the list's rows drag what is chosen)
        // The rows are read once the list holds still for two looks and shows both thumbnails
        // in its one column: a busy program paints the tiles' old places for a while (a Ctrl
        // click there met no row)
        const QImage tiles = m_x.grab(0, libraryTiles());
        m_x.click(0, mainWindow().geometry.topLeft() + kListModeButton);
        QImage last;
        int same = 0;
        const auto inOneColumn = [&] {
            return !redTile.isNull() && !blueTile.isNull() && redTile.left() == blueTile.left()
                   && redTile.center().y() > blueTile.bottom();
        };
        XSession::waitFor(10000, [&] {
            const QImage now = m_x.grab(0, libraryTiles());
            same = !now.isNull() && now == last ? same + 1 : 0;
            last = now;
            if (now == tiles || same < 2)
                return false;
            redTile = tileOf(isRed);
            blueTile = tileOf(isBlue);
            return inOneColumn();
        });
        NEEDS(check(step, inOneColumn(),
                    QStringLiteral("the library's list shows blue.mp4 at %1 and red.mp4 at %2, not one row below the other")
                        .arg(describe(blueTile), describe(redTile))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("question-answered");
        // Both rows chosen (the second with Ctrl held), each once the list shows the last click
        // taken, then dragged together onto the clip. A click the busy program did not take (the
        // row still as before it) is made once more, as a person would; a row that changed in
        // any way is not clicked again, so a late Ctrl click is never undone by a second one.
        const auto choose = [&](const QRect &tile, const QString &modifier) {
            const QRect row(libraryTiles().left(), tile.top(), libraryTiles().width(), tile.height());
            // The row as it looks under the pointer, before the click
            m_x.moveTo(0, tile.center());
            const QImage before = steadyLook(m_x, 0, row, 3000);
            m_x.click(0, tile.center(), 1, modifier);
            if (waitTurned(row, before, 10000))
                return true;
            if (m_x.grab(0, row) != before)
                return false;
            timeMark(QStringLiteral("row clicked again (%1, %2 click)")
                         .arg(step, modifier.isEmpty() ? QStringLiteral("plain") : modifier));
            m_x.click(0, tile.center(), 1, modifier);
            return waitTurned(row, before, 10000);
        };
        NEEDS(check(step, choose(blueTile, QString()), QStringLiteral("the list's row of blue.mp4 did not show it chosen")));
        NEEDS(check(step, choose(redTile, QStringLiteral("Ctrl")),
                    QStringLiteral("the list's row of red.mp4 did not show it chosen with Ctrl")));
        const QList<TopWindow> before = m_x.topWindows();
        m_x.drag(0, redTile.center(), picture.center());
        const TopWindow question = waitNewWindow(before, 10000);
        NEEDS(check(step, question.id != 0, QStringLiteral("two clips dropped on the canvas's clip asked nothing")));
        // Ok is the question's default button
        NEEDS(check(step, waitPainted(question, 10000), QStringLiteral("the question never held still")));
        m_x.focus(question);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(question); }),
                    QStringLiteral("the question stayed open after Enter")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        SavedProject saved;
        QString blueId, redId;
        const auto holdsOne = [&](const QString &id) {
            for (const QStringList &files : qAsConst(saved.prePlanFiles))
                if (files == QStringList{id})
                    return true;
            return false;
        };
        // (the pre-plans come from the queue: saved again until they are in the file)
        XSession::waitFor(20000, [&] {
            const SaveMark mark = saveMark(m_log, projectPath);
            focusMain();
            m_x.key(QStringLiteral("Ctrl+S"));
            saveDone(mark, m_log, projectPath, 10000);
            saved = readProject(projectPath);
            blueId = saved.libraryFiles.value(QStringLiteral("blue.mp4"));
            redId = saved.libraryFiles.value(QStringLiteral("red.mp4"));
            return saved.read && !blueId.isEmpty() && !redId.isEmpty() && holdsOne(blueId) && holdsOne(redId);
        });
        NEEDS(check(step, saved.read, saved.error));
        QStringList seen;
        for (auto it = saved.prePlanFiles.cbegin(); it != saved.prePlanFiles.cend(); ++it)
            seen << QStringLiteral("%1: [%2]").arg(it.key(), it.value().join(QLatin1Char(',')));
        check(step, holdsOne(blueId) && holdsOne(redId),
              QStringLiteral("the saved pre-plans are %1 (blue.mp4 is %2, red.mp4 %3)")
                  .arg(seen.isEmpty() ? QStringLiteral("none") : seen.join(QStringLiteral("; ")), blueId, redId));
        // Each pre-plan was taken from the canvas with its clip in place: the canvas keeps the last
        check(step, saved.liveFiles == QStringList{redId},
              QStringLiteral("the real stage holds %1 after the batch, not red.mp4 (%2)")
                  .arg(saved.liveFiles.join(QLatin1Char(',')), redId));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
        stepDone(step);
    }
}

// Two clips on the canvas, both chosen with a frame drawn around them, and "对齐" → "左对齐" from
// the menu of one: their left edges meet on the canvas, and the saved show keeps them so
TEST_F(CanvasMenuRoad, TwoClipsAlignedFromTheClipsMenuShareTheirLeftEdge)
{
    NEEDS(prepare(QStringLiteral("align-clips"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("align-show"), false));
    const QString projectPath = m_home + QStringLiteral("/Documents/align-show.Vox");
    QRect blue;
    {
        const QString step = QStringLiteral("blue-dropped");
        NEEDS(placeBlueClip(step, &blue));
        stepDone(step);
    }
    QRect red;
    {
        const QString step = QStringLiteral("red-dropped");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("red"))));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isRed)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of red.mp4")));
        const QRect canvas = canvasView();
        const QPoint at = blue.center() + QPoint(-canvas.width() / 5, canvas.height() / 4);
        m_x.drag(0, tile.center(), at, 1);
        XSession::waitFor(15000, [&] {
            const QRect seen = pictureOf(isRed);
            XSession::pause(300);
            return (red = pictureOf(isRed)) == seen && red.width() > 40;
        });
        NEEDS(check(step, red.width() > 40, QStringLiteral("the canvas shows the red clip as %1").arg(describe(red))));
        NEEDS(check(step, std::abs(red.left() - blue.left()) > 10,
                    QStringLiteral("the clips stand at %1 and %2, already lined up").arg(describe(blue), describe(red))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("both-chosen");
        // A frame drawn from an empty corner of the canvas over both clips
        const QRect canvas = canvasView();
        const QRect both = blue.united(red);
        const QPoint from(qMax(canvas.left() + 4, both.left() - 30), qMax(canvas.top() + 4, both.top() - 30));
        const QPoint to(qMin(canvas.right() - 4, both.right() + 30), qMin(canvas.bottom() - 4, both.bottom() + 30));
        m_x.drag(0, from, to);
        XSession::pause(500);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("left-aligned");
        TopWindow menu;
        XSession::waitFor(15000, [&] {
            const QList<TopWindow> shown = m_x.topWindows();
            m_x.click(0, red.center(), 3);
            menu = waitNewWindow(shown, 2500);
            return menu.id != 0;
        });
        NEEDS(check(step, menu.id != 0, QStringLiteral("a right click on the red clip opened no menu")));
        NEEDS(check(step, waitPainted(menu, 10000), QStringLiteral("the menu never held still")));
        // From the bottom with two clips chosen: "更新播放预案", "另存为播放预案", "对齐"; its first
        // entry is "左对齐"
        for (int up = 0; up < 3; ++up)
            m_x.key(QStringLiteral("Up"));
        m_x.key(QStringLiteral("Right"));
        XSession::pause(500);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(menu); }),
                    QStringLiteral("the menu stayed open after Return")));
        QRect nowBlue, nowRed;
        XSession::waitFor(10000, [&] {
            nowBlue = pictureOf(isBlue);
            nowRed = pictureOf(isRed);
            return std::abs(nowBlue.left() - nowRed.left()) <= 2;
        });
        check(step, std::abs(nowBlue.left() - nowRed.left()) <= 2,
              QStringLiteral("after \"左对齐\" the blue clip stands at %1 and the red one at %2")
                  .arg(describe(nowBlue), describe(nowRed)));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved");
        SavedProject saved;
        const auto leftOf = [](const QString &position) { return position.section(QLatin1Char(','), 0, 0).toDouble(); };
        XSession::waitFor(20000, [&] {
            const SaveMark mark = saveMark(m_log, projectPath);
            focusMain();
            m_x.key(QStringLiteral("Ctrl+S"));
            saveDone(mark, m_log, projectPath, 10000);
            saved = readProject(projectPath);
            return saved.read && saved.livePositions.size() == 2
                   && std::abs(leftOf(saved.livePositions.at(0)) - leftOf(saved.livePositions.at(1))) < 1.0;
        });
        NEEDS(check(step, saved.read, saved.error));
        check(step, saved.livePositions.size() == 2
                        && std::abs(leftOf(saved.livePositions.at(0)) - leftOf(saved.livePositions.at(1))) < 1.0,
              QStringLiteral("the saved clips stand at %1").arg(saved.livePositions.join(QStringLiteral("; "))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
        stepDone(step);
    }
}

} // namespace acceptance

namespace acceptance {

// "显示帧率" on the tool bar: the playing clip on the canvas, at the canvas's own zoom, carries its
// frame rate in blue digits at its lower left corner, and loses them when the button is pressed again
TEST_F(CanvasMenuRoad, TheFrameRateButtonShowsTheRateOnThePlayingClip)
{
    NEEDS(prepare(QStringLiteral("frame-rate"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("rate-show"), false));
    QRect red;
    {
        const QString step = QStringLiteral("red-dropped");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("red"))));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isRed)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of red.mp4")));
        m_x.drag(0, tile.center(), canvasView().center(), 1);
        XSession::waitFor(15000, [&] {
            const QRect seen = pictureOf(isRed);
            XSession::pause(300);
            return (red = pictureOf(isRed)) == seen && red.width() > 20;
        });
        NEEDS(check(step, red.width() > 20, QStringLiteral("the canvas shows the red clip as %1").arg(describe(red))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("enlarged");
        // The clip's lower right handle drawn out: the rate needs a clip wider than 120 view pixels
        m_x.drag(0, red.bottomRight() + QPoint(1, 1), red.bottomRight() + QPoint(260, 150));
        XSession::waitFor(10000, [&] {
            const QRect seen = pictureOf(isRed);
            XSession::pause(300);
            return (red = pictureOf(isRed)) == seen && red.width() > 200;
        });
        NEEDS(check(step, red.width() > 200, QStringLiteral("the clip was not enlarged: %1").arg(describe(red))));
        stepDone(step);
    }
    // Blue pixels of the digits inside the clip's lower left corner
    const auto digitPixels = [&] {
        const QRect corner(red.left(), red.bottom() - 40, 50, 40);
        const QImage shot = m_x.grab(0, corner);
        int blue = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                blue += isBlue(shot.pixel(x, y)) ? 1 : 0;
        return blue;
    };
    const QPoint rateButton = mainWindow().geometry.topLeft() + QPoint(263, 58);
    {
        const QString step = QStringLiteral("rate-shown");
        check(step, digitPixels() == 0, QStringLiteral("digits before the button was pressed"));
        m_x.click(0, rateButton);
        XSession::waitFor(5000, [&] { return storedSetting(QStringLiteral("ShowFPS")).toBool(); });
        NEEDS(check(step, storedSetting(QStringLiteral("ShowFPS")).toBool(), QStringLiteral("ShowFPS was not stored")));
        int seen = 0;
        XSession::waitFor(10000, [&] { return (seen = digitPixels()) >= 20; });
        check(step, seen >= 20,
              QStringLiteral("the clip's lower left corner shows %1 pixels of blue digits").arg(seen));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("rate-hidden");
        m_x.click(0, rateButton);
        int seen = 0;
        XSession::waitFor(10000, [&] { return (seen = digitPixels()) == 0; });
        check(step, seen == 0, QStringLiteral("%1 pixels of blue digits after the button was pressed again").arg(seen));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        // Saved first: quitting asks nothing then
        const QString projectPath = m_home + QStringLiteral("/Documents/rate-show.Vox");
        const SaveMark mark = saveMark(m_log, projectPath);
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        check(step, saveDone(mark, m_log, projectPath, 15000), QStringLiteral("Ctrl+S wrote no project"));
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
        stepDone(step);
    }
}

} // namespace acceptance

namespace acceptance {

// "连接从端" and "连接备端" on the tool bar with no host set: each says why in a box and its icon
// does not light
TEST_F(CanvasMenuRoad, TheConnectButtonsWithNoHostSetSaySoAndStayDark)
{
    NEEDS(prepare(QStringLiteral("connect-none"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("connect-show"), false));
    const struct
    {
        const char *step;
        QPoint button;
    } buttons[] = {{"slaves", {462, 58}}, {"backup", {500, 58}}};
    for (const auto &b : buttons) {
        const QString step = QString::fromLatin1(b.step);
        const QPoint at = mainWindow().geometry.topLeft() + b.button;
        const QRect icon(at - QPoint(12, 12), QSize(25, 25));
        m_x.moveTo(0, at + QPoint(0, 40));
        XSession::pause(300);
        const QImage before = m_x.grab(0, icon);
        const QList<TopWindow> shown = m_x.topWindows();
        m_x.click(0, at);
        const TopWindow box = waitNewWindow(shown, 10000);
        NEEDS(check(step, box.id != 0, QStringLiteral("the button said nothing")));
        NEEDS(check(step, waitPainted(box, 10000), QStringLiteral("the box never held still")));
        stepDone(step + QStringLiteral("-told"));
        m_x.focus(box);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(box); }), QStringLiteral("the box stayed open")));
        m_x.moveTo(0, at + QPoint(0, 40));
        XSession::pause(500);
        check(step, m_x.grab(0, icon) == before, QStringLiteral("the button's icon changed"));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        const QString projectPath = m_home + QStringLiteral("/Documents/connect-show.Vox");
        const SaveMark mark = saveMark(m_log, projectPath);
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        check(step, saveDone(mark, m_log, projectPath, 15000), QStringLiteral("Ctrl+S wrote no project"));
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
        stepDone(step);
    }
}

} // namespace acceptance
