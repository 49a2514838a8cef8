// Engines whose library must be loaded first: the open waits for the load without holding the
// thread, makes no engine before it and none when the player went or another open began meanwhile, and a load that
// fails fails the open as a playback error. The same for the player an engine's backend makes ahead off the
// thread: the engine is made with it, an open given up lets it go, and none made fails the open.
#include "player_fixture.h"

#include "features/player/engine/mpv_playback_engine.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

using namespace tavoro;
using namespace tavoro::testing;
using namespace std::chrono_literals;

namespace {

struct Opening {
    bool done{false};
    std::optional<std::string> failure;
};

QCoro::Task<> open(PlayerNotifier &player, QString type, std::shared_ptr<Opening> opening)
{
    try {
        co_await player.openStream(type, QStringLiteral("31"), QStringLiteral("Title"),
                                   type == QStringLiteral("live") ? QStringLiteral("ts") : QStringLiteral("mp4"), std::nullopt, 0);
    } catch (const PlaybackEngineError &e) {
        opening->failure = e.what();
    } catch (const std::exception &e) {
        opening->failure = std::string("not a playback error: ") + e.what();
    }
    opening->done = true;
}

} // namespace

class PlaybackEngineLoad : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        engineLoad = [this] { return load->future(); };
        load->start();
    }
    std::unique_ptr<QPromise<bool>> load{std::make_unique<QPromise<bool>>()};
};

TEST_F(PlaybackEngineLoad, TheEngineIsMadeOnceTheLoadHasAnswered)
{
    for (const QString type : {QStringLiteral("movie"), QStringLiteral("live")}) {
        SCOPED_TRACE(type.toStdString());
        load = std::make_unique<QPromise<bool>>();
        load->start();
        const size_t before = engines.size();
        const int asked = engineLoads;
        auto opening = std::make_shared<Opening>();
        auto task = open(player(), type, opening);
        // the thread goes on meanwhile: the open has asked and waits
        ASSERT_TRUE(waitUntil([&] { return engineLoads > asked; }, 2s));
        waitUntil([] { return false; }, 50ms);
        EXPECT_EQ(engines.size(), before);
        EXPECT_FALSE(opening->done);
        load->addResult(true);
        load->finish();
        ASSERT_TRUE(waitUntil([&] { return opening->done; }, 5s));
        EXPECT_FALSE(opening->failure) << *opening->failure;
        ASSERT_EQ(engines.size(), before + 1);
        ASSERT_TRUE(state());
        EXPECT_EQ(state()->engine, engines.back().data());
    }
}

TEST_F(PlaybackEngineLoad, ALoadThatFailsFailsTheOpenAsAPlaybackError)
{
    auto opening = std::make_shared<Opening>();
    auto task = open(player(), QStringLiteral("movie"), opening);
    ASSERT_TRUE(waitUntil([&] { return engineLoads > 0; }, 2s));
    load->addResult(false);
    load->finish();
    ASSERT_TRUE(waitUntil([&] { return opening->done; }, 5s));
    ASSERT_TRUE(opening->failure);
    EXPECT_EQ(*opening->failure, "playback engine could not start");
    EXPECT_TRUE(engines.empty());
    EXPECT_FALSE(state() && state()->engine);
}

TEST_F(PlaybackEngineLoad, AnOpenOvertakenDuringTheLoadMakesNoEngine)
{
    enum class During { close, dropCells, newerOpen };
    struct Case {
        const char *name;
        During during;
    };
    for (const Case c : {Case{"player closed", During::close}, Case{"cells gone (the app quitting)", During::dropCells},
                         Case{"a newer open", During::newerOpen}}) {
        SCOPED_TRACE(c.name);
        QPromise<bool> pending;
        pending.start();
        engineLoad = [&] { return pending.future(); };
        const int asked = engineLoads;
        const size_t made = engines.size();
        auto first = std::make_shared<Opening>();
        auto task = open(player(), QStringLiteral("movie"), first);
        ASSERT_TRUE(waitUntil([&] { return engineLoads > asked; }, 2s));
        auto newer = std::make_shared<Opening>();
        std::optional<QCoro::Task<>> newerTask;
        switch (c.during) {
        case During::close:
            runTask(player().disposePlayer());
            break;
        case During::dropCells:
            container.reset();
            break;
        case During::newerOpen:
            newerTask.emplace(open(player(), QStringLiteral("live"), newer));
            ASSERT_TRUE(waitUntil([&] { return engineLoads > asked + 1; }, 2s));
            break;
        }
        pending.addResult(true);
        pending.finish();
        if (c.during == During::newerOpen) {
            ASSERT_TRUE(waitUntil([&] { return newer->done; }, 5s));
            EXPECT_FALSE(newer->failure) << *newer->failure;
            // the newer open's engine only
            ASSERT_EQ(engines.size(), made + 1);
            ASSERT_TRUE(state());
            EXPECT_EQ(state()->engine, engines.back().data());
            EXPECT_TRUE(state()->isLive());
            runTask(player().disposePlayer());
        } else {
            waitUntil([&] { return first->done; }, 1s);
            EXPECT_EQ(engines.size(), made);
        }
        if (!container)
            makeContainer();
    }
}

class PlaybackEnginePrepare : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        enginePrepare = [this](const PlaybackEngineOptions &) {
            auto promise = std::make_shared<QPromise<std::shared_ptr<PreparedBackend>>>();
            promise->start();
            preparing.push_back(promise);
            return promise->future();
        };
        makeContainer();
    }
    // answers the last preparation asked for with a player of libmpv's (or with none)
    std::weak_ptr<PreparedBackend> answer(bool made = true)
    {
        auto prepared = made ? std::make_shared<PreparedBackend>(std::nullopt) : nullptr;
        preparing.back()->addResult(prepared);
        preparing.back()->finish();
        return prepared;
    }
    std::vector<std::shared_ptr<QPromise<std::shared_ptr<PreparedBackend>>>> preparing;
};

TEST_F(PlaybackEnginePrepare, TheEngineIsMadeWithWhatWasPreparedForIt)
{
    auto opening = std::make_shared<Opening>();
    auto task = open(player(), QStringLiteral("movie"), opening);
    // the thread goes on meanwhile: the open has asked and waits
    ASSERT_TRUE(waitUntil([&] { return enginePreparations == 1; }, 2s));
    waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(engines.empty());
    EXPECT_FALSE(opening->done);
    const std::weak_ptr<PreparedBackend> prepared = answer();
    ASSERT_TRUE(waitUntil([&] { return opening->done; }, 5s));
    EXPECT_FALSE(opening->failure) << *opening->failure;
    ASSERT_EQ(engines.size(), 1u);
    ASSERT_TRUE(engineOptions.back().prepared);
    EXPECT_EQ(engineOptions.back().prepared, prepared.lock());
}

TEST_F(PlaybackEnginePrepare, AnOpenGivenUpDuringThePreparationMakesNoEngineAndLetsThePlayerGo)
{
    enum class During { close, newerOpen };
    for (const During during : {During::close, During::newerOpen}) {
        SCOPED_TRACE(during == During::close ? "player closed" : "a newer open");
        const size_t made = engines.size();
        const int asked = enginePreparations;
        auto first = std::make_shared<Opening>();
        auto task = open(player(), QStringLiteral("movie"), first);
        ASSERT_TRUE(waitUntil([&] { return enginePreparations > asked; }, 2s));
        auto firstPreparation = preparing.back();
        auto newer = std::make_shared<Opening>();
        std::optional<QCoro::Task<>> newerTask;
        if (during == During::close) {
            runTask(player().disposePlayer());
        } else {
            newerTask.emplace(open(player(), QStringLiteral("live"), newer));
            ASSERT_TRUE(waitUntil([&] { return enginePreparations > asked + 1; }, 2s));
        }
        // the first one answers last
        auto prepared = std::make_shared<PreparedBackend>(std::nullopt);
        const std::weak_ptr<PreparedBackend> watched = prepared;
        firstPreparation->addResult(std::exchange(prepared, nullptr));
        firstPreparation->finish();
        firstPreparation.reset();
        if (during == During::newerOpen) {
            answer();
            ASSERT_TRUE(waitUntil([&] { return newer->done; }, 5s));
            EXPECT_FALSE(newer->failure) << *newer->failure;
            ASSERT_EQ(engines.size(), made + 1) << "the newer open's engine only";
            EXPECT_TRUE(state() && state()->isLive());
            runTask(player().disposePlayer());
        } else {
            waitUntil([&] { return first->done; }, 1s);
            EXPECT_EQ(engines.size(), made);
        }
        // what the test itself still holds of the answers
        preparing.clear();
        EXPECT_TRUE(waitUntil([&] { return watched.expired(); }, 2s)) << "the first open's player is let go";
    }
}

TEST_F(PlaybackEnginePrepare, NoPlayerPreparedFailsTheOpenAsAPlaybackError)
{
    auto opening = std::make_shared<Opening>();
    auto task = open(player(), QStringLiteral("live"), opening);
    ASSERT_TRUE(waitUntil([&] { return enginePreparations == 1; }, 2s));
    answer(false);
    ASSERT_TRUE(waitUntil([&] { return opening->done; }, 5s));
    ASSERT_TRUE(opening->failure);
    EXPECT_EQ(*opening->failure, "playback engine could not start");
    EXPECT_TRUE(engines.empty());
}
