// The heap trimmer: free pages left between blocks still in use go back to the system.

#include "engine/core/cheaptrimmer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

long heapTrimmerRssAnonKb()
{
    FILE *file = std::fopen("/proc/self/status", "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "RssAnon:", 8) == 0)
            value = std::atol(line + 8);
    std::fclose(file);
    return value;
}

bool heapTrimmerWaitForTrims(const CHeapTrimmer &trimmer, int64_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (trimmer.trims() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return trimmer.trims() >= count;
}

} // namespace

TEST(HeapTrimmer, FreePagesBetweenBlocksStillInUseGoBackToTheSystem)
{
    // 48 MB in blocks below the mmap threshold, written, then seven of every eight freed: the
    // holes lie between blocks still in use, so the heap cannot shrink from its top
    constexpr size_t kBlock = 64 * 1024;
    constexpr size_t kBlocks = 768;
    std::vector<void *> blocks;
    std::thread([&] {
        for (size_t i = 0; i < kBlocks; ++i) {
            void *block = std::malloc(kBlock);
            ASSERT_NE(block, nullptr);
            std::memset(block, 0x5a, kBlock);
            blocks.push_back(block);
        }
        for (size_t i = 0; i < kBlocks; ++i)
            if (i % 8 != 7) {
                std::free(blocks[i]);
                blocks[i] = nullptr;
            }
    }).join();
    const long before = heapTrimmerRssAnonKb();
    ASSERT_GT(before, 0);

    CHeapTrimmer trimmer(std::chrono::milliseconds(20));
    EXPECT_EQ(trimmer.trims(), 0);
    ASSERT_TRUE(trimmer.begin());
    EXPECT_FALSE(trimmer.begin()) << "one thread at a time";
    ASSERT_TRUE(heapTrimmerWaitForTrims(trimmer, 2));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // (the sanitizers have allocators of their own: AddressSanitizer keeps freed blocks in
    // quarantine, and the trim gives back glibc's heap, which ThreadSanitizer does not use)
    EXPECT_LT(heapTrimmerRssAnonKb(), before - 32 * 1024) << "resident before: " << before << " kB";
#endif
    // It starts again after an end, and its destructor stops it
    trimmer.end();
    EXPECT_TRUE(trimmer.begin());
    for (void *block : blocks)
        std::free(block);
}
