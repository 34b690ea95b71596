// The time-code road in the real program, by real input: in a new project two pre-plans are saved
// from the stage (Ctrl+D), the title bar's "窗口" > "时间码" shows the time-code panel over the
// main window (no window of its own), its
// right-click menu's "新建序列..." opens the sequence dialog: a blank name shows the tip and keeps
// it open, both pre-plans are double-clicked into the play list, their times come from a file
// whose path is typed into the import dialog and the first is typed over; after "确认" Ctrl+S
// saves both moments with the project, in time order; the panel's close button closes it; the
// restarted program's time-code panel lists the sequence again.

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "acceptanceroad.h"

namespace acceptance {

namespace timecoderoad {

// The place of "时间码" among the "窗口" menu's text rows
const int kTimeCodeRow = 10;
// Places in the sequence dialog from its top-left corner (no shadow band: no compositor runs on
// the test's X server): the content starts below the title bar and the body margins
const QPoint kContent(22, 56);
const QPoint kName = kContent + QPoint(146, 16);
const QRect kTip(kContent.x() + 250, kContent.y() + 5, 200, 22);
// The pre-plan tree's first row's middle, rows 30 px apart
const QPoint kTreeRow0 = kContent + QPoint(120, 78);
const int kTreeRowHeight = 30;
// The play list and its first row's time cell; the import button over it
const QRect kPlayList(kContent.x() + 501, kContent.y() + 67, 400, 510);
const QPoint kImport = kContent + QPoint(907, 46);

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
protected:
    // Where the panel opens: a panel of the main window where the pre-plans are, below the output
    TopWindow panelPlace() const
    {
        TopWindow place = mainWindow();
        place.geometry = mainArea(0.752, 0.402, 0.998, 0.998);
        return place;
    }
    // The time code's teal digits ("--:--:--:---" until time code comes): the panel shows
    ColourArea timeCodeArea(const TopWindow &panel) const
    {
        return findColour(m_x.grab(0, panel.geometry),
                          [](QRgb c) { return qGreen(c) > 180 && qBlue(c) > 160 && qRed(c) < 180 && qGreen(c) > qRed(c) + 60; });
    }
    int timeCodeDigits(const TopWindow &panel) const { return timeCodeArea(panel).count; }
    bool panelShown(const TopWindow &panel) const { return timeCodeDigits(panel) > 20; }
    // The light (text) pixels of the panel below its header and the time code
    int panelText(const TopWindow &panel) const
    {
        const QRect body(panel.geometry.topLeft() + QPoint(0, 80), panel.geometry.size() - QSize(0, 80));
        return findColour(m_x.grab(0, body), [](QRgb c) { return qGray(c) > 150; }).count;
    }
    int emptyPanelText = 0;
};

TEST_F(TimeCodeRoad, TwoPrePlansTypedAndImportedAreSavedWithTheirTimes)
{
    NEEDS(prepare(QStringLiteral("timecode"), {QStringLiteral("1920x1080x24")}));
    const QString projectPath = m_home + QStringLiteral("/Documents/timecode-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("timecode-show"), false));

    {
        const QString step = QStringLiteral("pre-plan-saved");
        NEEDS(saveStageAsPrePlan(step));
        // A second pre-plan
        NEEDS(saveStageAsPrePlan(step));
        stepDone(step);
    }

    TopWindow panel;
    {
        const QString step = QStringLiteral("panel-shown");
        NEEDS(chooseWindowMenuEntry(step, kTimeCodeRow));
        panel = panelPlace();
        NEEDS(check(step, XSession::waitFor(10000, [&] { return panelShown(panel); }),
                    QStringLiteral("\"窗口\" > \"时间码\" showed no time-code panel at %1 over the main window%2 (%3 teal pixels)")
                        .arg(describe(panel.geometry), coveredBy(panel.geometry))
                        .arg(timeCodeDigits(panel))));
        NEEDS(check(step, m_x.findWindow(QStringLiteral("时间码"), 0).id == 0,
                    QStringLiteral("the time-code panel opened as a window of its own")));
        NEEDS(check(step, waitPainted(panel, 10000), QStringLiteral("the time-code panel never held still")));
        emptyPanelText = panelText(panel);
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
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the sequence dialog never held still")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("blank-name");
        // The name emptied: the red tip shows and Enter does not close the dialog (Ok is off)
        const QRect tip = kTip.translated(dialog.geometry.topLeft());
        const auto redIn = [&] {
            return findColour(m_x.grab(0, tip), [](QRgb c) { return qRed(c) > 120 && qGreen(c) < 60 && qBlue(c) < 60; }).count;
        };
        m_x.focus(dialog);
        clickIn(dialog, kName);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.key(QStringLiteral("BackSpace"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return redIn() > 20; }),
                    QStringLiteral("with a blank name the dialog shows no red tip (%1 red pixels)").arg(redIn())));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, isShown(dialog), QStringLiteral("Enter closed the dialog with a blank name")));
        m_x.type(QStringLiteral("show1"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return redIn() < 5; }),
                    QStringLiteral("the red tip stayed after a name was typed")));
        stepDone(step);
    }

    const QRect playList = kPlayList.translated(dialog.geometry.topLeft());
    const auto playText = [&] { return findColour(m_x.grab(0, playList), [](QRgb c) { return qGray(c) > 150; }).count; };
    {
        const QString step = QStringLiteral("pre-plans-added");
        // The tree: "主ZV", the pre-plans' group "预案组1", then its two pre-plans; a double click
        // adds a row each
        int text = playText();
        for (int row = 2; row <= 3; ++row) {
            const int before = text;
            const QPoint at = kTreeRow0 + QPoint(0, row * kTreeRowHeight);
            m_x.click(0, dialog.geometry.topLeft() + at, 1);
            m_x.click(0, dialog.geometry.topLeft() + at, 1);
            NEEDS(check(step, XSession::waitFor(5000, [&] { return (text = playText()) > before + 50; }),
                        QStringLiteral("a double click on the tree's row %1 added no play row (%2 light pixels, %3 before)")
                            .arg(row)
                            .arg(text)
                            .arg(before)));
        }
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("times-imported");
        // A time file, its path typed into the open-file dialog: two lines for the two rows
        const QString timesPath = m_home + QStringLiteral("/times.csv");
        QFile times(timesPath);
        NEEDS(check(step, times.open(QIODevice::WriteOnly) && times.write("1\t00:00:10:000\n2\t00:02:00:250\n") > 0,
                    QStringLiteral("the time file could not be written")));
        times.close();
        const int before = playText();
        const QList<TopWindow> windows = m_x.topWindows();
        clickIn(dialog, kImport);
        const TopWindow chooser = waitNewWindow(windows, 10000);
        NEEDS(check(step, chooser.id != 0, QStringLiteral("the import button opened no file dialog")));
        NEEDS(check(step, waitPainted(chooser, 10000), QStringLiteral("the file dialog never held still")));
        m_x.focus(chooser);
        m_x.type(timesPath);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(chooser); }),
                    QStringLiteral("the file dialog stayed open after the typed path")));
        int text = 0;
        NEEDS(check(step, XSession::waitFor(5000, [&] { return (text = playText()) > before + 50; }),
                    QStringLiteral("after the import the rows show no times (%1 light pixels, %2 before)").arg(text).arg(before)));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("time-typed");
        // The first row's time typed over the imported one
        const QPoint cell(kPlayList.x() + 305, kPlayList.y() + 16);
        const QImage before = m_x.grab(0, playList);
        m_x.focus(dialog);
        clickIn(dialog, cell);
        // The hours chosen; each full section moves on to the next
        m_x.key(QStringLiteral("Home"));
        m_x.key(QStringLiteral("Shift+Right"));
        m_x.key(QStringLiteral("Shift+Right"));
        m_x.type(QStringLiteral("000130500"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return m_x.grab(0, playList) != before; }),
                    QStringLiteral("typing in the first row's time cell changed nothing")));
        stepDone(step);
        // "确认" by Enter in the name field
        clickIn(dialog, kName);
        m_x.key(QStringLiteral("End"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the sequence dialog stayed open after \"确认\"")));
    }

    {
        const QString step = QStringLiteral("sequence-saved");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+S"));
        QMap<QString, QStringList> saved;
        XSession::waitFor(10000, [&] {
            saved = savedSequences(projectPath);
            return saved.contains(QStringLiteral("show1"));
        });
        NEEDS(check(step, saved.value(QStringLiteral("show1")) == (QStringList{QStringLiteral("00:01:30:500"), QStringLiteral("00:02:00:250")}),
              QStringLiteral("the saved project's sequences: %1")
                  .arg(saved.isEmpty() ? QStringLiteral("none")
                                       : saved.firstKey() + QLatin1Char(' ') + saved.first().join(QLatin1Char(',')))));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("panel-closed");
        // The close button at the right end of the panel's header, above the time code's row
        // (it asks first: "确认" by Enter)
        const QRect digits = timeCodeArea(panel).bounds;
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, panel.geometry.topLeft() + QPoint(panel.geometry.width() - 15, digits.center().y() - 52), 1);
        const TopWindow ask = waitNewWindow(before, 10000);
        NEEDS(check(step, ask.id != 0, QStringLiteral("the panel's close button asked nothing")));
        NEEDS(check(step, waitPainted(ask, 10000), QStringLiteral("the close question never held still")));
        m_x.focus(ask);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !panelShown(panel); }),
                    QStringLiteral("the panel's close button left the time-code panel shown")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("reopened");
        NEEDS(quitProgram(step));
        NEEDS(startProgram(step, {projectPath}));
        // The panel, shown again if the restored layout did not: it lists the saved sequence
        TopWindow shown;
        const bool loaded = XSession::waitFor(30000, [&] {
            const QList<TopWindow> windows = m_x.topWindows();
            return !windows.isEmpty() && windows.last().id == mainWindow().id;
        });
        NEEDS(check(step, loaded, QStringLiteral("the reopened project left a window over the main window")));
        shown = panelPlace();
        if (!panelShown(shown)) {
            NEEDS(chooseWindowMenuEntry(step, kTimeCodeRow));
            XSession::waitFor(10000, [&] { return panelShown(shown); });
        }
        NEEDS(check(step, panelShown(shown), QStringLiteral("the reopened program shows no time-code panel")));
        int text = 0;
        check(step, XSession::waitFor(10000, [&] { return (text = panelText(shown)) > emptyPanelText + 50; }),
              QStringLiteral("the reopened time-code panel shows %1 light pixels, %2 with no sequence").arg(text).arg(emptyPanelText));
        stepDone(step);
    }
}

} // namespace timecoderoad

} // namespace acceptance
