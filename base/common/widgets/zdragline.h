#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <functional>

#include "base/core/zevent.h"
#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

#include "base/common/widgets/zmaskwidget.h"

// Pointer positions in line coordinates.
struct DragPressEvent : Event
{
    ZV_EVENT_NAME("DragPressEvent")
};
struct DragMoveEvent : Event
{
    ZV_EVENT_NAME("DragMoveEvent")
};
struct DragReleaseEvent : Event
{
    ZV_EVENT_NAME("DragReleaseEvent")
};

// A thin splitter line. While dragged, a translucent copy follows the pointer on an overlay of the
// enclosing panel; on release the line reports the distance moved along its axis.
class ZV_EXPORT ZDragLine : public QFrame, public StateMachine
{
    Q_OBJECT

public:
    ZDragLine(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Thickness of the line (height of a horizontal one, width of a vertical one).
    void setLineWidth(int width);
    void setDeltaAdjuster(std::function<void(int &)> adjuster);

    Qt::Orientation orientation() const { return m_orientation; }
    ZMaskWidget *maskWidget() const { return m_mask; }

    StateFactory idleState;
    StateFactory pressedState;
    StateFactory waitingState;
    StateFactory draggingState;

signals:
    void dragDown(int delta);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    template <class E>
    void post(const QPoint &pos);
    int along(const QPoint &from, const QPoint &to) const;
    void reportDrag(const QPoint &release);
    void paintDrag(QPainter &painter);

    Qt::Orientation m_orientation;
    QPointer<ZMaskWidget> m_mask;
    QPoint m_pressPosition;
    QPoint m_currentPosition;
    std::function<void(int &)> m_deltaAdjuster;
};

// A horizontal drag line.
class ZV_EXPORT ZHorizontalDragLine : public ZDragLine
{
    Q_OBJECT

public:
    explicit ZHorizontalDragLine(QWidget *parent = nullptr);
};
