#pragma once

#include <functional>
#include <vector>

// PageHost's own start-up and exit hooks (the application library's lists belong to its own
// application object): static initialisers append, the entry point runs them in order.
namespace PageHostHooks {
using Hook = std::function<void()>;
inline std::vector<Hook> &startup()
{
    static std::vector<Hook> hooks;
    return hooks;
}
inline std::vector<Hook> &exit()
{
    static std::vector<Hook> hooks;
    return hooks;
}
inline bool addStartup(const Hook &hook)
{
    startup().push_back(hook);
    return true;
}
inline void run(const std::vector<Hook> &hooks)
{
    for (const Hook &hook : hooks)
        hook();
}
} // namespace PageHostHooks
