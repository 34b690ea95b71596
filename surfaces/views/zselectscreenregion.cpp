#include "surfaces/views/zselectscreenregion.h"

#include <QWindow>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "base/core/zmsgengine.h"
#include "surfaces/views/zselectscreenregionevents.h"
#include "base/core/zstate.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

using namespace SelectScreenRegion;

namespace {

template <typename E>
QSharedPointer<Event> regionEvent(std::any payload = {})
{
    auto event = QSharedPointer<E>::create();
    event->payload = std::move(payload);
    return event;
}

ZUILIB::ZToolButton *regionButton(QWidget *parent, const QString &caption, const char *strip, const char *colour)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setText(QStringLiteral("  ") + caption);
    button->setFixedSize(64, 20);
    const QColor textColour = QColor(QLatin1String(colour));
    ZUILIB::setButtonImageWithLayout(button, ZUILIB::sharedImage(QLatin1String(strip)), {},
                                     [textColour](QPainter &painter, const QString &text) {
                                         painter.setPen(textColour);
                                         painter.drawText(painter.viewport(), Qt::AlignCenter, text);
                                     });
    return button;
}

} // namespace

QString regionToString(int x, int y, int right, int bottom)
{
    return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(right).arg(bottom);
}

ZSelectScreenRegion::ZSelectScreenRegion(int callerInt, const QString &callerString, QWidget *parent)
    : QDialog(parent), callerInt(callerInt), callerString(callerString)
{
    setObjectName(QStringLiteral("ZSelectScreenRegion"));
    setWindowTitle(tr("ZSelectScreenRegion"));
    resize(400, 300);
    setStyleSheet(QString());
    setMouseTracking(true);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    tools = new QFrame(this);
    tools->setFixedSize(130, 26);
    tools->setStyleSheet(QStringLiteral("background:#ffffff;border-radius: 3px;"));
    auto *layout = new QHBoxLayout(tools);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    cancel = regionButton(tools, tr("取消"), ":/monitoredit/Resources/monitoredit/btn_shotcancel_dis_nor_hot_pre.png",
                          "#ff4141");
    confirm = regionButton(tools, tr("确定"),
                           ":/monitoredit/Resources/monitoredit/btn_shotcomplete_dis_nor_hot_pre.png", "#02c8aa");
    layout->addWidget(cancel);
    layout->addWidget(confirm);

    info = new QLabel(this);
    info->setFixedSize(165, 48);
    info->setStyleSheet(QStringLiteral("background:rgba(11, 11, 11, 200);color:#ffffff;border: 1px solid #cccdd1;"));

    connect(confirm, &QAbstractButton::clicked, this, [this]() { report(currentRegion); });
    connect(cancel, &QAbstractButton::clicked, this, [this]() { report(startingRegion); });

    initStateMachine();
}

ZSelectScreenRegion::~ZSelectScreenRegion() = default;

void ZSelectScreenRegion::initStateMachine()
{
    idleStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::ArrowCursor); };
        state->addTransition(RegionBoundEvent::Name, edgeStateFactory);
        state->addTransition(RegionCenterEvent::Name, insideStateFactory);
        return state;
    };
    edgeStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event> event) {
        auto state = makeEdgeState(
            event, {RegionBoundEvent::Name, RegionNoneEvent::Name, RegionDragEvent::Name},
            [this](int edges) { setEdgeCursor(edges); },
            [this](const QPoint &to, int edges) { resizeTo(to, edges); }, idleStateFactory);
        state->addTransition(RegionCenterEvent::Name, insideStateFactory);
        return state;
    };
    insideStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::SizeAllCursor); };
        state->addTransition(RegionNoneEvent::Name, idleStateFactory);
        state->addTransition(RegionBoundEvent::Name, edgeStateFactory);
        state->addTransition(RegionPressEvent::Name, stayInState, storeEventPayload);
        state->addTransition(RegionDragEvent::Name, stayInState,
                             [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
                                 // a drag without a press inside has no press position: nothing moves
                                 if (from->data.type() == typeid(QPoint))
                                     moveTo(std::any_cast<QPoint>(e->payload), std::any_cast<QPoint>(from->data));
                             });
        return state;
    };
    outerStateFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(idleStateFactory);
        state->addTransition(RegionMoveEvent::Name, stayInState,
                             [this](QSharedPointer<State>, QSharedPointer<Event> e) {
                                 classify(std::any_cast<QPoint>(e->payload));
                             });
        state->addTransition(RegionLeaveEvent::Name, outerStateFactory);
        return state;
    };
    init(outerStateFactory);
}

void ZSelectScreenRegion::classify(const QPoint &pos)
{
    const QRect inner = currentRegion.adjusted(2, 2, -2, -2);
    if (inner.contains(pos)) {
        postEvent(regionEvent<RegionCenterEvent>());
        return;
    }
    int edges = 0;
    if (inner.left() >= pos.x())
        edges |= EdgeLeft;
    if (pos.x() >= inner.right())
        edges |= EdgeRight;
    if (inner.top() >= pos.y())
        edges |= EdgeTop;
    if (pos.y() >= inner.bottom())
        edges |= EdgeBottom;
    if (edges)
        postEvent(regionEvent<RegionBoundEvent>(edges));
    else
        postEvent(regionEvent<RegionNoneEvent>());
}

void ZSelectScreenRegion::setEdgeCursor(int edges)
{
    showEdgeCursor(this, edges);
}

void ZSelectScreenRegion::resizeTo(const QPoint &pos, int edges)
{
    if (edges & EdgeLeft)
        currentRegion.setLeft(pos.x());
    if (edges & EdgeRight)
        currentRegion.setRight(pos.x());
    if (edges & EdgeTop)
        currentRegion.setTop(pos.y());
    if (edges & EdgeBottom)
        currentRegion.setBottom(pos.y());
    compose();
    tools->hide();
    placeInfo();
}

void ZSelectScreenRegion::moveTo(const QPoint &pos, const QPoint &pressPos)
{
    currentRegion.moveTopLeft(pressOrigin + (pos - pressPos));
    compose();
    tools->show();
    placeToolBar();
    placeInfo();
}

void ZSelectScreenRegion::placeToolBar()
{
    const QRect &r = currentRegion;
    tools->setGeometry(QRect(QPoint(r.left() + r.width() - 150, r.top() + r.height() + 3), tools->size()));
}

void ZSelectScreenRegion::placeInfo()
{
    const QRect &r = currentRegion;
    info->setGeometry(QRect(QPoint(r.left() + 28, r.top() + 10), info->size()));
    info->setText(QStringLiteral("X:%1,Y:%2 [%3X%4]\n").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()) +
                  tr("鼠标双击,确定选区!"));
}

void ZSelectScreenRegion::setRegion(int index, const QString &caption, const QRect &r, bool full)
{
    screenIndex = index;
    text = caption;
    fullScreen = full;
    currentRegion = r;
    startingRegion = r;
    tools->show();
    placeToolBar();
    placeInfo();
}

void ZSelectScreenRegion::showOnScreen(const QRect &geometry, QScreen *target)
{
    screen = target;
    setCursor(Qt::CrossCursor);
    // On the display's own screen: another screen of the X server is a desktop of its own, where
    // the geometry alone would leave the picker on the first one
    if (target) {
        if (!windowHandle())
            create();
        if (windowHandle() && windowHandle()->screen() != target)
            windowHandle()->setScreen(target);
    }
    setGeometry(geometry);
    monitorArea = QRect(QPoint(0, 0), geometry.size());
    // The monitor as it is before this window covers it; where the platform cannot grab the
    // desktop, the first paint grabs at the window instead.
    if (target) {
        screenPicture = target->grabWindow(0, geometry.x(), geometry.y(), geometry.width(), geometry.height());
        if (!screenPicture.isNull()) {
            backBuffer = screenPicture.copy();
            capturePending = false;
            compose();
        }
    }
    setFocus();
    activateWindow();
    show();
}

void ZSelectScreenRegion::compose()
{
    if (screenPicture.isNull())
        return;
    backBuffer = screenPicture.copy();
    {
        QPainter painter(&backBuffer);
        painter.drawPixmap(backBuffer.rect(), QPixmap(QStringLiteral(":/public/Resources/public/selectRegionBG.png")));
        const QRect r = currentRegion.normalized();
        painter.drawPixmap(r, screenPicture, r);
        painter.setPen(QPen(QColor(QStringLiteral("#2881ef")), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(currentRegion);
    }
    update();
}

void ZSelectScreenRegion::mousePressEvent(QMouseEvent *event)
{
    pressed = true;
    pressOrigin = currentRegion.topLeft();
    postEvent(regionEvent<RegionPressEvent>(event->pos()));
}

void ZSelectScreenRegion::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if ((event->buttons() & Qt::LeftButton) && pressed)
        postEvent(regionEvent<RegionDragEvent>(pos));
    else
        postEvent(regionEvent<RegionMoveEvent>(pos));
    if (!currentRegion.contains(pos) && !pressed)
        postEvent(regionEvent<RegionLeaveEvent>());
}

void ZSelectScreenRegion::mouseReleaseEvent(QMouseEvent *)
{
    pressed = false;
    // an edge dragged across the opposite one leaves an inverted region: put it right way round
    if (!currentRegion.isValid() && !currentRegion.isNull()) {
        currentRegion = currentRegion.normalized();
        compose();
    }
    tools->show();
    placeToolBar();
    placeInfo();
    info->show();
}

void ZSelectScreenRegion::mouseDoubleClickEvent(QMouseEvent *)
{
    report(currentRegion);
}

void ZSelectScreenRegion::paintEvent(QPaintEvent *)
{
    if (capturePending) {
        if (screen) {
            const QPixmap grabbed = screen->grabWindow(winId());
            screenPicture = grabbed.copy(QRect(QPoint(0, 0), size()));
        }
        capturePending = false;
        if (!screenPicture.isNull())
            backBuffer = screenPicture.copy();
        compose();
    }
    QPainter painter(this);
    if (!backBuffer.isNull())
        painter.drawPixmap(0, 0, backBuffer);
    const QRect &r = currentRegion;
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    const QPoint points[] = {{l, t},         {l + w, t},         {l, t + h},         {l + w, t + h},
                             {l + w / 2, t}, {l, t + h / 2},     {l + w / 2, t + h}, {l + w, t + h / 2}};
    const QPixmap handle(QStringLiteral(":/monitoredit/Resources/monitoredit/icon_screenshotdoat.png"));
    for (const QPoint &p : points)
        painter.drawPixmap(QRect(p.x() - 4, p.y() - 4, 8, 8), handle);
}

QRect ZSelectScreenRegion::reportable(const QRect &r) const
{
    QRect result = r.normalized();
    if (!monitorArea.isEmpty())
        result = result.intersected(monitorArea);
    return result;
}

void ZSelectScreenRegion::report(const QRect &r)
{
    if (reported)
        return;
    reported = true;
    const QRect out = reportable(r);
    const QString regionText = regionToString(out.x(), out.y(), out.x() + out.width(), out.y() + out.height());
    deleteLater();
    zmsg::post<ZMsg::RegionResult>(
        nullptr, ZSelectScreenRegionResult(screenIndex, text, regionText, callerInt, callerString, fullScreen), true);
}
