#include "base/core/zstatemachine.h"

#include <algorithm>

std::atomic<qint32> nextEventSequence{0};

StateMachine::StateMachine() = default;

StateMachine::~StateMachine()
{
    pendingEvents.clear();
    queue.clear();
    current.reset();
    initTransition.reset();
}

namespace zstatemachine {
bool pendingBefore(const QSharedPointer<Event> &a, const QSharedPointer<Event> &b)
{
    if (a->group != b->group)
        return a->group > b->group;
    return a->sequence < b->sequence;
}

// Clears the dispatching flag also when a callback throws.
struct DispatchScope
{
    bool &flag;
    explicit DispatchScope(bool &f) : flag(f) { flag = true; }
    ~DispatchScope() { flag = false; }
};
} // namespace zstatemachine

void StateMachine::postEvent(QSharedPointer<Event> event)
{
    if (!event)
        return;
    queue.append(event);
    if (dispatching)
        return;
    zstatemachine::DispatchScope scope(dispatching);
    while (!queue.isEmpty()) {
        const QSharedPointer<Event> next = queue.takeFirst();
        if (next->pending) {
            next->sequence = nextEventSequence.fetch_add(1);
            pendingEvents.append(next);
            std::sort(pendingEvents.begin(), pendingEvents.end(), zstatemachine::pendingBefore);
        }
        dispatch(next, pendingEvents);
    }
}

void StateMachine::removeEvents(int group)
{
    if (group == -1) {
        pendingEvents.clear();
        return;
    }
    pendingEvents.erase(std::remove_if(pendingEvents.begin(), pendingEvents.end(),
                                       [group](const QSharedPointer<Event> &e) { return e->group == group; }),
                        pendingEvents.end());
}
