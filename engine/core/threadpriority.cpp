#include "threadpriority.h"

#include <linux/capability.h>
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

// Whether the calling thread may lower nice values to the decoders' (CAP_SYS_NICE or RLIMIT_NICE)
bool mayRaise()
{
    rlimit limit{};
    // RLIMIT_NICE lets a thread go down to 20 - limit
    if (::getrlimit(RLIMIT_NICE, &limit) == 0
        && (limit.rlim_cur == RLIM_INFINITY || 20 - static_cast<long>(limit.rlim_cur) <= kRaisedDecodeNice))
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_SYS_NICE / 32].effective & (1u << (CAP_SYS_NICE % 32))) != 0;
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
