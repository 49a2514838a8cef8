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
    struct Case {
        const char *type;
        const char *ext;
    };
    for (const Case c : {Case{"movie", "mp4"}, Case{"live", "ts"}}) {
        SCOPED_TRACE(c.type);
        onEngine = [](FakePlaybackEngine &e, int) { e.holdOpens(true); };
        const int index = int(engines.size());
        auto opening = [](PlayerNotifier &p, QString type, QString ext) -> QCoro::Task<> {
            try {
                co_await p.openStream(type, "31", "Title", ext, std::nullopt, 0);
            } catch (...) {
            }
        }(player(), QString::fromLatin1(c.type), QString::fromLatin1(c.ext));
        ASSERT_TRUE(waitUntil([&] { return engine(index) != nullptr; }, 2s));
        QPointer<FakePlaybackEngine> first = engine(index);
        runTask(player().disposePlayer());
        delete first.data();
        ASSERT_FALSE(first);
        clock->advance(11s);
        EXPECT_TRUE(waitUntil([&] { return !state(); }, 1s));
    }
}
