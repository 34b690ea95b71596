// The time-code road in the real program, by real input: in a new project a pre-plan is saved
// from the stage (Ctrl+D), the title bar's "窗口" > "时间码" shows the time-code panel, its
// right-click menu's "新建序列..." opens the sequence dialog, where the pre-plan is added at a
// typed time; after Ok the panel shows the sequence's page and Ctrl+S saves it with the project.

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "acceptanceroad.h"

namespace acceptance {

namespace timecoderoad {

// The place of "时间码" among the "窗口" menu's text rows
const int kTimeCodeRow = 10;
// The sequence dialog's time, "添加" and "确认", from its top-left corner (no shadow band: no
// compositor runs on the test's X server); its list of entries
const QPoint kDialogTime(360, 401);
const QPoint kDialogAdd(461, 401);
const QPoint kDialogOk(240, 461);
const QRect kDialogList(24, 108, 516, 270);

// The moments of the saved project's time-code sequences: "name" -> the entries' moments.
QMap<QString, QStringList> savedSequences(const QString &path)
{
    QMap<QString, QStringList> sequences;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sequences;
    QXmlStreamReader xml(&file);
    QString current;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("PrePlansOrder")) {
            current = xml.attributes().value(QLatin1String("name")).toString();
            sequences[current];
        } else if (xml.name() == QLatin1String("PrePlan") && !current.isEmpty()
                   && xml.attributes().hasAttribute(QLatin1String("moment"))) {
            sequences[current] << xml.attributes().value(QLatin1String("moment")).toString();
        }
    }
    return sequences;
}

class TimeCodeRoad : public AcceptanceRoad
{
};

TEST_F(TimeCodeRoad, APrePlanAddedToANewSequenceIsSavedWithItsTime)
{
    NEEDS(prepare(QStringLiteral("timecode"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/timecode-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("timecode-show"), false));

    {
        const QString step = QStringLiteral("pre-plan-saved");
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Ctrl+D"));
        const TopWindow dialog = waitNewWindow(before, 10000);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("Ctrl+D opened no save-as-pre-plan dialog")));
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the save-as-pre-plan dialog stayed open after Enter")));
        stepDone(step);
    }

    TopWindow panel;
    {
        const QString step = QStringLiteral("panel-shown");
        NEEDS(chooseWindowMenuEntry(step, kTimeCodeRow));
        XSession::waitFor(10000, [&] { return (panel = m_x.findWindow(QStringLiteral("时间码"), 0)).id != 0; });
        NEEDS(check(step, panel.id != 0, QStringLiteral("\"窗口\" > \"时间码\" showed no time-code panel")));
        stepDone(step);
    }

    TopWindow dialog;
    {
        const QString step = QStringLiteral("sequence-dialog");
        const QList<TopWindow> before = m_x.topWindows();
        // Right-click in the panel's empty tool box
        m_x.click(0, panel.geometry.topLeft() + QPoint(panel.geometry.width() / 2, panel.geometry.height() * 2 / 3), 3);
        const TopWindow menu = waitNewWindow(before, 5000);
        NEEDS(check(step, menu.id != 0, QStringLiteral("a right-click in the time-code panel opened no menu")));
        const QList<QPair<int, int>> rows = steadyMenuRows(menu);
        NEEDS(check(step, !rows.isEmpty(), QStringLiteral("the panel's menu shows no entry")));
        const QList<TopWindow> beforeDialog = m_x.topWindows();
        clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.first().first + rows.first().second) / 2));
        dialog = waitNewWindow(beforeDialog, 10000);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("\"新建序列...\" opened no sequence dialog")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("pre-plan-added");
        // The library's pre-plan is chosen already; its time typed, then "添加"
        const QRect list = kDialogList.translated(dialog.geometry.topLeft());
        const auto textIn = [&] { return findColour(m_x.grab(0, list), [](QRgb c) { return qGray(c) > 150; }).count; };
        const int before = textIn();
        m_x.focus(dialog);
        clickIn(dialog, kDialogTime);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("00:01:30.500"));
        clickIn(dialog, kDialogAdd);
        NEEDS(check(step, XSession::waitFor(5000, [&] { return textIn() > before + 50; }),
                    QStringLiteral("after \"添加\" the dialog's list shows no new row (%1 light pixels, %2 before)")
                        .arg(textIn())
                        .arg(before)));
        stepDone(step);
        clickIn(dialog, kDialogOk);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the sequence dialog stayed open after \"确认\"")));
        // The panel's new page: its header and the entry's row with name and time, light text
        // below the time-code line
        const QRect page(panel.geometry.x(), panel.geometry.y() + 56, panel.geometry.width(), 70);
        int text = 0;
        check(step, XSession::waitFor(5000, [&] {
                  text = findColour(m_x.grab(0, page), [](QRgb c) { return qGray(c) > 150; }).count;
                  return text > 300;
              }),
              QStringLiteral("the time-code panel shows no page of the new sequence (%1 light pixels)").arg(text));
    }

    {
        const QString step = QStringLiteral("sequence-saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QMap<QString, QStringList> saved;
        XSession::waitFor(10000, [&] {
            saved = savedSequences(projectPath);
            return saved.contains(QStringLiteral("预案序列1"));
        });
        check(step, saved.value(QStringLiteral("预案序列1")) == QStringList{QStringLiteral("00:01:30:500")},
              QStringLiteral("the saved project's sequences: %1")
                  .arg(saved.isEmpty() ? QStringLiteral("none")
                                       : saved.firstKey() + QLatin1Char(' ') + saved.first().join(QLatin1Char(','))));
        stepDone(step);
    }
}

} // namespace timecoderoad

} // namespace acceptance
