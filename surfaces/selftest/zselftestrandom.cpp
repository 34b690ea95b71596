#include "surfaces/selftest/zselftestrandom.h"

#include <cstdlib>
#include <ctime>

namespace {

ZSelfTestRandom::Seed g_seed = 0;
ZSelfTestRandom::TickSource g_ticks;

uint32_t monotonicTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

} // namespace

namespace ZSelfTestRandom {

uint32_t ticks()
{
    return g_ticks ? g_ticks() : monotonicTicks();
}

void setTickSource(const TickSource &source)
{
    g_ticks = source;
}

Seed seed()
{
    return g_seed;
}

void setSeed(Seed value)
{
    g_seed = value;
}

int randomBelow(int n)
{
    if (n <= 0)
        return -1;
    srand(static_cast<unsigned>(static_cast<uint32_t>(g_seed)));
    const uint32_t t = ticks();
    const uint32_t u = t + static_cast<uint32_t>(rand());
    const Seed bound = static_cast<Seed>(n);
    const Seed m = bound * 100u / 3u;
    // 128 bits: n * (seed mod m) stays below n * m < 2^70, far from the limit
    g_seed = bound * (g_seed % m) + u;
    return static_cast<int>(g_seed % bound);
}

} // namespace ZSelfTestRandom
