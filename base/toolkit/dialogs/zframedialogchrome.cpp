// ZFrameDialog: dragging, edge resizing, maximising and the wrapper's shadow.

#include "base/toolkit/dialogs/zframedialog.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include "base/toolkit/dialogs/zframeadapterevents.h"
#include "base/core/zstate.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

template <typename E>
QSharedPointer<Event> adapterEvent(std::any payload = {})
{
    auto event = QSharedPointer<E>::create();
    event->payload = std::move(payload);
    return event;
}

struct ShadowSet
{
    QImage corner, afterCorner, edge, beforeCorner;
};

const ShadowSet &shadowSet(bool highlighted)
{
    auto load = [](const char *prefix) {
        const QString base = QStringLiteral(":/dialog/Resources/dialog/icon_") + QLatin1String(prefix);
        return ShadowSet{QImage(base + QStringLiteral("yuanjiao.png")), QImage(base + QStringLiteral("yuanjiao2.png")),
                         QImage(base + QStringLiteral("zhi.png")), QImage(base + QStringLiteral("yuanjiao3.png"))};
    };
    static const ShadowSet normal = load("tan");
    static const ShadowSet selected = load("seltan");
    return highlighted ? selected : normal;
}

} // namespace

void ZFrameDialog::initStateMachine()
{
    idleStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::ArrowCursor); };
        state->addTransition(AdapterBoundEvent::Name, edgeStateFactory);
        state->addTransition(AdapterHeaderEvent::Name, headerStateFactory);
        return state;
    };
    edgeStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event> event) {
        auto state = makeEdgeState(
            event, {AdapterBoundEvent::Name, AdapterNoneEvent::Name, AdapterDragEvent::Name},
            [this](int edges) { setEdgeCursor(edges); },
            [this](const QPoint &to, int edges) { resizeTo(to, edges); }, idleStateFactory);
        state->addTransition(AdapterHeaderEvent::Name, headerStateFactory);
        return state;
    };
    headerStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::ArrowCursor); };
        state->addTransition(AdapterNoneEvent::Name, idleStateFactory);
        state->addTransition(AdapterBoundEvent::Name, edgeStateFactory);
        state->addTransition(AdapterPressEvent::Name, stayInState, storeEventPayload);
        state->addTransition(AdapterDragEvent::Name, stayInState,
                             [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
                                 moveTo(from, std::any_cast<QPoint>(e->payload));
                             });
        return state;
    };
    trackingStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(idleStateFactory);
        state->addTransition(AdapterMoveEvent::Name, stayInState,
                             [this](QSharedPointer<State>, QSharedPointer<Event> e) {
                                 hitTest(std::any_cast<QPoint>(e->payload));
                             });
        state->addTransition(AdapterLeaveEvent::Name, trackingStateFactory);
        return state;
    };
    init(trackingStateFactory);
}

void ZFrameDialog::setEdgeCursor(int edges)
{
    showEdgeCursor(this, edges);
}

void ZFrameDialog::hitTest(const QPoint &pos)
{
    QRect inner = rect().adjusted(2, 2, -2, -2);
    if (inner.contains(pos)) {
        inner.setTop(inner.top() + 38);
        if (inner.contains(pos))
            postEvent(adapterEvent<AdapterNoneEvent>());
        else
            postEvent(adapterEvent<AdapterHeaderEvent>());
        return;
    }
    int edges = 0;
    if (pos.x() <= inner.left())
        edges |= ResizeLeft;
    if (pos.x() >= inner.right())
        edges |= ResizeRight;
    if (pos.y() <= inner.top())
        edges |= ResizeTop;
    if (pos.y() >= inner.bottom())
        edges |= ResizeBottom;
    edges &= int(resizeFlags);
    if (edges)
        postEvent(adapterEvent<AdapterBoundEvent>(edges));
    else
        postEvent(adapterEvent<AdapterNoneEvent>());
}

QWidget *ZFrameDialog::movingWindow()
{
    return isWindow() ? this : parentWidget();
}

void ZFrameDialog::resizeTo(const QPoint &global, int edges)
{
    QWidget *target = movingWindow();
    QRect g = target->geometry();
    const int s = shadowWidth;
    if (edges & ResizeLeft)
        g.setLeft(qMin(global.x() - s, g.right() - target->minimumWidth()));
    if (edges & ResizeRight)
        g.setRight(global.x() + s);
    if (edges & ResizeTop)
        g.setTop(qMin(global.y() - s, g.bottom() - target->minimumHeight()));
    if (edges & ResizeBottom)
        g.setBottom(global.y() + s);
    target->setGeometry(g);
}

void ZFrameDialog::moveTo(QSharedPointer<State> header, const QPoint &global)
{
    if (!header->data.has_value())
        return;
    QPoint grab = std::any_cast<QPoint>(header->data);
    QWidget *target = movingWindow();
    if (!ui->max->isHidden() && ui->max->isChecked()) {
        if (width() > 0)
            grab.setX(restoreGeometry.width() * grab.x() / width());
        header->data = grab;
        ui->max->setChecked(false);
        return;
    }
    target->move(global - grab - QPoint(shadowWidth, shadowWidth));
}

void ZFrameDialog::mousePressEvent(QMouseEvent *event)
{
    mousePressed = true;
    postEvent(adapterEvent<AdapterPressEvent>(event->pos()));
}

void ZFrameDialog::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && mousePressed)
        postEvent(adapterEvent<AdapterDragEvent>(event->globalPos()));
    else
        postEvent(adapterEvent<AdapterMoveEvent>(event->pos()));
}

void ZFrameDialog::mouseReleaseEvent(QMouseEvent *)
{
    mousePressed = false;
}

void ZFrameDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!ui->max->isHidden() && ui->header->geometry().contains(event->pos()))
        ui->max->toggle();
}

void ZFrameDialog::leaveEvent(QEvent *)
{
    postEvent(adapterEvent<AdapterLeaveEvent>());
}

bool ZFrameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ui->centralFrame || watched == ui->buttonGroup) && event->type() == QEvent::Enter) {
        postEvent(adapterEvent<AdapterNoneEvent>());
    } else if (watched == watchedWrapper && watchedWrapper) {
        switch (event->type()) {
        case QEvent::Show:
            if (ui->max->isChecked()) {
                if (watchedWrapper->layout())
                    watchedWrapper->layout()->setContentsMargins(0, 0, 0, 0);
                watchedWrapper->showMaximized();
            }
            break;
        case QEvent::Paint:
            paintShadow(watchedWrapper);
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // X11 has no separate non-client activation: it follows the wrapper's own
            nativeActive = event->type() == QEvent::WindowActivate;
            watchedWrapper->update();
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ZFrameDialog::nativeEventFilter(const QByteArray &, void *, long *)
{
    return false;
}

bool ZFrameDialog::shadowHighlighted() const
{
    QWidget *wrapper = isWindow() ? nullptr : parentWidget();
    return wrapper && QApplication::activeWindow() == wrapper && !nativeActive;
}

void ZFrameDialog::paintShadow(QWidget *wrapper)
{
    const int s = shadowWidth;
    if (s <= 0)
        return;
    QPainter p(wrapper);
    const int w = p.viewport().width();
    const int h = p.viewport().height();
    const ShadowSet &set = shadowSet(shadowHighlighted());
    for (int i = 0; i < 4; ++i) {
        const int length = (i % 2 == 0) ? w : h;
        p.drawImage(QRect(0, 0, s, s), set.corner);
        p.drawImage(QRect(s, 0, s, s), set.afterCorner);
        p.fillRect(QRect(2 * s, 0, length - 4 * s, s), QBrush(set.edge));
        p.drawImage(QRect(length - 2 * s, 0, s, s), set.beforeCorner);
        p.translate(length, 0);
        p.rotate(90);
    }
}

void ZFrameDialog::on_max_toggled(bool checked)
{
    ui->max->setToolTip(checked ? tr("还原") : tr("最大化"));
    QWidget *wrapper = isWindow() ? nullptr : parentWidget();
    if (!wrapper)
        return;
    if (checked) {
        if (wrapper->layout())
            wrapper->layout()->setContentsMargins(0, 0, 0, 0);
        restoreGeometry = wrapper->normalGeometry();
        wrapper->showMaximized();
    } else {
        if (wrapper->layout())
            wrapper->layout()->setContentsMargins(shadowWidth, shadowWidth, shadowWidth, shadowWidth);
        wrapper->showNormal();
        wrapper->setGeometry(restoreGeometry);
    }
}

void ZFrameDialog::setShadowWidth(int width)
{
    shadowWidth = width;
}

void ZFrameDialog::setResizeFlags(ResizeFlags flags)
{
    resizeFlags = flags;
}

void ZFrameDialog::setMaxEnable()
{
    ui->max->show();
}

bool ZFrameDialog::isMaximized() const
{
    return ui->max->isChecked();
}

QRect ZFrameDialog::normalGeometry() const
{
    return restoreGeometry;
}

void ZFrameDialog::setNormalGeomerty(const QRect &geometry)
{
    restoreGeometry = geometry;
}
