#include "zreleaselist.h"

#include <mutex>
#include <vector>

namespace {
struct ReleaseList
{
    std::mutex mutex;
    std::vector<std::function<void()>> callbacks;
};

ReleaseList &releaseList()
{
    static ReleaseList list;
    return list;
}
} // namespace

void registerReleaseCallback(const std::function<void()> &callback)
{
    if (!callback)
        return;
    ReleaseList &list = releaseList();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.callbacks.push_back(callback);
}

std::function<void()> takeLastReleaseCallback()
{
    ReleaseList &list = releaseList();
    std::lock_guard<std::mutex> lock(list.mutex);
    if (list.callbacks.empty())
        return {};
    std::function<void()> last = list.callbacks.back();
    list.callbacks.pop_back();
    return last;
}

void runReleaseCallbacks()
{
    // The lock is not held while a callback runs: a deleter may register a new callback,
    // which then runs next.
    while (std::function<void()> callback = takeLastReleaseCallback())
        callback();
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
