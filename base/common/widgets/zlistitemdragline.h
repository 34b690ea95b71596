#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

#include "base/core/zevent.h"
#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

class QListWidgetItem;

namespace __ZListItemDragLine {
// Pointer positions in drag-line coordinates; the callback marks the Qt event as handled.
struct MousePressEvent : Event
{
    ZV_EVENT_NAME("MousePressEvent")
};
struct MouseMoveEvent : Event
{
    ZV_EVENT_NAME("MouseMoveEvent")
};
struct MouseReleaseEvent : Event
{
    ZV_EVENT_NAME("MouseReleaseEvent")
};
} // namespace __ZListItemDragLine

// The widget of a list item: a content widget with a thin handle bar along its far edge; dragging
// near that edge resizes the list item.
class ZV_EXPORT ZListItemDragLine : public QWidget, public StateMachine
{
    Q_OBJECT

public:
    ZListItemDragLine(QListWidgetItem *item, QWidget *content, const QColor &handleColor, int thickness,
                      int orientation = Qt::Vertical);

    QWidget *handle() const { return m_handle; }
    int minimumExtent() const { return m_minimumExtent; }
    int maximumExtent() const { return m_maximumExtent; }

    std::function<bool(int width, int height, QPoint pos)> inHotZone;

    StateFactory normalState;
    StateFactory edgeState;
    StateFactory draggingState;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resizeItem(const QPoint &pointer, QSize start, const QPoint &press);
    bool hot(const QSharedPointer<Event> &event) const;

    QListWidgetItem *m_item;
    QWidget *m_handle;
    QColor m_handleColor;
    int m_minimumExtent = 0;
    int m_maximumExtent = 0;
    int m_orientation;
};
