#pragma once

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSharedPointer>
#include <QVector>
#include <any>
#include <functional>

#include "base/core/ztransition.h"

struct StateContainer;
class QWidget;

// One state of a machine, made anew by a factory each time it is entered.
struct ZV_EXPORT State
{
    State();
    ~State();

    std::function<void()> onEntry;
    std::function<void()> onExit;
    QMap<const char *, QSharedPointer<Transition>> transitions; // keyed by event name address
    QVector<QSharedPointer<StateContainer>> subMachines;
    std::any data;

    // Stores a new transition under eventName, replacing an earlier one; returns it so that the
    // caller can give it a guard.
    QSharedPointer<Transition> addTransition(const char *eventName, StateFactory next,
                                             TransitionAction action = {});
    bool insertTransition(const char *eventName, QSharedPointer<Transition> transition);
    // Appends a sub-machine; it starts each time this state is entered.
    void addSubMachine(StateFactory initial);

    // Offers the event to the sub-machines, then to this state's own transition. Null when no
    // transition of this state took place.
    QSharedPointer<State> handle(QSharedPointer<Event> event, QList<QSharedPointer<Event>> &pending,
                                 QSharedPointer<State> self);
    // True when one of the sub-machines took the event (the first that does).
    bool offerToSubMachines(QSharedPointer<Event> event, QList<QSharedPointer<Event>> &pending);
};

// Stock factories and actions.
ZV_EXPORT QSharedPointer<State> stayInState(QSharedPointer<State> from, QSharedPointer<Event> event);
ZV_EXPORT QSharedPointer<State> newEmptyState(QSharedPointer<State> from, QSharedPointer<Event> event);
ZV_EXPORT void runEventCallback(QSharedPointer<State> from, QSharedPointer<Event> event);
ZV_EXPORT void storeEventPayload(QSharedPointer<State> from, QSharedPointer<Event> event);
// A factory that makes a state with make and gives it a sub-machine starting with subInitial.
ZV_EXPORT StateFactory withSubMachine(StateFactory make, StateFactory subInitial);

// Sets the resize cursor of edge bits (1 left, 2 right, 4 top, 8 bottom, corners their sums) on the
// widget; other values leave its cursor as it is.
ZV_EXPORT void showEdgeCursor(QWidget *widget, int edges);

// Event names of a resizable frame's edge state.
struct EdgeStateEvents
{
    const char *bound; // the pointer is over an edge (payload: the edge bits)
    const char *none;  // the pointer left the frame's edges
    const char *drag;  // a drag (payload: the pointer position)
};
// The edge state of a resizable frame: it keeps the edge bits as its data, shows them with
// showEdge on entry and on each new edge, resizes on drags and returns to idle when the pointer
// leaves. Callers add their further transitions.
ZV_EXPORT QSharedPointer<State> makeEdgeState(QSharedPointer<Event> event, const EdgeStateEvents &names,
                                              std::function<void(int)> showEdge,
                                              std::function<void(const QPoint &, int)> resize, StateFactory idle);
