// Scheduling of the engine's busy threads: the render thread above the decoders, with and without
// the right to raise priorities.

#include "engine/core/threadpriority.h"
#include "zvtestenv.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

struct Observed
{
    int renderNice = 99;
    int decodeNice = 99;
    // A thread started by a decoder thread (as a codec's workers are)
    int workerNice = 99;
    unsigned long renderSlack = 0;
    bool renderRaised = false;
    int expectedDecodeNice = 99;
};

int threadNice()
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    return errno != 0 ? 99 : nice;
}

Observed observe()
{
    Observed seen;
    std::thread render([&seen] {
        seen.renderRaised = ThreadPriority::useRenderPriority();
        seen.renderNice = threadNice();
        seen.renderSlack = static_cast<unsigned long>(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
    });
    render.join();
    std::thread decoder([&seen] {
        ThreadPriority::useDecodePriority();
        seen.decodeNice = threadNice();
        std::thread worker([&seen] { seen.workerNice = threadNice(); });
        worker.join();
    });
    decoder.join();
    seen.expectedDecodeNice = ThreadPriority::decodeNice();
    return seen;
}

bool mayRaisePriorities()
{
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), threadNice() - 1) == 0;
}

// Drops the right to raise priorities from this (single-threaded, forked) process.
bool dropRaising()
{
    rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NICE, &none) != 0)
        return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << (CAP_SYS_NICE % 32);
    data[CAP_SYS_NICE / 32].effective &= ~bit;
    data[CAP_SYS_NICE / 32].permitted &= ~bit;
    data[CAP_SYS_NICE / 32].inheritable &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

TEST(ThreadPriority, TheRenderThreadRunsAboveTheDecodersAndWaitsWithoutSlack)
{
    const int own = threadNice();
    const bool privileged = mayRaisePriorities();
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), own);
    const Observed seen = observe();
    EXPECT_LT(seen.renderNice, seen.decodeNice);
    EXPECT_EQ(seen.decodeNice, seen.expectedDecodeNice);
    EXPECT_EQ(seen.workerNice, seen.decodeNice) << "threads a decoder starts inherit its priority";
    EXPECT_EQ(seen.renderSlack, 1u);
    EXPECT_EQ(seen.renderRaised, privileged);
    if (privileged) {
        EXPECT_EQ(seen.renderNice, -20);
        EXPECT_EQ(seen.decodeNice, -10) << "above ordinary work";
    } else {
        EXPECT_EQ(seen.renderNice, own);
        EXPECT_EQ(seen.decodeNice, std::min(19, ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid())) + 5));
    }
    EXPECT_EQ(threadNice(), own) << "the caller's own priority stays";
}

namespace {
// The child of the test below: drops the right, then learns the answer afresh
int withoutTheRightToRaise()
{
    if (!dropRaising())
        return 3;
    if (mayRaisePriorities())
        return 4;
    const int process = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    const Observed seen = observe();
    const bool ok = !seen.renderRaised && seen.renderNice == process && seen.decodeNice == std::min(19, process + 5)
                    && seen.workerNice == seen.decodeNice && seen.expectedDecodeNice == seen.decodeNice;
    // Nor may its session be raised: it stays as it was
    const int session = ThreadPriority::sessionNice();
    const bool raised = ThreadPriority::raiseSession();
    const bool sessionKept = ThreadPriority::sessionNice() == session && (session <= -20 || !raised);
    return ok && sessionKept ? 0 : 5;
}
const zvtest::ChildRole unraisedRole("priority-without-raising", &withoutTheRightToRaise);

// Runs this test program as the child of the role, in a process of its own started afresh (not
// forked: this process runs many threads, and a fork of it that starts threads is refused by
// ThreadSanitizer), in a session of its own when asked; its exit code, -1 when it did not end so.
int runChildRole(const char *role, bool ownSession)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_TEST_CHILD"), QString::fromLatin1(role));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    if (ownSession)
        child.start(QStringLiteral("setsid"), {QStringLiteral("--wait"), QCoreApplication::applicationFilePath()});
    else
        child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}
} // namespace

TEST(ThreadPriority, WithoutTheRightToRaiseTheDecodersGoBelowTheRenderThread)
{
    const int status = runChildRole("priority-without-raising", false);
    if (status == 3)
        GTEST_SKIP() << "the right to raise priorities could not be dropped here";
    EXPECT_EQ(status, 0) << "-1: did not end, 4: still allowed to raise, 5: the decoders not below the render "
                            "thread or the session changed";
}

namespace {
// The child of the test below, in a session of its own: its session is raised where allowed
int raisingItsSession()
{
    const int before = ThreadPriority::sessionNice();
    if (before == ThreadPriority::kNoSessionNice)
        return 3;
    if (::getsid(0) != ::getpid())
        return 4;
    const bool privileged = mayRaisePriorities();
    const bool raised = ThreadPriority::raiseSession();
    const int after = ThreadPriority::sessionNice();
    if (privileged)
        return raised && after == -20 ? 0 : 5;
    return !raised && after == before ? 0 : 6;
}
const zvtest::ChildRole sessionRole("priority-of-the-session", &raisingItsSession);
} // namespace

TEST(ThreadPriority, TheSessionIsRaisedToTheRenderThreadsPriorityWhereAllowed)
{
    // Nice values order threads within one session only; against a build started from another
    // terminal the session's own share counts. In a session of its own, so this test's session
    // (the test runner's) stays as it is
    const int status = runChildRole("priority-of-the-session", true);
    if (status == 3)
        GTEST_SKIP() << "this kernel shares no processors by session (no autogroups)";
    EXPECT_EQ(status, 0) << "-1: did not end, 4: not in a session of its own, 5: allowed but not raised to -20, "
                            "6: raised without the right";
}

TEST(ThreadPriority, UsableCoresFollowTheAffinity)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(set), &set), 0);
    EXPECT_EQ(ThreadPriority::usableCores(), CPU_COUNT(&set));
    // One processor allowed: one core to share
    int count = -1;
    std::thread pinned([&count, &set] {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        if (::sched_setaffinity(0, sizeof(one), &one) == 0)
            count = ThreadPriority::usableCores();
    });
    pinned.join();
    EXPECT_EQ(count, 1);
}
