#include "framework/freed_memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace tavoro;

namespace {

bool passesReach(int wanted)
{
    for (int i = 0; i < 500 && fw::freedMemoryReleases() < wanted; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fw::freedMemoryReleases() >= wanted;
}

} // namespace

TEST(FreedMemory, AskedPassesRunAndCallsDuringOneAreFolded)
{
    // memory freed by another thread stays in that thread's arena until a pass
    std::thread([] {
        std::vector<void *> blocks;
        for (int i = 0; i < 20000; ++i)
            blocks.push_back(std::malloc(512));
        for (void *b : blocks)
            std::free(b);
    }).join();
    const int before = fw::freedMemoryReleases();
    fw::releaseFreedMemorySoon();
    ASSERT_TRUE(passesReach(before + 1));

    const int start = fw::freedMemoryReleases();
    for (int i = 0; i < 50; ++i)
        fw::releaseFreedMemorySoon();
    ASSERT_TRUE(passesReach(start + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(fw::freedMemoryReleases(), start + 2) << "calls made while a pass runs ask for one more, not one each";
}
