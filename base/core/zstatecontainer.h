#pragma once

#include <QList>
#include <QSharedPointer>

#include "base/core/ztransition.h"

// The part of a machine that has states; a bare container is a sub-machine owned by a state.
struct ZV_EXPORT StateContainer
{
    StateContainer();
    ~StateContainer();

    QSharedPointer<Transition> initTransition;
    QSharedPointer<State> current;

    // Installs the initial factory and enters the state it makes.
    void init(StateFactory initial);
    // Enters a new initial state (the current one is always left). Needs an initial transition.
    void restart();
    // Leaves the current state (sub-machines first) and enters next, then starts its sub-machines.
    void setState(QSharedPointer<State> next);
    // Offers the event to the current state; returns the new state or null when none was taken.
    QSharedPointer<State> dispatch(QSharedPointer<Event> event, QList<QSharedPointer<Event>> &pending);
    // Runs the exit callbacks of the current state's sub-machines (deepest first), then its own.
    void leave();
};
