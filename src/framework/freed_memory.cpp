#include "freed_memory.h"

#include <atomic>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tavoro::fw {

namespace {

// 0: no pass runs; 1: one runs; 2: one runs and another is asked for.
std::atomic<int> g_state{0};
std::atomic<int> g_passes{0};

void releasePasses()
{
    do {
        g_state.store(1);
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        g_passes.fetch_add(1);
    } while (g_state.exchange(0) == 2);
}

} // namespace

void releaseFreedMemorySoon()
{
    if (g_state.exchange(2) != 0)
        return;  // the running pass goes once more
    // not a pool's thread: the pass must not hold a slot that a job waits for
    std::thread(releasePasses).detach();
}

int freedMemoryReleases()
{
    return g_passes.load();
}

} // namespace tavoro::fw
