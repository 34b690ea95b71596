#include "base/core/zinvokerhelper.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <condition_variable>

#include "base/core/zsingletonregistry.h"

namespace InvokerHelperSpace__ {
struct ExecuteActionEvent : Event
{
    ZV_EVENT_NAME("ExecuteActionEvent")
};

struct ExecuteActionDoneEvent : Event
{
    ZV_EVENT_NAME("ExecuteActionDoneEvent")
};
} // namespace InvokerHelperSpace__

namespace zinvokerhelper {
// Tickets of syncExecute callers still waiting: an action whose ticket is gone is skipped.
struct WaitTickets
{
    std::mutex mutex;
    QSet<QString> tickets;
};

WaitTickets &waitTickets()
{
    static WaitTickets tickets;
    return tickets;
}

QString registerWaitTicket(const QString &ticket)
{
    WaitTickets &t = waitTickets();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.tickets.insert(ticket);
    return ticket;
}

void releaseWaitTicket(const QString &ticket)
{
    WaitTickets &t = waitTickets();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.tickets.remove(ticket);
}

bool isWaitTicketValid(const QString &ticket)
{
    WaitTickets &t = waitTickets();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.tickets.contains(ticket);
}

// The process-wide invoker is made and enabled when the library loads and deleted when it unloads.
struct MainInvokerLifetime
{
    MainInvokerLifetime() { InvokerHelper::instance()->enable(); }
    ~MainInvokerLifetime()
    {
        InvokerHelper *main = InvokerHelper::instance();
        if (!main)
            return;
        main->disable();
        ZSingletonRegistry::setState(InvokerHelper::singletonTypeName(), ZSingletonRegistry::Released);
        delete main;
    }
};
MainInvokerLifetime mainInvokerLifetime;
} // namespace zinvokerhelper

// Standard locks here and for the waiters: the race checker follows them (QMutex and
// QWaitCondition lock inside QtCore, which it does not see)
struct InvokerHelper::SyncWait
{
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
};

InvokerHelper::InvokerHelper(QObject *parent)
    : QObject(parent)
    , ownerThread(QThread::currentThread())
{
    qRegisterMetaType<Action>("Action");
    qRegisterMetaType<UniqueKey>("UniqueKey");

    using namespace InvokerHelperSpace__;
    idleState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(ExecuteActionEvent::Name, executingState, runEventCallback);
        return state;
    };
    executingState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(ExecuteActionDoneEvent::Name, idleState, TransitionAction());
        return state;
    };
    init(idleState);
}

InvokerHelper::~InvokerHelper()
{
    disable();
}

bool InvokerHelper::execute(Action action)
{
    return QMetaObject::invokeMethod(this, "slot_executeAction", Qt::AutoConnection,
                                     Q_ARG(Action, std::move(action)));
}

bool InvokerHelper::queuedExecute(Action action)
{
    return QMetaObject::invokeMethod(this, "slot_executeAction", Qt::QueuedConnection,
                                     Q_ARG(Action, std::move(action)));
}

void InvokerHelper::uniqueExecute(UniqueKey key, Action action)
{
    if (QThread::currentThread() == ownerThread) {
        action();
        return;
    }
    if (!enabled.load())
        return;
    {
        std::lock_guard<std::mutex> lock(keyMutex);
        if (pendingKeys.contains(key))
            return;
        pendingKeys.insert(key);
    }
    QMetaObject::invokeMethod(this, "slot_uniqueExcuteAction", Qt::AutoConnection,
                              Q_ARG(UniqueKey, key), Q_ARG(Action, std::move(action)));
}

void InvokerHelper::syncExecute(Action action, int timeoutMs)
{
    if (QThread::currentThread() == ownerThread) {
        if (enabled.load())
            action();
        return;
    }

    auto wait = QSharedPointer<SyncWait>::create();
    {
        // Checked under the lock that disable() takes, so a caller either sees the invoker
        // disabled or is woken by disable().
        std::lock_guard<std::mutex> lock(waitersMutex);
        if (!enabled.load())
            return;
        waiters.append(wait);
    }

    const QString ticket = zinvokerhelper::registerWaitTicket(QUuid::createUuid().toString());
    execute([wait, ticket, action = std::move(action)]() {
        if (!zinvokerhelper::isWaitTicketValid(ticket))
            return;
        action();
        std::lock_guard<std::mutex> lock(wait->mutex);
        wait->done = true;
        wait->condition.notify_all();
    });

    {
        std::unique_lock<std::mutex> lock(wait->mutex);
        if (timeoutMs < 0)
            wait->condition.wait(lock, [&wait] { return wait->done; });
        else
            wait->condition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&wait] { return wait->done; });
    }

    zinvokerhelper::releaseWaitTicket(ticket);
    std::lock_guard<std::mutex> lock(waitersMutex);
    waiters.removeAll(wait);
}

void InvokerHelper::postAction(Action action)
{
    using namespace InvokerHelperSpace__;
    auto event = QSharedPointer<ExecuteActionEvent>::create();
    event->callback = [this, action = std::move(action)]() {
        action();
        postEvent(QSharedPointer<ExecuteActionDoneEvent>::create());
    };
    event->pending = true;
    event->group = 0;
    postEvent(event);
}

bool InvokerHelper::waitUntil(int timeoutMs, std::function<bool()> condition,
                              QEventLoop::ProcessEventsFlags flags)
{
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&timedOut]() { timedOut = true; },
                     Qt::DirectConnection);
    timer.start(timeoutMs);
    bool satisfied = false;
    while (!timedOut && !satisfied) {
        satisfied = condition();
        QCoreApplication::processEvents(flags);
        QThread::yieldCurrentThread();
    }
    timer.stop();
    return timedOut;
}

void InvokerHelper::disable()
{
    enabled.store(false);
    QList<QSharedPointer<SyncWait>> woken;
    {
        std::lock_guard<std::mutex> lock(waitersMutex);
        woken = waiters;
    }
    // Nothing will run their actions any more: let the waiting callers go.
    for (const QSharedPointer<SyncWait> &wait : woken) {
        std::lock_guard<std::mutex> lock(wait->mutex);
        wait->done = true;
        wait->condition.notify_all();
    }
}

void InvokerHelper::enable()
{
    enabled.store(true);
}

int InvokerHelper::syncWaiterCount() const
{
    std::lock_guard<std::mutex> lock(waitersMutex);
    return waiters.size();
}

void InvokerHelper::slot_executeAction(Action action)
{
    if (enabled.load() && action)
        action();
}

void InvokerHelper::slot_uniqueExcuteAction(UniqueKey uniqueKey, Action action)
{
    {
        std::lock_guard<std::mutex> lock(keyMutex);
        pendingKeys.remove(uniqueKey);
    }
    if (enabled.load() && action)
        action();
}
