#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include "drivers/devices/st_commoncmdlet.h"

// Shared steps of the editor page tests: widgets by object name, typing into line edits the way
// an operator does, the texts of a list's rows.
namespace panelfixture {

template <class T>
T *child(QWidget *page, const char *name)
{
    T *widget = page->findChild<T *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Types the text as one key press carrying it (any script, unlike QTest::keyClicks).
inline void typeText(QWidget *widget, const QString &text)
{
    if (!text.isEmpty())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

// Replaces the edit's text by typing, then leaves it with Return (editing finished).
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The five cell texts of each row of a command list.
inline QList<QStringList> rows(QTreeView *list)
{
    QList<QStringList> out;
    QAbstractItemModel *model = list->model();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        out << cells;
    }
    return out;
}

inline QStringList names(const CentralControl::CmdLetPtr &node)
{
    QStringList out;
    for (const CentralControl::CmdLetPtr &child : node->children)
        out << child->name;
    return out;
}

// Shows the page in its own active window so that widget shortcuts reach it.
inline void showActive(QWidget *page)
{
    page->resize(1000, 700);
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page);
    QTest::qWaitForWindowActive(page, 2000);
}

} // namespace panelfixture
