#include "base/core/zexitwatchdog.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zcrashhandler.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zreleaselist.h"
#include "base/core/zsingletonregistry.h"

namespace {
// Set once the process runs its exit handlers in a sanitized build
std::atomic<bool> exitWatchdogExiting{false};

// A sanitized build runs its close several times slower, most of all on a loaded machine: it gets
// the same head room as the product
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSanitizedSlowdown = 3;
#else
constexpr int kSanitizedSlowdown = 1;
#endif
} // namespace

void exitWatchdog(int delayMs, bool developTool, const ZExitFunction &terminate)
{
    prepareThreadForCrashReports();
    const long long started = closeProgressClockMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // A close that reported progress within the last delay goes on
    for (;;) {
        const long long now = closeProgressClockMs();
        const long long last = lastCloseProgressMs();
        if (last <= started || now - last >= delayMs || now - started >= kExitWatchdogLongestMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(last + delayMs - now));
    }
    // The teardown ended; what runs now is the sanitizer's leak check, which is no block. The
    // thread ends with the process, never on its own during exit
    while (exitWatchdogExiting.load())
        ::pause();
    // Held until the process ends: shutdown cannot delete the log under this thread. Once
    // shutdown has begun the log may be gone, and the process just ends.
    const bool objectsAlive = enterLongLivedObjects();
    // Only a log that exists already: this thread must not create one
    if (objectsAlive && ZSingletonRegistry::state(ZLogMsgManage::singletonTypeName()) == ZSingletonRegistry::Created) {
        if (ZLogMsgManage *log = ZLogMsgManage::instance())
            log->writeFinal(ZLogError, 1, QStringLiteral("Zorvane Assert: Process blocked! Exit watchdog ends the process."), 1000);
    }
    if (developTool)
        std::fprintf(stderr, "Zorvane Assert: Process blocked!\n");
    std::fflush(nullptr);
    if (terminate)
        terminate(kExitWatchdogCode);
    else
        ::_exit(kExitWatchdogCode);
    leaveLongLivedObjects();
}

void startExitWatchdog(int delayMs, ZExitFunction terminate)
{
    const bool developTool = ZConfiger::instance()->getConfigBool(QStringLiteral("DevelopTool"));
    closeLongLivedObjectsAtExit();
#if defined(__SANITIZE_ADDRESS__)
    // The leak check runs after the exit handlers registered later than its own, this one first
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit([] { exitWatchdogExiting = true; }); });
#endif
    std::thread(exitWatchdog, delayMs * kSanitizedSlowdown, developTool, std::move(terminate)).detach();
}
