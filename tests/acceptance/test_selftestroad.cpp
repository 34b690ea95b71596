// The developer's self-test in the real program, by real input: an older show made and saved
// first stands in the recent list; in another project Ctrl+Shift+Alt+T with the pointer in the
// window's lower-left corner opens the developer dock, its "自动化测试" button the self-test dock;
// "开始" with a media box ticked and no folder shows "媒体库测试"; with a folder of three clips
// typed, 200 ms, the media-library group and "删除工程" ticked the run's log grows and tiles of the
// clips appear in the library, which showed none before; "停止" and Ctrl+S: the saved project holds
// the added clips; a run of "删除工程" alone leaves the older show's file and the open show on disk.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "acceptanceroad.h"
#include "roadwaits.h"
#include "zvtestenv.h"

namespace acceptance {

namespace selftestroad {

// Places in the self-test dialog (fixed margins and control sizes), from the dock's top-left
// corner: the floating dock's own title bar is 20 px high
const int kTitle = 20;
const QPoint kMediaAllBox(47, kTitle + 29);
const QPoint kMediaPath(616, kTitle + 22);
const QPoint kInterval(988, kTitle + 22);
const QPoint kStart(1081, kTitle + 22);
const QPoint kStop(1162, kTitle + 22);
const QPoint kClearLog(1243, kTitle + 22);
// Each group's header (32 px and 2 between) with its collapse button; the project group's
// "删除工程" box, its fifth, once the five groups above it are collapsed
QPoint collapseButton(int group)
{
    return QPoint(23, kTitle + 29 + 34 * group);
}
const QPoint kDeleteProjectBox(60, kTitle + 334);
// The log below the controls
const QRect kLog(230, kTitle + 50, 1070, 700);

bool isLogText(QRgb c)
{
    return qGray(c) > 160;
}

class SelfTestRoad : public AcceptanceRoad
{
protected:
    QPoint at(const TopWindow &window, const QPoint &offset) const { return window.geometry.topLeft() + offset; }
    int logText(const TopWindow &dock) const
    {
        return findColour(m_x.grab(0, kLog.translated(dock.geometry.topLeft())), isLogText).count;
    }
};

TEST_F(SelfTestRoad, TheDockRunsTheMediaOperationsOnTheOpenProject)
{
    NEEDS(prepare(QStringLiteral("selftest"), {QStringLiteral("1920x1080x24")}));
    const QString media = m_home + QStringLiteral("/Documents/selftest-media");
    NEEDS(check(QStringLiteral("media"), QDir().mkpath(media), QStringLiteral("no media folder")));
    for (const auto &[colour, name] : {std::pair<const char *, const char *>{"blue", "one.mp4"}, {"red", "two.mp4"}, {"blue", "three.mp4"}})
        NEEDS(check(QStringLiteral("media"), QFile::copy(clipPath(QLatin1String(colour)), media + QLatin1Char('/') + QLatin1String(name)),
                    QStringLiteral("the clip was not copied")));
    const QString projectPath = m_home + QStringLiteral("/Documents/selftest-show.Vox");
    const QString olderPath = m_home + QStringLiteral("/Documents/selftest-older.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    {
        // The operator's older show: made, saved, and in the recent list at the next start
        const QString step = QStringLiteral("older-show");
        NEEDS(newProject(step, QStringLiteral("selftest-older"), false));
        const SaveMark mark = saveMark(m_log, olderPath);
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        saveDone(mark, m_log, olderPath, 10000);
        NEEDS(check(step, QFileInfo::exists(olderPath), QStringLiteral("Ctrl+S wrote no %1").arg(olderPath)));
        NEEDS(quitProgram(step));
        // The run's own show starts as a copy of it, opened at start (the start page's templates
        // stand behind the older show's thumbnail now)
        NEEDS(check(step, QFile::copy(olderPath, projectPath), QStringLiteral("the show was not copied")));
        NEEDS(startProgram(step, {projectPath}));
        const bool playPage = XSession::waitFor(30000, [&] {
            const QImage view = m_x.grab(0, canvasView());
            return findColour(view, isDark).count > view.width() * view.height() * 3 / 4;
        });
        NEEDS(check(step, playPage, QStringLiteral("the copied show opened no play page%1").arg(coveredBy(canvasView()))));
        QSettings recent(m_home + QStringLiteral("/.config/Zorvane Vox/Projects.conf"), QSettings::IniFormat);
        bool listed = false;
        for (const QString &group : recent.childGroups())
            listed = listed || QFileInfo(recent.value(group + QStringLiteral("/path")).toString()) == QFileInfo(olderPath);
        NEEDS(check(step, listed, QStringLiteral("the recent list does not name the older show")));
        stepDone(step);
    }

    const TopWindow tool = openDeveloperDock(QStringLiteral("developer-dock"));
    NEEDS(tool.id != 0);

    TopWindow dock;
    {
        const QString step = QStringLiteral("self-test-dock");
        // "自动化测试" is the first row's third button of the tool's grid
        const int column = tool.geometry.width() * 5 / 8;
        for (int y = 14; y <= 44 && dock.id == 0; y += 6) {
            clickIn(tool, QPoint(column, y));
            XSession::waitFor(1500, [&] { return (dock = m_x.findWindow(QStringLiteral("自动化测试"))).id != 0; });
        }
        NEEDS(check(step, dock.id != 0, QStringLiteral("the developer dock's \"自动化测试\" opened no \"自动化测试\" dock")));
        NEEDS(check(step, waitPainted(dock, 10000), QStringLiteral("the self-test dock never held still")));
        dock = m_x.findWindow(QStringLiteral("自动化测试"));
        // By its title bar to the screen's right edge: the library's tiles show beside it
        const QPoint grip = at(dock, QPoint(dock.geometry.width() / 2, kTitle / 2));
        const int right = 1920 - dock.geometry.right() - 1;
        m_x.drag(0, grip, grip + QPoint(right, 0));
        XSession::waitFor(10000, [&] {
            dock = m_x.findWindow(QStringLiteral("自动化测试"));
            return dock.geometry.left() > 400;
        });
        NEEDS(check(step, dock.geometry.left() > 400 && waitPainted(dock, 10000),
                    QStringLiteral("the self-test dock stayed at x %1 over the library").arg(dock.geometry.left())));
        dock = m_x.findWindow(QStringLiteral("自动化测试"));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("no-folder");
        clickIn(dock, kMediaAllBox);
        clickIn(dock, kMediaPath);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.key(QStringLiteral("BackSpace"));
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(dock, kStart);
        const TopWindow about = waitNewWindow(before, 10000);
        NEEDS(check(step, about.id != 0 && about.name.contains(QStringLiteral("媒体库测试")),
                    QStringLiteral("\"开始\" with a media box and no folder showed %1").arg(about.id ? about.name : QStringLiteral("no box"))));
        NEEDS(check(step, waitPainted(about, 10000), QStringLiteral("the box never held still")));
        m_x.focus(about);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(about); }), QStringLiteral("the box stayed open")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("running");
        // "删除工程" joins the run: it may remove only the self-test's own projects, never the
        // older show of the recent list
        for (int group = 0; group < 5; ++group)
            clickIn(dock, collapseButton(group));
        clickIn(dock, kDeleteProjectBox);
        clickIn(dock, kMediaPath);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(media);
        clickIn(dock, kInterval);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("200"));
        m_x.key(QStringLiteral("Tab"));
        const int before = logText(dock);
        // The new project's library shows no tile of the clips yet
        const bool noTile = tileOf(isBlue).isNull() && tileOf(isRed).isNull();
        clickIn(dock, kStart);
        int text = before;
        NEEDS(check(step, XSession::waitFor(20000, [&] { return (text = logText(dock)) > before + 4000; }),
                    QStringLiteral("the log did not grow after \"开始\" (%1 light pixels, %2 before)").arg(text).arg(before)));
        NEEDS(check(step, noTile, QStringLiteral("the library showed a blue or red tile before the run")));
        // The run's added clips are drawn as tiles of their colours
        const bool tiles = XSession::waitFor(60000, [&] { return !tileOf(isBlue).isNull() || !tileOf(isRed).isNull(); });
        NEEDS(check(step, tiles, QStringLiteral("no tile of the folder's clips appeared in the library%1").arg(coveredBy(libraryTiles()))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("stopped-and-saved");
        // The run adds clips of the folder; a few ticks in a row draw "随机添加素材" sooner or later
        // (renamed or not: the file's path names the folder)
        // Each Ctrl+S is judged once the file has been written anew, or the program's log says the
        // save is done (an unchanged project is not written)
        QByteArray saved;
        const auto holdsClip = [&] {
            const SaveMark mark = saveMark(m_log, projectPath);
            focusMain();
            m_x.key(QStringLiteral("Ctrl+S"));
            saveDone(mark, m_log, projectPath, 10000);
            QFile file(projectPath);
            saved = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return saved.contains((media + QLatin1Char('/')).toUtf8());
        };
        const bool added = XSession::waitFor(60000, holdsClip);
        clickIn(dock, kStop);
        NEEDS(check(step, added, QStringLiteral("after a minute of the run the saved project (%1 bytes) holds no clip of the folder")
                                     .arg(saved.size())));
        // The run ends once the program has taken the click: the log then holds still from one look
        // to the next a second later
        int stopped = logText(dock);
        const bool still = XSession::waitFor(15000, [&] {
            XSession::pause(1000);
            const int now = logText(dock);
            const bool same = qAbs(now - stopped) < 2000;
            stopped = now;
            return same;
        });
        NEEDS(check(step, still, QStringLiteral("the log kept growing after \"停止\"")));
        stepDone(step);
    }

    {
        // "删除工程" alone, tick after tick: the older show of the recent list stays on disk
        const QString step = QStringLiteral("delete-only");
        clickIn(dock, kMediaAllBox);
        // An empty log, so that the new lines show as more light pixels
        clickIn(dock, kClearLog);
        XSession::waitFor(5000, [&] { return logText(dock) < 2000; });
        const int before = logText(dock);
        clickIn(dock, kStart);
        int text = before;
        const bool ran = XSession::waitFor(30000, [&] {
            text = logText(dock);
            return !QFileInfo::exists(olderPath) || qAbs(text - before) > 8000;
        });
        clickIn(dock, kStop);
        NEEDS(check(step, QFileInfo::exists(olderPath), QStringLiteral("the run deleted the older show %1 of the recent list").arg(olderPath)));
        NEEDS(check(step, ran, QStringLiteral("the log did not change after \"开始\" (%1 light pixels, %2 before)").arg(text).arg(before)));
        check(step, QFileInfo::exists(projectPath), QStringLiteral("the run deleted the open show %1").arg(projectPath));
        stepDone(step);
    }
}

} // namespace selftestroad

} // namespace acceptance
