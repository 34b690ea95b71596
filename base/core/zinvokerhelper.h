#pragma once

#include <QEventLoop>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <atomic>
#include <functional>
#include <mutex>

#include "base/core/zinstance.h"
#include "base/core/zstatemachine.h"

class QThread;

using Action = std::function<void()>;
// Pointer-sized key of coalesced requests; callers usually pass their own address.
typedef void *UniqueKey;

// Runs actions on the thread that created it. The process-wide instance lives on the GUI thread
// and is enabled while the library is loaded; a ZThreadHelper owns one more on its worker.
class ZV_EXPORT InvokerHelper : public QObject, public Instance<InvokerHelper>, public StateMachine
{
    Q_OBJECT
    friend class Instance<InvokerHelper>;

public:
    explicit InvokerHelper(QObject *parent = nullptr);
    ~InvokerHelper() override;

    // On the owner thread runs the action now (when enabled); from another thread queues it.
    virtual bool execute(Action action);
    // Always goes through the owner thread's event loop.
    bool queuedExecute(Action action);
    // Coalesces requests from other threads: while one with the key is queued and not started,
    // further ones are dropped. On the owner thread the action runs at once.
    void uniqueExecute(UniqueKey key, Action action);
    // Runs the action on the owner thread and waits for it at most timeoutMs (-1: no limit).
    // Returns at once when the invoker is disabled, and when it is disabled while waiting.
    void syncExecute(Action action, int timeoutMs);
    // Runs the action now on the calling (owner) thread; one posted from inside a running posted
    // action runs after it has finished.
    void postAction(Action action);
    // Processes events until the condition holds or timeoutMs passes; true when the time ran out.
    bool waitUntil(int timeoutMs, std::function<bool()> condition,
                   QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    void disable();
    void enable();
    bool isEnabled() const { return enabled.load(); }
    QThread *owner() const { return ownerThread; }
    // Callers of syncExecute from other threads that are still waiting.
    int syncWaiterCount() const;

public slots:
    void slot_executeAction(Action action);
    void slot_uniqueExcuteAction(UniqueKey uniqueKey, Action action);

private:
    struct SyncWait;

    QThread *ownerThread = nullptr;
    std::atomic<bool> enabled{false};
    QSet<UniqueKey> pendingKeys;
    std::mutex keyMutex;
    StateFactory idleState;
    StateFactory executingState;

    mutable std::mutex waitersMutex;
    QList<QSharedPointer<SyncWait>> waiters;
};
