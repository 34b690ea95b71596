#pragma once

#include <QReadWriteLock>
#include <QThread>
#include <atomic>

#include "base/core/zinvokerhelper.h"

// A worker thread that owns an InvokerHelper for as long as its event loop runs.
class ZV_EXPORT ZThreadHelper : public QThread, public Instance<ZThreadHelper>
{
    Q_OBJECT

public:
    explicit ZThreadHelper(QObject *parent = nullptr);
    // Asks the loop to quit and waits for the thread to end.
    ~ZThreadHelper() override;

    // The process-wide worker.
    static ZThreadHelper *instance();

    // Starts the thread and returns once its invoker exists.
    void startAndWait();
    // The worker's invoker; null before the loop starts and after it has ended.
    InvokerHelper *invoker() const { return m_invoker.load(); }

    // Queue to the worker's invoker; false when it does not exist.
    bool execute(Action action);
    // Returns at once when the worker's loop is not running.
    void syncExecute(Action action, int timeoutMs);

protected:
    void run() override;

private:
    std::atomic<InvokerHelper *> m_invoker{nullptr};
    // Held for reading while a caller uses the invoker, for writing while the worker retires it.
    mutable QReadWriteLock m_invokerLock;
};

// Shutdown step of the application: the main thread's invoker stops running queued actions and
// the worker's loop is asked to quit (not waited for).
ZV_EXPORT void stopInvokersForShutdown();
