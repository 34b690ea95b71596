#include "base/common/zthreadpool.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include "base/core/zcrashhandler.h"

// Shared with the workers, so that a worker still running when the pool is destroyed stays safe.
struct ZThreadPoolState
{
    int running = 0;
    int maximum = 1;
    QList<std::function<void()> *> tasks;
    mutable QMutex lock;
    QWaitCondition idle;

    void dropTasks()
    {
        qDeleteAll(tasks);
        tasks.clear();
    }
};

namespace {

void threadPoolWorker(const QSharedPointer<ZThreadPoolState> &state)
{
    prepareThreadForCrashReports();
    for (;;) {
        std::function<void()> *task = nullptr;
        {
            QMutexLocker locker(&state->lock);
            if (state->tasks.isEmpty()) {
                --state->running;
                if (state->running == 0)
                    state->idle.wakeAll();
                return;
            }
            task = state->tasks.takeFirst();
        }
        (*task)();
        delete task;
    }
}

} // namespace

ZThreadPool::ZThreadPool(int maximum, QObject *parent)
    : QObject(parent), m_state(QSharedPointer<ZThreadPoolState>::create())
{
    m_state->maximum = qMax(1, maximum);
}

ZThreadPool::~ZThreadPool()
{
    QMutexLocker locker(&m_state->lock);
    m_state->dropTasks();
}

void ZThreadPool::addTask(const std::function<void()> &task)
{
    QMutexLocker locker(&m_state->lock);
    m_state->tasks.append(new std::function<void()>(task));
    if (m_state->running < m_state->maximum && !m_state->tasks.isEmpty()) {
        ++m_state->running;
        const QSharedPointer<ZThreadPoolState> state = m_state;
        QThreadPool::globalInstance()->start([state]() { threadPoolWorker(state); });
    }
}

void ZThreadPool::clear()
{
    QMutexLocker locker(&m_state->lock);
    m_state->dropTasks();
}

void ZThreadPool::waitForDone()
{
    QMutexLocker locker(&m_state->lock);
    while (m_state->running > 0)
        m_state->idle.wait(&m_state->lock);
}

int ZThreadPool::maximum() const
{
    return m_state->maximum;
}

int ZThreadPool::runningCount() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->running;
}

int ZThreadPool::queuedCount() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->tasks.size();
}
