#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/common/zdispacher.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zsingletonregistry.h"
#include "base/common/zthreadhelper.h"
#include "base/common/zthreadinvoke.h"

// Named namespace: the suite is built as a unity build with other test files.
namespace invokertest {

// Processes events until the condition holds; false when it did not within timeoutMs.
bool spinUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

// Waits without processing events, so that nothing queued to this thread runs meanwhile.
bool blockUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Lets everything already queued to this thread run.
void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A log written from several threads.
class SharedLog
{
public:
    void add(const std::string &line)
    {
        QMutexLocker lock(&m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    mutable QMutex m_mutex;
    std::vector<std::string> m_lines;
};

class InvokerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        invoker.enable();
        drainEvents();
    }

    InvokerHelper invoker; // owned by the main thread
    QThread *const mainThread = QThread::currentThread();
};

TEST_F(InvokerTest, ExecuteOnOwnerThreadRunsAtOnceOnlyWhenEnabled)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        enabled ? invoker.enable() : invoker.disable();
        int runs = 0;
        EXPECT_TRUE(invoker.execute([&runs] { ++runs; }));
        EXPECT_EQ(runs, enabled ? 1 : 0);
        drainEvents();
        EXPECT_EQ(runs, enabled ? 1 : 0);
    }
}

TEST_F(InvokerTest, ExecuteFromAnotherThreadRunsLaterOnOwnerThread)
{
    std::atomic<QThread *> ranOn{nullptr};
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        EXPECT_TRUE(invoker.execute([&ranOn] { ranOn = QThread::currentThread(); }));
        returned = true;
    });
    caller.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(ranOn.load(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), mainThread);
    EXPECT_EQ(invoker.owner(), mainThread);
}

TEST_F(InvokerTest, QueuedExecuteOnOwnerThreadRunsOnNextLoopTurn)
{
    std::vector<std::string> log;
    invoker.queuedExecute([&log] { log.push_back("action"); });
    log.push_back("returned");
    drainEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"returned", "action"}));
}

TEST_F(InvokerTest, ActionsQueuedBeforeDisableAreDroppedWhenTheyArrive)
{
    std::atomic<int> runs{0};
    std::thread caller([&] {
        invoker.execute([&runs] { ++runs; });
        invoker.uniqueExecute(&runs, [&runs] { ++runs; });
    });
    caller.join();
    invoker.queuedExecute([&runs] { ++runs; });
    invoker.disable();
    drainEvents();
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(InvokerTest, UniqueExecuteCoalescesRequestsFromOtherThreads)
{
    SharedLog log;
    int key = 0;
    int otherKey = 0;
    std::thread caller([&] {
        invoker.uniqueExecute(&key, [&] {
            log.add("first");
            // The slot has started: a new request with the same key is queued again.
            std::thread again([&] { invoker.uniqueExecute(&key, [&] { log.add("after start"); }); });
            again.join();
        });
        invoker.uniqueExecute(&key, [&] { log.add("second"); });
        invoker.uniqueExecute(&otherKey, [&] { log.add("other key"); });
        invoker.uniqueExecute(&key, [&] { log.add("third"); });
    });
    caller.join();
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(spinUntil([&] { return log.lines().size() == 3; }));
    drainEvents();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"first", "other key", "after start"}));
}

TEST_F(InvokerTest, UniqueExecuteOnOwnerThreadRunsAtOnce)
{
    int key = 0;
    int runs = 0;
    std::thread caller([&] { invoker.uniqueExecute(&key, [&runs] { runs += 10; }); });
    caller.join();
    // Queued with the key, and even disabled: the owner thread's call runs now.
    invoker.disable();
    invoker.uniqueExecute(&key, [&runs] { runs += 1; });
    EXPECT_EQ(runs, 1);
    drainEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(InvokerTest, UniqueExecuteWhileDisabledDropsWithoutRecordingTheKey)
{
    int key = 0;
    std::atomic<int> runs{0};
    invoker.disable();
    std::thread first([&] { invoker.uniqueExecute(&key, [&runs] { runs += 1; }); });
    first.join();
    invoker.enable();
    std::thread second([&] { invoker.uniqueExecute(&key, [&runs] { runs += 10; }); });
    second.join();
    ASSERT_TRUE(spinUntil([&] { return runs.load() != 0; }));
    EXPECT_EQ(runs.load(), 10);
}

TEST_F(InvokerTest, SyncExecuteFromAnotherThreadReturnsAfterTheActionRan)
{
    SharedLog log;
    std::atomic<bool> returned{false};
    int result = 0;
    std::thread caller([&] {
        invoker.syncExecute([&] {
            log.add(QThread::currentThread() == mainThread ? "action on owner" : "action elsewhere");
            result = 42;
        }, 5000);
        log.add("returned " + std::to_string(result));
        returned = true;
    });
    ASSERT_TRUE(spinUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"action on owner", "returned 42"}));
    EXPECT_EQ(invoker.syncWaiterCount(), 0);
}

TEST_F(InvokerTest, SyncExecuteTimesOutAndTheLateActionIsSkipped)
{
    std::atomic<int> runs{0};
    qint64 waitedMs = -1;
    // The owner thread does not process events while the caller waits.
    std::thread caller([&] {
        QElapsedTimer timer;
        timer.start();
        invoker.syncExecute([&runs] { ++runs; }, 50);
        waitedMs = timer.elapsed();
    });
    caller.join();
    EXPECT_GE(waitedMs, 45);
    drainEvents();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(invoker.syncWaiterCount(), 0);
}

TEST_F(InvokerTest, SyncExecuteOnOwnerThreadRunsAtOnceOnlyWhenEnabled)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        enabled ? invoker.enable() : invoker.disable();
        int runs = 0;
        invoker.syncExecute([&runs] { ++runs; }, -1);
        EXPECT_EQ(runs, enabled ? 1 : 0);
    }
}

TEST_F(InvokerTest, SyncExecuteOnDisabledInvokerReturnsAtOnce)
{
    invoker.disable();
    std::atomic<bool> returned{false};
    std::atomic<int> runs{0};
    std::thread caller([&] {
        invoker.syncExecute([&runs] { ++runs; }, -1);
        returned = true;
    });
    EXPECT_TRUE(blockUntil([&] { return returned.load(); }));
    caller.join();
    drainEvents();
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(InvokerTest, DisableReleasesCallersWaitingWithoutLimit)
{
    std::atomic<bool> returned{false};
    std::atomic<int> runs{0};
    std::thread caller([&] {
        invoker.syncExecute([&runs] { ++runs; }, -1);
        returned = true;
    });
    ASSERT_TRUE(blockUntil([&] { return invoker.syncWaiterCount() == 1; }));
    EXPECT_FALSE(returned.load());
    invoker.disable();
    EXPECT_TRUE(blockUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_EQ(invoker.syncWaiterCount(), 0);
    invoker.enable(); // even enabled again, the abandoned action does not run
    drainEvents();
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(InvokerTest, PostActionSerialisesNestedActions)
{
    std::vector<std::string> log;
    invoker.postAction([&] {
        log.push_back("outer start");
        invoker.postAction([&] {
            log.push_back("inner 1");
            invoker.postAction([&] { log.push_back("inner 3"); });
            log.push_back("inner 1 end");
        });
        invoker.postAction([&] { log.push_back("inner 2"); });
        log.push_back("outer end");
    });
    log.push_back("returned");
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "outer end", "inner 1", "inner 1 end", "inner 2",
                                             "inner 3", "returned"}));
    EXPECT_TRUE(invoker.pendingEvents.isEmpty());

    // Back in idle: the next posted action runs at once.
    log.clear();
    invoker.postAction([&] { log.push_back("later"); });
    EXPECT_EQ(log, std::vector<std::string>{"later"});
}

TEST_F(InvokerTest, WaitUntil)
{
    struct Case
    {
        const char *title;
        int timeoutMs;
        bool conditionBecomesTrue;
        bool expectTimedOut;
    };
    const Case cases[] = {
        {"condition already true", 60000, true, false},
        {"condition never true", 30, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        bool flag = c.conditionBecomesTrue;
        int passes = 0;
        EXPECT_EQ(invoker.waitUntil(c.timeoutMs, [&] {
            ++passes;
            return flag;
        }), c.expectTimedOut);
        if (c.conditionBecomesTrue)
            EXPECT_EQ(passes, 1);
    }

    // A queued action that makes the condition true ends the wait.
    bool flag = false;
    invoker.queuedExecute([&flag] { flag = true; });
    EXPECT_FALSE(invoker.waitUntil(60000, [&flag] { return flag; }));
    EXPECT_TRUE(flag);
}

TEST(ThreadHelperTest, WorkerRunsActionsOnItsOwnThreadUntilItQuits)
{
    ZThreadHelper worker;
    EXPECT_EQ(worker.invoker(), nullptr);
    worker.startAndWait();
    InvokerHelper *helper = worker.invoker();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->owner(), &worker);
    EXPECT_TRUE(helper->isEnabled());

    std::atomic<QThread *> ranOn{nullptr};
    EXPECT_TRUE(worker.execute([&ranOn] { ranOn = QThread::currentThread(); }));
    ASSERT_TRUE(blockUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), &worker);

    QThread *syncRanOn = nullptr;
    worker.syncExecute([&syncRanOn] { syncRanOn = QThread::currentThread(); }, 5000);
    EXPECT_EQ(syncRanOn, &worker);

    worker.quit();
    ASSERT_TRUE(worker.wait(5000));
    EXPECT_EQ(worker.invoker(), nullptr);

    // The loop has ended: nothing runs and nobody waits.
    int runs = 0;
    EXPECT_FALSE(worker.execute([&runs] { ++runs; }));
    worker.syncExecute([&runs] { ++runs; }, -1);
    EXPECT_EQ(runs, 0);
}

TEST(ThreadHelperTest, QuitReleasesCallersWaitingWithoutLimit)
{
    ZThreadHelper worker;
    worker.startAndWait();
    QSemaphore gate;
    worker.execute([&gate] { gate.acquire(); }); // keeps the worker busy

    std::atomic<bool> returned{false};
    std::thread caller([&] {
        worker.syncExecute([] {}, -1);
        returned = true;
    });
    ASSERT_TRUE(blockUntil([&] { return worker.invoker()->syncWaiterCount() == 1; }));
    worker.quit();
    gate.release();
    EXPECT_TRUE(worker.wait(5000));
    EXPECT_TRUE(blockUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_EQ(worker.invoker(), nullptr);
}

TEST(ThreadHelperTest, ProcessWideInvokersAndShutdown)
{
    InvokerHelper *main = InvokerHelper::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, InvokerHelper::instance());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->owner(), QCoreApplication::instance()->thread());
    EXPECT_EQ(ZSingletonRegistry::state(InvokerHelper::singletonTypeName()), ZSingletonRegistry::Created);

    ZThreadHelper *worker = ZThreadHelper::instance();
    EXPECT_EQ(worker, ZThreadHelper::instance());
    worker->startAndWait();
    ASSERT_NE(worker->invoker(), nullptr);

    stopInvokersForShutdown();
    EXPECT_FALSE(main->isEnabled());
    int runs = 0;
    main->execute([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(worker->wait(5000));
    EXPECT_EQ(worker->invoker(), nullptr);

    main->enable(); // later tests in this process use it
}

TEST(InvokeOnThreadTest, RunsAtOnceOnContextThreadOtherwiseQueued)
{
    QObject context;
    bool ranNow = false;
    EXPECT_TRUE(invokeOnThread(&context, [&ranNow] { ranNow = true; }));
    EXPECT_TRUE(ranNow);

    std::atomic<QThread *> ranOn{nullptr};
    std::thread caller([&] { invokeOnThread(&context, [&ranOn] { ranOn = QThread::currentThread(); }); });
    caller.join();
    EXPECT_EQ(ranOn.load(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), QThread::currentThread());

    // Dropped when the context goes first.
    auto *doomed = new QObject;
    std::atomic<int> runs{0};
    std::thread late([&] { invokeOnThread(doomed, [&runs] { ++runs; }); });
    late.join();
    delete doomed;
    drainEvents();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_FALSE(invokeOnThread(nullptr, [] {}));
}

class RetryUntilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setRetryClock([this] { return now.load(); });
    }
    void TearDown() override { setRetryClock({}); }

    std::atomic<qint64> now{0};
};

TEST_F(RetryUntilTest, ChecksEveryIntervalUntilDoneOrTimedOut)
{
    struct Case
    {
        const char *title;
        qint64 deadlineMs;
        int succeedOnCall; // 0: never
        std::vector<bool> expectedTimedOut;
    };
    const Case cases[] = {
        {"deadline passes on the third check", 250, 0, {false, false, true}},
        {"check succeeds on the second call", 250, 2, {false, false}},
        {"zero deadline", 0, 0, {true}},
        {"negative deadline counts as passed", -1, 0, {true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        QObject context;
        std::vector<bool> calls;
        now = 1000;
        retryUntil(c.deadlineMs, &context, [&](bool timedOut) {
            calls.push_back(timedOut);
            now += 100; // the next check comes one interval later
            return int(calls.size()) == c.succeedOnCall;
        });
        drainEvents();
        EXPECT_TRUE(calls.empty()); // the first check waits one interval
        now += 100;
        ASSERT_TRUE(spinUntil([&] { return calls.size() >= c.expectedTimedOut.size(); }));
        // No further check after the last one.
        spinUntil([] { return false; }, 150);
        EXPECT_EQ(calls, c.expectedTimedOut);
    }
}

TEST_F(RetryUntilTest, ChecksRunOnContextThreadAndStopWithIt)
{
    QObject context;
    std::atomic<QThread *> ranOn{nullptr};
    std::thread caller([&] {
        retryUntil(1000, &context, [&ranOn](bool) {
            ranOn = QThread::currentThread();
            return true;
        });
    });
    caller.join();
    ASSERT_TRUE(spinUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), QThread::currentThread());

    auto *doomed = new QObject;
    int calls = 0;
    retryUntil(1000, doomed, [&calls](bool) {
        ++calls;
        return false;
    });
    delete doomed;
    spinUntil([] { return false; }, 150);
    EXPECT_EQ(calls, 0);
}

TEST(DispacherTest, ActionsRunOnTheReceiverThreadWithTheReceiver)
{
    Dispacher dispacher;
    Receiver receiver;
    dispacher.bindReceiver(&receiver);

    Receiver *got = nullptr;
    emit dispacher.send([&got](Receiver *r) { got = r; });
    EXPECT_EQ(got, &receiver); // same thread: before send returns

    std::atomic<Receiver *> gotLater{nullptr};
    std::atomic<QThread *> ranOn{nullptr};
    std::thread emitter([&] {
        emit dispacher.send([&](Receiver *r) {
            ranOn = QThread::currentThread();
            gotLater = r;
        });
    });
    emitter.join();
    EXPECT_EQ(gotLater.load(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return gotLater.load() != nullptr; }));
    EXPECT_EQ(gotLater.load(), &receiver);
    EXPECT_EQ(ranOn.load(), QThread::currentThread());
}

} // namespace invokertest
