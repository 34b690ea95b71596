#pragma once

#include <QPoint>
#include <QTreeWidget>

#include "base/core/zglobal.h"

class QMimeData;
class ZMediaItemDelegate;
class ZMediaListItemWidget;

// The tree of the media list: 32-pixel rows under a 35-pixel header, rows of hidden nodes drawn
// 0 high, renaming through its delegate, Page Up/Down on office rows and the drag of selected
// rows. GUI thread only.
class ZV_EXPORT ZMediaTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int HeaderHeight = 35;
    static constexpr int RowHeight = 32;

    explicit ZMediaTreeWidget(QWidget *parent = nullptr);
    ~ZMediaTreeWidget() override;

    // Drag data of the rows: one entry per draggable, enabled media item, each name extending the
    // previous by the item's MIME type (";znode" after each type when a folder row is selected),
    // each data the item's GUID as one QString; folders only: ";znode" with empty data. Null when
    // the list is empty.
    static QMimeData *dragDataOf(const QList<QTreeWidgetItem *> &rows);
    // The drop position over a row's rectangle: 1 before, 2 into (folders), 3 after, 0 none.
    static int dropPosition(QTreeWidgetItem *item, const QRect &rect, const QPoint &pos);

    QPoint pressPosition() const { return m_pressPosition; }
    ZMediaItemDelegate *itemDelegateOfRows() const { return m_delegate; }

signals:
    void itemTextEditFinished(QTreeWidgetItem *item, int column, QString &text);

public slots:
    void onItemDoubleClickedSlot(QTreeWidgetItem *item, int column);
    // The selected rows in tree order; other items are skipped.
    QList<ZMediaListItemWidget *> getSelectedItems() const;
    // True when the first row's item is a strict ancestor of the second's.
    bool isSubNode(QTreeWidgetItem *parent, QTreeWidgetItem *child) const;
    int getLineInFolderItemModel(QTreeWidgetItem *item, const QRect &rect, const QPoint &pos) const;
    // False when the tree is hidden; else true when every ancestor is expanded.
    bool isItemVisible(QTreeWidgetItem *item) const;
    // Takes the item's children out, recursively.
    void clearItemsRelation(QTreeWidgetItem *item);

public:
    void onItemEditFinished(QWidget *editor);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QPoint m_pressPosition;
    ZMediaItemDelegate *m_delegate;
};
