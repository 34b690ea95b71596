#include "base/core/zstartuphooks.h"

std::vector<ZStartupHook> &startupHooks()
{
    static std::vector<ZStartupHook> hooks;
    return hooks;
}

std::vector<ZStartupHook> &exitHooks()
{
    static std::vector<ZStartupHook> hooks;
    return hooks;
}

bool registerStartupHook(const ZStartupHook &hook)
{
    if (hook)
        startupHooks().push_back(hook);
    return true;
}

bool registerExitHook(const ZStartupHook &hook)
{
    if (hook)
        exitHooks().push_back(hook);
    return true;
}

void runStartupHooks()
{
    // By index: a hook may register further hooks, which then run as well
    for (size_t i = 0; i < startupHooks().size(); ++i) {
        ZStartupHook hook = startupHooks()[i];
        hook();
    }
}

void runExitHooks()
{
    for (size_t i = 0; i < exitHooks().size(); ++i) {
        ZStartupHook hook = exitHooks()[i];
        hook();
    }
}
