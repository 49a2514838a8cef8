#include "framework/clock.h"

#include <benchmark/benchmark.h>

using namespace std::chrono_literals;

// Many timers firing in order is what long fake-clock tests rely on.
static void BM_FakeClockTimers(benchmark::State &state)
{
    for (auto _ : state) {
        tavoro::fw::FakeClock clock;
        int fired = 0;
        for (int i = 0; i < state.range(0); ++i)
            clock.schedule(std::chrono::milliseconds(i % 997), [&] { ++fired; });
        clock.advance(1s);
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(BM_FakeClockTimers)->Arg(10000);

BENCHMARK_MAIN();
