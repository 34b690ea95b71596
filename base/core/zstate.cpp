#include "base/core/zstate.h"

#include <QWidget>

#include "base/core/zevent.h"
#include "base/core/zstatecontainer.h"

State::State() = default;

State::~State() = default;

QSharedPointer<Transition> State::addTransition(const char *eventName, StateFactory next,
                                                TransitionAction action)
{
    QSharedPointer<Transition> transition = makeTransition(std::move(next), std::move(action));
    transitions.insert(eventName, transition);
    return transition;
}

bool State::insertTransition(const char *eventName, QSharedPointer<Transition> transition)
{
    transitions.insert(eventName, transition);
    return !transition.isNull();
}

void State::addSubMachine(StateFactory initial)
{
    auto container = QSharedPointer<StateContainer>::create();
    container->initTransition = makeTransition(std::move(initial), TransitionAction());
    subMachines.append(container);
}

QSharedPointer<State> State::handle(QSharedPointer<Event> event, QList<QSharedPointer<Event>> &pending,
                                    QSharedPointer<State> self)
{
    const bool takenBySub = offerToSubMachines(event, pending);
    if (takenBySub && event->consumedBySubMachine)
        return {};
    // Copied out: the transition's callbacks may change this state's map.
    const QSharedPointer<Transition> transition = transitions.value(event->name());
    if (!transition)
        return {};
    return transition->fire(self, event);
}

bool State::offerToSubMachines(QSharedPointer<Event> event, QList<QSharedPointer<Event>> &pending)
{
    const QVector<QSharedPointer<StateContainer>> subs = subMachines;
    for (const QSharedPointer<StateContainer> &sub : subs) {
        if (sub->dispatch(event, pending))
            return true;
    }
    return false;
}

QSharedPointer<State> stayInState(QSharedPointer<State> from, QSharedPointer<Event>)
{
    return from;
}

QSharedPointer<State> newEmptyState(QSharedPointer<State>, QSharedPointer<Event>)
{
    return QSharedPointer<State>::create();
}

void runEventCallback(QSharedPointer<State>, QSharedPointer<Event> event)
{
    if (event && event->callback)
        event->callback();
}

void storeEventPayload(QSharedPointer<State> from, QSharedPointer<Event> event)
{
    if (from && event)
        from->data = event->payload;
}

StateFactory withSubMachine(StateFactory make, StateFactory subInitial)
{
    return [make = std::move(make), subInitial = std::move(subInitial)](QSharedPointer<State> from,
                                                                         QSharedPointer<Event> event) {
        QSharedPointer<State> state = make(from, event);
        if (state)
            state->addSubMachine(subInitial);
        return state;
    };
}

void showEdgeCursor(QWidget *widget, int edges)
{
    switch (edges) {
    case 1:
    case 2:
        widget->setCursor(Qt::SizeHorCursor);
        break;
    case 4:
    case 8:
        widget->setCursor(Qt::SizeVerCursor);
        break;
    case 1 | 4:
    case 2 | 8:
        widget->setCursor(Qt::SizeFDiagCursor);
        break;
    case 2 | 4:
    case 1 | 8:
        widget->setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        break;
    }
}

QSharedPointer<State> makeEdgeState(QSharedPointer<Event> event, const EdgeStateEvents &names,
                                    std::function<void(int)> showEdge,
                                    std::function<void(const QPoint &, int)> resize, StateFactory idle)
{
    auto state = QSharedPointer<State>::create();
    const int edges = event ? std::any_cast<int>(event->payload) : 0;
    state->data = edges;
    state->onEntry = [showEdge, edges]() { showEdge(edges); };
    state->addTransition(names.bound, stayInState, [showEdge](QSharedPointer<State> from, QSharedPointer<Event> e) {
        from->data = e->payload;
        showEdge(std::any_cast<int>(e->payload));
    });
    state->addTransition(names.none, std::move(idle));
    state->addTransition(names.drag, stayInState, [resize](QSharedPointer<State> from, QSharedPointer<Event> e) {
        resize(std::any_cast<QPoint>(e->payload), std::any_cast<int>(from->data));
    });
    return state;
}
