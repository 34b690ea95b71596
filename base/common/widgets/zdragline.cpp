#include "base/common/widgets/zdragline.h"

#include <QMouseEvent>
#include <QPainter>

#include "base/common/widgets/zmaskwidget.h"
#include "base/common/zobjectseeker.h"

ZDragLine::ZDragLine(Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent)
    , m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(4);
    else
        setFixedWidth(4);
    setMouseTracking(true);

    idleState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(DragPressEvent::Name, pressedState);
        return state;
    };
    pressedState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(DragReleaseEvent::Name, idleState, [this](QSharedPointer<State>, QSharedPointer<Event> e) {
            reportDrag(std::any_cast<QPoint>(e->payload));
        });
        state->addSubMachine(waitingState);
        return state;
    };
    waitingState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(DragMoveEvent::Name, draggingState);
        return state;
    };
    draggingState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() {
            if (!m_mask)
                return;
            m_mask->setPainter([this](QPainter &painter) { paintDrag(painter); });
            m_mask->show();
        };
        state->onExit = [this]() {
            if (m_mask)
                m_mask->hide();
        };
        state->addTransition(DragMoveEvent::Name, stayInState, [this](QSharedPointer<State>, QSharedPointer<Event>) {
            if (m_mask)
                m_mask->update();
        });
        return state;
    };
    init(idleState);
}

void ZDragLine::setLineWidth(int width)
{
    if (m_orientation == Qt::Horizontal)
        setFixedHeight(width);
    else
        setFixedWidth(width);
}

void ZDragLine::setDeltaAdjuster(std::function<void(int &)> adjuster)
{
    m_deltaAdjuster = std::move(adjuster);
}

template <class E>
void ZDragLine::post(const QPoint &pos)
{
    auto event = QSharedPointer<E>::create();
    event->payload = pos;
    postEvent(event);
}

int ZDragLine::along(const QPoint &from, const QPoint &to) const
{
    return m_orientation == Qt::Horizontal ? to.y() - from.y() : to.x() - from.x();
}

void ZDragLine::reportDrag(const QPoint &release)
{
    int delta = along(m_pressPosition, release);
    if (m_deltaAdjuster)
        m_deltaAdjuster(delta);
    emit dragDown(delta);
}

void ZDragLine::paintDrag(QPainter &painter)
{
    if (!m_mask)
        return;
    // Where the line sits on the overlay, shifted by the drag distance
    QPoint p = m_mask->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
    int d = along(m_pressPosition, m_currentPosition);
    if (m_deltaAdjuster)
        m_deltaAdjuster(d);
    if (m_orientation == Qt::Horizontal)
        p.ry() += d;
    else
        p.rx() += d;
    painter.fillRect(QRect(p, size()), QColor(255, 255, 255, 150));
}

void ZDragLine::enterEvent(QEvent *)
{
    setCursor(m_orientation == Qt::Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void ZDragLine::leaveEvent(QEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void ZDragLine::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->pos();
    post<DragPressEvent>(m_pressPosition);
}

void ZDragLine::mouseMoveEvent(QMouseEvent *event)
{
    m_currentPosition = event->pos();
    post<DragMoveEvent>(m_currentPosition);
}

void ZDragLine::mouseReleaseEvent(QMouseEvent *event)
{
    post<DragReleaseEvent>(event->pos());
}

void ZDragLine::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    auto *panel = qobject_cast<QWidget *>(ObjectSeeker(this).allAncestors(false).inherits("ZFreeLayoutItem").findOne());
    // Outside a floating panel the copy is drawn over the line's own window
    if (!panel && window() != this)
        panel = window();
    if (!panel)
        return;
    m_mask = ZMaskWidget::findOrCreate(panel, QStringLiteral("dragLine"));
    m_mask->raise();
}

ZHorizontalDragLine::ZHorizontalDragLine(QWidget *parent)
    : ZDragLine(Qt::Horizontal, parent)
{
}
