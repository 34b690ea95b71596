#pragma once

#include <cstdint>
#include <functional>

#include "base/core/zglobal.h"

// The self-test's one random source: a process-wide seed stirred by the C library's generator and
// the millisecond tick count. Draws are not reproducible between runs unless the tick source is
// replaced. GUI thread only (the seed and srand/rand are process-wide and unlocked).
namespace ZSelfTestRandom {

using Seed = unsigned __int128;
using TickSource = std::function<uint32_t()>;

// A whole number in [0, n); -1 for n <= 0, which leaves the seed alone.
ZV_EXPORT int randomBelow(int n);
// Milliseconds since system start (CLOCK_MONOTONIC) as a wrapping 32-bit count, or what the
// installed source answers.
ZV_EXPORT uint32_t ticks();
// Replaces the tick source; an empty function restores the monotonic clock.
ZV_EXPORT void setTickSource(const TickSource &source);
// The seed, for tests and diagnostics; it starts at 0 and is never reset by the program.
ZV_EXPORT Seed seed();
ZV_EXPORT void setSeed(Seed value);

} // namespace ZSelfTestRandom
