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

#include "timecodepanelroad.h"

namespace acceptance {

namespace timecoderoad {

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

class TimeCodeRoad : public TimeCodePanelRoad
{
protected:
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
        NEEDS(showTimeCodePanel(step, &panel));
        NEEDS(check(step, m_x.findWindow(QStringLiteral("时间码"), 0).id == 0,
                    QStringLiteral("the time-code panel opened as a window of its own")));
        emptyPanelText = panelText(panel);
        stepDone(step);
    }

    TopWindow dialog;
    {
        const QString step = QStringLiteral("sequence-dialog");
        NEEDS(openSequenceDialog(step, panel, &dialog));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("blank-name");
        // The name emptied: the red tip shows and Enter does not close the dialog (Ok is off)
        const QRect tip = tipArea().translated(dialog.geometry.topLeft());
        const auto redIn = [&] {
            return findColour(m_x.grab(0, tip), [](QRgb c) { return qRed(c) > 120 && qGreen(c) < 60 && qBlue(c) < 60; }).count;
        };
        m_x.focus(dialog);
        clickIn(dialog, nameField());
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

    {
        const QString step = QStringLiteral("pre-plans-added");
        // The tree: "主ZV", the pre-plans' group "预案组1", then its two pre-plans; a double click
        // adds a row each
        NEEDS(addPrePlans(step, dialog, {2, 3}));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("times-imported");
        // A time file, its path typed into the open-file dialog: two lines for the two rows
        NEEDS(importTimes(step, dialog, "1\t00:00:10:000\n2\t00:02:00:250\n"));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("time-typed");
        // The first row's time typed over the imported one
        NEEDS(typeFirstTime(step, dialog, QStringLiteral("000130500")));
        stepDone(step);
        NEEDS(confirmSequence(step, dialog));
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
