#pragma once

#include <QPointer>
#include <QRecursiveMutex>

#include "zmediacontainerbase.h"
#include "zmediadisplaywidget.h"
#include "zmediaitembase.h"

class QGridLayout;
class QLabel;
class QScrollArea;
class QSlider;
class QFrame;
class ZMediaPlayerWidget;
namespace ZUILIB {
class ZToolButton;
}

// The thumbnail view of one media group: a tile per visible item in a grid whose column count
// follows the width, then the add tile; selection by click, Ctrl and Shift; arrow keys in pre-plan
// groups; reordering by dropping on a tile's half. Changes go through commands. GUI thread.
class ZV_EXPORT ZMediaPlayContainer : public ZMediaContainerBase
{
    Q_OBJECT

public:
    // Where the physical Shift and Ctrl keys are read (tests replace it): the modifiers down now.
    using KeyStateQuery = std::function<Qt::KeyboardModifiers()>;

    explicit ZMediaPlayContainer(QWidget *parent = nullptr);
    ~ZMediaPlayContainer() override;

    bool addMediaItem(ZMediaNode *node) override;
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
    // Places the visible tiles and the add tile at once; nothing without a group, while the group
    // is being updated or while the media manager runs a batch (its end places them).
    void relayout();
    // Whether a relayout was asked for while the group updated or a batch ran, not yet run.
    bool relayoutPending() const { return m_relayoutPending; }
    // A tile without an item asks to go.
    void removeTile(ZMediaPlayerWidget *tile);
    void setPrePlanPanelMode(bool on) { m_prePlanPanelMode = on; }
    bool prePlanPanelMode() const { return m_prePlanPanelMode; }

    int columns() const { return m_columns; }
    int laidOutCount() const { return m_laidOutCount; }
    // The tile showing the node, or null.
    ZMediaPlayerWidget *tileOf(const ZMediaNode *node) const;
    // The tile under a point in screen coordinates, or null.
    ZMediaPlayerWidget *tileAt(const QPoint &globalPos) const;
    // The grid cell of a widget (row, column), (-1, -1) when not placed.
    QPoint cellOf(QWidget *widget) const;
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
    // Every grid alive, oldest first: a scheduled call is run by the first that shows its group.
    static QList<ZMediaPlayContainer *> &allGrids();
    ZMediaPlayerWidget *createTile();
    void handleNavigationKey(int key);
    QList<ZMediaPlayerWidget *> navigationTiles() const;
    void selectNavigationTile(const QList<ZMediaPlayerWidget *> &tiles, int index);
    void ensureTileVisible(QWidget *tile);
    void deselectAll();
    // Takes the tile out of the selection; the insert index follows the rest.
    void leaveSelection(ZMediaDisplayWidget *tile);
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
    void openScheduled(const QString &guid);
    void selectOpenedPrePlan(ZMediaNode *opened);
    QList<ZMediaPlayerWidget *> tiles() const;

    QScrollArea *m_scrollArea;
    QWidget *m_containerArea;
    QGridLayout *m_mediaLayout;
    QFrame *m_bar;
    QSlider *m_slider;
    ZUILIB::ZToolButton *m_btnSub;
    ZUILIB::ZToolButton *m_btnAdd;
    mutable QRecursiveMutex m_tileLock;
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
    QPointer<ZMediaDisplayWidget> m_shiftAnchor;
    QMetaObject::Connection m_childrenConnection;
    int m_timer = 0;
    // A relayout is owed to the end of the group's update or of the batch
    bool m_relayoutPending = false;
    // Between the media manager's batch messages: tiles are made, placed at the batch's end
    bool m_managerBatch = false;
};
