#include "base/core/zcrashhandler.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

// Everything the signal handler touches is prepared when the handler is opened; the handler
// itself only makes async-signal-safe calls (plus backtrace(), loaded beforehand).
namespace zcrashhandler {

constexpr size_t kPathCapacity = 4096;
// "_" + yyyyMMddhhmmss + ".dmp" + terminating zero
constexpr size_t kNameTail = 1 + 14 + 4 + 1;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kAltStackSize = 128 * 1024;
constexpr size_t kStackDumpBytes = 64 * 1024;

struct State
{
    bool open = false;
    bool fullMemory = false;
    // folder + "/" + prefix; the time and ".dmp" are added at the crash
    char pathHead[kPathCapacity] = {};
    // Local time offset from UTC, taken when the handler was opened
    long utcOffset = 0;
    struct sigaction previous[kSignalCount];
    std::terminate_handler previousTerminate = nullptr;
    void *altStack = nullptr;
    stack_t previousAltStack{};
    pid_t altStackThread = 0;
};

State g_state;
// Thread id of the thread that writes the report; 0 while nobody does
std::atomic<pid_t> g_entered{0};
volatile sig_atomic_t g_dumped = 0;

pid_t currentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Small buffered writer for the handler (no allocation).
class Out
{
public:
    explicit Out(int fd) : m_fd(fd) {}
    ~Out() { flush(); }
    void flush()
    {
        size_t done = 0;
        while (done < m_len) {
            const ssize_t n = ::write(m_fd, m_buf + done, m_len - done);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                break;
            }
            done += static_cast<size_t>(n);
        }
        m_len = 0;
    }
    Out &ch(char c)
    {
        if (m_len == sizeof m_buf)
            flush();
        m_buf[m_len++] = c;
        return *this;
    }
    Out &str(const char *s)
    {
        while (s && *s)
            ch(*s++);
        return *this;
    }
    Out &dec(long long v, int width = 0)
    {
        char digits[24];
        int n = 0;
        const bool negative = v < 0;
        unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && n < 24);
        if (negative)
            ch('-');
        for (int i = n; i < width; ++i)
            ch('0');
        while (n)
            ch(digits[--n]);
        return *this;
    }
    Out &hex(unsigned long long v, int width = 16)
    {
        static const char table[] = "0123456789abcdef";
        for (int i = width - 1; i >= 0; --i)
            ch(table[(v >> (i * 4)) & 0xf]);
        return *this;
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
    char m_buf[1024];
    size_t m_len = 0;
};

struct CivilTime
{
    long long year;
    int month, day, hour, minute, second;
};

CivilTime civilTime(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilTime t{};
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned long long doe = static_cast<unsigned long long>(days - era * 146097);
    const unsigned long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned long long mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<long long>(yoe) + era * 400 + (t.month <= 2 ? 1 : 0);
    return t;
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "signal";
    }
}

const char *codeName(int sig, int code)
{
    if (code == SI_USER)
        return "SI_USER";
    if (code == SI_TKILL)
        return "SI_TKILL";
    if (code == SI_QUEUE)
        return "SI_QUEUE";
    if (sig == SIGSEGV) {
        if (code == SEGV_MAPERR)
            return "SEGV_MAPERR (address not mapped)";
        if (code == SEGV_ACCERR)
            return "SEGV_ACCERR (no permission)";
    } else if (sig == SIGBUS) {
        if (code == BUS_ADRALN)
            return "BUS_ADRALN";
        if (code == BUS_ADRERR)
            return "BUS_ADRERR";
        if (code == BUS_OBJERR)
            return "BUS_OBJERR";
    } else if (sig == SIGFPE) {
        if (code == FPE_INTDIV)
            return "FPE_INTDIV (integer divide by zero)";
        if (code == FPE_INTOVF)
            return "FPE_INTOVF";
        if (code == FPE_FLTDIV)
            return "FPE_FLTDIV";
    } else if (sig == SIGILL) {
        if (code == ILL_ILLOPC)
            return "ILL_ILLOPC";
        if (code == ILL_PRVOPC)
            return "ILL_PRVOPC";
    }
    return "";
}

void copyFile(Out &out, const char *path, bool nulAsSpace = false)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.str("(not readable)\n");
        return;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            out.ch(nulAsSpace && buffer[i] == '\0' ? ' ' : buffer[i]);
    }
    ::close(fd);
}

void writeRegisters(Out &out, const ucontext_t *uc, unsigned long long &sp)
{
    sp = 0;
    if (!uc)
        return;
#if defined(__x86_64__)
    const greg_t *r = uc->uc_mcontext.gregs;
    struct Named
    {
        const char *name;
        int index;
    };
    static const Named named[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX},
                                  {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
                                  {"rdi", REG_RDI}, {"r8", REG_R8},   {"r9", REG_R9},   {"r10", REG_R10},
                                  {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
                                  {"r15", REG_R15}, {"eflags", REG_EFL}};
    out.str("Instruction pointer: 0x").hex(static_cast<unsigned long long>(r[REG_RIP])).str("\nRegisters:\n");
    for (size_t i = 0; i < sizeof named / sizeof named[0]; ++i) {
        out.str("  ").str(named[i].name).str(" = 0x").hex(static_cast<unsigned long long>(r[named[i].index])).ch('\n');
    }
    sp = static_cast<unsigned long long>(r[REG_RSP]);
#elif defined(__aarch64__)
    out.str("Instruction pointer: 0x").hex(uc->uc_mcontext.pc).str("\nRegisters:\n");
    for (int i = 0; i < 31; ++i)
        out.str("  x").dec(i).str(" = 0x").hex(uc->uc_mcontext.regs[i]).ch('\n');
    out.str("  sp = 0x").hex(uc->uc_mcontext.sp).ch('\n');
    sp = uc->uc_mcontext.sp;
#else
    (void)out;
#endif
}

void writeStack(Out &out, unsigned long long sp)
{
    out.str("\nStack of the crashing thread from 0x").hex(sp).str(":\n");
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0 || sp == 0) {
        out.str("(not readable)\n");
        if (mem >= 0)
            ::close(mem);
        return;
    }
    unsigned char line[16];
    for (size_t offset = 0; offset < kStackDumpBytes; offset += sizeof line) {
        const unsigned long long address = sp + offset;
        // Reading through /proc/self/mem ends cleanly at the end of the mapping
        if (::pread(mem, line, sizeof line, static_cast<off_t>(address)) != static_cast<ssize_t>(sizeof line))
            break;
        out.hex(address).str(": ");
        for (unsigned char b : line)
            out.hex(b, 2).ch(' ');
        out.ch('\n');
    }
    ::close(mem);
}

// sig 0: no signal; reason says what ended the process.
void writeReport(int fd, int sig, siginfo_t *info, void *context, const CivilTime &when, const char *reason)
{
    Out out(fd);
    out.str("Zorvane Vox crash report\n");
    out.str("Time: ").dec(when.year, 4).ch('-').dec(when.month, 2).ch('-').dec(when.day, 2).ch(' ');
    out.dec(when.hour, 2).ch(':').dec(when.minute, 2).ch(':').dec(when.second, 2).ch('\n');
    out.str("Process: ").dec(::getpid()).ch('\n');
    char exe[1024];
    const ssize_t exeLength = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[exeLength > 0 ? exeLength : 0] = '\0';
    out.str("Executable: ").str(exe).ch('\n');
    out.str("Command line: ");
    copyFile(out, "/proc/self/cmdline", true);
    out.ch('\n');

    if (sig != 0) {
        out.str("Signal: ").dec(sig).str(" (").str(signalName(sig)).str(")\n");
        out.str("Code: ").dec(info ? info->si_code : 0).ch(' ').str(info ? codeName(sig, info->si_code) : "").ch('\n');
        if (info && info->si_code <= 0)
            out.str("Sent by process: ").dec(info->si_pid).ch('\n');
        out.str("Fault address: 0x").hex(info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0).ch('\n');
    }
    if (reason)
        out.str("Reason: ").str(reason).ch('\n');

    const pid_t tid = currentThreadId();
    char threadName[32] = {};
    ::prctl(PR_GET_NAME, threadName, 0, 0, 0);
    out.str("Thread: ").dec(tid).str(" \"").str(threadName).str("\"").str(tid == ::getpid() ? " (main thread)\n" : "\n");

    unsigned long long sp = 0;
    writeRegisters(out, static_cast<const ucontext_t *>(context), sp);
    if (!context)
        sp = reinterpret_cast<unsigned long long>(__builtin_frame_address(0));

    out.str("\nBacktrace:\n");
    out.flush();
    void *frames[64];
    const int depth = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, depth, fd);

    out.str("\nMemory maps:\n");
    copyFile(out, "/proc/self/maps");

    if (g_state.fullMemory) {
        out.str("\nProcess status:\n");
        copyFile(out, "/proc/self/status");
        writeStack(out, sp);
    }
    out.str("\nEnd of report\n");
}

[[noreturn]] void reraise(int sig)
{
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(sig, &standard, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), currentThreadId(), sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    // Only reached when the signal's default action does not end the process
    ::_exit(128 + sig);
}

// The first thread that gets here writes the report; any other one waits for it to end the process.
void enterReport()
{
    pid_t expected = 0;
    const pid_t self = currentThreadId();
    // The same thread again (a fault while it writes) goes on to end the process
    if (!g_entered.compare_exchange_strong(expected, self) && expected != self) {
        for (;;)
            ::pause();
    }
}

// Writes the one report of the process (when its file can be made).
void dumpOnce(int sig, siginfo_t *info, void *context, const char *reason)
{
    if (g_dumped)
        return;
    const CivilTime when = civilTime(static_cast<long long>(::time(nullptr)) + g_state.utcOffset);
    char path[kPathCapacity];
    size_t length = std::strlen(g_state.pathHead);
    std::memcpy(path, g_state.pathHead, length);
    auto put2 = [&](long long v) {
        path[length++] = static_cast<char>('0' + v / 10 % 10);
        path[length++] = static_cast<char>('0' + v % 10);
    };
    path[length++] = '_';
    put2(when.year / 100);
    put2(when.year % 100);
    put2(when.month);
    put2(when.day);
    put2(when.hour);
    put2(when.minute);
    put2(when.second);
    std::memcpy(path + length, ".dmp", 5);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        g_dumped = 1;
        writeReport(fd, sig, info, context, when, reason);
        ::fsync(fd);
        ::close(fd);
    }
}

void crashSignalHandler(int sig, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    enterReport();
    dumpOnce(sig, info, context, nullptr);
    errno = savedErrno;
    reraise(sig);
}

// "std::terminate: <type>: <what>" for the exception in flight, if any.
void describeTermination(char *text, size_t capacity)
{
    std::string line = "std::terminate";
    if (std::type_info *type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char *readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        line += ": uncaught exception ";
        line += status == 0 && readable ? readable : type->name();
        std::free(readable);
        try {
            throw;
        } catch (const std::exception &e) {
            line += ": ";
            line += e.what();
        } catch (...) {
        }
    } else {
        line += " without an exception (pure virtual call or direct call)";
    }
    std::snprintf(text, capacity, "%s", line.c_str());
}

// Any thread: writes the report and ends the process with exit code 1 at once; no exit handlers or
// destructors run while other threads go on.
[[noreturn]] void terminateHandler()
{
    static char reason[1024];
    enterReport();
    describeTermination(reason, sizeof reason);
    dumpOnce(0, nullptr, nullptr, reason);
    Out err(STDERR_FILENO);
    err.str(reason).str(": ending with exit code 1\n");
    err.flush();
    ::_exit(1);
}

// Frees the calling thread's own alternate stack when the thread ends.
struct ThreadAltStack
{
    void *memory = nullptr;
    size_t size = 0;
    ~ThreadAltStack()
    {
        if (!memory)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == memory) {
            stack_t disabled{};
            disabled.ss_flags = SS_DISABLE;
            ::sigaltstack(&disabled, nullptr);
        }
        ::munmap(memory, size);
    }
};

thread_local ThreadAltStack t_altStack;

} // namespace zcrashhandler

bool prepareThreadForCrashReports()
{
    using namespace zcrashhandler;
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return true;
    // Pages are only taken when a signal uses them
    const size_t size = kAltStackSize;
    void *memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, size);
        return false;
    }
    t_altStack.memory = memory;
    t_altStack.size = size;
    return true;
}

bool threadHasAlternateStack()
{
    stack_t current{};
    return ::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE);
}

extern "C" void OpenUnhandledException(bool fullMemory, const char *folder, const char *prefix)
{
    using namespace zcrashhandler;
    if (g_state.open)
        return;
    if (!folder || !*folder || !prefix) {
        qWarning("OpenUnhandledException: no dump folder given; crash handler not installed");
        return;
    }
    const QString dumpFolder = QDir(QFile::decodeName(folder)).absolutePath();
    const QByteArray head = QFile::encodeName(dumpFolder) + '/' + QByteArray(prefix);
    if (static_cast<size_t>(head.size()) + kNameTail > kPathCapacity) {
        qWarning("OpenUnhandledException: dump path too long; crash handler not installed");
        return;
    }
    if (!QDir().mkpath(dumpFolder))
        qWarning("OpenUnhandledException: cannot create the dump folder %s", qPrintable(dumpFolder));

    std::memcpy(g_state.pathHead, head.constData(), static_cast<size_t>(head.size()) + 1);
    g_state.fullMemory = fullMemory;
    const time_t now = ::time(nullptr);
    struct tm local;
    g_state.utcOffset = ::localtime_r(&now, &local) ? local.tm_gmtoff : 0;

    // Load the unwinder now: its first use may allocate
    void *frames[4];
    ::backtrace(frames, 4);

    g_state.previousTerminate = std::set_terminate(terminateHandler);

    // A stack overflow on the opening (main) thread still leaves room to write the report
    g_state.altStack = std::malloc(kAltStackSize);
    if (g_state.altStack) {
        stack_t stack{};
        stack.ss_sp = g_state.altStack;
        stack.ss_size = kAltStackSize;
        if (::sigaltstack(&stack, &g_state.previousAltStack) == 0) {
            g_state.altStackThread = currentThreadId();
        } else {
            std::free(g_state.altStack);
            g_state.altStack = nullptr;
        }
    }

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = crashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Other fatal signals wait while the report is written
    for (int sig : kSignals)
        sigaddset(&action.sa_mask, sig);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &g_state.previous[i]);
    g_state.open = true;
}

extern "C" void CloseUnhandledException()
{
    using namespace zcrashhandler;
    if (!g_state.open)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
    std::set_terminate(g_state.previousTerminate);
    // The alternate stack belongs to the thread that opened the handler; only that thread can
    // take it back, elsewhere it is left in place.
    if (g_state.altStack && g_state.altStackThread == currentThreadId()) {
        stack_t disabled{};
        disabled.ss_flags = SS_DISABLE;
        if (g_state.previousAltStack.ss_sp && !(g_state.previousAltStack.ss_flags & SS_DISABLE))
            ::sigaltstack(&g_state.previousAltStack, nullptr);
        else
            ::sigaltstack(&disabled, nullptr);
        std::free(g_state.altStack);
        g_state.altStack = nullptr;
    }
    g_state.open = false;
}
