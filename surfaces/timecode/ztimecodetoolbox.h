#pragma once

#include <QList>
#include <QWidget>

#include "base/core/zglobal.h"

class QLabel;
class QMenu;
class QVBoxLayout;
class ZTimecodeToolBoxButton;

// The accordion of the time-code panel: one page per sequence, a header (ZTimecodeToolBoxButton)
// over the sequence's list. One page is expanded (the current one); at most one is ticked (the
// sequence in use), and ticking runs the command that sets the sequence in use. Menus and headers
// raise new, edit and delete requests as signals. Main thread.
class ZV_EXPORT ZTimecodeToolBox : public QWidget
{
    Q_OBJECT

public:
    explicit ZTimecodeToolBox(QWidget *parent = nullptr);

    int count() const { return m_buttons.size(); }
    // Appends a page with the content (re-parented here) under the title; no page is expanded.
    void addItem(QWidget *content, const QString &title);
    // Removes the page; the current and in-use pages keep their pages (announcing the in-use one
    // when it moved or went). An index outside only writes a debug line.
    void removeItem(int index);
    // Removes every page; both indexes become -1 unannounced.
    void clear();
    ZTimecodeToolBoxButton *button(int index) const;
    QWidget *widget(int index) const;

    // Expands that page and collapses the others; an index outside only writes a debug line.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    // Ticks that page's box alone (another index unticks all, as -1); announces a change.
    void setUsefulItemIndex(int index);
    int usefulItemIndex() const { return m_useful; }
    // The menus: on the empty tool box, and on a page's list.
    QMenu *emptyMenu() const { return m_emptyMenu; }
    QMenu *pageMenu() const { return m_pageMenu; }

public slots:
    void onBtnClicked(int index);
    // Runs the command setting the sequence in use (the index, or -1 unchecked).
    void onCheckBoxClicked(int index, bool checked);

signals:
    void addItemAction(int index);
    void deleteItemAction(int index);
    void editItemAction(int index);
    void usefulItemIndexChanged(int index);

private:
    void takePage(int index);

    QVBoxLayout *m_layout = nullptr;
    QMenu *m_emptyMenu = nullptr;
    QMenu *m_pageMenu = nullptr;
    QList<QLabel *> m_aboves;
    QList<QLabel *> m_belows;
    QList<ZTimecodeToolBoxButton *> m_buttons;
    QList<QWidget *> m_contents;
    int m_current = -1;
    int m_useful = -1;
};
