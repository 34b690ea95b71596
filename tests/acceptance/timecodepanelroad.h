#pragma once

// The time-code panel's steps of the roads: "窗口" > "时间码" shows the panel over the main window,
// its right-click menu's "新建序列..." opens the sequence dialog, pre-plans double-clicked from the
// dialog's tree into its play list, the first row's time typed, "确认" by Enter in the name field.

#include <QFile>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include "acceptanceroad.h"

namespace acceptance {

class TimeCodePanelRoad : public AcceptanceRoad
{
protected:
    // The place of "时间码" among the "窗口" menu's text rows
    static constexpr int kTimeCodeRow = 10;
    // Places in the sequence dialog from its top-left corner (no shadow band: no compositor runs
    // on the test's X server): the content starts below the title bar and the body margins
    static QPoint content() { return QPoint(22, 56); }
    static QPoint nameField() { return content() + QPoint(146, 16); }
    static QRect tipArea() { return QRect(content().x() + 250, content().y() + 5, 200, 22); }
    // The pre-plan tree's first row's middle, rows 30 px apart
    static QPoint treeRow(int row) { return content() + QPoint(120, 78 + row * 30); }
    // The play list; the import button over it
    static QRect playList() { return QRect(content().x() + 501, content().y() + 67, 400, 510); }
    static QPoint importButton() { return content() + QPoint(907, 46); }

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
    // The light pixels of the dialog's play list
    int playText(const TopWindow &dialog) const
    {
        return findColour(m_x.grab(0, playList().translated(dialog.geometry.topLeft())), [](QRgb c) { return qGray(c) > 150; })
            .count;
    }

    // "窗口" > "时间码": the panel shown at its place and painted
    bool showTimeCodePanel(const QString &step, TopWindow *panel)
    {
        if (!chooseWindowMenuEntry(step, kTimeCodeRow))
            return false;
        *panel = panelPlace();
        const TopWindow place = *panel;
        if (!check(step, XSession::waitFor(10000, [&] { return panelShown(place); }),
                   QStringLiteral("\"窗口\" > \"时间码\" showed no time-code panel at %1 over the main window%2 (%3 teal pixels)")
                       .arg(describe(place.geometry), coveredBy(place.geometry))
                       .arg(timeCodeDigits(place))))
            return false;
        return check(step, waitPainted(place, 10000), QStringLiteral("the time-code panel never held still"));
    }

    // A right-click in the panel's empty tool box, then its menu's first entry "新建序列..."
    bool openSequenceDialog(const QString &step, const TopWindow &panel, TopWindow *dialog)
    {
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, panel.geometry.topLeft() + QPoint(panel.geometry.width() / 2, panel.geometry.height() * 2 / 3), 3);
        const TopWindow menu = waitNewWindow(before, 5000);
        if (!check(step, menu.id != 0, QStringLiteral("a right-click in the time-code panel opened no menu")))
            return false;
        const QList<QPair<int, int>> rows = steadyMenuRows(menu);
        if (!check(step, !rows.isEmpty(), QStringLiteral("the panel's menu shows no entry")))
            return false;
        const QList<TopWindow> beforeDialog = m_x.topWindows();
        clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.first().first + rows.first().second) / 2));
        *dialog = waitNewWindow(beforeDialog, 10000);
        if (!check(step, dialog->id != 0, QStringLiteral("\"新建序列...\" opened no sequence dialog")))
            return false;
        return check(step, waitPainted(*dialog, 10000), QStringLiteral("the sequence dialog never held still"));
    }

    // Double clicks on the tree's rows (the pre-plans' group "预案组1" is row 1, its pre-plans
    // follow): a play row each
    bool addPrePlans(const QString &step, const TopWindow &dialog, const QList<int> &treeRows)
    {
        int text = playText(dialog);
        for (int row : treeRows) {
            const int before = text;
            const QPoint at = dialog.geometry.topLeft() + treeRow(row);
            m_x.click(0, at, 1);
            m_x.click(0, at, 1);
            if (!check(step, XSession::waitFor(5000, [&] { return (text = playText(dialog)) > before + 50; }),
                       QStringLiteral("a double click on the tree's row %1 added no play row (%2 light pixels, %3 before)")
                           .arg(row)
                           .arg(text)
                           .arg(before)))
                return false;
        }
        return true;
    }

    // The rows' times read from a file (a line "row<TAB>hh:mm:ss:zzz" each) whose path is typed
    // into the import button's file dialog
    bool importTimes(const QString &step, const TopWindow &dialog, const QByteArray &lines)
    {
        const QString timesPath = m_home + QStringLiteral("/times.csv");
        QFile times(timesPath);
        if (!check(step, times.open(QIODevice::WriteOnly) && times.write(lines) == lines.size(),
                   QStringLiteral("the time file could not be written")))
            return false;
        times.close();
        const int before = playText(dialog);
        const QList<TopWindow> windows = m_x.topWindows();
        clickIn(dialog, importButton());
        const TopWindow chooser = waitNewWindow(windows, 10000);
        if (!check(step, chooser.id != 0, QStringLiteral("the import button opened no file dialog"))
            || !check(step, waitPainted(chooser, 10000), QStringLiteral("the file dialog never held still")))
            return false;
        m_x.focus(chooser);
        m_x.type(timesPath);
        m_x.key(QStringLiteral("Return"));
        if (!check(step, XSession::waitFor(10000, [&] { return !isShown(chooser); }),
                   QStringLiteral("the file dialog stayed open after the typed path")))
            return false;
        int text = 0;
        return check(step, XSession::waitFor(5000, [&] { return (text = playText(dialog)) > before + 50; }),
                     QStringLiteral("after the import the rows show no times (%1 light pixels, %2 before)").arg(text).arg(before));
    }

    // The first play row's time typed: its hours chosen, each full section moves on to the next
    bool typeFirstTime(const QString &step, const TopWindow &dialog, const QString &digits)
    {
        const QPoint cell(playList().x() + 305, playList().y() + 16);
        const QRect list = playList().translated(dialog.geometry.topLeft());
        const QImage before = m_x.grab(0, list);
        m_x.focus(dialog);
        clickIn(dialog, cell);
        m_x.key(QStringLiteral("Home"));
        m_x.key(QStringLiteral("Shift+Right"));
        m_x.key(QStringLiteral("Shift+Right"));
        m_x.type(digits);
        return check(step, XSession::waitFor(5000, [&] { return m_x.grab(0, list) != before; }),
                     QStringLiteral("typing in the first row's time cell changed nothing"));
    }

    // "确认" by Enter in the name field
    bool confirmSequence(const QString &step, const TopWindow &dialog)
    {
        clickIn(dialog, nameField());
        m_x.key(QStringLiteral("End"));
        m_x.key(QStringLiteral("Return"));
        return check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                     QStringLiteral("the sequence dialog stayed open after \"确认\""));
    }
};

} // namespace acceptance
