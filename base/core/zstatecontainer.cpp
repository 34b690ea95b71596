#include "base/core/zstatecontainer.h"

#include "base/core/zevent.h"
#include "base/core/zstate.h"

StateContainer::StateContainer() = default;

StateContainer::~StateContainer() = default;

void StateContainer::init(StateFactory initial)
{
    initTransition = makeTransition(std::move(initial), TransitionAction());
    restart();
}

void StateContainer::restart()
{
    if (!initTransition)
        return;
    const QSharedPointer<Transition> transition = initTransition;
    setState(transition->fire({}, {}));
}

void StateContainer::leave()
{
    const QSharedPointer<State> state = current;
    if (!state)
        return;
    const QVector<QSharedPointer<StateContainer>> subs = state->subMachines;
    for (const QSharedPointer<StateContainer> &sub : subs)
        sub->leave();
    if (state->onExit)
        state->onExit();
}

void StateContainer::setState(QSharedPointer<State> next)
{
    if (next == current)
        return;
    leave();
    current = next;
    if (!next)
        return;
    if (next->onEntry)
        next->onEntry();
    const QVector<QSharedPointer<StateContainer>> subs = next->subMachines;
    for (const QSharedPointer<StateContainer> &sub : subs)
        sub->restart();
}

QSharedPointer<State> StateContainer::dispatch(QSharedPointer<Event> event,
                                               QList<QSharedPointer<Event>> &pending)
{
    const QSharedPointer<State> state = current;
    if (!state || !event)
        return {};
    QSharedPointer<State> next = state->handle(event, pending, state);
    if (!next)
        return {};
    if (event->pending)
        pending.removeAll(event);
    setState(next);
    // Only the head is offered; a taken head offers the next one in turn.
    if (!pending.isEmpty()) {
        const QSharedPointer<Event> head = pending.first();
        dispatch(head, pending);
    }
    return next;
}
