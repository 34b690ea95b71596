#pragma once

#include <QHash>
#include <QPointer>
#include <QRecursiveMutex>
#include <QVector>

#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "model/media/zmediaitembase.h"

class QLabel;
class QScrollArea;
class QSlider;
class QFrame;
class ZMediaPlayerWidget;
class ZPrePlanMediaItem;
namespace ZUILIB {
class ZToolButton;
}

// The thumbnail view of one media group: the visible items in a grid whose column count follows
// the width, then the add tile; selection by click, Ctrl and Shift; arrow keys in pre-plan groups;
// reordering by dropping on a tile's half. Changes go through commands. GUI thread.
// Tiles exist only for the rows in the scrolled view and a few rows around it: a tile scrolled out
// is bound to the next item scrolled in. What a tile shows comes from its item; the selection is
// kept as items. A tile with an open preview, a rename, a menu, a drag or the focus stays bound.
class ZV_EXPORT ZMediaPlayContainer : public ZMediaContainerBase
{
    Q_OBJECT

public:
    // Where the physical Shift and Ctrl keys are read (tests replace it): the modifiers down now.
    using KeyStateQuery = std::function<Qt::KeyboardModifiers()>;

    explicit ZMediaPlayContainer(QWidget *parent = nullptr);
    ~ZMediaPlayContainer() override;

    bool addMediaItem(ZMediaNode *node) override;
    // The selected tiles that exist now (the rows in view), in selection order.
    QList<ZMediaDisplayWidget *> selectedWidgets() const override;
    // Every selected item, shown or scrolled out, in selection order.
    QList<ZMediaItemBase *> selectedItems() const override;
    QList<ZMediaNode *> selectedNodes() const override;
    // The tile of the first selected item, scrolled into view and made if need be; null without one.
    ZMediaDisplayWidget *firstSelectedWidget() const override;
    bool removeMediaItem(ZMediaItemBase *item) override;
    // The grid follows node moves through relayout: false.
    bool insertNode(ZMediaNode *) override { return false; }
    bool takeNode(ZMediaNode *) override { return false; }
    bool updateMediaItem(ZMediaNode *node) override;
    void selectMediaItems(const QList<ZMediaItemBase *> &items) override;
    void selectMediaItem(ZMediaNode *node) override;
    void setSelectedMediaItems(const QList<ZMediaNode *> &nodes) override;
    void clearItems() override;
    bool setGroup(ZMediaGroup *group, const ItemFilter &filter) override;
    bool removeGroup(ZMediaGroup *) override { return false; }
    void moveMediaItem(ZMediaNode *node, int index) override;

    // Fixes every tile (and the add tile, 4 px smaller) to the size; the caller relayouts.
    void setTileSize(int width, int height);
    QSize tileSize() const { return QSize(m_tileWidth, m_tileHeight); }
    // Orders the visible items and the add tile into cells at once and binds tiles to the rows in
    // view; nothing without a group, while the group is being updated or while the media manager
    // runs a batch (its end places them).
    void relayout();
    // Binds tiles to the rows in view (and a margin) after a scroll; tiles outside return to the
    // spare ones unless held.
    void placeTiles();
    // Whether a relayout was asked for while the group updated or a batch ran, not yet run.
    bool relayoutPending() const { return m_relayoutPending; }
    // A tile without an item asks to go.
    void removeTile(ZMediaPlayerWidget *tile);
    // New tiles in the pre-plan panel's form; the spare ones go.
    void setPrePlanPanelMode(bool on);
    bool prePlanPanelMode() const { return m_prePlanPanelMode; }

    int columns() const { return m_columns; }
    // The visible items in cells (tiles made or not).
    int laidOutCount() const { return m_laidOutCount; }
    // The items laid out, in cell order.
    QList<ZMediaItemBase *> laidOutItems() const;
    // The tile showing the node now, or null (not visible or scrolled out).
    ZMediaPlayerWidget *tileOf(const ZMediaNode *node) const;
    // The node's tile, the grid scrolled to it and the tile made when it has none; null for a node
    // not laid out.
    ZMediaPlayerWidget *revealTile(const ZMediaNode *node);
    // Whether the item is in the selection.
    bool isItemSelected(const ZMediaItemBase *item) const;
    // Tiles made and not bound to an item, kept for the next rows scrolled in.
    int spareTileCount() const { return m_spare.size(); }
    // The tile under a point in screen coordinates, or null.
    ZMediaPlayerWidget *tileAt(const QPoint &globalPos) const;
    // The grid cell of a widget (row, column), (-1, -1) when not placed.
    QPoint cellOf(QWidget *widget) const;
    // The cell of a laid-out node, (-1, -1) when not laid out.
    QPoint cellOfNode(const ZMediaNode *node) const;
    ZUILIB::ZToolButton *addTile() const { return m_addTile; }
    // Whether the add tile draws its hint text: only while no tile is laid out.
    bool addTileShowsHint() const;
    ZUILIB::ZToolButton *kvToggle() const { return m_kvToggle; }
    QLabel *dropIndicator() const { return m_dropIndicator; }
    QSlider *sizeSlider() const { return m_slider; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    bool isProjectOpen() const { return m_projectOpen; }
    bool ctrlDown() const { return m_ctrlDown; }
    bool shiftDown() const { return m_shiftDown; }
    int dropPosition() const { return m_dropPosition; }
    // Whether a drag of these formats moves tiles of this group.
    bool isInternalMove(const QMimeData *data) const;
    // Runs the modifier check of the one-second timer now.
    void checkModifiers();
    // Null restores the platform's query.
    static void setKeyStateQuery(const KeyStateQuery &query);
    // max(1, (width - scroll bar) / (spacing + tile width)).
    static int columnsFor(int containerWidth, int scrollBarWidth, int tileWidth);

public slots:
    void onAddResourceLabelClicked();
    virtual void onItemPlay();
    virtual void onItemReleaseChoose(bool leftClick);
    virtual void onItemReleased();
    void onLayoutSizeAdd();
    void onLayoutSizeSub();
    void onSliderValueChanged(int value);
    void setThumbViewSliderVisible(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static KeyStateQuery &keyStateQuery();
    ZMediaPlayerWidget *createTile();
    // A spare tile or a new one, bound to the item and placed in its cell.
    ZMediaPlayerWidget *bindTile(ZMediaItemBase *item, int index);
    // Unbinds the tile and keeps it spare (or deletes it beyond the spare count).
    void releaseTile(ZMediaPlayerWidget *tile);
    // Drops the tile from the map of bound tiles.
    void forgetTile(ZMediaPlayerWidget *tile);
    // A tile that may not be bound to another item now.
    static bool isHeld(const ZMediaPlayerWidget *tile);
    QRect cellRect(int index) const;
    void resizeArea();
    void handleNavigationKey(int key);
    QList<ZMediaItemBase *> navigationItems() const;
    void selectNavigationItem(const QList<ZMediaItemBase *> &items, int index);
    void ensureTileVisible(QWidget *tile);
    // Scrolls a laid-out node's cell into view.
    void ensureNodeVisible(const ZMediaNode *node);
    void deselectAll();
    // Adds the item to the selection (its tile marked); nothing when it is in already.
    void selectItem(ZMediaItemBase *item);
    // Takes the item out of the selection; the insert index follows the rest.
    void leaveSelection(ZMediaItemBase *item);
    // Drops selected items that are gone or no longer in the group.
    void pruneSelection();
    void followSelection();
    void sortSelection();
    void announceCurrent();
    void showAddMenu();
    void takeAddTileOut();
    // The items a drag carries (one GUID per media format), in on-screen order.
    QList<ZMediaItemBase *> draggedItems(const QMimeData *data) const;
    void showTileMenu(ZMediaPlayerWidget *tile, const QPoint &globalPos);
    int playgridStep() const;
    void runSizeCommand(int value);
    void autoScroll(const QPoint &pos, int targetIndex, int itemCount);
    void selectOpenedPrePlan(ZPrePlanMediaItem *preplan);
    QList<ZMediaPlayerWidget *> tiles() const;

    QScrollArea *m_scrollArea;
    QWidget *m_containerArea;
    QFrame *m_bar;
    QSlider *m_slider;
    ZUILIB::ZToolButton *m_btnSub;
    ZUILIB::ZToolButton *m_btnAdd;
    mutable QRecursiveMutex m_tileLock;
    // The laid-out items in cell order, and each one's cell index
    QVector<QPointer<ZMediaItemBase>> m_laidOut;
    QHash<const ZMediaNode *, int> m_cellOfNode;
    // The tiles bound now (m_widgets holds them too), and the spare ones
    QHash<const ZMediaNode *, ZMediaPlayerWidget *> m_tileOfNode;
    QList<ZMediaPlayerWidget *> m_spare;
    QList<QPointer<ZMediaItemBase>> m_selectedItems;
    // The add tile's cell, -1 while it is out
    int m_addTileIndex = -1;
    int m_laidOutCount = 0;
    int m_columns = 1;
    int m_tileWidth = 109;
    int m_tileHeight = 88;
    bool m_prePlanPanelMode = false;
    int m_dropPosition = 0;
    QPointer<ZMediaItemBase> m_dropTarget;
    bool m_ctrlDown = false;
    bool m_shiftDown = false;
    ZUILIB::ZToolButton *m_addTile;
    ZUILIB::ZToolButton *m_kvToggle;
    QLabel *m_dropIndicator;
    bool m_projectOpen = true;
    QPointer<ZMediaItemBase> m_shiftAnchor;
    QMetaObject::Connection m_childrenConnection;
    int m_timer = 0;
    // A relayout is owed to the end of the group's update or of the batch
    bool m_relayoutPending = false;
    // Between the media manager's batch messages: tiles are made, placed at the batch's end
    bool m_managerBatch = false;
};
