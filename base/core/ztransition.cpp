#include "base/core/ztransition.h"

#include "base/core/zevent.h"
#include "base/core/zstate.h"

QSharedPointer<State> Transition::fire(QSharedPointer<State> from, QSharedPointer<Event> event)
{
    if (guard && guard(event))
        return {};
    if (action)
        action(from, event);
    // A transition without a factory is a client error; treat it as no transition.
    if (!factory)
        return {};
    return factory(from, event);
}

QSharedPointer<Transition> makeTransition(StateFactory next, TransitionAction action)
{
    auto transition = QSharedPointer<Transition>::create();
    transition->factory = std::move(next);
    transition->action = std::move(action);
    return transition;
}
