#pragma once

#include <QPoint>
#include <QSharedPointer>
#include <QWidget>
#include <functional>

#include "base/core/zstatemachine.h"
#include "surfaces/timeline/effects/ztimeeffectview.h"

// The machine parts that the key-frame rows share; Events is the row's event namespace (its
// press, move and release events and the drag events made of them).
namespace zeffectrowmachine {

// The mouse position an event carries (in the row's time part).
inline QPoint posOf(const QSharedPointer<Event> &event)
{
    const auto *pos = std::any_cast<QPoint>(&event->payload);
    return pos ? *pos : QPoint();
}

inline void postAt(StateMachine *machine, QSharedPointer<Event> event, const QPoint &pos)
{
    event->payload = pos;
    machine->postEvent(event);
}

// The mouse machine: released (moves go to hover) and pressed (moves become drag moves; the press
// and the release begin and end the drag).
template <class Events>
void buildMouseMachine(StateMachine *machine, StateFactory &released, StateFactory &pressed,
                       std::function<void(const QPoint &)> hover)
{
    using StatePtr = QSharedPointer<State>;
    using EventPtr = QSharedPointer<Event>;
    released = [machine, &pressed, hover](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addTransition(Events::MoveEvent::Name, stayInState, [hover](StatePtr, EventPtr e) { hover(posOf(e)); });
        state->addTransition(Events::PressEvent::Name, pressed, [machine](StatePtr, EventPtr e) {
            postAt(machine, QSharedPointer<typename Events::BeginDragEvent>::create(), posOf(e));
        });
        return state;
    };
    pressed = [machine, &released](StatePtr, EventPtr) {
        auto state = StatePtr::create();
        state->addTransition(Events::MoveEvent::Name, stayInState, [machine](StatePtr, EventPtr e) {
            postAt(machine, QSharedPointer<typename Events::DragMoveEvent>::create(), posOf(e));
        });
        state->addTransition(Events::ReleaseEvent::Name, released, [machine](StatePtr, EventPtr e) {
            postAt(machine, QSharedPointer<typename Events::EndDragEvent>::create(), posOf(e));
        });
        return state;
    };
}

// A drag over empty time: the view's rubber band from the press (positions mapped from the row
// into the view) until the drag ends in the idle state.
template <class Events>
StateFactory rubberBandState(QWidget *row, ZTimeEffectView *view, StateFactory &idle)
{
    using StatePtr = QSharedPointer<State>;
    using EventPtr = QSharedPointer<Event>;
    return [row, view, &idle](StatePtr, EventPtr e) {
        auto state = StatePtr::create();
        const QPoint at = posOf(e);
        state->onEntry = [row, view, at] {
            if (view)
                view->beginRubberBand(row->mapTo(view, at));
        };
        state->addTransition(Events::DragMoveEvent::Name, stayInState, [row, view](StatePtr, EventPtr ev) {
            if (view)
                view->moveRubberBand(row->mapTo(view, posOf(ev)));
        });
        state->addTransition(Events::EndDragEvent::Name, idle, [view](StatePtr, EventPtr) {
            if (view)
                view->endRubberBand();
        });
        return state;
    };
}

} // namespace zeffectrowmachine
