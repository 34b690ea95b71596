#include "base/core/zreleaselist.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {
struct ReleaseEntry
{
    std::function<void()> callback;
    std::string name;
};

struct ReleaseList
{
    std::mutex mutex;
    std::vector<ReleaseEntry> callbacks;
};

ReleaseList &releaseList()
{
    static ReleaseList list;
    return list;
}

struct LongLivedGate
{
    std::mutex mutex;
    int closers = 0;
};

// Never destroyed: the gate is used during static destruction.
LongLivedGate &longLivedGate()
{
    static LongLivedGate *gate = new LongLivedGate;
    return *gate;
}

void changeClosers(int change)
{
    LongLivedGate &gate = longLivedGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.closers += change;
}

void closeGateForExit()
{
    changeClosers(1);
}

std::atomic<long long> lastProgress{0};
} // namespace

long long closeProgressClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void reportCloseProgress()
{
    lastProgress.store(closeProgressClockMs(), std::memory_order_relaxed);
}

long long lastCloseProgressMs()
{
    return lastProgress.load(std::memory_order_relaxed);
}

void registerReleaseCallback(const std::function<void()> &callback, const std::string &name)
{
    if (!callback)
        return;
    ReleaseList &list = releaseList();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.callbacks.push_back({callback, name});
}

std::function<void()> takeLastReleaseCallback()
{
    ReleaseList &list = releaseList();
    std::lock_guard<std::mutex> lock(list.mutex);
    if (list.callbacks.empty())
        return {};
    std::function<void()> last = list.callbacks.back().callback;
    list.callbacks.pop_back();
    return last;
}

void runReleaseCallbacks()
{
    changeClosers(1);
    // The lock is not held while a callback runs: a deleter may register a new callback,
    // which then runs next.
    while (std::function<void()> callback = takeLastReleaseCallback()) {
        callback();
        reportCloseProgress();
    }
    changeClosers(-1);
}

void runReleaseCallbacksThrough(const std::string &name)
{
    // The entries a deleter registers while it runs lie after the named one: they run too
    const auto namedLeft = [&name] {
        ReleaseList &list = releaseList();
        std::lock_guard<std::mutex> lock(list.mutex);
        for (const ReleaseEntry &entry : list.callbacks)
            if (entry.name == name)
                return true;
        return false;
    };
    if (name.empty() || !namedLeft())
        return;
    changeClosers(1);
    bool done = false;
    while (!done) {
        std::function<void()> callback;
        {
            ReleaseList &list = releaseList();
            std::lock_guard<std::mutex> lock(list.mutex);
            if (list.callbacks.empty())
                break;
            done = list.callbacks.back().name == name;
            callback = list.callbacks.back().callback;
            list.callbacks.pop_back();
        }
        callback();
        reportCloseProgress();
    }
    changeClosers(-1);
}

bool enterLongLivedObjects()
{
    LongLivedGate &gate = longLivedGate();
    gate.mutex.lock();
    return gate.closers == 0;
}

void leaveLongLivedObjects()
{
    longLivedGate().mutex.unlock();
}

void closeLongLivedObjectsAtExit()
{
    static std::once_flag once;
    std::call_once(once, []() { std::atexit(closeGateForExit); });
}

int releaseCallbackCount()
{
    ReleaseList &list = releaseList();
    std::lock_guard<std::mutex> lock(list.mutex);
    return static_cast<int>(list.callbacks.size());
}

extern "C" void ReleaseZorvane()
{
    runReleaseCallbacks();
}
