#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QVector>

#include "base/core/zevent.h"
#include "surfaces/timeline/effects/zrenderwidget.h"
#include "base/core/zstatemachine.h"
#include "surfaces/timeline/effects/ztimeline.h"

class QLabel;
class QListWidgetItem;
class QMouseEvent;
class ZLabelEditor;
class ZMenu;
class ZTimeCellItem;
class ZTimeControlItem;
class ZTimeDropFileItem;
class ZTimeFileItem;
class ZTimeLineControl;
class ZTimeLineFile;
class ZTimeLineLayer;
class ZTimeProgramWidget;
namespace ZUILIB {
class ZToolButton;
}

// Events of a row's pointer machine; the mouse event travels as a pointer (dispatch is
// synchronous inside the Qt handler).
namespace __ZTimeLayerItemSpace {
#define ZV_TIMELAYER_EVENT(Name)        \
    struct Name : Event                 \
    {                                   \
        ZV_EVENT_NAME(#Name)            \
    };
ZV_TIMELAYER_EVENT(MoveEvent)
ZV_TIMELAYER_EVENT(PressEvent)
ZV_TIMELAYER_EVENT(ReleaseEvent)
ZV_TIMELAYER_EVENT(LeaveEvent)
ZV_TIMELAYER_EVENT(MouseMenuEvent)
ZV_TIMELAYER_EVENT(PressEvent2)
ZV_TIMELAYER_EVENT(LeaveEvent2)
ZV_TIMELAYER_EVENT(MoveInEvent)
ZV_TIMELAYER_EVENT(MoveBoundEvent)
ZV_TIMELAYER_EVENT(MoveOutEvent)
ZV_TIMELAYER_EVENT(BeginDragEvent)
ZV_TIMELAYER_EVENT(DragMoveEvent)
ZV_TIMELAYER_EVENT(EndDragEvent)
#undef ZV_TIMELAYER_EVENT
} // namespace __ZTimeLayerItemSpace

// One layer of a program panel: the name column (icon, name, visible and mute buttons) and the
// time part with the layer's cells. Pointer input on the time part runs through two regions of
// a state machine (button: idle, pressed, dragging; hover: empty, cell, edge) that select, move
// and resize cells, run the rubber band and open the menus; media from the library drop here and
// the name column drags the row to reorder layers. It makes and drops the cells its layer mirror
// announces. A locked layer only paints. Main thread.
class ZV_EXPORT ZTimeLayerItem : public ZRenderWidget, public StateMachine
{
    Q_OBJECT

public:
    explicit ZTimeLayerItem(ZTimeLineLayer *layer, QWidget *parent = nullptr);
    ~ZTimeLayerItem() override;

    // The row of the mirror; null before it has one.
    static ZTimeLayerItem *of(const ZTimeLineLayer *layer);
    ZTimeLineLayer *layer() const { return m_layer; }
    ZTimeProgramWidget *panel() const { return m_panel; }
    ZTimeLine *timeLine() const;
    QListWidgetItem *listItem() const { return m_listItem; }
    void setListItem(QListWidgetItem *item) { m_listItem = item; }
    int layerIndex() const;
    static bool acceptsCells(ZTimeLayerItem *row);
    QLabel *nameLabel() const { return m_name; }

    // Re-reads name, buttons and height from the layer; repaints.
    void refresh();
    void setSelected(bool current);
    // Re-inserted in the panel's list for the new layer index.
    void moveToRow(int layerIndex);
    // Makes the row's list item the list's current item.
    void makeCurrentRow();
    void updateTimePart();

    const QList<ZTimeFileItem *> &fileCells() const { return m_files; }
    const QList<ZTimeControlItem *> &controlCells() const { return m_controls; }
    void addFileCell(ZTimeFileItem *cell);
    void addControlCell(ZTimeControlItem *cell);
    void addCell(ZTimeCellItem *cell);
    void removeCell(ZTimeCellItem *cell);
    void deleteCell(ZTimeCellItem *cell);
    void removeFromModel(ZTimeCellItem *cell);

    // Hit tests in time-part coordinates; code 0 left edge, 1 body, 2 right edge.
    ZTimeCellItem *cellAt(const QPoint &pos, int *code = nullptr) const;
    ZTimeFileItem *fileCellAt(const QPoint &pos, int *code = nullptr) const;
    void collectSnapTimes(QVector<int> &times, bool includeSelected) const;
    void cellsInBand(const QRect &band, QList<ZTimeCellItem *> &out) const;
    // 1 one inside the other, 2 partial overlap, 0 apart; the shared span for 1 and 2.
    static int overlapKind(ZTimeCellItem *a, ZTimeCellItem *b, QPoint *span = nullptr);

    int menuTime() const { return m_menuTime; }
    // The layer menu (with paste and instructions over the time part); the caller runs it.
    ZMenu *createLayerMenu(bool withTimeEntries);
    ZMenu *createInstructionMenu();
    void execCellMenu(ZTimeCellItem *cell);
    // Refuses empty and taken names (with a tip) and the present name (silently).
    bool checkName(const QString &text);

public slots:
    void changeName(const QString &name);
    void slot_menu_clicked(const QString &text, const QPoint &globalPos);
    void slot_mediaMenu_clicked(const QString &text);
    void slot_insertCtrl_clicked(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildForm();
    // Follows the mirror's announcements.
    void connectMirror();
    void makeFileCell(ZTimeLineFile *file, bool current);
    void initStateMachine();
    void paintCells(QPainter &painter);
    void startRowDrag();
    bool handleTimePartDrag(QEvent *event);
    template <class E>
    void post(QMouseEvent *mouse)
    {
        auto event = QSharedPointer<E>::create();
        event->payload = mouse;
        postEvent(event);
    }
    void postPlain(QSharedPointer<Event> event);
    // Why a cell drag held at the program's start or end goes no further.
    QString heldMoveTip(const ZTimeCellItem *current) const;
    static QMouseEvent *mouseOf(const QSharedPointer<Event> &event);

    ZTimeLineLayer *m_layer;
    ZTimeProgramWidget *m_panel = nullptr;
    QPointer<QWidget> m_panelAlive;
    QPointer<ZTimeLine> m_timeLine;
    QListWidgetItem *m_listItem = nullptr;
    QList<ZTimeControlItem *> m_controls;
    QList<ZTimeFileItem *> m_files;
    int m_menuTime = 0;
    QPoint m_headerPressPos;
    ZTimeDropFileItem *m_dropPreview = nullptr;
    ZLabelEditor *m_nameEditor = nullptr;
    QWidget *m_nameBox = nullptr;
    ZUILIB::ZToolButton *m_icon = nullptr;
    QLabel *m_name = nullptr;
    ZUILIB::ZToolButton *m_visible = nullptr;
    ZUILIB::ZToolButton *m_volumn = nullptr;

    StateFactory rootState, idleState, pressedState, draggingState, overEmptyState, emptyIdleState,
        rubberBandState, overCellState, overEdgeState;
};

Q_DECLARE_METATYPE(ZTimeLayerItem *)
