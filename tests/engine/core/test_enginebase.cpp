// The engine's base objects, threads, locks, logging, call records, call queue and play-status
// thread, tested on the engine's own classes.

#include "engine/core/cbaseobject.h"
#include "engine/core/ccallrecord.h"
#include "engine/core/ccriticaldata.h"
#include "engine/core/cengineclock.h"
#include "engine/core/cenginelog.h"
#include "engine/core/cmanualtimesource.h"
#include "engine/core/cobjectlogger.h"
#include "engine/core/cperformfunction.h"
#include "engine/core/cplaystatusevent.h"
#include "engine/core/cthread.h"
#include "engine/core/cthreadsignalstack.h"
#include "engine/render/ithreadrunnable.h"
#include "engine/render/threadbase.h"
#include "engine/core/ivideoplayercallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace {

class BaseProbe : public CBaseObject
{
public:
    explicit BaseProbe(bool *destroyed) : CBaseObject(u"Probe"), m_destroyed(destroyed) {}
    ~BaseProbe() override { *m_destroyed = true; }

private:
    bool *m_destroyed;
};

class BaseWorker : public CThread
{
public:
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    std::atomic<bool> *finished = nullptr;

protected:
    int ThreadProc() override
    {
        ++runs;
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (finished)
            finished->store(true);
        return 7;
    }
};

std::string baseThreadName(int32_t tid)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Two fields that are always written together; a torn copy shows them different.
class BasePair : public CCriticalData
{
public:
    void set(int value)
    {
        BeginWrite();
        pendingA = value;
        std::this_thread::yield();
        pendingB = value;
        EndWrite();
    }
    bool ApplyPending() override
    {
        if (!TryBeginRead())
            return false;
        currentA = pendingA;
        currentB = pendingB;
        EndRead();
        return true;
    }
    volatile int pendingA = 0;
    volatile int pendingB = 0;
    int currentA = 0;
    int currentB = 0;
};

struct BaseLogCapture
{
    std::mutex lock;
    std::vector<std::u16string> lines;
    static void sink(const char16_t *line, void *context)
    {
        auto *self = static_cast<BaseLogCapture *>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        self->lines.emplace_back(line);
    }
};

class BaseHost : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *status) override
    {
        std::lock_guard<std::mutex> guard(lock);
        statuses.push_back(*status);
        threads.push_back(CThread::currentThreadId());
        changed.notify_all();
    }
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t level, const char16_t *line) override
    {
        std::lock_guard<std::mutex> guard(lock);
        levels.push_back(level);
        logs.emplace_back(line);
    }
    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return statuses.size() >= count; });
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<EnginePlayStatus> statuses;
    std::vector<int32_t> threads;
    std::vector<std::u16string> logs;
    std::vector<int32_t> levels;
};

std::string baseNarrow(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace

TEST(EngineBase, ReleaseDestroysAtZeroAndCountsLiveObjects)
{
    bool destroyed = false;
    const int32_t live = CBaseObject::liveObjects();
    auto *object = new BaseProbe(&destroyed);
    EXPECT_EQ(CBaseObject::liveObjects(), live + 1);
    EXPECT_EQ(object->classLabel(), "Probe");
    EXPECT_EQ(object->addRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(CBaseObject::liveObjects(), live);
}

TEST(EngineBase, ThreadsStartOnceAndCarryTheirName)
{
    BaseWorker worker;
    ASSERT_TRUE(worker.start("MainLoopRender"));
    const int32_t id = worker.threadId();
    EXPECT_NE(id, 0);
    EXPECT_NE(id, CThread::currentThreadId());
    EXPECT_EQ(baseThreadName(id), "MainLoopRender");
    EXPECT_TRUE(worker.isRunning());
    // A second start answers false and keeps the first thread's name and id
    EXPECT_FALSE(worker.start("Other"));
    EXPECT_EQ(worker.threadName(), "MainLoopRender");
    EXPECT_EQ(worker.threadId(), id);
    worker.release = true;
    EXPECT_TRUE(worker.wait());
    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(worker.threadId(), 0);
    EXPECT_TRUE(worker.wait()) << "wait answers true also without a thread";

    // After wait a new thread starts
    worker.release = true;
    ASSERT_TRUE(worker.start("Second"));
    EXPECT_TRUE(worker.wait());
    EXPECT_EQ(worker.runs.load(), 2);

    // After detach the object cannot start again
    std::atomic<bool> finished{false};
    BaseWorker *detached = new BaseWorker;
    detached->finished = &finished;
    detached->release = true;
    EXPECT_FALSE(detached->detach()) << "nothing to detach yet";
    ASSERT_TRUE(detached->start("Detached"));
    EXPECT_TRUE(detached->detach());
    EXPECT_TRUE(detached->isRunning());
    EXPECT_FALSE(detached->start("Again"));
    // The detached thread frees itself; the object may go once its body is done
    while (!finished.load())
        std::this_thread::yield();
    delete detached;
}

TEST(EngineBase, CriticalDataHandsSettingsOverWithoutBlockingTheReader)
{
    BasePair pair;
    EXPECT_FALSE(pair.ApplyPending()) << "nothing written yet";
    pair.set(5);
    EXPECT_TRUE(pair.ApplyPending());
    EXPECT_EQ(pair.currentA, 5);
    EXPECT_FALSE(pair.ApplyPending()) << "nothing pending after a copy";

    // A reader that meets a writer gives up and succeeds on a later try
    pair.BeginWrite();
    pair.pendingA = 9;
    pair.pendingB = 9;
    EXPECT_FALSE(pair.TryBeginRead() && (pair.EndRead(), true));
    pair.EndWrite();
    EXPECT_TRUE(pair.ApplyPending());
    EXPECT_EQ(pair.currentB, 9);

    // A writer waits while the reader copies
    ASSERT_TRUE((pair.set(1), pair.TryBeginRead()));
    std::atomic<bool> written{false};
    std::thread writer([&] {
        pair.set(2);
        written = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written.load()) << "the writer must wait for the copy to end";
    pair.EndRead();
    writer.join();
    EXPECT_TRUE(written.load());
    EXPECT_TRUE(pair.ApplyPending());
    EXPECT_EQ(pair.currentA, 2);
}

TEST(EngineBase, ConcurrentWritersNeverShowHalfAWrite)
{
    BasePair pair;
    // Rounds of two writers until the reader has taken its copies beside them: on a fast build one
    // round's writes can end before the reader's first look
    constexpr int kCopies = 20;
    int copies = 0;
    int rounds = 0;
    bool torn = false;
    while (copies < kCopies && rounds < 500) {
        ++rounds;
        std::atomic<int> writing{2};
        std::vector<std::thread> writers;
        for (int w = 0; w < 2; ++w)
            writers.emplace_back([&, w] {
                for (int i = 1; i < 3000; ++i)
                    pair.set(i * 2 + w);
                --writing;
            });
        while (writing.load() > 0) {
            if (pair.ApplyPending()) {
                ++copies;
                torn = torn || pair.currentA != pair.currentB;
            }
        }
        for (std::thread &writer : writers)
            writer.join();
    }
    EXPECT_FALSE(torn);
    pair.ApplyPending();
    EXPECT_EQ(pair.currentA, pair.currentB);
    EXPECT_GE(copies, kCopies) << "in " << rounds << " rounds";
}

TEST(EngineBase, CallQueueRunsInOrderAndHoldsCallsDueLater)
{
    CEngineClock::SetRenderClock(10000);
    CPerformFunction queue;
    std::vector<std::string> ran;
    queue.Perform([&] { ran.push_back("A"); }, "T::A", 0, false);
    queue.Perform([&] { ran.push_back("B"); }, "T::B", 0, false);
    queue.Perform([&] { ran.push_back("C"); }, "T::C", 0, false);
    queue.PerformPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));

    // Due 500 ms ahead: held, and the calls behind it with it
    ran.clear();
    queue.Perform([&] { ran.push_back("due"); }, "T::Due", 10500, false);
    queue.Perform([&] { ran.push_back("after"); }, "T::After", 0, false);
    queue.PerformPending();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.queuedCount(), 2u);
    CEngineClock::SetRenderClock(10499);
    queue.PerformPending();
    EXPECT_TRUE(ran.empty());
    CEngineClock::SetRenderClock(10500);
    queue.PerformPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"due", "after"}));

    // 2000 ms or more ahead does not hold the call
    ran.clear();
    queue.Perform([&] { ran.push_back("far"); }, "T::Far", 15500, false);
    queue.Perform([&] { ran.push_back("edge"); }, "T::Edge", 12500, false);
    queue.PerformPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"far", "edge"}));

    // A call posted by a running call runs in the same pass
    ran.clear();
    queue.Perform(
        [&] {
            ran.push_back("outer");
            queue.Perform([&] { ran.push_back("inner"); }, "T::Inner", 0, false);
        },
        "T::Outer", 0, false);
    queue.PerformPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
    CEngineClock::SetRenderClock(0);
}

TEST(EngineBase, PreFilterHoldsTheWholeQueue)
{
    class HoldPlay : public CPerformFunction
    {
    public:
        bool hold = true;
        std::vector<std::u16string> asked;
        bool preFilter(const std::u16string &name) override
        {
            asked.push_back(name);
            return hold && name == u"CProgramRender::Play";
        }
    } queue;
    std::vector<std::string> ran;
    queue.Perform([&] { ran.push_back("play"); }, "CProgramRender::Play", 0, false);
    queue.Perform([&] { ran.push_back("seek"); }, "CProgramRender::Seek", 0, false);
    queue.PerformPending();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.queuedCount(), 2u);
    EXPECT_EQ(queue.asked, (std::vector<std::u16string>{u"CProgramRender::Play"}));
    queue.hold = false;
    queue.PerformPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"play", "seek"}));
}

TEST(EngineBase, WaitingCallsCarryTheirResultAndAreWokenWhenDropped)
{
    auto queue = std::make_unique<CPerformFunction>();
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        while (!stop.load()) {
            queue->PerformPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(queue->callOn([] { return static_cast<HRESULT>(42); }, "T::Answer"), 42);
    stop = true;
    owner.join();

    // Nobody drains the queue any more: destroying it wakes the waiter with a failure
    std::atomic<HRESULT> result{S_OK};
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        result = queue->callOn([] { return S_OK; }, "T::Never");
        returned = true;
    });
    while (queue->queuedCount() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(returned.load());
    queue.reset();
    waiter.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(result.load(), E_FAIL);
}

TEST(EngineBase, LogLinesCarryPrefixAndExactlyOneLineFeed)
{
    BaseLogCapture debug;
    BaseHost host;
    CEngineLog::setDebugSink(&BaseLogCapture::sink, &debug);
    CEngineLog::setHostCallback(nullptr);
    CEngineLog::logToHost("before the host %d", 1);
    CEngineLog::setHostCallback(&host);
    CEngineLog::logToHost("plain %s", "line");
    CEngineLog::logToHost("ends with\n");
    CEngineLog::logToHost("inner\nfeed");
    CEngineLog::logDebug("debug only %d", 3);
    std::string longMessage(1100, 'x');
    CEngineLog::logToHost("%s", longMessage.c_str());
    CEngineLog::logToHost("中文 %d", 7);
    CEngineLog::setHostCallback(nullptr);
    CEngineLog::setDebugSink(nullptr, nullptr);

    ASSERT_EQ(debug.lines.size(), 7u);
    const std::regex prefix(R"(^\[\d\d:\d\d:\d\d:\d\d\d\] TID = \d{8} )");
    for (const std::u16string &line : debug.lines)
        EXPECT_TRUE(std::regex_search(baseNarrow(line), prefix)) << baseNarrow(line);
    EXPECT_NE(debug.lines[0].find(u"before the host 1\n"), std::u16string::npos) << "lines reach the debug output";
    EXPECT_EQ(debug.lines[2].substr(debug.lines[2].size() - 10), u"ends with\n") << "no second line feed";
    EXPECT_EQ(debug.lines[3].back(), u'd') << "a line feed anywhere: none added";
    EXPECT_EQ(debug.lines[5].size(), 31u) << "a message that does not fit leaves the prefix (and the feed) alone";

    ASSERT_EQ(host.logs.size(), 5u) << "debug-only lines and lines before the host are not sent";
    EXPECT_EQ(host.logs[0].substr(30), u"plain line") << "the host gets the line without an added feed";
    EXPECT_EQ(host.logs[1].substr(30), u"ends with\n");
    EXPECT_EQ(host.logs[4].substr(30), u"中文 7");
    for (int32_t level : host.levels)
        EXPECT_EQ(level, 2);
    const std::string tid = std::to_string(CThread::currentThreadId());
    EXPECT_NE(baseNarrow(host.logs[0]).find("TID = " + std::string(8 - tid.size(), '0') + tid + " "), std::string::npos);
}

TEST(EngineBase, FfmpegErrorsAreLoggedAsText)
{
    BaseLogCapture debug;
    CEngineLog::setDebugSink(&BaseLogCapture::sink, &debug);
    CEngineLog::logAvError(-22);
    CEngineLog::logAvError(-1094995529);
    CEngineLog::logAvError(-123456);
    CEngineLog::setDebugSink(nullptr, nullptr);
    ASSERT_EQ(debug.lines.size(), 3u);
    EXPECT_NE(debug.lines[0].find(u"Invalid argument"), std::u16string::npos);
    EXPECT_NE(debug.lines[1].find(u"Invalid data found when processing input"), std::u16string::npos);
    EXPECT_NE(debug.lines[2].find(u"Unknown error 123456"), std::u16string::npos) << "the system text of the code";
}

TEST(EngineBase, ObjectHistoryKeepsTaggedLines)
{
    CObjectLogger history;
    history.addLine("opened %s", "clip.mp4");
    history.addTaggedLine("CFileRender::Open", "bAsync[%d]", 1);
    history.addLine("%s", std::string(3000, 'y').c_str());
    const auto lines = history.historyLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::regex tagged(R"(^\[\d\d:\d\d:\d\d:\d\d\d\] TID = \d{8} CFileRender::Open bAsync\[1\]$)");
    EXPECT_TRUE(std::regex_match(lines[1], tagged)) << lines[1];
    EXPECT_NE(lines[0].find("opened clip.mp4"), std::string::npos);
    EXPECT_EQ(lines[2].size(), 1021u);
}

TEST(EngineBase, ObjectHistoryKeepsTheLatestLinesOnly)
{
    CObjectLogger history;
    for (int i = 0; i < 300; ++i)
        history.addLine("call %d", i);
    const auto lines = history.historyLines();
    ASSERT_EQ(lines.size(), CObjectLogger::kMaxHistory);
    EXPECT_NE(lines.front().find("call 44"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("call 299"), std::string::npos) << lines.back();
}

TEST(EngineBase, AMessageRepeatedEveryFrameReachesTheHostAFewTimesASecondWithItsCount)
{
    CManualTimeSource time(5000);
    CEngineClock::setTimeSource(&time);
    BaseHost host;
    CEngineLog::setHostCallback(&host);
    // Fifty frames a second for two seconds, and another message in between
    for (int frame = 0; frame < 100; ++frame) {
        CEngineLog::logToHost("texture %d missing", 7);
        if (frame == 30)
            CEngineLog::logToHost("texture %d missing", 8);
        time.advance(20);
    }
    CEngineLog::logToHost("texture %d missing", 7);
    CEngineLog::setHostCallback(nullptr);
    CEngineClock::setTimeSource(nullptr);
    std::vector<std::string> seven;
    int eight = 0;
    for (const std::u16string &line : host.logs) {
        const std::string text = baseNarrow(line);
        if (text.find("texture 7 missing") != std::string::npos)
            seven.push_back(text.substr(text.find("texture")));
        eight += text.find("texture 8 missing") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(eight, 1) << "another message is not held back by the first";
    // Each second: three copies, the rest counted on the first copy of the next second
    const std::vector<std::string> expected{"texture 7 missing",
                                            "texture 7 missing",
                                            "texture 7 missing",
                                            "texture 7 missing (repeated 47 times)",
                                            "texture 7 missing",
                                            "texture 7 missing",
                                            "texture 7 missing (repeated 47 times)"};
    EXPECT_EQ(seven, expected);
}

TEST(EngineBase, CallRecordsNestAndClearTheirArguments)
{
    struct Seen
    {
        std::vector<std::string> names;
        static void sink(const char *name, const char *, const void *, void *context)
        {
            static_cast<Seen *>(context)->names.emplace_back(name);
        }
    } seen;
    CCallRecord::setTraceSink(&Seen::sink, &seen);
    EXPECT_EQ(CCallRecord::current(), nullptr);
    int object = 0;
    const CCallRecord *outerSeen = nullptr;
    {
        CCallRecord outer(&object, "CVideoPlayerCOM::SetVolume", "lVolume[%d]", 40);
        outerSeen = CCallRecord::current();
        EXPECT_EQ(outerSeen, &outer);
        EXPECT_STREQ(outer.arguments(), "lVolume[40]");
        EXPECT_EQ(outer.object(), &object);
        {
            CCallRecord inner(&object, "CProgramListRender::SetFPS");
            EXPECT_STREQ(CCallRecord::current()->name(), "CProgramListRender::SetFPS");
            EXPECT_STREQ(inner.arguments(), "");
            EXPECT_EQ(inner.previous(), &outer);
        }
        EXPECT_EQ(CCallRecord::current(), &outer);
    }
    EXPECT_EQ(CCallRecord::current(), nullptr);
    CCallRecord::setTraceSink(nullptr, nullptr);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"CVideoPlayerCOM::SetVolume", "CProgramListRender::SetFPS"}));
}

TEST(EngineBase, PlayStatusRecordsArriveOneAtATimeInPostingOrder)
{
    CPlayStatusEvent::allowRestart();
    CPlayStatusEvent *events = CPlayStatusEvent::instance();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(CPlayStatusEvent::instance(), events);

    // Without a callback the record is dropped
    events->setCallback(nullptr);
    EXPECT_FALSE(events->post(EnginePlayStatus{9, 1, 1, 0}, true));

    BaseHost host;
    events->setCallback(&host);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                EXPECT_TRUE(events->post(EnginePlayStatus{i, 1, t, 0}, true));
        });
    for (std::thread &poster : posters)
        poster.join();
    ASSERT_TRUE(host.waitFor(kThreads * kPerThread));
    {
        std::lock_guard<std::mutex> guard(host.lock);
        std::vector<int> next(kThreads, 0);
        for (const EnginePlayStatus &status : host.statuses) {
            ASSERT_EQ(status.kind, next[status.object]) << "each thread's records in posting order";
            ++next[status.object];
        }
        for (int32_t thread : host.threads)
            EXPECT_EQ(thread, events->threadId()) << "delivered on the play-status thread";
        EXPECT_EQ(baseThreadName(events->threadId()), "CPlayStatusEven");
    }

    // A synchronous post runs the callback on the posting thread before returning
    size_t before = 0;
    {
        std::lock_guard<std::mutex> guard(host.lock);
        before = host.statuses.size();
    }
    EXPECT_TRUE(events->post(EnginePlayStatus{5, 0, 0, 0}, false));
    {
        std::lock_guard<std::mutex> guard(host.lock);
        ASSERT_EQ(host.statuses.size(), before + 1);
        EXPECT_EQ(host.threads.back(), CThread::currentThreadId());
    }

    // After shutdown posting neither crashes nor delivers
    CPlayStatusEvent::shutdown();
    EXPECT_EQ(CPlayStatusEvent::instance(), nullptr);
    EXPECT_FALSE(CPlayStatusEvent::postRecord(EnginePlayStatus{1, 1, 1, 0}, true));
    std::lock_guard<std::mutex> guard(host.lock);
    EXPECT_EQ(host.statuses.size(), before + 1);
    CPlayStatusEvent::allowRestart();
}

namespace {

class SignalStackWorker : public CThread
{
public:
    std::atomic<int> hadStack{-1};

protected:
    int ThreadProc() override
    {
        hadStack = CThreadSignalStack::present() ? 1 : 0;
        return 0;
    }
};

class SignalStackRunnable : public IThreadRunnable
{
public:
    std::atomic<int> hadStack{-1};
    void run() override { hadStack = CThreadSignalStack::present() ? 1 : 0; }
};

} // namespace

// Engine threads run on their own alternate signal stack, so a stack overflow on one of them still
// reaches the host's crash handler
TEST(EngineBase, EngineThreadsHaveTheirOwnSignalStack)
{
#ifndef __SANITIZE_ADDRESS__
    // (The address sanitizer gives every thread one of its own.)
    std::atomic<int> plain{-1};
    std::thread([&plain] { plain = CThreadSignalStack::present() ? 1 : 0; }).join();
    EXPECT_EQ(plain.load(), 0) << "a bare thread has none, so the checks below mean something";
#endif

    SignalStackWorker worker;
    ASSERT_TRUE(worker.start("SignalStack"));
    EXPECT_TRUE(worker.wait());
    EXPECT_EQ(worker.hadStack.load(), 1);

    SignalStackRunnable runnable;
    ThreadBase thread(&runnable);
    ASSERT_TRUE(thread.start());
    thread.join();
    EXPECT_EQ(runnable.hadStack.load(), 1);
}
