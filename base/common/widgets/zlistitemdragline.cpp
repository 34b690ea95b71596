#include "base/common/widgets/zlistitemdragline.h"

#include <QBoxLayout>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>

#include "base/common/zobjectseeker.h"

namespace LIDL = __ZListItemDragLine;

namespace {
int listItemDragLineSum(int a, int b)
{
    return int(qMin<qint64>(qint64(a) + b, QWIDGETSIZE_MAX));
}
} // namespace

ZListItemDragLine::ZListItemDragLine(QListWidgetItem *item, QWidget *content, const QColor &handleColor,
                                     int thickness, int orientation)
    : QWidget(nullptr)
    , m_item(item)
    , m_handle(new QWidget(this))
    , m_handleColor(handleColor)
    , m_orientation(orientation)
{
    QBoxLayout *layout;
    if (orientation == Qt::Vertical) {
        layout = new QVBoxLayout(this);
        m_handle->setFixedHeight(thickness);
        m_minimumExtent = listItemDragLineSum(thickness, content ? content->minimumHeight() : 0);
        m_maximumExtent = listItemDragLineSum(thickness, content ? content->maximumHeight() : QWIDGETSIZE_MAX);
    } else {
        layout = new QHBoxLayout(this);
        m_handle->setFixedWidth(thickness);
        m_minimumExtent = listItemDragLineSum(thickness, content ? content->minimumWidth() : 0);
        m_maximumExtent = listItemDragLineSum(thickness, content ? content->maximumWidth() : QWIDGETSIZE_MAX);
    }
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    layout->addWidget(m_handle);

    m_handle->installEventFilter(this);
    if (orientation == Qt::Vertical)
        inHotZone = [](int, int height, QPoint pos) { return pos.y() >= height - 5; };
    else
        inHotZone = [](int width, int, QPoint pos) { return pos.x() >= width - 5; };

    ObjectSeeker(this).descendants(true).inherits("QWidget").forEach([this](QObject *const &object) {
        auto *widget = static_cast<QWidget *>(object);
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    });

    normalState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        setCursor(Qt::ArrowCursor);
        auto state = QSharedPointer<State>::create();
        auto toEdge = makeTransition(edgeState, {});
        toEdge->guard = [this](QSharedPointer<Event> e) { return !hot(e); };
        state->insertTransition(LIDL::MouseMoveEvent::Name, toEdge);
        return state;
    };
    edgeState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        setCursor(Qt::SizeVerCursor);
        auto state = QSharedPointer<State>::create();
        auto toNormal = makeTransition(normalState, {});
        toNormal->guard = [this](QSharedPointer<Event> e) { return hot(e); };
        state->insertTransition(LIDL::MouseMoveEvent::Name, toNormal);
        state->addTransition(LIDL::MousePressEvent::Name, draggingState);
        return state;
    };
    draggingState = [this](QSharedPointer<State>, QSharedPointer<Event> trigger) {
        const QSize start = m_item ? m_item->sizeHint() : QSize();
        const QPoint press = trigger ? std::any_cast<QPoint>(trigger->payload) : QPoint();
        auto state = QSharedPointer<State>::create();
        state->addTransition(LIDL::MouseMoveEvent::Name, stayInState,
                             [this, start, press](QSharedPointer<State>, QSharedPointer<Event> e) {
                                 resizeItem(std::any_cast<QPoint>(e->payload), start, press);
                                 runEventCallback({}, e);
                             });
        state->addTransition(LIDL::MouseReleaseEvent::Name, edgeState);
        return state;
    };
    init(normalState);
}

bool ZListItemDragLine::hot(const QSharedPointer<Event> &event) const
{
    return inHotZone && inHotZone(width(), height(), std::any_cast<QPoint>(event->payload));
}

void ZListItemDragLine::resizeItem(const QPoint &pointer, QSize start, const QPoint &press)
{
    if (!m_item)
        return;
    if (m_orientation == Qt::Vertical) {
        const int height = qBound(m_minimumExtent, start.height() + (pointer.y() - press.y()), m_maximumExtent);
        m_item->setSizeHint(QSize(100, height));
    } else {
        const int width = qBound(m_minimumExtent, start.width() + (pointer.x() - press.x()), m_maximumExtent);
        m_item->setSizeHint(QSize(width, 100));
    }
}

bool ZListItemDragLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_handle) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(m_handle);
            painter.fillRect(painter.viewport(), m_handleColor);
        }
        return QWidget::eventFilter(watched, event);
    }

    QSharedPointer<Event> posted;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        posted = QSharedPointer<LIDL::MousePressEvent>::create();
        break;
    case QEvent::MouseMove:
        posted = QSharedPointer<LIDL::MouseMoveEvent>::create();
        break;
    case QEvent::MouseButtonRelease:
        posted = QSharedPointer<LIDL::MouseReleaseEvent>::create();
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    QPoint pos = mouse->pos();
    // Nested widgets report in their own coordinates; the hot zone is measured on the drag line
    if (watched != this && watched->isWidgetType())
        pos = static_cast<QWidget *>(watched)->mapTo(this, pos);
    posted->payload = pos;
    // Shared, so that an event dispatched after this call returns touches nothing gone
    struct Outcome
    {
        bool handled = false;
        QMouseEvent *mouse = nullptr;
    };
    auto outcome = QSharedPointer<Outcome>::create();
    outcome->mouse = mouse;
    posted->callback = [outcome]() {
        outcome->handled = true;
        if (outcome->mouse)
            outcome->mouse->accept();
    };
    postEvent(posted);
    outcome->mouse = nullptr;
    return outcome->handled;
}
