#pragma once

#include <QList>
#include <QSharedPointer>
#include <atomic>

#include "base/core/zevent.h"
#include "base/core/zstate.h"
#include "base/core/zstatecontainer.h"

// Sequence given to each event that joins a pending list, shared by all machines.
ZV_EXPORT extern std::atomic<qint32> nextEventSequence;

// An event-driven machine owned by one thread. Clients inherit it beside their Qt base class,
// install their factories, call init() and post events from their handlers.
struct ZV_EXPORT StateMachine : public StateContainer
{
    StateMachine();
    // Releases the lists and the current state; no exit callback runs.
    ~StateMachine();

    bool dispatching = false;
    QList<QSharedPointer<Event>> queue;
    QList<QSharedPointer<Event>> pendingEvents; // higher group first, then lower sequence first

    // Queues the event; dispatches the queue unless a dispatch further up the stack will.
    void postEvent(QSharedPointer<Event> event);
    // Drops the pending events of one group, or all of them for -1.
    void removeEvents(int group);
};
