#pragma once

// The golden menu tables of the library's panels: opening a panel's menu the way the operator
// does, describing it with the shared dump and comparing with the recorded table.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>

#include "zvmenudump.h"

namespace menugolden {

// The recorded table of the name, or, with ZV_WRITE_GOLDEN set to the golden folder, the table
// written there; an empty answer when written.
inline QString goldenOrWrite(const QString &name, const QStringList &lines)
{
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString folder = qEnvironmentVariable("ZV_WRITE_GOLDEN");
    if (!folder.isEmpty()) {
        QFile out(QDir(folder).filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << out.fileName().toStdString();
        out.write(text.toUtf8());
        return QString();
    }
    QFile in(QStringLiteral(ZV_SOURCE_ROOT "/tests/surfaces/mediapanels/golden/") + name);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << in.fileName().toStdString();
    return QString::fromUtf8(in.readAll());
}

inline void expectGolden(const QString &name, const QStringList &lines)
{
    const QString recorded = goldenOrWrite(name, lines);
    if (recorded.isEmpty())
        return;
    const QStringList want = recorded.split(QLatin1Char('\n'));
    const QStringList got = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(want.size(), got.size()); ++i) {
        const QString a = i < want.size() ? want[i] : QStringLiteral("(end)");
        const QString b = i < got.size() ? got[i] : QStringLiteral("(end)");
        ASSERT_EQ(a.toStdString(), b.toStdString()) << "line " << i + 1 << " of " << name.toStdString();
    }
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
