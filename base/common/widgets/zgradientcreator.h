#pragma once

#include <QGradientStops>
#include <QMetaType>
#include <QRect>
#include <QWidget>

#include "base/core/zevent.h"
#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

namespace GradientCreatorspace {
// Pointer positions are in widget coordinates.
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
struct MouseClickedEvent : Event
{
    ZV_EVENT_NAME("MouseClickedEvent")
};
struct MenuEvent : Event
{
    ZV_EVENT_NAME("MenuEvent")
};
struct DeleteEvent : Event
{
    ZV_EVENT_NAME("DeleteEvent")
};
struct DragMoveEvent : Event
{
    ZV_EVENT_NAME("DragMoveEvent")
};
struct MoveGradientEvent : Event
{
    ZV_EVENT_NAME("MoveGradientEvent")
};
struct MoveCursorEvent : Event
{
    ZV_EVENT_NAME("MoveCursorEvent")
};
struct MoveIdleEvent : Event
{
    ZV_EVENT_NAME("MoveIdleEvent")
};
} // namespace GradientCreatorspace

// Edits the colour stops of a horizontal gradient: a double click on the bar adds a stop, a
// marker drag moves one, a double click on a marker recolours it, Delete removes it.
Q_DECLARE_METATYPE(QGradientStops)

class ZV_EXPORT ZGradientCreator : public QWidget, public StateMachine
{
    Q_OBJECT

public:
    explicit ZGradientCreator(QWidget *parent = nullptr);

    void setGradientStops(const QGradientStops &stops);
    QGradientStops gradientStops() const;
    int selectedStop() const { return m_selectedStop; }

    QRect barRect() const;
    QRect barZone() const;
    QRect markerRect(double position) const;
    double barPosition(int x) const;

signals:
    void changed(QGradientStops stops);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    template <class E>
    void post(std::any payload = {});
    void classifyPointer(const QPoint &p);
    bool hitStop(const QPoint &p);
    void addStop(const QPoint &p);
    QColor stopAt(double t);
    void moveStop(const QPoint &p);
    void editStopColor();
    void removeStop();
    bool hasSelection() const;

    QGradientStops m_stops;
    int m_selectedStop = -1;
    StateFactory rootState;
    StateFactory idleState;
    StateFactory overBarState;
    StateFactory overStopState;
    StateFactory buttonUpState;
    StateFactory buttonDownState;
};
