#include "threadpriority.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {
constexpr int kRenderNice = -20;
constexpr int kRaisedDecodeNice = -10;
constexpr int kLoweredDecodeBy = 5;

id_t currentThread()
{
    return static_cast<id_t>(::syscall(SYS_gettid));
}

int processNice()
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    return errno != 0 ? 0 : nice;
}

// Whether this process may lower nice values below its own (privilege or RLIMIT_NICE)
bool mayRaise()
{
    static const bool allowed = [] {
        // Tried on a thread of its own: the caller's priority stays as it is
        bool raised = false;
        std::thread probe([&raised] { raised = ::setpriority(PRIO_PROCESS, currentThread(), kRaisedDecodeNice) == 0; });
        probe.join();
        return raised;
    }();
    return allowed;
}
} // namespace

namespace ThreadPriority {

bool useRenderPriority()
{
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    return ::setpriority(PRIO_PROCESS, currentThread(), kRenderNice) == 0;
}

int decodeNice()
{
    return mayRaise() ? kRaisedDecodeNice : std::min(19, processNice() + kLoweredDecodeBy);
}

void useDecodePriority()
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, currentThread());
    const int wanted = decodeNice();
    if (errno != 0 || nice != wanted)
        ::setpriority(PRIO_PROCESS, currentThread(), wanted);
}

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace ThreadPriority
