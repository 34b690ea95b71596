// The pointer machine of a layer row's time part.
#include "surfaces/timeline/widgets/ztimelayeritem.h"

#include <QCursor>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include "platform/zconfig/zconfiger.h"
#include "base/common/widgets/zmaskwidget.h"
#include "base/common/widgets/zmenu.h"
#include "surfaces/timeline/widgets/ztimecellitem.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"

using namespace __ZTimeLayerItemSpace;

namespace {
bool followSetting()
{
    return ZConfiger::instance()->getConfigBool(QStringLiteral("TimeLineFollow"));
}
} // namespace

QString ZTimeLayerItem::heldMoveTip(const ZTimeCellItem *current) const
{
    if (current && current->duration() >= m_panel->duration())
        return tr("片段与节目等长，无法移动：请先拖动边缘缩短片段，或加长节目时长");
    return tr("已到节目的起点或终点，片段无法再移动");
}

void ZTimeLayerItem::postPlain(QSharedPointer<Event> event)
{
    postEvent(event);
}

QMouseEvent *ZTimeLayerItem::mouseOf(const QSharedPointer<Event> &event)
{
    auto *mouse = std::any_cast<QMouseEvent *>(&event->payload);
    return mouse ? *mouse : nullptr;
}

void ZTimeLayerItem::initStateMachine()
{
    using StatePtr = QSharedPointer<State>;
    using EventPtr = QSharedPointer<Event>;

    rootState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addTransition(LeaveEvent2::Name, rootState);
        state->addSubMachine(idleState);
        state->addSubMachine(overEmptyState);
        return state;
    };

    // Button region
    idleState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addTransition(MoveEvent::Name, stayInState, [this](StatePtr, EventPtr e) {
            QMouseEvent *mouse = mouseOf(e);
            int code = -1;
            ZTimeCellItem *cell = mouse ? cellAt(mouse->pos(), &code) : nullptr;
            if (cell && code == 1) {
                auto in = QSharedPointer<MoveInEvent>::create();
                in->payload = mouse;
                postEvent(in);
            } else if (cell) {
                auto bound = QSharedPointer<MoveBoundEvent>::create();
                bound->payload = code;
                postEvent(bound);
            } else {
                postEvent(QSharedPointer<MoveOutEvent>::create());
            }
        });
        state->addTransition(PressEvent::Name, pressedState, [this](StatePtr, EventPtr e) {
            QMouseEvent *mouse = mouseOf(e);
            ZTimeCellItem *cell = cellAt(mouse->pos());
            const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
            if (!ctrl && !m_panel->isSelected(cell))
                m_panel->clearSelection();
            m_panel->requestCurrentCell(cell);
            auto press = QSharedPointer<PressEvent2>::create();
            press->payload = mouse;
            postEvent(press);
        });
        state->addTransition(LeaveEvent::Name, stayInState,
                             [this](StatePtr, EventPtr) { postEvent(QSharedPointer<LeaveEvent2>::create()); });
        return state;
    };
    pressedState = [this](StatePtr, EventPtr e) {
        auto state = StatePtr::create();
        QMouseEvent *press = mouseOf(e);
        const QPoint pressPos = press ? press->pos() : QPoint();
        state->addTransition(ReleaseEvent::Name, idleState, [this](StatePtr, EventPtr r) {
            QMouseEvent *mouse = mouseOf(r);
            m_panel->selectCell(cellAt(mouse->pos()), mouse->modifiers() & Qt::ControlModifier);
        });
        auto drag = state->addTransition(MoveEvent::Name, draggingState, [this](StatePtr, EventPtr m) {
            auto begin = QSharedPointer<BeginDragEvent>::create();
            begin->payload = mouseOf(m);
            postEvent(begin);
        });
        drag->guard = [pressPos](EventPtr m) {
            QMouseEvent *mouse = mouseOf(m);
            return !mouse || (pressPos - mouse->pos()).manhattanLength() < 4;
        };
        return state;
    };
    draggingState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addTransition(ReleaseEvent::Name, idleState,
                             [this](StatePtr, EventPtr) { postEvent(QSharedPointer<EndDragEvent>::create()); });
        state->addTransition(MoveEvent::Name, stayInState, [this](StatePtr, EventPtr m) {
            auto move = QSharedPointer<DragMoveEvent>::create();
            move->payload = mouseOf(m);
            postEvent(move);
        });
        return state;
    };

    // Hover region
    overEmptyState = [this](StatePtr, EventPtr) {
        timeWidget->setCursor(Qt::ArrowCursor);
        auto state = StatePtr::create();
        state->addSubMachine(emptyIdleState);
        state->addTransition(MoveBoundEvent::Name, overEdgeState);
        state->addTransition(MoveInEvent::Name, overCellState);
        state->addTransition(MouseMenuEvent::Name, stayInState, [this](StatePtr, EventPtr e) {
            QMouseEvent *mouse = mouseOf(e);
            m_panel->selectCell(cellAt(mouse->pos()), false);
            // The menu runs once the machine has handled this event
            QTimer::singleShot(0, this, [this] {
                ZMenu *menu = createLayerMenu(true);
                menu->exec(QCursor::pos());
                menu->deleteLater();
            });
        });
        return state;
    };
    emptyIdleState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addTransition(PressEvent2::Name, rubberBandState, [this](StatePtr, EventPtr e) {
            QMouseEvent *mouse = mouseOf(e);
            m_panel->beginRubberBand(mouse && (mouse->modifiers() & Qt::ControlModifier));
        });
        return state;
    };
    rubberBandState = [this](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->onExit = [this] { m_panel->endRubberBand(); };
        state->addTransition(DragMoveEvent::Name, stayInState, [this](StatePtr, EventPtr e) {
            QMouseEvent *mouse = mouseOf(e);
            m_panel->moveRubberBand(mouse && (mouse->modifiers() & Qt::ControlModifier));
        });
        state->addTransition(EndDragEvent::Name, emptyIdleState);
        // A click without a drag ends its band: the next press starts a new one
        state->addTransition(PressEvent2::Name, rubberBandState, [this](StatePtr, EventPtr e) {
            m_panel->endRubberBand();
            QMouseEvent *mouse = mouseOf(e);
            m_panel->beginRubberBand(mouse && (mouse->modifiers() & Qt::ControlModifier));
        });
        return state;
    };
    overCellState = [this](StatePtr, EventPtr) {
        timeWidget->setCursor(Qt::OpenHandCursor);
        auto state = StatePtr::create();
        State *self = state.data();
        state->addTransition(MoveOutEvent::Name, overEmptyState);
        state->addTransition(MoveBoundEvent::Name, overEdgeState);
        state->addTransition(BeginDragEvent::Name, stayInState, [this, self](StatePtr, EventPtr e) {
            timeWidget->setCursor(Qt::ClosedHandCursor);
            ZTimeCellItem *current = m_panel->currentCell();
            QMouseEvent *mouse = mouseOf(e);
            if (!current || !m_timeLine || !mouse)
                return;
            self->data = m_timeLine->xToTime(mouse->pos().x()) - current->startTime();
            if (mouse->modifiers() & Qt::ControlModifier)
                m_panel->duplicateSelection();
        });
        state->addTransition(DragMoveEvent::Name, stayInState, [this, self](StatePtr, EventPtr e) {
            ZTimeCellItem *current = m_panel->currentCell();
            QMouseEvent *mouse = mouseOf(e);
            const int *grab = std::any_cast<int>(&self->data);
            if (!current || !grab || !mouse || !m_timeLine)
                return;
            const int t = m_timeLine->xToTime(mouse->pos().x());
            QListWidget *list = m_panel->layerList();
            const QPoint inList = list->viewport()->mapFromGlobal(timeWidget->mapToGlobal(mouse->pos()));
            m_panel->moveSelectionToRow(m_panel->layerRowAt(inList));
            // Held at the program's start or end, the cursor and a tip say the cell goes no further
            const bool held = m_panel->moveSelectionTo(t - *grab);
            timeWidget->setCursor(held ? Qt::ForbiddenCursor : Qt::ClosedHandCursor);
            if (held)
                QToolTip::showText(timeWidget->mapToGlobal(mouse->pos()) + QPoint(12, 12), heldMoveTip(current), timeWidget);
            else
                QToolTip::hideText();
        });
        state->addTransition(EndDragEvent::Name, stayInState, [this](StatePtr, EventPtr) {
            timeWidget->setCursor(Qt::OpenHandCursor);
            QToolTip::hideText();
            m_panel->snapOverlay()->setPainter({});
            if (ZTimeCellItem *current = m_panel->currentCell())
                current->commitPosition();
        });
        state->addTransition(MouseMenuEvent::Name, stayInState, [this](StatePtr, EventPtr e) {
            QMouseEvent *mouse = mouseOf(e);
            ZTimeCellItem *cell = cellAt(mouse->pos());
            m_panel->selectCell(cell, false);
            QPointer<ZTimeCellItem> target(cell);
            if (cell)
                QTimer::singleShot(0, this, [this, target] {
                    if (target)
                        execCellMenu(target);
                });
        });
        return state;
    };
    overEdgeState = [this](StatePtr, EventPtr e) {
        timeWidget->setCursor(Qt::SplitHCursor);
        auto state = StatePtr::create();
        const int *code = std::any_cast<int>(&e->payload);
        const int edge = code ? *code : 0;
        state->addTransition(MoveOutEvent::Name, overEmptyState);
        state->addTransition(MoveInEvent::Name, overCellState);
        state->addTransition(DragMoveEvent::Name, stayInState, [this, edge](StatePtr, EventPtr m) {
            auto *current = qobject_cast<ZTimeFileItem *>(m_panel->currentCell());
            QMouseEvent *mouse = mouseOf(m);
            if (!current || !mouse || !m_timeLine)
                return;
            int t = m_timeLine->xToTime(mouse->pos().x());
            m_panel->snapTime(t, false);
            if (edge == 0) {
                current->setBeginTime(t, followSetting());
                m_timeLine->followTime(current->startTime());
            } else {
                current->setEndTime(qMin(t, m_panel->duration()));
            }
            emit m_panel->cellRegionChanged(current);
            timeWidget->update();
        });
        state->addTransition(EndDragEvent::Name, stayInState, [this](StatePtr, EventPtr) {
            m_panel->snapOverlay()->setPainter({});
            if (ZTimeCellItem *current = m_panel->currentCell())
                current->commitPosition();
        });
        return state;
    };
    init(rootState);
}
