#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

#include "base/core/zevent.h"
#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

class QWidget;

namespace __BorderAdjustFilterSpace {
// Pointer positions are in window coordinates.
struct MousePressEvent : Event
{
    ZV_EVENT_NAME("MousePressEvent")
};
struct MouseReleaseEvent : Event
{
    ZV_EVENT_NAME("MouseReleaseEvent")
};
struct MouseMoveEvent : Event
{
    ZV_EVENT_NAME("MouseMoveEvent")
};
struct DoubleClickedEvent : Event
{
    ZV_EVENT_NAME("DoubleClickedEvent")
};
struct MoveNormalEvent : Event
{
    ZV_EVENT_NAME("MoveNormalEvent")
};
struct MoveHeaderEvent : Event
{
    ZV_EVENT_NAME("MoveHeaderEvent")
};
// Payload: the edge mask (left 1, right 2, top 4, bottom 8).
struct MoveBorderEvent : Event
{
    ZV_EVENT_NAME("MoveBorderEvent")
};
struct DragBeginEvent : Event
{
    ZV_EVENT_NAME("DragBeginEvent")
};
struct DragMoveEvent : Event
{
    ZV_EVENT_NAME("DragMoveEvent")
};
} // namespace __BorderAdjustFilterSpace

// Moves a frameless top-level window by its header, resizes it by a border band along its edges,
// and maximises or restores it on a double click on the header.
class ZV_EXPORT BorderAdjustFilter : public QObject, public StateMachine
{
    Q_OBJECT

public:
    enum Edge { Left = 1, Right = 2, Top = 4, Bottom = 8 };

    BorderAdjustFilter(QWidget *window, QWidget *header);

    void setFullScreenOnDoubleClick(bool fullScreen);

    // The edge mask of a window position, 0 inside the client area.
    int edgeMask(const QPoint &pos) const;

    QWidget *window;
    QWidget *header;
    int borderWidth = 3;
    std::function<void(QWidget *, const QRect &)> geometrySetter;
    bool fullScreenOnDoubleClick = false;

    StateFactory rootState;
    StateFactory releasedState;
    StateFactory pressedState;
    StateFactory draggingState;
    StateFactory normalState;
    StateFactory borderState;
    StateFactory headerState;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class E>
    void post(std::any payload = {});
    void classify(const QPoint &pos);
    void applyMargins();
    void setCursorForMask(int mask);
    void resizeTo(const QPoint &pos, int mask);
    QPoint beginHeaderDrag(const QPoint &pos);
    void toggleWindowState();
};
