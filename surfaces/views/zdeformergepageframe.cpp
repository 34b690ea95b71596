// The editor page's frameless window: a state machine fed by the page's own mouse events moves it
// by its title band and resizes it by its edges.
#include "surfaces/views/zdeformergepage.h"

#include <QFrame>
#include <QMouseEvent>
#include <QAbstractButton>

#include "base/core/zevent.h"
#include "base/core/zstate.h"

namespace {

constexpr int kTitleBand = 30;
constexpr int kEdgeBand = 2;

struct MergePressEvent : Event
{
    ZV_EVENT_NAME("MergePressEvent")
};
struct MergeMoveEvent : Event
{
    ZV_EVENT_NAME("MergeMoveEvent")
};
struct MergeDragEvent : Event
{
    ZV_EVENT_NAME("MergeDragEvent")
};
struct MergeBoundEvent : Event
{
    ZV_EVENT_NAME("MergeBoundEvent")
};
struct MergeHeaderEvent : Event
{
    ZV_EVENT_NAME("MergeHeaderEvent")
};
struct MergeNoneEvent : Event
{
    ZV_EVENT_NAME("MergeNoneEvent")
};
struct MergeLeaveEvent : Event
{
    ZV_EVENT_NAME("MergeLeaveEvent")
};

template <typename E>
QSharedPointer<Event> frameEvent(std::any payload = {})
{
    auto event = QSharedPointer<E>::create();
    event->payload = std::move(payload);
    return event;
}

} // namespace

void ZDeforMergePage::initFrameMachine()
{
    m_idleState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::ArrowCursor); };
        state->addTransition(MergeBoundEvent::Name, m_borderState);
        state->addTransition(MergeHeaderEvent::Name, m_headerState);
        return state;
    };
    m_borderState = [this](QSharedPointer<State>, QSharedPointer<Event> event) {
        auto state = makeEdgeState(
            event, {MergeBoundEvent::Name, MergeNoneEvent::Name, MergeDragEvent::Name},
            [this](int edges) { showEdgeCursor(this, edges); },
            [this](const QPoint &to, int edges) { resizeByDrag(to, edges); }, m_idleState);
        state->addTransition(MergeHeaderEvent::Name, m_headerState);
        return state;
    };
    m_headerState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::ArrowCursor); };
        state->addTransition(MergeNoneEvent::Name, m_idleState);
        state->addTransition(MergeBoundEvent::Name, m_borderState);
        state->addTransition(MergePressEvent::Name, stayInState, storeEventPayload);
        state->addTransition(MergeDragEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            moveByDrag(from, std::any_cast<QPoint>(e->payload));
        });
        return state;
    };
    m_trackingState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(m_idleState);
        state->addTransition(MergeMoveEvent::Name, stayInState, [this](QSharedPointer<State>, QSharedPointer<Event> e) {
            hitTest(std::any_cast<QPoint>(e->payload));
        });
        state->addTransition(MergeLeaveEvent::Name, m_trackingState);
        return state;
    };
    init(m_trackingState);
}

void ZDeforMergePage::hitTest(const QPoint &p)
{
    const int w = width();
    const int h = height();
    const QRect inner(QPoint(kEdgeBand, kEdgeBand), QPoint(w - 1 - kEdgeBand, h - 1 - kEdgeBand));
    if (inner.contains(p)) {
        // The title band is 2 <= y <= 31
        if (p.y() >= kEdgeBand + kTitleBand)
            postEvent(frameEvent<MergeNoneEvent>());
        else
            postEvent(frameEvent<MergeHeaderEvent>());
        return;
    }
    int edges = 0;
    if (p.x() <= kEdgeBand)
        edges |= 1;
    if (p.x() >= w - 1 - kEdgeBand)
        edges |= 2;
    if (p.y() <= kEdgeBand)
        edges |= 4;
    if (p.y() >= h - 1 - kEdgeBand)
        edges |= 8;
    if (edges)
        postEvent(frameEvent<MergeBoundEvent>(edges));
    else
        postEvent(frameEvent<MergeNoneEvent>());
}

void ZDeforMergePage::resizeByDrag(const QPoint &global, int edges)
{
    QRect g = geometry();
    // Edges stop where the page reaches its minimum size
    if (edges & 1)
        g.setLeft(qMin(global.x(), g.right() + 1 - minimumWidth()));
    if (edges & 2)
        g.setRight(qMax(global.x(), g.left() + minimumWidth() - 1));
    if (edges & 4)
        g.setTop(qMin(global.y(), g.bottom() + 1 - minimumHeight()));
    if (edges & 8)
        g.setBottom(qMax(global.y(), g.top() + minimumHeight() - 1));
    setGeometry(g);
}

void ZDeforMergePage::moveByDrag(QSharedPointer<State> from, const QPoint &global)
{
    if (!from->data.has_value())
        return;
    QPoint press = std::any_cast<QPoint>(from->data);
    if (m_btnMax->isChecked()) {
        // Maximised: restore first, keeping the pointer's share of the width
        const int normalWidth = m_normalGeometry.width() > 0 ? m_normalGeometry.width() : 680;
        press.setX(width() > 0 ? normalWidth * global.x() / width() : 0);
        from->data = press;
        m_btnMax->setChecked(false);
        return;
    }
    move(global - press);
}

void ZDeforMergePage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    postEvent(frameEvent<MergePressEvent>(event->pos()));
    QDialog::mousePressEvent(event);
}

void ZDeforMergePage::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QDialog::mouseReleaseEvent(event);
}

void ZDeforMergePage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_title->geometry().contains(event->pos()))
        m_btnMax->toggle();
    QDialog::mouseDoubleClickEvent(event);
}

void ZDeforMergePage::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressed)
        postEvent(frameEvent<MergeDragEvent>(event->globalPos()));
    else
        postEvent(frameEvent<MergeMoveEvent>(event->pos()));
}

void ZDeforMergePage::leaveEvent(QEvent *event)
{
    postEvent(frameEvent<MergeLeaveEvent>());
    QDialog::leaveEvent(event);
}

void ZDeforMergePage::enterFrameContent()
{
    postEvent(frameEvent<MergeNoneEvent>());
}
