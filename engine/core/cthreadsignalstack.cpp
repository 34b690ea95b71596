#include "cthreadsignalstack.h"

#include <csignal>
#include <cstddef>
#include <sys/mman.h>

namespace {

constexpr size_t kSignalStackSize = 128 * 1024;

// Disables and frees the thread's own stack when the thread ends.
struct OwnSignalStack
{
    void *memory = nullptr;
    ~OwnSignalStack()
    {
        if (!memory)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == memory) {
            stack_t disabled{};
            disabled.ss_flags = SS_DISABLE;
            ::sigaltstack(&disabled, nullptr);
        }
        ::munmap(memory, kSignalStackSize);
    }
};

thread_local OwnSignalStack t_signalStack;

} // namespace

bool CThreadSignalStack::present()
{
    stack_t current{};
    return ::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE);
}

bool CThreadSignalStack::prepare()
{
    if (present())
        return true;
    // Pages are only taken when a signal uses them
    void *memory =
        ::mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, kSignalStackSize);
        return false;
    }
    t_signalStack.memory = memory;
    return true;
}
