#include "base/common/widgets/borderadjustfilter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace BAF = __BorderAdjustFilterSpace;

BorderAdjustFilter::BorderAdjustFilter(QWidget *window, QWidget *header)
    : QObject(window)
    , window(window)
    , header(header)
{
    window->installEventFilter(this);
    window->setMouseTracking(true);
    if (header)
        header->setMouseTracking(true);
    borderWidth = 3;
    applyMargins();
    geometrySetter = [](QWidget *w, const QRect &r) { w->setGeometry(r); };

    releasedState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(BAF::MouseMoveEvent::Name, stayInState, [this](QSharedPointer<State>, QSharedPointer<Event> e) {
            classify(std::any_cast<QPoint>(e->payload));
        });
        state->addTransition(BAF::MousePressEvent::Name, pressedState);
        return state;
    };
    pressedState = [this](QSharedPointer<State>, QSharedPointer<Event> trigger) {
        const QPoint press = trigger ? std::any_cast<QPoint>(trigger->payload) : QPoint();
        auto state = QSharedPointer<State>::create();
        state->addTransition(BAF::MouseReleaseEvent::Name, releasedState);
        auto drag = makeTransition(draggingState, {});
        drag->guard = [this, press](QSharedPointer<Event> e) {
            const QPoint pos = std::any_cast<QPoint>(e->payload);
            if ((pos - press).manhattanLength() <= QApplication::startDragDistance())
                return true;
            post<BAF::DragBeginEvent>(pos);
            return false;
        };
        state->insertTransition(BAF::MouseMoveEvent::Name, drag);
        return state;
    };
    draggingState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(BAF::MouseReleaseEvent::Name, releasedState);
        state->addTransition(BAF::MouseMoveEvent::Name, draggingState, [this](QSharedPointer<State>, QSharedPointer<Event> e) {
            post<BAF::DragMoveEvent>(e->payload);
        });
        return state;
    };

    normalState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        this->window->setCursor(Qt::ArrowCursor);
        auto state = QSharedPointer<State>::create();
        state->addTransition(BAF::MoveBorderEvent::Name, borderState);
        state->addTransition(BAF::MoveHeaderEvent::Name, headerState);
        return state;
    };
    borderState = [this](QSharedPointer<State>, QSharedPointer<Event> trigger) {
        const int mask = trigger ? std::any_cast<int>(trigger->payload) : 0;
        setCursorForMask(mask);
        auto state = QSharedPointer<State>::create();
        state->data = mask;
        state->addTransition(BAF::MoveBorderEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            from->data = e->payload;
            setCursorForMask(std::any_cast<int>(e->payload));
        });
        state->addTransition(BAF::DragMoveEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            resizeTo(std::any_cast<QPoint>(e->payload), std::any_cast<int>(from->data));
        });
        state->addTransition(BAF::MoveNormalEvent::Name, normalState);
        state->addTransition(BAF::MoveHeaderEvent::Name, headerState);
        return state;
    };
    headerState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        this->window->setCursor(Qt::ArrowCursor);
        auto state = QSharedPointer<State>::create();
        state->addTransition(BAF::MoveNormalEvent::Name, normalState);
        state->addTransition(BAF::MoveBorderEvent::Name, borderState);
        state->addTransition(BAF::DragBeginEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            from->data = beginHeaderDrag(std::any_cast<QPoint>(e->payload));
        });
        state->addTransition(BAF::DragMoveEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            const QPoint *offset = std::any_cast<QPoint>(&from->data);
            if (offset)
                this->window->move(this->window->mapToGlobal(std::any_cast<QPoint>(e->payload)) - *offset);
        });
        state->addTransition(BAF::DoubleClickedEvent::Name, stayInState,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { toggleWindowState(); });
        return state;
    };
    rootState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(releasedState);
        state->addSubMachine(normalState);
        return state;
    };
    init(rootState);
}

void BorderAdjustFilter::setFullScreenOnDoubleClick(bool fullScreen)
{
    fullScreenOnDoubleClick = fullScreen;
}

template <class E>
void BorderAdjustFilter::post(std::any payload)
{
    auto event = QSharedPointer<E>::create();
    event->payload = std::move(payload);
    postEvent(event);
}

void BorderAdjustFilter::applyMargins()
{
    const int m = window->isMaximized() ? 0 : borderWidth;
    window->setContentsMargins(m, m, m, m);
}

int BorderAdjustFilter::edgeMask(const QPoint &p) const
{
    const int b = window->isMaximized() ? 0 : borderWidth;
    const QRect inner = QRect(0, 0, window->width(), window->height()).adjusted(b, b, -b, -b);
    if (inner.contains(p))
        return 0;
    int mask = 0;
    if (p.x() <= 2)
        mask |= Left;
    if (p.x() >= window->width() - b)
        mask |= Right;
    if (p.y() <= 2)
        mask |= Top;
    if (p.y() >= window->height() - b)
        mask |= Bottom;
    return mask;
}

void BorderAdjustFilter::classify(const QPoint &p)
{
    const int b = window->isMaximized() ? 0 : borderWidth;
    const QRect inner = QRect(0, 0, window->width(), window->height()).adjusted(b, b, -b, -b);
    if (inner.contains(p)) {
        if (header && header->geometry().contains(p))
            post<BAF::MoveHeaderEvent>(p);
        else
            post<BAF::MoveNormalEvent>();
        return;
    }
    post<BAF::MoveBorderEvent>(edgeMask(p));
}

void BorderAdjustFilter::setCursorForMask(int mask)
{
    switch (mask) {
    case Left:
    case Right:
        window->setCursor(Qt::SizeHorCursor);
        break;
    case Top:
    case Bottom:
        window->setCursor(Qt::SizeVerCursor);
        break;
    case Left | Top:
    case Right | Bottom:
        window->setCursor(Qt::SizeFDiagCursor);
        break;
    case Right | Top:
    case Left | Bottom:
        window->setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        break;
    }
}

void BorderAdjustFilter::resizeTo(const QPoint &pos, int mask)
{
    const QPoint g = window->mapToGlobal(pos);
    QRect r = window->geometry();
    const int minW = window->minimumWidth();
    const int minH = window->minimumHeight();
    if (mask & Left)
        r.setLeft(qMin(g.x(), r.right() - minW));
    if (mask & Right)
        r.setRight(g.x());
    if (mask & Top)
        r.setTop(qMin(g.y(), r.bottom() - minH));
    if (mask & Bottom)
        r.setBottom(g.y());
    if (geometrySetter)
        geometrySetter(window, r);
}

QPoint BorderAdjustFilter::beginHeaderDrag(const QPoint &p)
{
    if (!window->isMaximized() && !window->isFullScreen())
        return p;
    // Restore first, keeping the pointer at the same relative place across the narrower window.
    const QRect normal = window->normalGeometry();
    const QPoint g = window->mapToGlobal(p);
    const int width = window->width();
    const int x = width > 0 ? int(double(p.x()) / width * normal.width()) : 0;
    window->showNormal();
    window->move(g.x() - x, g.y());
    // The top edge sits at the pointer; measured from where the window really is now.
    return QPoint(x, g.y() - window->y());
}

void BorderAdjustFilter::toggleWindowState()
{
    if (window->isMaximized() || window->isFullScreen())
        window->showNormal();
    else if (fullScreenOnDoubleClick)
        window->showFullScreen();
    else
        window->showMaximized();
}

bool BorderAdjustFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        post<BAF::MousePressEvent>(static_cast<QMouseEvent *>(event)->pos());
        break;
    case QEvent::MouseButtonRelease:
        post<BAF::MouseReleaseEvent>(static_cast<QMouseEvent *>(event)->pos());
        break;
    case QEvent::MouseButtonDblClick:
        post<BAF::DoubleClickedEvent>(static_cast<QMouseEvent *>(event)->pos());
        break;
    case QEvent::MouseMove:
        post<BAF::MouseMoveEvent>(static_cast<QMouseEvent *>(event)->pos());
        break;
    case QEvent::Leave:
        post<BAF::MoveNormalEvent>();
        break;
    case QEvent::WindowStateChange:
        applyMargins();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
