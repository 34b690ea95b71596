// Screens an operator walked into by hand, in the real program: a quit after the "属性" panel's
// play-mode list was opened once ends cleanly, with no crash report; "关闭全部显示口" takes the
// show off the output window on the second screen until "打开全部显示口" brings it back; Ctrl+I asks for
// local files wherever the window has the keys.

#include <gtest/gtest.h>

#include <QDir>

#include "acceptanceroad.h"

namespace acceptance {

namespace walkcroad {

// The tool bar's "打开全部显示口" and "关闭全部显示口", from the main window's top-left corner
const QPoint kOpenOutputsButton(341, 59);
const QPoint kCloseOutputsButton(378, 59);

class WalkCRoad : public AcceptanceRoad
{
protected:
    // The crash reports in the program's Dump folder
    QStringList crashReports() const
    {
        const QDir dumps(m_home + QStringLiteral("/.local/share/Zorvane Vox/Dump"));
        return dumps.entryList({QStringLiteral("*.dmp")}, QDir::Files);
    }

    // The title bar's "文件" menu and its last entry, "退出"; false (with a failure) when it did not open
    bool chooseQuitFromFileMenu(const QString &step)
    {
        const QRect bar = mainArea(0.2, 0.008, 0.47, 0.038);
        const QList<QPair<int, int>> titles = textPieces(m_x.grab(0, bar), 12);
        if (!check(step, titles.size() == 6, QStringLiteral("the menu bar shows %1 titles, not 6").arg(titles.size())))
            return false;
        const QPoint title(bar.left() + (titles.first().first + titles.first().second) / 2, bar.center().y());
        for (int attempt = 0; attempt < 3; ++attempt) {
            focusMain();
            const QList<TopWindow> before = m_x.topWindows();
            m_x.click(0, title);
            const TopWindow menu = waitNewWindow(before, 5000);
            if (!menu.id)
                continue;
            // 新建工程 … 关闭工程, 退出
            const QList<QPair<int, int>> rows = steadyMenuRows(menu, 9);
            if (rows.size() < 9) {
                m_x.key(QStringLiteral("Escape"));
                XSession::waitFor(5000, [&] { return !isShown(menu); });
                continue;
            }
            clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.last().first + rows.last().second) / 2));
            return true;
        }
        return check(step, false, QStringLiteral("the title bar's \"文件\" opened no menu ending in \"退出\""));
    }
};

// 文件 → 退出 after the play-mode list of a selected clip's "属性" panel was opened and closed
// again: the program ends with status 0 and leaves no crash report
TEST_F(WalkCRoad, QuitAfterThePlayModeListWasOpenedEndsCleanly)
{
    NEEDS(prepare(QStringLiteral("quit-list"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/list-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("list-show"), false));
    QRect picture;
    {
        const QString step = QStringLiteral("clip-placed");
        NEEDS(placeBlueClip(step, &picture));
        QString id;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("blue.mp4"), &id));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("properties");
        m_x.click(0, picture.center(), 1);
        XSession::pause(500);
        const QImage plans = m_x.grab(0, prePlanPanel());
        NEEDS(chooseWindowMenuEntry(step, 5));
        waitTurned(prePlanPanel(), plans, 10000);
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("play-mode-list");
        // The "播放模式" box of a clip's panel, from the main window's top-left corner
        const QPoint box = mainWindow().geometry.topLeft() + QPoint(1364, 621);
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, box);
        const TopWindow list = waitNewWindow(before, 5000);
        NEEDS(check(step, list.id != 0, QStringLiteral("a click on the \"播放模式\" box at %1,%2 opened no list").arg(box.x()).arg(box.y())));
        NEEDS(check(step, waitPainted(list, 5000), QStringLiteral("the play-mode list never held still")));
        stepDone(step);
        m_x.key(QStringLiteral("Escape"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(list); }), QStringLiteral("the play-mode list stayed open after Escape")));
    }
    {
        const QString step = QStringLiteral("quit");
        NEEDS(chooseQuitFromFileMenu(step));
        NEEDS(check(step, m_program->waitEnded(30000), QStringLiteral("the program still runs %1 s after \"退出\"").arg(roadMs(30000) / 1000)));
        timeMark(QStringLiteral("program ended (%1)").arg(step));
        check(step, m_program->exitCode() == 0, QStringLiteral("the program ended with %1 (log %2)").arg(m_program->exitCode()).arg(m_log));
        const QStringList reports = crashReports();
        check(step, reports.isEmpty(), QStringLiteral("the quit left crash reports: %1").arg(reports.join(QStringLiteral(", "))));
        stepDone(step);
    }
}

// Ctrl+I, which the title bar's "资源" menu shows beside "添加本地媒体", asks for files right after
// a new project and with the canvas clicked, not only once the library panel has the keys.
TEST_F(WalkCRoad, CtrlIAsksForLocalFilesRightAfterANewProjectAndOnTheCanvas)
{
    NEEDS(prepare(QStringLiteral("ctrl-i"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("keys-show"), false));
    const auto askedWithKeys = [this](const QString &step) {
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Ctrl+I"));
        const TopWindow dialog = waitNewWindow(before, 10000);
        if (!check(step, dialog.id != 0, QStringLiteral("Ctrl+I opened no window")))
            return false;
        const bool chooser = check(step, dialog.name.contains(QStringLiteral("选择文件")),
                                   QStringLiteral("Ctrl+I opened \"%1\", not the file dialog").arg(dialog.name));
        waitPainted(dialog, 10000);
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Escape"));
        return check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                     QStringLiteral("the file dialog stayed open after Escape"))
               && chooser;
    };
    {
        const QString step = QStringLiteral("after-new-project");
        focusMain();
        NEEDS(askedWithKeys(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("canvas-clicked");
        focusMain();
        m_x.click(0, canvasView().center());
        XSession::pause(300);
        NEEDS(askedWithKeys(step));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        const QList<TopWindow> before = m_x.topWindows();
        NEEDS(chooseQuitFromFileMenu(step));
        // The canvas click changed the project's state: "是否保存工程?" is answered with its default
        const TopWindow asked = waitNewWindow(before, 5000);
        if (asked.id) {
            waitPainted(asked, 10000);
            m_x.focus(asked);
            m_x.key(QStringLiteral("Return"));
        }
        NEEDS(check(step, m_program->waitEnded(60000), QStringLiteral("the program still runs %1 s after \"退出\"").arg(roadMs(60000) / 1000)));
        timeMark(QStringLiteral("program ended (%1)").arg(step));
    }
}

// "关闭全部显示口" on the tool bar while a clip plays on the output window of the second screen:
// the window shows its background, none of the clip, and stays so; "打开全部显示口" brings the
// playing clip back
TEST_F(WalkCRoad, ClosingAllOutputsTakesTheShowOffTheOutputWindowUntilTheyOpen)
{
    NEEDS(prepare(QStringLiteral("outputs-closed"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("closed-show"), true));
    const auto outputSays = [this] {
        const OutputLook look = lookAtOutput(1);
        return look.grabbed() ? QStringLiteral("%1% blue").arg(look.share(isBlue)) : look.missing;
    };
    // The clip plays on the output: mostly blue, its white box moving between two looks
    const auto playing = [this](int timeoutMs) {
        QImage last;
        return XSession::waitFor(timeoutMs, [&] {
            const OutputLook look = lookAtOutput(1);
            if (!look.grabbed() || look.share(isBlue) < 50)
                return false;
            const bool moved = !last.isNull() && unchangedShare(look.picture, last) < 100;
            last = look.picture;
            return moved;
        });
    };
    {
        const QString step = QStringLiteral("clip-on-output");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of blue.mp4")));
        const QRect screen = settledCanvasScreen();
        NEEDS(check(step, !screen.isNull(), QStringLiteral("the canvas shows no screen to drop the clip on")));
        m_x.drag(0, tile.center(), screen.center());
        NEEDS(check(step, playing(30000), QStringLiteral("the output window does not play the clip: %1").arg(outputSays())));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("outputs-closed");
        focusMain();
        m_x.click(0, mainWindow().geometry.topLeft() + kCloseOutputsButton);
        // None of the clip, in two looks a while apart (a window frozen on its last picture keeps it)
        const auto clipGone = [&] {
            const OutputLook look = lookAtOutput(1);
            return look.grabbed() && look.count(isBlue) == 0;
        };
        NEEDS(check(step, XSession::waitFor(10000, clipGone),
                    QStringLiteral("after \"关闭全部显示口\" the output window shows %1").arg(outputSays())));
        XSession::pause(1000);
        NEEDS(check(step, clipGone(), QStringLiteral("the closed output window came back to %1").arg(outputSays())));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("outputs-opened");
        focusMain();
        m_x.click(0, mainWindow().geometry.topLeft() + kOpenOutputsButton);
        check(step, playing(15000), QStringLiteral("after \"打开全部显示口\" the output window shows %1").arg(outputSays()));
        stepDone(step);
    }
}

} // namespace walkcroad

} // namespace acceptance
