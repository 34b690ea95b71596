// The canvas in the real program: an entry of the right-click menu picked with the mouse and keys
// changes the clip under the cursor, and library items dropped together on a clip make one pre-plan
// each, as the saved show tells.
#include <gtest/gtest.h>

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
        const QImage tiles = m_x.grab(0, libraryTiles());
        m_x.click(0, mainWindow().geometry.topLeft() + kListModeButton);
        XSession::waitFor(10000, [&] {
            redTile = tileOf(isRed);
            blueTile = tileOf(isBlue);
            return m_x.grab(0, libraryTiles()) != tiles && !redTile.isNull() && !blueTile.isNull();
        });
        NEEDS(check(step, !redTile.isNull() && !blueTile.isNull(),
                    QStringLiteral("the library's list shows blue.mp4 at %1 and red.mp4 at %2")
                        .arg(describe(blueTile), describe(redTile))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("question-answered");
        // Both rows chosen (the second with Ctrl held), each once the list shows the last click
        // taken, then dragged together onto the clip
        const auto choose = [&](const QRect &tile, const QString &modifier) {
            const QRect row(libraryTiles().left(), tile.top(), libraryTiles().width(), tile.height());
            // The row as it looks under the pointer, before the click
            m_x.moveTo(0, tile.center());
            const QImage before = steadyLook(m_x, 0, row, 3000);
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

} // namespace acceptance
