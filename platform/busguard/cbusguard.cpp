#include "cbusguard.h"

#include <csetjmp>
#include <csignal>
#include <mutex>

namespace {

thread_local sigjmp_buf *t_busJump = nullptr;
struct sigaction g_previousBus;
std::once_flag g_busInstalled;

void busSignal(int signal, siginfo_t *info, void *context)
{
    if (sigjmp_buf *jump = t_busJump) {
        t_busJump = nullptr;
        siglongjmp(*jump, 1);
    }
    // Not a guarded access: whoever handled SIGBUS before
    if ((g_previousBus.sa_flags & SA_SIGINFO) && g_previousBus.sa_sigaction) {
        g_previousBus.sa_sigaction(signal, info, context);
        return;
    }
    if (!(g_previousBus.sa_flags & SA_SIGINFO) && g_previousBus.sa_handler != SIG_DFL &&
        g_previousBus.sa_handler != SIG_IGN) {
        g_previousBus.sa_handler(signal);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
}

void installBusSignal()
{
    struct sigaction action{};
    action.sa_sigaction = &busSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    ::sigaction(SIGBUS, &action, &g_previousBus);
}

} // namespace

bool CBusGuard::run(const std::function<void()> &access)
{
    std::call_once(g_busInstalled, &installBusSignal);
    sigjmp_buf jump;
    sigjmp_buf *const outer = t_busJump;
    if (sigsetjmp(jump, 1) != 0) {
        t_busJump = outer;
        return false;
    }
    t_busJump = &jump;
    access();
    t_busJump = outer;
    return true;
}
