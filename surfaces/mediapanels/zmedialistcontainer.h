#pragma once

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSharedPointer>

#include "surfaces/mediapanels/zmediacontainerbase.h"

class QLabel;
class ZDynamicMenu;
class QTreeWidgetItem;
class ZMediaListItemWidget;
class ZMediaTreeWidget;

// The list/tree view of one top-level media group: one row per item and folder in the model's
// order, folders opening and closing, selection reports, renaming in place, double-click
// activation, folders, Page Up/Down on documents, and the drag and drop of rows and files.
// Rows are made once per node and only detached and re-attached. GUI thread only.
class ZV_EXPORT ZMediaListContainer : public ZMediaContainerBase
{
    Q_OBJECT

public:
    static constexpr int MediaList = 1;
    static constexpr int PrePlanList = 2;

    explicit ZMediaListContainer(QWidget *parent = nullptr);
    ~ZMediaListContainer() override;

    QList<ZMediaDisplayWidget *> selectedWidgets() const override;
    bool addMediaItem(ZMediaNode *node) override;
    bool removeMediaItem(ZMediaItemBase *item) override;
    bool insertNode(ZMediaNode *node) override;
    bool takeNode(ZMediaNode *node) override;
    // Refreshes every row of the node; false.
    bool updateMediaItem(ZMediaNode *node) override;
    void selectMediaItems(const QList<ZMediaItemBase *> &items) override;
    void selectMediaItem(ZMediaNode *node) override;
    void setSelectedMediaItems(const QList<ZMediaNode *> &nodes) override;
    void clearItems() override;
    bool setGroup(ZMediaGroup *group, const ItemFilter &filter) override;
    bool removeGroup(ZMediaGroup *group) override;
    void moveMediaItem(ZMediaNode *node, int index) override;
    ZMediaGroup *addSubTreeNode() override;
    int insertTreeNode() override;
    void importFolder(const QString &path) override;
    ZMediaGroup *targetGroup() const override;
    // Ends the blank-area menu when one is open.
    void closeContextMenu() override;

    // A row for a new sub-group (select: make it current, as while a project is open).
    bool addGroupNode(ZMediaNode *node, bool select);
    void setSelectionMode(int mode);
    // The first row bound to the node, or null.
    ZMediaListItemWidget *rowOf(const ZMediaNode *node) const;
    int rowCount() const;
    bool isDragAble() const { return m_dragAble; }
    int treeWidgetType() const { return m_treeWidgetType; }

    // The row under a point of the view, found through the tree's viewport.
    QTreeWidgetItem *itemAtViewPoint(const QPoint &pos) const;
    // Shows the marker of the drop position for the row's rectangle (viewport coordinates);
    // the position code, 0 for none.
    int placeDropMarker(QTreeWidgetItem *item, const QRect &rect, const QPoint &pos);
    // The marker lines: top, bottom, left, right.
    QList<QLabel *> dropLines() const;

public slots:
    void onListItemSelected(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void onItemSelectionChangedSlot();
    void onListItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onItemTextEdit(QTreeWidgetItem *item, int column, QString &text);
    void onItemExpanded(QTreeWidgetItem *item);
    void onItemCollapsed(QTreeWidgetItem *item);
    void setTreeWidgetType(int type);
    ZMediaTreeWidget *getMediaTreeWidget() const { return m_tree; }
    void setDragAble(bool able) { m_dragAble = able; }

protected:
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The item menu over a row, the add-media menu over empty space (by the group's type).
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ZMediaListItemWidget *makeRow(ZMediaNode *node);
    void deleteRow(ZMediaListItemWidget *row);
    void detachAllRows();
    // Takes the rows of a deleted node out of the list and its lookup; the rows themselves stay
    // owned by the list (one of them may be running the operation that deleted the node).
    void forgetNode(const ZMediaNode *node);
    // Builds the group's placed rows below the parent row (detached) or into the top list.
    void placeSubtree(ZMediaGroup *group, QTreeWidgetItem *parentRow, QList<QTreeWidgetItem *> &topLevel);
    void applyExpansion(ZMediaGroup *group);
    void placeStrip(QTreeWidgetItem *item);
    const QList<ZMediaListItemWidget *> &rowsOf(const ZMediaNode *node) const;
    void attach(ZMediaListItemWidget *row, QTreeWidgetItem *parentRow, int index = -1);
    void refreshGroupRows(ZMediaGroup *group);
    void connectRefresh(ZMediaGroup *group);
    void applyColumnsOfType(int groupType);
    void makeNeighbourCurrent(ZMediaListItemWidget *row);
    void hideDropLines();
    bool dropMoves(const QMimeData *data) const;
    void moveDroppedRows(QDropEvent *event);
    void importDroppedFiles(QDropEvent *event);
    ZMediaGroup *groupOfRow(QTreeWidgetItem *item) const;
    void switchLiveThumbnail(ZMediaNode *node, bool on);

    void showRowMenu(ZMediaListItemWidget *row, const QPoint &globalPos);

    ZMediaTreeWidget *m_tree;
    QLabel *m_dropLineTop;
    QLabel *m_dropLineBottom;
    QLabel *m_dropLineLeft;
    QLabel *m_dropLineRight;
    QMutex m_rowsLock;
    QList<QSharedPointer<ZMediaListItemWidget>> m_rows;
    // The rows of each node, in the order of m_rows.
    QHash<const ZMediaNode *, QList<ZMediaListItemWidget *>> m_rowsOfNode;
    QPointer<ZDynamicMenu> m_contextMenu;
    bool m_firstShow = true;
    int m_dragScrollValue = 0;
    int m_treeWidgetType = MediaList;
    bool m_dragAble = true;
    // GUIDs of the groups whose childrenChanged refreshes this view (one connection each).
    QHash<QString, QMetaObject::Connection> m_refreshes;
    QHash<QString, int> m_scrollPositions;
};
