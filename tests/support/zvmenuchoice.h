#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>

namespace zvtest {

// The shown entry of that text directly in the menu, or null.
inline QAction *shownEntry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator() && action->text() == text)
            return action;
    }
    return nullptr;
}

// Chooses an entry of an open popup menu as the operator does with the keyboard: each submenu of
// the path opened with the right arrow, the last entry made active and taken with Return. False
// when an entry of the path is not shown or not enabled.
inline bool chooseMenuEntry(QMenu *menu, const QStringList &path)
{
    for (int i = 0; i < path.size(); ++i) {
        QAction *action = shownEntry(menu, path.at(i));
        if (!action || !action->isEnabled())
            return false;
        menu->setActiveAction(action);
        if (i + 1 == path.size()) {
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
        if (!action->menu())
            return false;
        QTest::keyClick(menu, Qt::Key_Right);
        menu = action->menu();
        if (!menu->isVisible())
            return false;
    }
    return false;
}

} // namespace zvtest
