#include <gtest/gtest.h>

#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "base/common/zthreadpool.h"

namespace {

// Tasks that block on a gate, counting how many run at once.
struct PoolProbe
{
    QSemaphore started;
    QSemaphore gate;
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> finished{0};
    QMutex orderLock;
    QList<int> order;

    std::function<void()> task(int index)
    {
        return [this, index] {
            const int now = ++running;
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            {
                QMutexLocker locker(&orderLock);
                order << index;
            }
            started.release();
            gate.acquire();
            --running;
            ++finished;
        };
    }
};

} // namespace

class ThreadPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousThreads = QThreadPool::globalInstance()->maxThreadCount();
        QThreadPool::globalInstance()->setMaxThreadCount(32);
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone(5000);
        QThreadPool::globalInstance()->setMaxThreadCount(m_previousThreads);
    }

private:
    int m_previousThreads = 0;
};

TEST_F(ThreadPoolTest, NeverRunsMoreThanItsMaximum)
{
    PoolProbe probe;
    ZThreadPool pool(10);
    for (int i = 0; i < 25; ++i)
        pool.addTask(probe.task(i));
    ASSERT_TRUE(probe.started.tryAcquire(10, 5000));
    EXPECT_EQ(pool.runningCount(), 10);
    EXPECT_EQ(pool.queuedCount(), 15);
    EXPECT_FALSE(probe.started.tryAcquire(1, 50)); // the eleventh waits for a free worker

    probe.gate.release(25);
    pool.waitForDone();
    EXPECT_EQ(probe.finished, 25);
    EXPECT_EQ(probe.peak, 10);
    EXPECT_EQ(pool.runningCount(), 0);
    EXPECT_EQ(pool.queuedCount(), 0);
}

TEST_F(ThreadPoolTest, OneWorkerRunsTasksInQueueOrder)
{
    PoolProbe probe;
    probe.gate.release(6);
    ZThreadPool pool(1);
    for (int i = 0; i < 6; ++i)
        pool.addTask(probe.task(i));
    pool.waitForDone();
    EXPECT_EQ(probe.order, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(probe.peak, 1);
}

TEST_F(ThreadPoolTest, ClearDropsQueuedTasksOnly)
{
    PoolProbe probe;
    ZThreadPool pool(2);
    for (int i = 0; i < 6; ++i)
        pool.addTask(probe.task(i));
    ASSERT_TRUE(probe.started.tryAcquire(2, 5000));
    pool.clear();
    EXPECT_EQ(pool.queuedCount(), 0);
    EXPECT_EQ(pool.runningCount(), 2);
    probe.gate.release(6);
    pool.waitForDone();
    EXPECT_EQ(probe.finished, 2);

    // The pool takes new work afterwards
    pool.addTask(probe.task(9));
    pool.waitForDone();
    EXPECT_EQ(probe.finished, 3);
}

TEST_F(ThreadPoolTest, DestroyingThePoolWhileAWorkerRunsIsSafe)
{
    auto probe = std::make_shared<PoolProbe>();
    auto pool = std::make_unique<ZThreadPool>(1);
    for (int i = 0; i < 3; ++i)
        pool->addTask(probe->task(i));
    ASSERT_TRUE(probe->started.tryAcquire(1, 5000));
    pool.reset(); // queued tasks are dropped; the running one goes on
    probe->gate.release(3);
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    EXPECT_EQ(probe->finished, 1);
}

TEST_F(ThreadPoolTest, WaitForDoneWithNothingQueuedReturnsAtOnce)
{
    ZThreadPool pool(3);
    pool.waitForDone();
    EXPECT_EQ(pool.maximum(), 3);
    EXPECT_EQ(ZThreadPool(0).maximum(), 1); // a pool that could never run is given one worker
}
