#include "surfaces/timeline/effects/zeffectpane.h"

#include <QTimer>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "surfaces/timeline/effects/zeffectpanepictures.h"
#include "surfaces/timeline/effects/zeffectpointsetdlg.h"
#include "surfaces/timeline/effects/zeffectrowmachine.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/common/widgets/zmenu.h"
#include "surfaces/timeline/effects/ztimeeffectview.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace paneEvents = __ZEffectPane_Space;
// The row's events as the shared machine parts name them
struct PaneMouseEvents
{
    using PressEvent = paneEvents::PressEvent;
    using MoveEvent = paneEvents::MoveEvent;
    using ReleaseEvent = paneEvents::ReleaseEvent;
    using BeginDragEvent = paneEvents::BeginDragEvent;
    using DragMoveEvent = paneEvents::DragMoveEvent;
    using EndDragEvent = paneEvents::EndDragEvent;
};
using StatePtr = QSharedPointer<State>;
using EventPtr = QSharedPointer<Event>;

ZEffectPane::ZEffectPane(const QSharedPointer<ZEffectLine> &line, ZTimeLine *timeLine, bool standalone, QWidget *parent)
    : ZRenderWidget(parent), m_line(line), m_timeLine(timeLine), m_standalone(standalone),
      m_view(qobject_cast<ZTimeEffectView *>(parent))
{
    m_current = m_line ? m_line->endPos() : ZEffectLine::Pos();
    m_form.setupUi(headerWidget, nullptr);
    headerWidget->installEventFilter(this);
    ZUILIB::setCheckedImages(m_form.extend, zeffectpanepictures::foldStrip(false), zeffectpanepictures::foldStrip(true));
    m_form.name->setText(m_line ? m_line->attribute().name : QString());
    if (m_standalone) {
        m_form.indent->hide();
        m_form.extend->setChecked(true);
    } else {
        m_form.extend->hide();
    }
    m_form.setting->hide();
    timeWidget->installEventFilter(this);
    timeWidget->setMouseTracking(true);
    initStateMachine();
    if (m_timeLine)
        connect(m_timeLine, &ZTimeLine::pointTimeChanged, this, &ZEffectPane::onPointTimeChanged);
    if (m_line)
        connect(m_line.data(), &ZEffectLine::lineChanged, this, &ZEffectPane::onLineChanged);
    m_form.value->setText(m_line && m_timeLine ? m_line->valueText(m_timeLine->pointTime()) : QString());
    setStyleSheet(m_standalone ? QStringLiteral("background-color:#282828;") : QStringLiteral("background-color:#1d1d1d;"));
}

ZEffectPane::~ZEffectPane() = default;

void ZEffectPane::clearSelection()
{
    if (m_line)
        m_line->clearSelection();
    timeWidget->update();
}

void ZEffectPane::setSelection(const std::vector<ZEffectLine::Pos> &selection)
{
    if (m_line)
        m_line->setSelection(selection);
    timeWidget->update();
}

void ZEffectPane::deleteSelection()
{
    if (m_line)
        m_line->deleteSelected();
    m_hasCurrent = false;
    postEvent(QSharedPointer<paneEvents::InNoneEvent>::create());
}

ZEffectLine::VRange ZEffectPane::valueRange() const
{
    return {5.0, double(height() - 5)};
}

bool ZEffectPane::selectInRect(const QRect &rect)
{
    if (!m_line || !m_timeLine || !rect.intersects(QRect(QPoint(0, 0), size())))
        return false;
    const ZEffectLine::VRange range = valueRange();
    const ZTimeLine *scale = m_timeLine;
    ZEffectLine *line = m_line.data();
    line->selectWhere([&](std::vector<ZEffectLine::Pos> &taken, ZEffectLine::Pos p, int start) {
        const QPoint at(scale->timeToX(start + p->time), qRound(line->valueToY(p->value, range)));
        if (at.x() >= rect.left() && at.x() <= rect.right() && at.y() >= rect.top() && at.y() <= rect.bottom())
            taken.push_back(p);
    });
    timeWidget->update();
    return !line->selection().empty();
}

bool ZEffectPane::selectInXRange(const QRect &rect)
{
    if (!m_line || !m_timeLine)
        return false;
    const int left = qMin(rect.left(), rect.right()), right = qMax(rect.left(), rect.right());
    const ZTimeLine *scale = m_timeLine;
    m_line->selectWhere([&](std::vector<ZEffectLine::Pos> &taken, ZEffectLine::Pos p, int start) {
        const int x = scale->timeToX(start + p->time);
        if (x >= left && x <= right)
            taken.push_back(p);
    });
    timeWidget->update();
    return !m_line->selection().empty();
}

void ZEffectPane::editCurrentPointLater()
{
    // The dialog runs after the edit machine's step: a peer's switch of the effect may delete this
    // pane while the dialog is open, and the machine is part of it
    QTimer::singleShot(0, this, [this] { editCurrentPoint(); });
}

void ZEffectPane::editCurrentPoint()
{
    if (!m_line || !m_hasCurrent || !m_line->holds(m_current) || m_current == m_line->endPos())
        return;
    auto *content = new ZEffectPointSetDlg(m_line.data(), m_current);
    ZFrameDialog frame(content->windowTitle(), content,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this, false);
    frame.setMargin(20, 20, 20, 20);
    // A peer's switch of the effect may take the line, and this pane, while the dialog is open
    execFrameFor(frame, m_line.data(), this);
}

bool ZEffectPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == headerWidget && event->type() == QEvent::Resize) {
        m_form.topPane->setFixedWidth(headerWidget->width());
    } else if (watched == timeWidget) {
        switch (event->type()) {
        case QEvent::Paint:
            if (m_line && m_timeLine) {
                QPainter painter(timeWidget);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(QColor(QStringLiteral("#3c3d41")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                m_line->paintCurve(&painter, m_timeLine, valueRange());
                m_line->paintPoints(&painter, m_timeLine, valueRange());
                m_line->paintRangeLabels(&painter, m_timeLine);
            }
            break;
        case QEvent::MouseButtonPress:
            setFocus(Qt::MouseFocusReason);
            post(QSharedPointer<paneEvents::PressEvent>::create(), static_cast<QMouseEvent *>(event)->pos());
            break;
        case QEvent::MouseButtonRelease:
            post(QSharedPointer<paneEvents::ReleaseEvent>::create(), static_cast<QMouseEvent *>(event)->pos());
            break;
        case QEvent::MouseButtonDblClick:
            post(QSharedPointer<paneEvents::DoubleClickEvent>::create(), static_cast<QMouseEvent *>(event)->pos());
            break;
        case QEvent::MouseMove:
            post(QSharedPointer<paneEvents::MoveEvent>::create(), static_cast<QMouseEvent *>(event)->pos());
            break;
        case QEvent::ContextMenu:
            postEvent(QSharedPointer<paneEvents::ContextMenuEvent>::create());
            break;
        default:
            break;
        }
    }
    return ZRenderWidget::eventFilter(watched, event);
}

void ZEffectPane::resizeEvent(QResizeEvent *event)
{
    ZRenderWidget::resizeEvent(event);
    m_form.extend->setChecked(height() > 25);
}

void ZEffectPane::post(QSharedPointer<Event> event, const QPoint &pos)
{
    zeffectrowmachine::postAt(this, event, pos);
}

QPoint ZEffectPane::posOf(const QSharedPointer<Event> &event)
{
    return zeffectrowmachine::posOf(event);
}

int ZEffectPane::fileStart() const
{
    return m_view ? m_view->fileStartTime() : 0;
}

void ZEffectPane::hoverTest(const QPoint &pos)
{
    if (!m_line || !m_timeLine)
        return;
    const ZEffectLine::Hit hit = m_line->hitTest(m_timeLine, height(), pos);
    m_hitParameter = hit.parameter;
    m_current = hit.point;
    m_hasCurrent = hit.kind != ZEffectLine::HitNone && hit.point != m_line->endPos();
    if (hit.kind == ZEffectLine::HitLine)
        postEvent(QSharedPointer<paneEvents::InLineEvent>::create());
    else if (hit.kind == ZEffectLine::HitPoint)
        postEvent(QSharedPointer<paneEvents::InPointEvent>::create());
    else
        postEvent(QSharedPointer<paneEvents::InNoneEvent>::create());
}

void ZEffectPane::insertOnCurve()
{
    if (!m_line || !m_hasCurrent)
        return;
    const ZEffectLine::Pos made = m_line->insertPointOnSegment(m_current, m_hitParameter);
    m_hasCurrent = made != m_line->endPos();
    m_current = made;
    if (m_hasCurrent && m_timeLine)
        m_timeLine->followTime(fileStart() + m_current->time);
    timeWidget->update();
}

void ZEffectPane::beginPointDrag(const QSharedPointer<State> &state)
{
    if (!m_line || !m_hasCurrent || !m_line->holds(m_current))
        return;
    if (m_timeLine)
        m_timeLine->followTime(fileStart() + m_current->time);
    timeWidget->setCursor(Qt::ClosedHandCursor);
    if (!m_line->isSelected(m_current)) {
        if (m_view) {
            m_view->clearSelection();
            m_view->addToSelection(this);
        } else {
            m_line->clearSelection();
        }
        m_line->select(m_current);
    }
    m_drag = Drag();
    m_drag.startTime = m_current->time + fileStart();
    m_drag.startValue = m_current->value;
    m_drag.shift = m_view ? m_view->selectionShiftRange() : m_line->selectionShiftRange();
    m_drag.valueBounds = m_line->selectionValueRange();
    QPointer<ZEffectPane> self(this);
    state->onExit = [self] {
        if (!self)
            return;
        if (self->m_line)
            emit self->m_line->lineChanged();
        if (self->m_view)
            self->m_view->setSnapLine(-100000);
        self->timeWidget->update();
    };
    timeWidget->update();
}

void ZEffectPane::dragStep(const QPoint &pos)
{
    if (!m_line || !m_timeLine || !m_hasCurrent || !m_line->holds(m_current))
        return;
    const double v = m_line->yToValue(pos.y(), valueRange());
    int t = m_timeLine->xToTime(pos.x());
    if (m_view)
        t = m_view->snapTime(t);
    const int dt = qMin(qMax(t - m_drag.startTime, m_drag.shift.first), m_drag.shift.second);
    if (m_view && m_view->selectionCount() > 1) {
        m_view->moveSelectionInTime(dt - m_drag.lastDt);
    } else {
        double dv = v - m_drag.startValue;
        if (dv <= m_drag.valueBounds.first)
            dv = m_drag.valueBounds.first;
        else if (dv > m_drag.valueBounds.second)
            dv = m_drag.valueBounds.second;
        if (m_view)
            m_view->moveSelection(dt - m_drag.lastDt, dv - m_drag.lastDv);
        else
            m_line->moveSelection(dt - m_drag.lastDt, dv - m_drag.lastDv);
        m_drag.lastDv = dv;
    }
    m_drag.lastDt = dt;
    m_timeLine->followTime(fileStart() + m_current->time);
    timeWidget->update();
}

void ZEffectPane::showContextMenu()
{
    ZMenu menu(QStringList{tr("编辑"), tr("删除#Del"), QStringLiteral("seperator"), tr("复制#Ctrl+C"), tr("剪切#Ctrl+X")},
               nullptr);
    QString chosen;
    connect(&menu, &ZMenu::clicked, this, [&chosen](const QString &text) { chosen = text; });
    QPointer<ZEffectPane> self(this);
    menu.exec(QCursor::pos());
    if (!self)
        return;
    if (chosen == tr("编辑")) {
        editCurrentPointLater();
    } else if (m_view && chosen == tr("删除")) {
        m_view->deleteSelection();
    } else if (m_view && chosen == tr("复制")) {
        m_view->copySelection();
    } else if (m_view && chosen == tr("剪切")) {
        m_view->copySelection();
        m_view->deleteSelection();
    }
}

void ZEffectPane::onPointTimeChanged(int lastTime, int time)
{
    Q_UNUSED(lastTime)
    if (m_line)
        m_form.value->setText(m_line->valueText(time));
}

void ZEffectPane::onLineChanged()
{
    if (m_line && m_timeLine)
        m_form.value->setText(m_line->valueText(m_timeLine->pointTime()));
    timeWidget->update();
}

void ZEffectPane::initStateMachine()
{
    const auto cursor = [this](const QCursor &shape) { timeWidget->setCursor(shape); };
    rootState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addSubMachine(releaseState);
        state->addSubMachine(inNoneState);
        return state;
    };
    // The mouse machine
    zeffectrowmachine::buildMouseMachine<PaneMouseEvents>(this, releaseState, pressState,
                                                     [this](const QPoint &pos) { hoverTest(pos); });
    // The edit machine
    inNoneState = [this, cursor](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->onEntry = [cursor] { cursor(Qt::ArrowCursor); };
        state->addTransition(paneEvents::InLineEvent::Name, inLineState);
        state->addTransition(paneEvents::InPointEvent::Name, inPointState);
        state->addTransition(paneEvents::BeginDragEvent::Name, noneDragState);
        return state;
    };
    inLineState = [this, cursor](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->onEntry = [cursor] { cursor(zeffectpanepictures::penCursor()); };
        state->addTransition(paneEvents::InNoneEvent::Name, inNoneState);
        state->addTransition(paneEvents::InPointEvent::Name, inPointState);
        state->addTransition(paneEvents::BeginDragEvent::Name, pointDragState, [this](StatePtr, EventPtr) { insertOnCurve(); });
        state->addTransition(paneEvents::DoubleClickEvent::Name, inNoneState, [this](StatePtr, EventPtr) {
            insertOnCurve();
            editCurrentPointLater();
        });
        return state;
    };
    inPointState = [this, cursor](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->onEntry = [cursor] { cursor(Qt::OpenHandCursor); };
        state->addTransition(paneEvents::InNoneEvent::Name, inNoneState);
        state->addTransition(paneEvents::InLineEvent::Name, inLineState);
        state->addTransition(paneEvents::BeginDragEvent::Name, pointDragState);
        state->addTransition(paneEvents::DoubleClickEvent::Name, inPointState, [this](StatePtr, EventPtr) { editCurrentPointLater(); });
        state->addTransition(paneEvents::ContextMenuEvent::Name, inNoneState, [this](StatePtr, EventPtr) { showContextMenu(); });
        return state;
    };
    pointDragState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        QWeakPointer<State> weak = state.toWeakRef();
        state->onEntry = [this, weak] {
            if (StatePtr self = weak.toStrongRef())
                beginPointDrag(self);
        };
        state->addTransition(paneEvents::DragMoveEvent::Name, stayInState, [this](StatePtr, EventPtr e) { dragStep(posOf(e)); });
        state->addTransition(paneEvents::EndDragEvent::Name, inPointState);
        return state;
    };
    noneDragState = zeffectrowmachine::rubberBandState<PaneMouseEvents>(this, m_view, inNoneState);
    init(rootState);
}
