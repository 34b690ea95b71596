#include "surfaces/timeline/effects/zeffectarraypane.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectline.h"
#include "surfaces/timeline/effects/zeffectpanepictures.h"
#include "surfaces/timeline/effects/zeffectrowmachine.h"
#include "surfaces/timeline/effects/ztimeeffecttsetdlg.h"
#include "surfaces/timeline/effects/ztimeeffectview.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace arrayEvents = __ZEffectPaneArray_Space;
// The row's events as the shared machine parts name them
struct ArrayMouseEvents
{
    using PressEvent = arrayEvents::PressEvent;
    using MoveEvent = arrayEvents::MoveEvent;
    using ReleaseEvent = arrayEvents::ReleaseEvent;
    using BeginDragEvent = arrayEvents::BeginDragEvent;
    using DragMoveEvent = arrayEvents::DragMoveEvent;
    using EndDragEvent = arrayEvents::EndDragEvent;
};
using StatePtr = QSharedPointer<State>;
using EventPtr = QSharedPointer<Event>;

ZEffectArrayPane::ZEffectArrayPane(ZEffectItem *item, ZTimeLine *timeLine, QWidget *parent)
    : ZRenderWidget(parent), m_item(item), m_timeLine(timeLine), m_view(qobject_cast<ZTimeEffectView *>(parent))
{
    m_form.setupUi(headerWidget, nullptr);
    headerWidget->installEventFilter(this);
    m_form.name->setText(item ? item->name() : QString());
    setFixedHeight(25);
    ZUILIB::setCheckedImages(m_form.extend, zeffectpanepictures::foldStrip(false), zeffectpanepictures::foldStrip(true));
    m_form.extend->setChecked(true);
    m_form.value->hide();
    m_form.indent->hide();
    timeWidget->installEventFilter(this);
    timeWidget->setMouseTracking(true);
    ZUILIB::setButtonImage(m_form.setting, zeffectpanepictures::settingStrip());
    connect(m_form.setting, &QAbstractButton::clicked, this, &ZEffectArrayPane::slot_setting_clicked);
    initStateMachine();
    if (item) {
        for (int i = 0; i < item->lineCount(); ++i) {
            if (QSharedPointer<ZEffectLine> line = item->line(i))
                connect(line.data(), &ZEffectLine::lineChanged, this, [this] { timeWidget->update(); });
        }
    }
    setStyleSheet(QStringLiteral("background-color:rgb(40, 40, 40);"));
}

ZEffectArrayPane::~ZEffectArrayPane() = default;

void ZEffectArrayPane::slot_setting_clicked()
{
    if (m_item)
        ZTimeEffecttSetDlg::edit(m_item, this);
}

bool ZEffectArrayPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == headerWidget && event->type() == QEvent::Resize) {
        m_form.topPane->setFixedWidth(headerWidget->width());
    } else if (watched == timeWidget) {
        switch (event->type()) {
        case QEvent::Paint:
            if (m_item && m_timeLine) {
                QPainter painter(timeWidget);
                for (int i = 0; i < m_item->lineCount(); ++i)
                    m_item->line(i)->paintInGroupRow(&painter, m_timeLine, timeWidget->height());
            }
            break;
        case QEvent::MouseButtonPress:
            setFocus(Qt::MouseFocusReason);
            post(QSharedPointer<arrayEvents::PressEvent>::create(), static_cast<QMouseEvent *>(event)->pos());
            break;
        case QEvent::MouseMove:
            post(QSharedPointer<arrayEvents::MoveEvent>::create(), static_cast<QMouseEvent *>(event)->pos());
            break;
        case QEvent::MouseButtonRelease:
            post(QSharedPointer<arrayEvents::ReleaseEvent>::create(), static_cast<QMouseEvent *>(event)->pos());
            break;
        default:
            break;
        }
    }
    return ZRenderWidget::eventFilter(watched, event);
}

void ZEffectArrayPane::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete)
        postEvent(QSharedPointer<arrayEvents::InNoneEvent>::create());
    ZRenderWidget::keyPressEvent(event);
}

void ZEffectArrayPane::post(QSharedPointer<Event> event, const QPoint &pos)
{
    zeffectrowmachine::postAt(this, event, pos);
}

QPoint ZEffectArrayPane::posOf(const QSharedPointer<Event> &event)
{
    return zeffectrowmachine::posOf(event);
}

void ZEffectArrayPane::grab(const QPoint &pos)
{
    m_grabbed = false;
    if (!m_item || !m_timeLine)
        return;
    const int t0 = m_timeLine->xToTime(pos.x());
    const ZEffectItem::Near hits = m_item->pointsNear(m_timeLine, pos.x());
    if (m_view && hits.anyUnselected) {
        m_view->clearSelection();
        m_view->selectGroupPoints(m_item->type(), hits.points);
    }
    const int start = m_view ? m_view->fileStartTime() : 0;
    // The hit key frame nearest the press leads the drag; without one the drag does nothing
    for (const std::vector<ZEffectLine::Pos> &line : hits.points) {
        for (ZEffectLine::Pos p : line) {
            const int at = start + p->time;
            if (!m_grabbed || qAbs(at - t0) < qAbs(m_grabTime - t0))
                m_grabTime = at;
            m_grabbed = true;
        }
    }
    if (!m_grabbed)
        return;
    m_timeLine->followTime(m_grabTime);
    m_shift = m_view ? m_view->selectionShiftRange() : QPair<int, int>(-86400000, 86400000);
    m_lastShift = 0;
}

void ZEffectArrayPane::dragStep(const QPoint &pos)
{
    if (!m_grabbed || !m_timeLine)
        return;
    int t = m_timeLine->xToTime(pos.x());
    if (m_view)
        t = m_view->snapTime(t);
    const int shift = qMin(m_shift.second, qMax(m_shift.first, t - m_grabTime));
    m_timeLine->followTime(m_grabTime + shift);
    if (m_view)
        m_view->moveSelectionInTime(shift - m_lastShift);
    m_lastShift = shift;
    timeWidget->update();
}

void ZEffectArrayPane::initStateMachine()
{
    rootState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addSubMachine(releasedState);
        state->addSubMachine(idleState);
        return state;
    };
    // The mouse machine: a move reports whether any line has a key frame within 5 px
    zeffectrowmachine::buildMouseMachine<ArrayMouseEvents>(this, releasedState, pressedState, [this](const QPoint &at) {
        if (m_item && m_timeLine && m_item->hasPointsNear(m_timeLine, at.x()))
            post(QSharedPointer<arrayEvents::InPointEvent>::create(), at);
        else
            post(QSharedPointer<arrayEvents::InNoneEvent>::create(), at);
    });
    // The pointer machine
    idleState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->onEntry = [this] { timeWidget->setCursor(Qt::ArrowCursor); };
        state->addTransition(arrayEvents::InPointEvent::Name, overPointState);
        state->addTransition(arrayEvents::BeginDragEvent::Name, rubberBandState);
        return state;
    };
    overPointState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->onEntry = [this] { timeWidget->setCursor(Qt::OpenHandCursor); };
        state->addTransition(arrayEvents::InNoneEvent::Name, idleState);
        state->addTransition(arrayEvents::BeginDragEvent::Name, pointDragState);
        return state;
    };
    rubberBandState = zeffectrowmachine::rubberBandState<ArrayMouseEvents>(this, m_view, idleState);
    pointDragState = [this](StatePtr, EventPtr e) {
        auto state = StatePtr::create();
        const QPoint at = posOf(e);
        state->onEntry = [this, at] {
            timeWidget->setCursor(Qt::ClosedHandCursor);
            grab(at);
        };
        state->onExit = [this] {
            if (m_view)
                m_view->setSnapLine(-100000);
        };
        state->addTransition(arrayEvents::DragMoveEvent::Name, stayInState, [this](StatePtr, EventPtr ev) { dragStep(posOf(ev)); });
        state->addTransition(arrayEvents::EndDragEvent::Name, overPointState);
        return state;
    };
    init(rootState);
}
