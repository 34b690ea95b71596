// The main window's own frame: the nine-cell background, the title-bar and tool-bar pictures,
// and moving, resizing and maximising with the mouse.

#include <QFrame>
#include <QMouseEvent>
#include <QShowEvent>

#include "sidekicker.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/zstate.h"
#include "zvideoinfodisplay.h"

namespace {
constexpr int kBorder = 3;
constexpr int kHeaderBand = 40;
constexpr int kCornerWidth = 250;
constexpr int kCornerHeight = 80;

QImage picture(const char *name)
{
    return ZUILIB::sharedImage(QStringLiteral(":/Sidekicker/Resources/") + QLatin1String(name));
}

// The frame machine's events: the pointer's moves, drags and presses, and what the border test
// found under it
struct PointEvent : Event
{
    explicit PointEvent(const QPoint &point) { payload = point; }
};
struct ViewMoveEvent : PointEvent
{
    using PointEvent::PointEvent;
    ZV_EVENT_NAME("ViewMoveEvent")
};
struct ViewDragEvent : PointEvent
{
    using PointEvent::PointEvent;
    ZV_EVENT_NAME("ViewDragEvent")
};
struct ViewPressEvent : PointEvent
{
    using PointEvent::PointEvent;
    ZV_EVENT_NAME("ViewPressEvent")
};
struct ViewBoundEvent : Event
{
    explicit ViewBoundEvent(int edges) { payload = edges; }
    ZV_EVENT_NAME("ViewBoundEvent")
};
struct ViewHeaderEvent : Event
{
    ZV_EVENT_NAME("ViewHeaderEvent")
};
struct ViewNoneEvent : Event
{
    ZV_EVENT_NAME("ViewNoneEvent")
};
struct ViewLeaveEvent : Event
{
    ZV_EVENT_NAME("ViewLeaveEvent")
};
} // namespace

QRect Sidekicker::backgroundRect(int cell, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int xs[3] = {0, kCornerWidth, w - kCornerWidth};
    const int ws[3] = {kCornerWidth, w - 2 * kCornerWidth, kCornerWidth};
    const int ys[3] = {0, kCornerHeight, h - kCornerHeight};
    const int hs[3] = {kCornerHeight, h - 2 * kCornerHeight, kCornerHeight};
    if (cell < 0 || cell > 8)
        return QRect();
    // Cells run down each column: 0-2 left, 3-5 middle, 6-8 right
    const int column = cell / 3;
    const int row = cell % 3;
    return QRect(xs[column], ys[row], ws[column], hs[row]);
}

void Sidekicker::initButtonPictures()
{
    const QImage textStrip = picture("btn_btnbg_dis_nor_hot_press.png");
    for (ZUILIB::ZToolButton *button : {m_btnAdd, m_btnSet, m_btnUp, m_btnDown, m_btnDelete})
        ZUILIB::setButtonImageWithLayout(button, textStrip, {}, {});
    setBeginLook(m_running);
    ZUILIB::setButtonImage(m_btnClose, picture("btn_close_dis_nor_hot_press.png"));
    ZUILIB::setButtonImage(m_btnSetting, picture("btn_set_dis_nor_hot_press.png"));
    ZUILIB::setButtonImage(m_btnMin, picture("btn_narrow_dis_nor_hot_press.png"));
    ZUILIB::setCheckedImages(m_btnMax, picture("btn_max_dis_nor.png"), picture("btn_zoom_dis_nor_hot_press.png"));
    m_btnSetting->setToolTip(tr("默认参数设置"));
    setStyleSheet(QStringLiteral("QToolTip{border: 1px solid #000000;background:rgb(24, 28, 37);color:white;}"));
}

void Sidekicker::setBeginLook(bool running)
{
    ZUILIB::setButtonImageWithLayout(
        m_btnBegin, picture(running ? "btn_stopbg_dis_nor_hot_press.png" : "btn_startbg_dis_nor_hot_press.png"), {}, {});
    m_btnBegin->setText(running ? tr("停止") : tr("开始"));
}

Sidekicker::FrameSpot Sidekicker::frameSpotAt(const QPoint &pos, int *edges) const
{
    *edges = 0;
    QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (inner.contains(pos)) {
        inner.setTop(inner.top() + kHeaderBand);
        return inner.contains(pos) ? FrameSpot::Inner : FrameSpot::Header;
    }
    if (pos.x() <= inner.left())
        *edges |= 1;
    if (pos.x() >= inner.right())
        *edges |= 2;
    if (pos.y() <= inner.top())
        *edges |= 4;
    if (pos.y() >= inner.bottom())
        *edges |= 8;
    return *edges ? FrameSpot::Border : FrameSpot::Inner;
}

int Sidekicker::frameEdges() const
{
    if (!current || current->subMachines.isEmpty())
        return 0;
    const QSharedPointer<State> sub = current->subMachines.first()->current;
    const int *edges = sub && m_frameState == FrameState::Border ? std::any_cast<int>(&sub->data) : nullptr;
    return edges ? *edges : 0;
}

void Sidekicker::borderTest(const QPoint &pos)
{
    int edges = 0;
    switch (frameSpotAt(pos, &edges)) {
    case FrameSpot::Border: postEvent(QSharedPointer<ViewBoundEvent>::create(edges)); break;
    case FrameSpot::Header: postEvent(QSharedPointer<ViewHeaderEvent>::create()); break;
    case FrameSpot::Inner: postEvent(QSharedPointer<ViewNoneEvent>::create()); break;
    }
}

void Sidekicker::frameInner()
{
    postEvent(QSharedPointer<ViewNoneEvent>::create());
}

void Sidekicker::resizeByEdges(int edges, const QPoint &q)
{
    // Each dragged edge stops where the window reaches its minimum size
    QRect r = geometry();
    const QSize minimum = minimumSize().expandedTo(minimumSizeHint());
    if (edges & 1)
        r.setLeft(qMin(q.x(), r.right() - minimum.width() + 1));
    if (edges & 2)
        r.setRight(qMax(q.x(), r.left() + minimum.width() - 1));
    if (edges & 4)
        r.setTop(qMin(q.y(), r.bottom() - minimum.height() + 1));
    if (edges & 8)
        r.setBottom(qMax(q.y(), r.top() + minimum.height() - 1));
    setGeometry(r);
}

QPoint Sidekicker::moveByGrab(const QPoint &grab, const QPoint &q)
{
    if (m_btnMax->isChecked()) {
        // Restored first; the grab keeps its share of the title's width on the smaller window
        const QPoint restored(m_normalRect.width() * q.x() / qMax(1, width()), grab.y());
        m_btnMax->setChecked(false);
        return restored;
    }
    move(q - grab);
    return grab;
}

void Sidekicker::initStateMachine()
{
    const auto arrow = [this](FrameState state) {
        return [this, state] {
            m_frameState = state;
            setCursor(Qt::ArrowCursor);
        };
    };
    m_rootFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto root = QSharedPointer<State>::create();
        root->addTransition(ViewMoveEvent::Name, stayInState, [this](QSharedPointer<State>, QSharedPointer<Event> e) {
            borderTest(std::any_cast<QPoint>(e->payload));
        });
        root->addTransition(ViewLeaveEvent::Name, m_rootFactory);
        root->addSubMachine(m_idleFactory);
        return root;
    };
    m_idleFactory = [this, arrow](QSharedPointer<State>, QSharedPointer<Event>) {
        auto idle = QSharedPointer<State>::create();
        idle->onEntry = arrow(FrameState::Idle);
        idle->addTransition(ViewBoundEvent::Name, m_borderFactory);
        idle->addTransition(ViewHeaderEvent::Name, m_headerFactory);
        return idle;
    };
    m_borderFactory = [this](QSharedPointer<State>, QSharedPointer<Event> cause) {
        auto border = QSharedPointer<State>::create();
        const int edges = cause ? std::any_cast<int>(cause->payload) : 0;
        border->data = edges;
        border->onEntry = [this, edges] {
            m_frameState = FrameState::Border;
            showEdgeCursor(this, edges);
        };
        border->addTransition(ViewBoundEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            from->data = e->payload;
            showEdgeCursor(this, std::any_cast<int>(e->payload));
        });
        border->addTransition(ViewNoneEvent::Name, m_idleFactory);
        border->addTransition(ViewHeaderEvent::Name, m_headerFactory);
        border->addTransition(ViewDragEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            resizeByEdges(std::any_cast<int>(from->data), std::any_cast<QPoint>(e->payload));
        });
        return border;
    };
    m_headerFactory = [this, arrow](QSharedPointer<State>, QSharedPointer<Event>) {
        auto header = QSharedPointer<State>::create();
        header->onEntry = arrow(FrameState::Header);
        header->addTransition(ViewNoneEvent::Name, m_idleFactory);
        header->addTransition(ViewBoundEvent::Name, m_borderFactory);
        header->addTransition(ViewPressEvent::Name, stayInState, storeEventPayload);
        header->addTransition(ViewDragEvent::Name, stayInState, [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
            // No press since the header state was entered: no grab point, no move
            if (const QPoint *grab = std::any_cast<QPoint>(&from->data))
                from->data = moveByGrab(*grab, std::any_cast<QPoint>(e->payload));
        });
        return header;
    };
    init(m_rootFactory);
}

void Sidekicker::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    postEvent(QSharedPointer<ViewPressEvent>::create(event->pos()));
    bool onRow = false;
    for (ZVideoInfoDisplay *row : taskRows())
        onRow = onRow || QRect(row->mapToGlobal(QPoint()), row->size()).contains(event->globalPos());
    if (!onRow) {
        clearSelection();
        updateSelectionButtons();
    }
}

void Sidekicker::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressed)
        postEvent(QSharedPointer<ViewDragEvent>::create(event->globalPos()));
    else
        postEvent(QSharedPointer<ViewMoveEvent>::create(event->pos()));
}

void Sidekicker::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void Sidekicker::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_head->geometry().contains(event->pos()))
        m_btnMax->setChecked(!m_btnMax->isChecked());
}

void Sidekicker::leaveEvent(QEvent *)
{
    postEvent(QSharedPointer<ViewLeaveEvent>::create());
}

void Sidekicker::showEvent(QShowEvent *)
{
    m_normalRect = normalGeometry();
}
