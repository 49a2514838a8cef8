// An open that hangs past the end of its session: the session deletes the engine, and the open's
// time-out later must leave that engine alone.
#include "player_fixture.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::testing;
using namespace std::chrono_literals;

class HangingOpen : public PlayerFixture {};

TEST_F(HangingOpen, TimeOutAfterTheSessionClosedLeavesItsDeletedEngineAlone)
{
    onEngine = [](FakePlaybackEngine &e, int) { e.holdOpens(true); };
    auto opening = [](PlayerNotifier &p) -> QCoro::Task<> {
        try {
            co_await p.openStream("movie", "31", "Film", "mp4", std::nullopt, 0);
        } catch (...) {
        }
    }(player());
    ASSERT_TRUE(waitUntil([&] { return engine(0) != nullptr; }, 2s));
    QPointer<FakePlaybackEngine> first = engine(0);
    runTask(player().disposePlayer());
    delete first.data();
    ASSERT_FALSE(first);
    clock->advance(11s);
    EXPECT_TRUE(waitUntil([&] { return !state(); }, 1s));
}

TEST_F(HangingOpen, LiveTimeOutAfterTheSessionClosedLeavesItsDeletedEngineAlone)
{
    onEngine = [](FakePlaybackEngine &e, int) { e.holdOpens(true); };
    auto opening = [](PlayerNotifier &p) -> QCoro::Task<> {
        try {
            co_await p.openStream("live", "31", "Channel", "ts", std::nullopt, 0);
        } catch (...) {
        }
    }(player());
    ASSERT_TRUE(waitUntil([&] { return engine(0) != nullptr; }, 2s));
    QPointer<FakePlaybackEngine> first = engine(0);
    runTask(player().disposePlayer());
    delete first.data();
    ASSERT_FALSE(first);
    clock->advance(11s);
    EXPECT_TRUE(waitUntil([&] { return !state(); }, 1s));
}
