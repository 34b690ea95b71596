#pragma once

// The smoke run of the test build (ZV_BENCH_SMOKE set): every benchmark runs its smallest case once,
// so that a benchmark that no longer builds or runs fails the tests; no figure is judged.
#include <cstdlib>

namespace benchsmoke {

inline bool on()
{
    const char *value = std::getenv("ZV_BENCH_SMOKE");
    return value && *value && *value != '0';
}

// full in a measuring run, small in a smoke run.
inline int size(int full, int small)
{
    return on() ? small : full;
}

} // namespace benchsmoke
