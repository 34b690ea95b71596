#pragma once

#include <QPointer>
#include <QSharedPointer>

#include "surfaces/timeline/effects/zeffectline.h"
#include "surfaces/timeline/effects/zeffectpaneform.h"
#include "base/core/zglobal.h"
#include "surfaces/timeline/effects/zrenderwidget.h"
#include "base/core/zstatemachine.h"

class QListWidgetItem;
class ZTimeEffectView;
class ZTimeLine;

// Events of an effect row's machine: the mouse position in time-part coordinates rides as a QPoint.
namespace __ZEffectPane_Space {
#define ZV_EFFECTPANE_EVENT(Name)       \
    struct Name : Event                 \
    {                                   \
        ZV_EVENT_NAME(#Name)            \
    };
ZV_EFFECTPANE_EVENT(PressEvent)
ZV_EFFECTPANE_EVENT(MoveEvent)
ZV_EFFECTPANE_EVENT(ReleaseEvent)
ZV_EFFECTPANE_EVENT(DoubleClickEvent)
ZV_EFFECTPANE_EVENT(BeginDragEvent)
ZV_EFFECTPANE_EVENT(DragMoveEvent)
ZV_EFFECTPANE_EVENT(EndDragEvent)
ZV_EFFECTPANE_EVENT(InLineEvent)
ZV_EFFECTPANE_EVENT(InPointEvent)
ZV_EFFECTPANE_EVENT(InNoneEvent)
ZV_EFFECTPANE_EVENT(ContextMenuEvent)
#undef ZV_EFFECTPANE_EVENT
} // namespace __ZEffectPane_Space

// One key-frame row of a time effect view: the curve of one effect line over the program's time
// scale. Hovering shows what a press would do; a press on the curve inserts a key frame and drags
// it, on a key frame selects and drags the selection (in value too when this row alone holds it),
// on empty space starts the view's rubber band; a double click edits a key frame, its context
// menu edits, deletes, copies or cuts. Main thread.
class ZV_EXPORT ZEffectPane : public ZRenderWidget, public StateMachine
{
    Q_OBJECT

public:
    // standalone: the row is the only row of its effect (fold button shown, no indent).
    ZEffectPane(const QSharedPointer<ZEffectLine> &line, ZTimeLine *timeLine, bool standalone, QWidget *parent);
    ~ZEffectPane() override;

    QSharedPointer<ZEffectLine> line() const { return m_line; }
    bool isStandalone() const { return m_standalone; }
    ZEffectPaneForm &form() { return m_form; }
    void clearSelection();
    void setSelection(const std::vector<ZEffectLine::Pos> &selection);
    // Deletes the selected key frames, then leaves any hover state.
    void deleteSelection();
    // Selects the key frames drawn inside the rectangle (pane coordinates); false when the
    // rectangle misses the pane or holds none.
    bool selectInRect(const QRect &rect);
    // Selects the key frames whose x lies within the rectangle's horizontal span.
    bool selectInXRange(const QRect &rect);
    QListWidgetItem *listItem() const { return m_listItem; }
    void setListItem(QListWidgetItem *item) { m_listItem = item; }
    // The key-frame dialog for the current key frame; nothing without one.
    void editCurrentPoint();
    // The same, once the event at hand is handled (a double click, a menu entry).
    void editCurrentPointLater();
    // The vertical pixel range values span in this pane.
    ZEffectLine::VRange valueRange() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initStateMachine();
    void post(QSharedPointer<Event> event, const QPoint &pos);
    static QPoint posOf(const QSharedPointer<Event> &event);
    void hoverTest(const QPoint &pos);
    void insertOnCurve();
    void beginPointDrag(const QSharedPointer<State> &state);
    void dragStep(const QPoint &pos);
    void showContextMenu();
    int fileStart() const;
    void onPointTimeChanged(int lastTime, int time);
    void onLineChanged();

    QSharedPointer<ZEffectLine> m_line;
    QPointer<ZTimeLine> m_timeLine;
    bool m_standalone;
    ZEffectPaneForm m_form;
    double m_hitParameter = 0;
    ZEffectLine::Pos m_current;
    bool m_hasCurrent = false;
    QListWidgetItem *m_listItem = nullptr;
    ZTimeEffectView *m_view = nullptr;

    // The drag that a point drag state runs
    struct Drag
    {
        int startTime = 0;
        double startValue = 0;
        QPair<int, int> shift{0, 0};
        QPair<double, double> valueBounds{0, 0};
        int lastDt = 0;
        double lastDv = 0;
    } m_drag;

    StateFactory rootState, releaseState, pressState, inNoneState, noneDragState, inLineState, inPointState,
        pointDragState;
};
