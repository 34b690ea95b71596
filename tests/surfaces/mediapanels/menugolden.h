#pragma once

// The golden menu tables of the library's panels: opening a panel's menu the way the operator
// does, describing it with the shared dump and comparing with the recorded table.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <functional>

#include "base/core/zmenucommands.h"
#include "zvmenudump.h"

namespace menugolden {

// Held for a test: no menu check refused anything meanwhile (an entry offered twice, an offer
// without a row).
struct NoRefusals
{
    const int before = ZMenuCommands::refusals().size();
    ~NoRefusals()
    {
        const QStringList refused = ZMenuCommands::refusals().mid(before);
        EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    }
};

// The lines against the recorded table of the name in golden/ (ZV_WRITE_GOLDEN: recording).
inline void expectGolden(const QString &name, const QStringList &lines)
{
    zvtest::expectGoldenLines(QStringLiteral(ZV_SOURCE_ROOT "/tests/surfaces/mediapanels/golden/") + name, lines);
}

// A right click at the point of the widget as Qt delivers it: the press, then the menu event, to the
// deepest widget there and on to its parents while ignored, then the release.
inline void rightClick(QWidget *widget, const QPoint &local)
{
    QWidget *target = widget->childAt(local);
    if (!target)
        target = widget;
    const QPoint global = widget->mapToGlobal(local);
    const QPoint at = target->mapFromGlobal(global);
    QCursor::setPos(global);
    QPointer<QWidget> held(target);
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
    if (!held)
        return;
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(target, &event);
    if (held)
        QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, at);
}

// The menu the opener pops up, described, or "(nothing)".
inline QStringList described(const std::function<void()> &open)
{
    QStringList shown;
    if (!zvtest::withPopupMenu(open, [&](QMenu *menu) { zvtest::describeMenu(menu, 1, &shown); }))
        return {QStringLiteral("  (nothing)")};
    return shown;
}

// A golden table being recorded: each state's heading, then the menu its opener pops up.
struct Table
{
    void record(const QString &state, const std::function<void()> &open)
    {
        lines << QStringLiteral("# ") + state;
        lines << described(open);
    }

    QStringList lines;
};

// Opens the menu and chooses the entry of the text path ("a/b": b in the submenu a) with the keyboard.
inline bool choose(const std::function<void()> &open, const QStringList &path)
{
    bool found = false;
    zvtest::withPopupMenu(open, [&](QMenu *menu) {
        QMenu *level = menu;
        for (int i = 0; i < path.size() && level; ++i) {
            QAction *hit = nullptr;
            for (QAction *action : level->actions()) {
                if (action->isVisible() && action->text() == path[i])
                    hit = action;
            }
            if (!hit)
                return;
            level->setActiveAction(hit);
            if (i + 1 < path.size()) {
                QTest::keyClick(level, Qt::Key_Right);
                level = hit->menu();
                if (!level || !level->isVisible())
                    return;
                continue;
            }
            found = true;
            QTest::keyClick(level, Qt::Key_Return);
        }
    });
    return found;
}

} // namespace menugolden
