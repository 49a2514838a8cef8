// Live recovery on its own, over a scripted session and the fake clock: how long each retry
// round waits once every source failed, and when the notice of the moved-to source is shown.
#include "core/api/xtream_providers.h"
#include "fake_playback_engine.h"
#include "features/player/live_recovery.h"
#include "features/player/stream_connectivity.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The player as the recovery sees it: opens are recorded with their time and fail while
// `failing` says so; a successful open publishes the source on a new engine and is watched.
class ScriptedSession final : public PlayerSession {
public:
    // The connectivity check is replaced by one that always answers online, so the outcome does
    // not depend on the network of the machine running the test.
    ScriptedSession()
        : m_cells({streamConnectivityCheckProvider.overrideWithValue(
              [](QString) -> QCoro::Task<StreamConnectivity> { co_return StreamConnectivity::online; })})
    {
        m_cells.read(credentialProvider.notifier())
            .set(Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("anna"), QStringLiteral("pw")));
    }

    struct Open {
        fw::Millis at;
        qint64 streamId;
    };

    // Declared before m_cells, m_engine and m_state, so it is built before them and destroyed
    // after them. endSession() therefore detaches it first, while they still exist.
    LiveRecovery recovery{*this};
    QList<PlaybackSourceOption> sources;
    bool failing{false};
    QList<Open> opens;

    // The item plays `index` of the sources, as an open by the user would leave it.
    void play(int index)
    {
        // Raised here as in openLiveSource(), so openGeneration() changes with every open, whether
        // the user or the recovery asked for it.
        ++m_generation;
        show(sources[index], index);
    }
    FakePlaybackEngine *engine() const override { return m_engine.get(); }
    std::optional<SourceSwitchNotice> notice() { return m_cells.read(sourceSwitchNoticeProvider); }

    // Points into m_state, so what it shows changes with the next show() or publish(); copy what
    // has to outlast an open.
    const PlayerState *current() const override { return m_state ? &*m_state : nullptr; }
    bool alive() const override { return true; }
    std::shared_ptr<void> keepAlive() override { return m_life; }
    fw::ProviderContainer &cells() override { return m_cells; }
    int openGeneration() const override { return m_generation; }
    void publish(std::optional<PlayerState> state) override { m_state = std::move(state); }
    void reportFailure(const QString &) override {}
    QCoro::Task<> openLiveSource(PlaybackSourceOption option, std::optional<QString>, int index,
                                 QList<PlaybackSourceOption>, QString) override
    {
        ++m_generation;
        // Recorded before the failure is thrown, so refused opens are in the list too; the retry
        // waits are measured from them. A refused open leaves the former engine and state in
        // place.
        opens.append({fw::Clock::instance().monotonic(), option.streamId});
        if (failing)
            throw PlayerOpenError("refused");
        show(option, index);
        co_return;
    }
    QCoro::Task<bool> openVodSource(VodSourceOpen) override { co_return false; }
    QCoro::Task<> saveProgressNow(QString, qint64) override { co_return; }
    QCoro::Task<QList<PlaybackSourceOption>> movieSourceOptions(QString, qint64) override { co_return {}; }

private:
    void show(const PlaybackSourceOption &option, int index)
    {
        // Deletes the engine of the source before, so a pointer from engine() is good only until
        // the next successful open; the tests fetch it anew each time.
        m_engine = std::make_unique<FakePlaybackEngine>();
        PlayerState state;
        state.engine = m_engine.get();
        state.type = playertype::live;
        state.streamId = option.streamId;
        state.url = option.url;
        state.title = option.name;
        state.sourceOptions = sources;
        state.selectedSourceIndex = index;
        m_state = state;
        // Comes last, so that current() and engine() already give the new source when the recovery
        // attaches to it.
        recovery.attach(option.streamId);
    }

    fw::ProviderContainer m_cells;
    std::shared_ptr<void> m_life{std::make_shared<int>(0)};
    std::unique_ptr<FakePlaybackEngine> m_engine;
    std::optional<PlayerState> m_state;
    int m_generation{0};
};

PlaybackSourceOption source(qint64 id, const char *name)
{
    return {.streamId = id, .name = QString::fromLatin1(name),
            .url = QStringLiteral("http://127.0.0.1:9/live/anna/pw/%1.ts").arg(id)};
}

class LiveRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { startSession(); }
    void TearDown() override { endSession(); }
    void startSession()
    {
        session = std::make_unique<ScriptedSession>();
        session->sources = {source(1, "News HD"), source(2, "News SD")};
    }
    void endSession()
    {
        // The session may already be gone: a test that ends its own sessions leaves none for
        // TearDown().
        if (session)
            session->recovery.detach();
        session.reset();
    }
    void advance(fw::Millis total)
    {
        // Moves the fake clock in small steps with a short real pause after each, so that work
        // that has fallen due runs before time goes on. One jump of 180 s would record opens at
        // the wrong times. Measured times are thus multiples of 500 ms, and a total of 1.2 s would
        // advance 1.5 s.
        for (fw::Millis t{0}; t < total; t += 500ms) {
            clock->advance(500ms);
            waitUntil([] { return false; }, 2ms);
        }
    }
    static void picture(FakePlaybackEngine *engine) { engine->setVideoParams({320, 180, std::nullopt}); }

    // Declared before the session, so the fake clock is still in place when the session is
    // destroyed.
    fw::ScopedFakeClock clock;
    std::unique_ptr<ScriptedSession> session;
};

TEST_F(LiveRecoveryTest, EachRoundAfterEverySourceFailedWaitsLonger)
{
    session->play(0);
    picture(session->engine());
    session->failing = true;
    EXPECT_TRUE(runTask(session->recovery.handleProblem(LiveProblem::mediaError))) << "a reopen is due";

    // The five waits expected below add up to 96 s, so this leaves room for all of them.
    advance(180s);
    // a round ends with the other source's failed open; the next one starts after its delay
    // (never within the cool-down after a problem), the delays capped at 30 s
    const QList<fw::Millis> expected{6s, 10s, 20s, 30s, 30s};
    // An open of source 2 closes a round, and the gap to the next entry is the wait: source 2 at
    // 40 s followed by an open at 60 s gives 20 s. The last open has no next entry and is left
    // out, and counting stops after five waits.
    QList<fw::Millis> waits;
    for (int i = 0; i + 1 < session->opens.size() && waits.size() < expected.size(); ++i)
        if (session->opens[i].streamId == 2)
            waits.append(session->opens[i + 1].at - session->opens[i].at);
    EXPECT_EQ(waits, expected);
}

TEST_F(LiveRecoveryTest, TheMovedToSourceIsAnnouncedOnlyWhenItIsTheNextOpen)
{
    struct Case {
        const char *name;
        bool userOpensAnotherFirst;
        bool announced;
    };
    const Case cases[] = {
        {"the recovery's open shows a picture", false, true},
        {"the user opened another source before the picture", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startSession();
        session->play(0);
        EXPECT_TRUE(runTask(session->recovery.handleProblem(LiveProblem::startupNoVideo)));
        ASSERT_EQ(session->current()->streamId, 2) << "recovery moved to the other source";
        // Index 1 is source 2, the very one the recovery has just moved to. Stream id and address
        // are therefore the same in both cases; only the generation and the engine are new, and
        // the notice must still be withheld.
        if (c.userOpensAnotherFirst)
            session->play(1);
        EXPECT_FALSE(session->notice()) << "no notice before a picture";

        picture(session->engine());
        session->engine()->setPlaying(true);
        waitUntil([] { return false; }, 10ms);
        ASSERT_EQ(session->notice().has_value(), c.announced);
        if (c.announced) {
            EXPECT_EQ(session->notice()->name, QStringLiteral("News SD"));
            // Counted from one: index 1 in a list of two is shown as 2 of 2.
            EXPECT_EQ(session->notice()->position, 2);
            EXPECT_EQ(session->notice()->total, 2);
        }
        endSession();
    }
}

} // namespace
} // namespace tavoro::testing
