#pragma once

#include <QList>
#include <QWidget>

#include "zglobal.h"

class QCheckBox;
class QListWidget;
class QVBoxLayout;

// Pages of the time-code panel, one per sequence: a header with a check box marking the sequence
// in use, and the sequence's list. At most one page is open. Main thread.
class ZV_EXPORT ZTimecodeToolBox : public QWidget
{
    Q_OBJECT

public:
    explicit ZTimecodeToolBox(QWidget *parent = nullptr);

    int count() const { return m_pages.size(); }
    // Appends a page with the header text; returns its index.
    int addItem(const QString &text);
    // Removes the page; re-opens a neighbour when it was open, and signals -1 when it was in use.
    void removeItem(int index);
    void setItemText(int index, const QString &text);
    QString itemText(int index) const;
    QListWidget *list(int index) const;
    bool isItemChecked(int index) const;

    // Checks that page and clears the others (any other index clears all and counts as -1);
    // signals usefulItemIndexChanged when the index in use changed.
    void setUsefulItemIndex(int index);
    int usefulItemIndex() const { return m_useful; }
    // Opens that page; an index outside the pages only writes a debug line.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_open; }

signals:
    void usefulItemIndexChanged(int index);

private:
    struct Page
    {
        QWidget *frame = nullptr;
        QCheckBox *check = nullptr;
        QListWidget *list = nullptr;
    };
    void showOpenPage();

    QVBoxLayout *m_layout = nullptr;
    QList<Page> m_pages;
    int m_useful = -1;
    int m_open = -1;
};
