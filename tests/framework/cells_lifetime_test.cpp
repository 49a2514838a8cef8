/*
 * Checks when cells are disposed of and in what order their clean-up runs. A cell marked
 * autoDispose goes once no listener, watching cell or keep-alive link holds it and its delay has
 * passed; without the mark it stays. Disposal runs from a timer on the clock, even with no delay,
 * so tests that depend on it install a fake clock before the container and move time with advance.
 */
#include "framework/cells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

class ToggleNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return true; }
    void set(bool v) { setState(v); }
};

} // namespace

TEST(CellLifetime, DelayedAutoDisposeSurvivesUntilDelayPasses)
{
    fw::ScopedFakeClock clock;
    int disposed = 0;
    int builds = 0;
    const fw::Provider<int> home(
        [&](fw::Ref &ref) {
            ref.onDispose([&] { ++disposed; });
            return ++builds;
        },
        {.name = "homeProvider", .autoDispose = true, .disposeDelay = 300s});
    fw::ProviderContainer c;
    {
        auto sub = c.listen(home, [](const int &) {});
        clock->advance(1000s); // watched: never disposed
        EXPECT_TRUE(c.exists(home));
    }
    // The delay counts from the moment the last listener closed, not from the build, so the 1000 s
    // spent watched do not use it up. The cell is still there at 299 s and gone at exactly 300 s.
    clock->advance(299s);
    EXPECT_TRUE(c.exists(home));
    EXPECT_EQ(disposed, 0);
    clock->advance(1s);
    EXPECT_FALSE(c.exists(home));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(c.read(home), 2); // built afresh
}

TEST(CellLifetime, WatcherReturningWithinDelayKeepsTheSameCell)
{
    fw::ScopedFakeClock clock;
    int builds = 0;
    const fw::Provider<int> home([&](fw::Ref &) { return ++builds; }, {.autoDispose = true, .disposeDelay = 300s});
    fw::ProviderContainer c;
    auto first = c.listen(home, [](const int &) {});
    first.close();
    clock->advance(200s);
    // Coming back after 200 s must call off the pending disposal. The next 200 s go past the
    // original deadline, and after the second close the full 300 s start again.
    auto second = c.listen(home, [](const int &) {});
    clock->advance(200s);
    second.close();
    clock->advance(299s);
    EXPECT_TRUE(c.exists(home));
    EXPECT_EQ(builds, 1);
    clock->advance(1s);
    EXPECT_FALSE(c.exists(home));
}

TEST(CellLifetime, AutoDisposeFollowsWatchingCells)
{
    fw::ScopedFakeClock clock;
    const fw::NotifierProvider<ToggleNotifier> useDetail;
    std::vector<std::string> events;
    const fw::ProviderFamily<int, int> detail(
        [&](fw::Ref &ref, const int &id) {
            ref.onDispose([&events, id] { events.push_back("dispose " + std::to_string(id)); });
            return id;
        },
        {.autoDispose = true});
    // detail(7) is watched only while the toggle is true, so turning it off rebuilds screen
    // without that dependency and leaves the detail with no watcher.
    const fw::Provider<int> screen([&](fw::Ref &ref) { return ref.watch(useDetail) ? ref.watch(detail(7)) : 0; });
    fw::ProviderContainer c;
    auto sub = c.listen(screen, [](const int &) {});
    EXPECT_TRUE(c.exists(detail(7)));

    c.read(useDetail.notifier()).set(false); // screen stops watching the detail
    EXPECT_TRUE(c.exists(detail(7)));        // disposal waits for the next turn
    clock->advance(0ms);
    EXPECT_FALSE(c.exists(detail(7)));
    EXPECT_EQ(events, (std::vector<std::string>{"dispose 7"}));
}

TEST(CellLifetime, ReadWithoutWatchersDisposesAfterwards)
{
    fw::ScopedFakeClock clock;
    const fw::ProviderFamily<int, int> square([](fw::Ref &, const int &n) { return n * n; }, {.autoDispose = true});
    fw::ProviderContainer c;
    // A plain read adds no watcher, so the new cell is due for disposal straight away, yet it must
    // last until the clock next runs.
    EXPECT_EQ(c.read(square(3)), 9);
    EXPECT_EQ(c.cellCount(), 1u);
    clock->advance(0ms);
    EXPECT_EQ(c.cellCount(), 0u);
}

TEST(CellLifetime, KeepAliveLinkHoldsCellUntilClosed)
{
    fw::ScopedFakeClock clock;
    fw::KeepAliveLink link;
    const fw::Provider<int> cached(
        [&](fw::Ref &ref) {
            // The link is stored outside the build, so the test decides when to let go. While it
            // is open, the cell stays without any watcher.
            link = ref.keepAlive();
            return 1;
        },
        {.autoDispose = true});
    fw::ProviderContainer c;
    c.read(cached);
    clock->advance(1h);
    EXPECT_TRUE(c.exists(cached));
    link.close();
    clock->advance(0ms);
    EXPECT_FALSE(c.exists(cached));
}

TEST(CellLifetime, CellsWithoutAutoDisposeStay)
{
    fw::ScopedFakeClock clock;
    const fw::Provider<int> plain([](fw::Ref &) { return 1; });
    fw::ProviderContainer c;
    c.read(plain);
    clock->advance(24h);
    EXPECT_TRUE(c.exists(plain));
}

TEST(CellLifetime, ContainerDestructionDisposesDependentsFirst)
{
    std::vector<std::string> events;
    const fw::Provider<int> base([&](fw::Ref &ref) {
        ref.onDispose([&] { events.push_back("base"); });
        return 1;
    });
    const fw::Provider<int> top([&](fw::Ref &ref) {
        ref.onDispose([&] { events.push_back("top"); });
        // base finishes building before top does, but top depends on it, so top has to be disposed
        // of first.
        return ref.watch(base) + 1;
    });
    {
        fw::ProviderContainer c;
        c.read(top);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"top", "base"}));
}

TEST(CellLifetime, RefListenIsClosedWhenOwnerRebuilds)
{
    const fw::NotifierProvider<ToggleNotifier> source;
    const fw::NotifierProvider<ToggleNotifier> trigger;
    int calls = 0;
    const fw::Provider<int> owner([&](fw::Ref &ref) {
        ref.watch(trigger);
        // Listening does not make owner depend on source. The listener belongs to this build, so
        // if the old one survived the rebuild, a single change would count 2 calls.
        ref.listen(source, [&](const bool &) { ++calls; });
        return 0;
    });
    fw::ProviderContainer c;
    auto sub = c.listen(owner, [](const int &) {});
    c.read(trigger.notifier()).set(false); // rebuild: the old listener goes, a new one comes
    c.read(source.notifier()).set(false);
    EXPECT_EQ(calls, 1);
}

TEST(CellLifetime, AWatcherReturningAfterTheClockWasReplacedLeavesTheNewClocksTimers)
{
    // the delayed clean-up was armed on a clock that has gone; another now in its place has a
    // timer of the same id, which coming back to the cell must not cancel
    std::optional<fw::ScopedFakeClock> place;
    // The optional lets the test destroy one clock and put another in its place while the
    // container lives on.
    place.emplace();
    const fw::Provider<int> home([](fw::Ref &) { return 1; }, {.autoDispose = true, .disposeDelay = 300s});
    fw::ProviderContainer c;
    // Opening and closing a listener leaves the cell unwatched, which arms the 300 s timer on the
    // first clock; that is the one pending timer expected next.
    c.listen(home, [](const int &) {}).close();
    ASSERT_EQ((*place)->pendingTimers(), 1u);
    place.reset();
    place.emplace();
    int fired = 0;
    (*place)->schedule(1s, [&] { ++fired; });
    auto back = c.listen(home, [](const int &) {});
    (*place)->advance(1s);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(c.exists(home));
}
