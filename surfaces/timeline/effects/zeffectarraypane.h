#pragma once

#include <QPointer>

#include "surfaces/timeline/effects/zeffectpaneform.h"
#include "base/core/zglobal.h"
#include "surfaces/timeline/effects/zrenderwidget.h"
#include "base/core/zstatemachine.h"

class QListWidgetItem;
class ZEffectItem;
class ZTimeEffectView;
class ZTimeLine;

// Events of the header row's machines: the mouse position in time-part coordinates as a QPoint.
namespace __ZEffectPaneArray_Space {
#define ZV_EFFECTARRAY_EVENT(Name)      \
    struct Name : Event                 \
    {                                   \
        ZV_EVENT_NAME(#Name)            \
    };
ZV_EFFECTARRAY_EVENT(PressEvent)
ZV_EFFECTARRAY_EVENT(MoveEvent)
ZV_EFFECTARRAY_EVENT(ReleaseEvent)
ZV_EFFECTARRAY_EVENT(BeginDragEvent)
ZV_EFFECTARRAY_EVENT(DragMoveEvent)
ZV_EFFECTARRAY_EVENT(EndDragEvent)
ZV_EFFECTARRAY_EVENT(InPointEvent)
ZV_EFFECTARRAY_EVENT(InNoneEvent)
#undef ZV_EFFECTARRAY_EVENT
} // namespace __ZEffectPaneArray_Space

// The header row of a time effect with several lines: the effect's name, the fold button of its
// line rows and the settings button; its time part shows every line's key frames on one row, so
// that the key frames of one moment are selected and dragged together (in time only), also while
// the line rows are folded. A press beside any key frame draws the view's rubber band. Its parent
// is the time effect view. Main thread.
class ZV_EXPORT ZEffectArrayPane : public ZRenderWidget, public StateMachine
{
    Q_OBJECT

public:
    ZEffectArrayPane(ZEffectItem *item, ZTimeLine *timeLine, QWidget *parent);
    ~ZEffectArrayPane() override;

    ZEffectItem *effectItem() const { return m_item; }
    ZEffectPaneForm &form() { return m_form; }
    QListWidgetItem *listItem() const { return m_listItem; }
    void setListItem(QListWidgetItem *item) { m_listItem = item; }

public slots:
    // The effect's property dialog at the time pointer.
    void slot_setting_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initStateMachine();
    void post(QSharedPointer<Event> event, const QPoint &pos);
    static QPoint posOf(const QSharedPointer<Event> &event);
    void grab(const QPoint &pos);
    void dragStep(const QPoint &pos);

    QPointer<ZEffectItem> m_item;
    QPointer<ZTimeLine> m_timeLine;
    ZTimeEffectView *m_view = nullptr;
    ZEffectPaneForm m_form;
    QListWidgetItem *m_listItem = nullptr;
    // The point drag: the grabbed key frame's program time, the allowed shift, the last shift
    bool m_grabbed = false;
    int m_grabTime = 0;
    QPair<int, int> m_shift{0, 0};
    int m_lastShift = 0;

    StateFactory rootState, releasedState, pressedState, idleState, rubberBandState, overPointState,
        pointDragState;
};
