// Every menu of the main window's menu bar opened by a click on its title in the real program:
// each menu opens, each of its entries shows its text (a row of the menu with nothing drawn in it
// is an entry without text), and Escape closes it again. Help whose file is not installed says so.

#include <QVector>
#include <algorithm>

#include "acceptanceroad.h"

namespace acceptance {
namespace {

class MenuWalk : public AcceptanceRoad
{
};

} // namespace

TEST_F(MenuWalk, EveryMenuOfTheMenuBarOpensAndShowsTheTextOfEachEntry)
{
    NEEDS(prepare(QStringLiteral("menus"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("menu-walk"), false));

    const QString step = QStringLiteral("menus");
    // The titles after the logo and the badge: "文件", "画布", "多联机", "资源", "窗口", "设置"
    const QRect bar = mainArea(0.2, 0.008, 0.47, 0.038);
    const QList<QPair<int, int>> titles = textPieces(m_x.grab(0, bar), 12);
    NEEDS(check(step, titles.size() == 6, QStringLiteral("the menu bar shows %1 titles, not 6").arg(titles.size())));
    for (int i = 0; i < titles.size(); ++i) {
        const QPoint title(bar.left() + (titles.at(i).first + titles.at(i).second) / 2, bar.center().y());
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, title);
        const TopWindow menu = waitNewWindow(before, 5000);
        if (!check(step, menu.id != 0, QStringLiteral("menu %1 (title at %2,%3) did not open").arg(i + 1).arg(title.x()).arg(title.y())))
            continue;
        // The menu drawn: its rows of text, one per entry, at a steady pitch
        const QList<QPair<int, int>> rows = steadyMenuRows(menu);
        check(step, !rows.isEmpty(), QStringLiteral("menu %1 opened with no text at all").arg(i + 1));
        if (rows.size() >= 2) {
            QVector<int> pitches;
            for (int r = 1; r < rows.size(); ++r)
                pitches << rows.at(r).first - rows.at(r - 1).first;
            std::sort(pitches.begin(), pitches.end());
            const int pitch = pitches.at(0);
            // A step of two entries and more, beyond what a separator adds, is an entry drawn blank
            for (int r = 1; r < rows.size(); ++r) {
                const int step_ = rows.at(r).first - rows.at(r - 1).first;
                check(step, step_ < pitch * 2 - 2 || step_ < pitch + 16,
                      QStringLiteral("menu %1 has a blank entry between its text rows at %2 and %3 (entries %4 px apart)")
                          .arg(i + 1)
                          .arg(rows.at(r - 1).first)
                          .arg(rows.at(r).first)
                          .arg(pitch));
            }
            // Nor an empty one first or last
            check(step, rows.first().first < pitch * 3 / 2 && menu.geometry.height() - rows.last().second < pitch * 3 / 2,
                  QStringLiteral("menu %1 has a blank entry at its top or bottom (text from %2 to %3 of %4 px)")
                      .arg(i + 1)
                      .arg(rows.first().first)
                      .arg(rows.last().second)
                      .arg(menu.geometry.height()));
        }
        m_x.key(QStringLiteral("Escape"));
        check(step, XSession::waitFor(5000, [&] { return !isShown(menu); }),
              QStringLiteral("menu %1 stayed open after Escape").arg(i + 1));
    }
    stepDone(step);

    // Help that is not installed says so: Alt+B, the start page's "学习", opens a word titled
    // after the entry, and Return closes it
    const QString study = QStringLiteral("study-not-installed");
    focusMain();
    const QList<TopWindow> before = m_x.topWindows();
    m_x.key(QStringLiteral("Alt+B"));
    const TopWindow told = waitNewWindow(before, 5000);
    NEEDS(check(study, told.id != 0, QStringLiteral("Alt+B (学习) opened nothing")));
    check(study, told.name == QStringLiteral("学习"), QStringLiteral("Alt+B opened \"%1\", not a word titled \"学习\"").arg(told.name));
    m_x.focus(told);
    m_x.key(QStringLiteral("Return"));
    check(study, XSession::waitFor(5000, [&] { return !isShown(told); }), QStringLiteral("the word stayed open after Return"));
    stepDone(study);
}

} // namespace acceptance
