#include "threadpriority.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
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
constexpr const char *kSessionFile = "/proc/self/autogroup";
} // namespace

namespace ThreadPriority {

int sessionNice()
{
    const int file = ::open(kSessionFile, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return kNoSessionNice;
    char text[128] = {};
    const ssize_t length = ::read(file, text, sizeof(text) - 1);
    ::close(file);
    int nice = 0;
    // "/autogroup-<id> nice <n>"
    return length > 0 && std::sscanf(text, "%*s nice %d", &nice) == 1 ? nice : kNoSessionNice;
}

bool raiseSession()
{
    const int nice = sessionNice();
    if (nice == kNoSessionNice)
        return false;
    if (nice <= kRenderNice)
        return true;
    char text[16];
    const int length = std::snprintf(text, sizeof(text), "%d", kRenderNice);
    // The kernel takes one change a tenth of a second from an ordinary process: a second try
    // after that
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int file = ::open(kSessionFile, O_WRONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        const bool written = ::write(file, text, static_cast<size_t>(length)) == length;
        const int error = errno;
        ::close(file);
        if (written)
            return sessionNice() == kRenderNice;
        if (error != EAGAIN)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(110));
    }
    return false;
}

bool useRenderPriority()
{
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    return ::setpriority(PRIO_PROCESS, currentThread(), kRenderNice) == 0;
}

void useOrdinaryPriority()
{
    ::setpriority(PRIO_PROCESS, currentThread(), processNice());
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
