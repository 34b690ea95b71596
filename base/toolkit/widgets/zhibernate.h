#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>
#include <functional>
#include <memory>

#include "base/core/zglobal.h"

class ZKeepAwakeBackend;

// The keep-awake thread: it makes the request when it starts (system and displays, else the
// system alone), holds it while it waits, and drops it when it ends.
class ZV_EXPORT HibernateThread : public QThread
{
    Q_OBJECT

public:
    HibernateThread();
    ~HibernateThread() override;

    // Not owned; set before the thread starts.
    void setBackend(ZKeepAwakeBackend *backend) { m_backend = backend; }
    // Clears the stop flag; call before start.
    void clearStop();
    // Sets the stop flag and wakes the thread at once.
    void requestStop();
    bool stopRequested() const;

protected:
    void run() override;

private:
    ZKeepAwakeBackend *m_backend = nullptr;
    mutable QMutex m_lock;
    QWaitCondition m_wake;
    bool m_stopRequested = false;
};

// Keeps the system and the displays awake while the main window lives. start and stop run on
// the main thread; stop wakes the thread and waits for it, so the request is gone on return.
class ZV_EXPORT ZHibernate : public QObject
{
    Q_OBJECT

public:
    using BackendFactory = std::function<std::unique_ptr<ZKeepAwakeBackend>()>;

    // The backend comes from the process's factory (logind by default).
    explicit ZHibernate(QObject *parent = nullptr);
    ZHibernate(std::unique_ptr<ZKeepAwakeBackend> backend, QObject *parent = nullptr);
    ~ZHibernate() override;

    // Starts the thread unless it runs.
    void start();
    // Ends the thread and its request; nothing when stopped.
    void stop();
    bool isRunning() const { return m_running; }
    const HibernateThread &thread() const { return m_thread; }

    // Replaces the backend that later objects get; an empty function restores logind.
    static void setBackendFactory(const BackendFactory &factory);

private:
    std::unique_ptr<ZKeepAwakeBackend> m_backend;
    HibernateThread m_thread;
    bool m_running = false;
};
