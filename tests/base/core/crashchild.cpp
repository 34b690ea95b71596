// Helper program for the crash handler tests: opens the handler, then crashes as told.
//   zvcrashchild <mode> <folder> <prefix>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <mutex>

#include "base/core/zcrashhandler.h"
#include "base/common/zthreadhelper.h"
#include "base/common/zthreadpool.h"

// Named in the reports' backtraces: exported, never inlined
volatile int *g_nowhere = nullptr;
volatile bool g_keepGoing = true;
std::atomic<int> g_ready{0};

// The sanitizers would stop these faults before they happen; the handler under test must see them
extern "C" __attribute__((noinline, no_sanitize_undefined)) void crashChildWriteNull()
{
    *g_nowhere = 42;
}

extern "C" __attribute__((noinline, no_sanitize_undefined)) int crashChildDivide(int zero)
{
    volatile int divisor = zero;
    return 7 / divisor;
}

extern "C" __attribute__((noinline)) int crashChildRecurse(int depth)
{
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    return g_keepGoing ? crashChildRecurse(depth + 1) + pad[0] : 0;
}

// Calls a pure virtual function from the base's constructor, as a half-built object would.
struct PureBase
{
    PureBase() { callIt(); }
    virtual ~PureBase() = default;
    // The store after the call keeps an optimised build from turning it into a jump, which
    // would leave this frame out of the backtrace
    __attribute__((noinline)) void callIt()
    {
        run();
        g_keepGoing = true;
    }
    virtual void run() = 0;
};
struct PureDerived : PureBase
{
    void run() override {}
};

std::mutex g_heldByMain;

extern "C" void crashChildWorker(const char *name)
{
    pthread_setname_np(pthread_self(), name);
    crashChildWriteNull();
}

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    // No core files from the test crashes
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    const std::string mode = argv[1];
    const bool full = mode == "full";
    if (mode != "unhandled")
        OpenUnhandledException(full, argv[2], argv[3]);

    if (mode == "main" || mode == "full" || mode == "unhandled") {
        crashChildWriteNull();
    } else if (mode == "thread") {
        std::thread worker(crashChildWorker, "crashworker");
        worker.join();
    } else if (mode == "twothreads") {
        auto racer = [](const char *name) {
            pthread_setname_np(pthread_self(), name);
            ++g_ready;
            while (g_ready < 2) {
            }
            crashChildWriteNull();
        };
        std::thread a(racer, "racer-a");
        std::thread b(racer, "racer-b");
        a.join();
        b.join();
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "divide") {
        crashChildDivide(0);
    } else if (mode == "overflow") {
        return crashChildRecurse(0);
    } else if (mode == "pooloverflow" || mode == "helperoverflow") {
        // Stack overflow on a thread of the program's own thread start helpers
        int qtArgc = 1;
        QCoreApplication app(qtArgc, argv);
        auto overflow = [] { crashChildRecurse(0); };
        if (mode == "pooloverflow") {
            ZThreadPool pool(1);
            pool.addTask(overflow);
            pool.waitForDone();
        } else {
            ZThreadHelper::instance()->startAndWait();
            ZThreadHelper::instance()->syncExecute(overflow, 30000);
        }
    } else if (mode == "purevirtual") {
        PureDerived derived;
    } else if (mode == "throwlocked") {
        // Exit handlers that would wait for the main thread must not run
        g_heldByMain.lock();
        std::atexit([] { std::lock_guard<std::mutex> wait(g_heldByMain); });
        std::thread worker([] { throw std::runtime_error("thrown while main holds a lock"); });
        worker.join();
    } else if (mode == "terminate") {
        std::terminate();
    } else if (mode == "throw") {
        std::thread worker([] { throw std::runtime_error("nobody catches this"); });
        worker.join();
    } else if (mode == "closed") {
        CloseUnhandledException();
        crashChildWriteNull();
    } else if (mode == "exit") {
        return 0;
    }
    std::fprintf(stderr, "still alive after mode %s\n", mode.c_str());
    return 3;
}
