#pragma once

#include <QList>
#include <QMutex>
#include <QPointer>

#include "surfaces/mediapanels/zprogramlibitemwidget.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class ZContainerList;
class ZDynamicMenu;
class ZLineEdit;
class ZProgreamListDispItem;
namespace ZUILIB {
class ZToolButton;
}

// One folder of a program library page: a 32 px head (expand button, number and name, rename
// editor) over an inner list with one entry per program. It follows the page's add and remove
// calls, handles the selection between folder and programs, renames the folder through a command
// and offers the head's and the programs' context menus. Main thread only.
class ZV_EXPORT ZProgramListItemWidget : public ZProgramLibItemWidget
{
    Q_OBJECT

public:
    // The page's folder list, the row's item there and the page.
    ZProgramListItemWidget(QListWidget *folderList, QListWidgetItem *listItem, QWidget *container);
    // Deletes the entries (and with them their inner-list items) first.
    ~ZProgramListItemWidget() override;

    void setGroup(ZMediaGroup *folder) override;
    // Opens the folder's name editor.
    void startRename() override;
    // The entries of the inner list's selected items, in selection order.
    QList<ZProgramLibItemWidget *> selectedWidgets() const override;

    // An entry for the program at its index in the folder; expands the row. Nothing when it has one.
    void addEntry(ZMediaItemBase *item);
    // The same for several programs, with one expand at the end.
    void addEntries(const QList<ZMediaItemBase *> &items);
    // Drops the program's entry; nothing when it has none.
    void removeEntry(ZMediaItemBase *item);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QListWidgetItem *listItem() const { return m_listItem; }
    void updateName();
    void updateEntryNames();

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    // The row's height by the Data model: head, or entries x 32 + head + 2 when expanded.
    int rowHeight() const;
    QList<ZProgreamListDispItem *> entries() const;
    ZProgreamListDispItem *entryOf(ZMediaItemBase *item) const;
    ZProgreamListDispItem *currentEntry() const;

    QFrame *head() const { return m_head; }
    ZContainerList *innerList() const { return m_innerList; }
    ZUILIB::ZToolButton *expandButton() const { return m_expand; }
    ZLineEdit *nameEditor() const { return m_edit; }
    QLabel *nameLabel() const { return m_name; }

    // The rows of the head's menu (head true) or the programs', each with this row's function and rules.
    std::vector<ZMenuEntry> menuRows(bool head);
    // A new menu of those rows (the caller deletes it).
    ZDynamicMenu *createMenu(bool head);
    // Builds and runs the head's or the programs' menu at the point; false when it had no entry.
    bool showHeadMenu(const QPoint &globalPos);
    bool showListMenu(const QPoint &globalPos);
    // The head's press: this folder alone becomes current.
    void pressHead();

public slots:
    void onCurrentRowChanged(int row);
    void onListItemClicked(QListWidgetItem *item);
    void onNameEditFinished();

protected:
    // Events of the head and the inner list only.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool paintHead();
    QList<ZProgreamListDispItem *> selectedEntries() const;
    static bool isProgramEntry(const ZProgreamListDispItem *entry);
    // The clipboard holds a live node of this folder's kind (main KV or not).
    bool canPaste() const;
    // The programs' menu's operations on the inner list's entries.
    void deleteFirstSelected();
    void onCurrentEntry(void (ZProgramLibItemWidget::*operation)());
    void onSelectedEntries(void (ZProgramLibItemWidget::*operation)());
    void bindCurrentKey(int slot);
    void setCurrentProgramType(int type);

    QFrame *m_head = nullptr;
    ZUILIB::ZToolButton *m_expand = nullptr;
    ZLineEdit *m_edit = nullptr;
    QLabel *m_name = nullptr;
    ZContainerList *m_innerList = nullptr;
    mutable QMutex m_mutex;
    QPointer<QListWidget> m_folderList;
    QListWidgetItem *m_listItem = nullptr;
    bool m_expanded = false;
    QList<QPointer<ZProgreamListDispItem>> m_entries;
    bool m_hovered = false;
    bool m_current = false;
};
