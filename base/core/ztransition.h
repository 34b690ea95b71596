#pragma once

#include <QSharedPointer>
#include <functional>

#include "base/core/zglobal.h"

struct Event;
struct State;

// Returns true to block the transition.
using TransitionGuard = std::function<bool(QSharedPointer<Event>)>;
// Called with the state being left and the event.
using TransitionAction = std::function<void(QSharedPointer<State>, QSharedPointer<Event>)>;
// Makes the next state from the state being left and the event.
using StateFactory = std::function<QSharedPointer<State>(QSharedPointer<State>, QSharedPointer<Event>)>;

struct ZV_EXPORT Transition
{
    TransitionGuard guard;
    TransitionAction action;
    StateFactory factory;

    // Guard, then action, then factory; null when the guard blocks.
    QSharedPointer<State> fire(QSharedPointer<State> from, QSharedPointer<Event> event);
};

ZV_EXPORT QSharedPointer<Transition> makeTransition(StateFactory next, TransitionAction action);
