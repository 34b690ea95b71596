#pragma once

#include <functional>

// Reads or writes a shared block that another process may cut short: a SIGBUS that the access
// raises on this thread ends the access (false) instead of the process. A SIGBUS outside a
// guarded access goes on to the handler installed before. The access must hold nothing that
// needs a destructor (it is left by a jump). Any thread.
class CBusGuard
{
public:
    // True when the access ran to its end.
    static bool run(const std::function<void()> &access);
};
