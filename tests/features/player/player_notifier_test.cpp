/*
 * Drives the player notifier against scripted playback engines, a settable catalogue and a clock
 * that moves only when a test or its helper advances it. A typical test opens a stream, finds the
 * engine created for it in the fixture's list, sets that engine's position, duration or failures,
 * and then checks the published state and the engine's call log. The clock stands in for the
 * player's timers, while background steps still need the real event loop to turn, so several tests
 * advance the clock and then pump events. Stored history, recents and volume are read back through
 * the same storage and container the player writes to.
 */
#include "core/arrangement/recent_items.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/watch_history_store.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/refresh_preferences.h"
#include "core/prefs/playback_preferences.h"
#include "core/sports/sports_interests_notifier.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::PlayerFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

#include "player_notifier_test_access.h"

namespace {

// The default category puts all channels made here in one category, so a test that wants variants
// of one channel only has to vary the quality in the name. No direct address is set; the playlist
// test fills that in itself.
StreamItem channel(qint64 id, QString name, QString category = QStringLiteral("1"))
{
    StreamItem c;
    c.streamId = id;
    c.name = std::move(name);
    c.categoryId = std::move(category);
    return c;
}

// The tests give films that are variants of one another the same tmdb number, and the names differ
// only in a quality suffix.
Movie movie(qint64 id, QString name, qint64 tmdb)
{
    Movie m;
    m.streamId = id;
    m.name = std::move(name);
    m.containerExtension = QStringLiteral("mkv");
    m.tmdbId = tmdb;
    return m;
}

// Adds nothing to the shared base; it only gives these tests a suite name of their own.
class PlayerNotifierTest : public PlayerFixture {};

} // namespace

// No channels are set, so there is nothing to rank: the preferred source id 43 is opened instead
// of the requested 42, and it becomes the single option, labelled "Auto".
TEST_F(PlayerNotifierTest, LiveOpenBeforeCatalogueLoadsPlaysRequestedChannelDirectly)
{
    runTask(player().openStream("live", "42", "Arte", "ts", std::nullopt, 0, {.liveSourceId = 43}));
    ASSERT_TRUE(state());
    EXPECT_EQ(state()->type, "live");
    EXPECT_EQ(state()->streamId, 43);
    EXPECT_EQ(state()->sourceOptions.size(), 1);
    EXPECT_EQ(state()->sourceOptions[0].qualityLabel, "Auto");
    // value(0) yields an empty string when no open was logged, so a missing call fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(engine(0)->calls().filter("open ").value(0), "open " + urlOf("live", 43, "ts"));
    EXPECT_TRUE(engineOptions[0].live);
    EXPECT_TRUE(container->read(playbackHoldsConnectionProvider));
}

// Three opens of the same requested id 2 show the order of choice: unpinned takes the top of the
// ranking, pinned takes 2 itself, and a pinned id that is not listed falls back to 2 with no other
// options.
TEST_F(PlayerNotifierTest, LiveOpenRanksVariantsAndHonoursPinnedSource)
{
    // Channels 1 and 2 differ only in quality and count as one channel; 3 has another name and
    // must stay out of the list.
    catalog->setChannels({channel(1, "FR: TF1 HD"), channel(2, "FR: TF1 SD"), channel(3, "FR: M6 HD")});
    runTask(player().openStream("live", "2", "TF1", "ts", std::nullopt, 0));
    ASSERT_TRUE(state());
    QList<qint64> ids;
    for (const auto &o : state()->sourceOptions)
        ids << o.streamId;
    EXPECT_TRUE(ids.contains(1) && ids.contains(2)) << "both variants of the channel are listed";
    EXPECT_FALSE(ids.contains(3));
    EXPECT_EQ(state()->streamId, state()->sourceOptions[0].streamId) << "the best-ranked variant opens";

    runTask(player().openStream("live", "2", "TF1", "ts", std::nullopt, 0, {.pinLiveSource = true}));
    EXPECT_EQ(state()->streamId, 2);
    runTask(player().openStream("live", "2", "TF1", "ts", std::nullopt, 0, {.liveSourceId = 99, .pinLiveSource = true}));
    EXPECT_EQ(state()->streamId, 2) << "a pinned id outside the list opens the requested channel alone";
    EXPECT_EQ(state()->sourceOptions.size(), 1);
}

// The channel's list comes in while its stream ended and it is opened again: the reopened
// channel still offers the listed sources (and with them its catch-up).
TEST_F(PlayerNotifierTest, AChannelReopenedWhileItsListLoadsKeepsTheListedSources)
{
    runTask(player().openStream("live", "2", "TF1", "ts", std::nullopt, 0));
    ASSERT_TRUE(state());
    // The catalogue is still empty at this point, so the requested channel is the only source. The
    // test later waits for this count to become 2.
    ASSERT_EQ(state()->sourceOptions.size(), 1);
    FakePlaybackEngine *first = current();
    first->setVideoParams({1280, 720, std::nullopt});
    first->setPlaying(true);
    // Holding the dispose stretches the gap between the old engine and its successor, so the
    // channel list can arrive inside it.
    first->holdDispose(true);
    // One step is half a second of player time followed by 20 ms of real event loop. The condition
    // is never true, so the wait serves only to let queued work run.
    const auto step = [&] {
        clock->advance(fw::Millis(500));
        waitUntil([] { return false; }, std::chrono::milliseconds(20));
    };
    step();
    first->emitCompleted();
    ASSERT_TRUE(waitUntil([&] { return !state(); }, std::chrono::seconds(2))) << "the ended channel opens again";
    // The list arrives while no state is published and the old engine is still held, so the reopen
    // has to pick it up by itself.
    catalog->setChannels({channel(1, "FR: TF1 HD"), channel(2, "FR: TF1 SD"), channel(3, "FR: M6 HD")});
    // Four steps move the clock by 2 s while the old engine still cannot go away.
    for (int i = 0; i < 4; ++i)
        step();
    first->holdDispose(false);
    // Comparing with the first engine's address makes sure that a new engine was published and not
    // the ended one again.
    ASSERT_TRUE(waitUntil([&] { return state() && state()->engine != first; }, std::chrono::seconds(2)));
    current()->setVideoParams({1280, 720, std::nullopt});
    current()->setPlaying(true);
    // The condition moves the clock each time it is polled, so timers started by the reopened
    // channel keep running while the test waits. Two sources are expected: TF1 HD and TF1 SD,
    // without M6.
    EXPECT_TRUE(waitUntil([&] {
        step();
        return state() && state()->sourceOptions.size() == 2;
    }, std::chrono::seconds(5))) << (state() ? state()->sourceOptions.size() : -1);
}

TEST_F(PlayerNotifierTest, EveryOpenDisposesThePreviousEngineAndStateNeverHoldsADisposedOne)
{
    // One entry is kept per published state. The check is taken at the moment of publishing,
    // because by the end of the test both engines are gone and the order could no longer be seen.
    std::vector<bool> disposedWhilePublished;
    auto sub = container->listen(playerProvider, [&](const std::optional<PlayerState> &s) {
        disposedWhilePublished.push_back(s && s->engine && s->engine->isDisposed());
    });
    runTask(player().openStream("live", "1", "A", "ts", std::nullopt, 0));
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    runTask(player().disposePlayer());
    ASSERT_EQ(engines.size(), 2u);
    // An engine counts as released when its entry has become null or when it reports itself
    // disposed; which of the two holds depends on whether the object has been deleted yet.
    EXPECT_TRUE(!engines[0] || engines[0]->isDisposed());
    EXPECT_TRUE(!engines[1] || engines[1]->isDisposed());
    EXPECT_FALSE(state());
    EXPECT_FALSE(container->read(playbackHoldsConnectionProvider));
    EXPECT_TRUE(std::none_of(disposedWhilePublished.begin(), disposedWhilePublished.end(), [](bool b) { return b; }));
}

TEST_F(PlayerNotifierTest, StepsWaitingForPlaybackEndWithTheCellAndLetTheNotifierGo)
{
    // the fake engine never starts playing: the source-list step after the open keeps waiting
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    // The strong reference returned by retainSelf lives only until the end of this statement, so
    // from here on the test itself does not keep the notifier alive.
    const std::weak_ptr<void> notifier = player().retainSelf();
    ASSERT_FALSE(notifier.expired());
    // Dropping the container takes the notifier's cell with it. A suspended step that owned a
    // strong reference would keep the weak pointer from expiring.
    container.reset();
    EXPECT_TRUE(notifier.expired()) << "a waiting step still holds the notifier after its cell went";
}

TEST_F(PlayerNotifierTest, CloseDuringOpenDisposesTheOpeningEngine)
{
    // The engine accepts the open but does not finish it, which keeps openStream suspended while
    // the test closes the player.
    onEngine = [](FakePlaybackEngine &e, int) { e.holdOpens(true); };
    // shared: the open may end after this test's frame is gone
    auto finished = std::make_shared<bool>(false);
    // The coroutine gets what it needs as parameters, not captures: the lambda is a temporary that
    // dies at the end of this statement, while parameters are kept in the coroutine's own frame.
    auto open = [](PlayerNotifier &p, std::shared_ptr<bool> done) -> QCoro::Task<> {
        try {
            co_await p.openStream("movie", "7", "Film", "mp4", std::nullopt, 0);
        } catch (...) {
        }
        *done = true;
    }(player(), finished);
    // State is expected although the open is still held, so a film's state is published before its
    // open completes.
    ASSERT_TRUE(waitUntil([&] { return engines.size() == 1 && state(); }, 2s));
    runTask(player().disposePlayer());
    EXPECT_FALSE(state());
    EXPECT_TRUE(!engines[0] || engines[0]->isDisposed());
}

// A held open released just as the player closes: the release and the engine's dispose both end
// the open's wait in one turn, and nothing resumes the finished open later (in the next test).
TEST_F(PlayerNotifierTest, AHeldOpenReleasedAsThePlayerClosesEndsOnceAndLeavesNothingQueued)
{
    onEngine = [](FakePlaybackEngine &e, int) { e.holdOpens(true); };
    auto finished = std::make_shared<bool>(false);
    auto open = [](PlayerNotifier &p, std::shared_ptr<bool> done) -> QCoro::Task<> {
        try {
            co_await p.openStream("movie", "7", "Film", "mp4", std::nullopt, 0);
        } catch (...) {
        }
        *done = true;
    }(player(), finished);
    ASSERT_TRUE(waitUntil([&] { return engines.size() == 1 && state(); }, 2s));
    // No event loop turn is given between this release and the close, so both reach the waiting
    // open together.
    engine(0)->holdOpens(false);
    runTask(player().disposePlayer());
    EXPECT_FALSE(state());
    // The close alone is not enough here: the open's coroutine must also have run to its end,
    // whether it returned or threw.
    EXPECT_TRUE(waitUntil([&] { return *finished; }, 2s));
    // what the closing left queued runs here, not in whatever runs next
    waitUntil([] { return false; }, 50ms);
    QCoreApplication::sendPostedEvents();
    // The next engine must open normally, so the hook that holds opens is removed first.
    onEngine = nullptr;
    // A plain open afterwards shows that the closed one left nothing behind that disturbs the
    // player.
    runTask(player().openStream("movie", "8", "Other", "mp4", std::nullopt, 0));
    EXPECT_EQ(state()->streamId, 8);
}

// Two closes and one open are started while the first engine refuses to go away. All three must
// stay suspended on that one engine and complete once it is released.
TEST_F(PlayerNotifierTest, DisposeIsIdempotentAndTheNextOpenWaitsForTheEngineGoingAway)
{
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    ASSERT_TRUE(current());
    // A guarded pointer, because the engine may be deleted before the last check on it.
    QPointer<FakePlaybackEngine> first = current();
    first->holdDispose(true);
    bool firstDone = false, secondDone = false, opened = false;
    // The flags are passed by reference and live in the test's frame, so the test waits for all
    // three coroutines before it returns.
    auto dispose = [](PlayerNotifier &p, bool &done) -> QCoro::Task<> {
        co_await p.disposePlayer();
        done = true;
    };
    auto a = dispose(player(), firstDone);
    auto b = dispose(player(), secondDone);
    auto open = [](PlayerNotifier &p, bool &done) -> QCoro::Task<> {
        co_await p.openStream("movie", "8", "Other", "mp4", std::nullopt, 0);
        done = true;
    }(player(), opened);
    waitUntil([] { return false; }, 100ms);
    EXPECT_FALSE(firstDone);
    EXPECT_FALSE(secondDone) << "a second dispose waits for the first engine to be gone";
    EXPECT_EQ(engines.size(), 1u) << "no engine is created while the previous one is going away";
    // The state is already cleared while the engine is still going away: closing unpublishes first
    // and waits afterwards.
    EXPECT_FALSE(state());
    first->holdDispose(false);
    ASSERT_TRUE(waitUntil([&] { return firstDone && secondDone && opened; }, 2s));
    EXPECT_EQ(engines.size(), 2u);
    EXPECT_TRUE(!first || first->disposeCalls() == 1) << "the engine is disposed once";
    EXPECT_EQ(state()->streamId, 8);
}

// A failure before the open, in the audio preset or in the backend's start, is treated differently
// from a failing open: it reaches the caller after a single engine, without the retries that a
// refused film gets.
TEST_F(PlayerNotifierTest, EngineThatFailsToStartIsReleasedAndNeverPublished)
{
    const struct {
        const char *name;
        std::function<void(FakePlaybackEngine &)> script;
    } cases[] = {
        {"preset refused", [](FakePlaybackEngine &e) { e.failAudioPreset(QStringLiteral("af refused")); }},
        {"preset hangs", [](FakePlaybackEngine &e) { e.holdAudioPreset(true); }},
        {"backend refused to start", [](FakePlaybackEngine &e) { e.refuseToStart(); }},
    };
    for (const auto &c : cases) {
        // Each case starts with an empty engine list, so the entries of the previous case cannot
        // be mistaken for its own.
        engines.clear();
        onEngine = [&](FakePlaybackEngine &e, int) { c.script(e); };
        // Only non-empty states are counted. An empty state sent to the listener is allowed; one
        // carrying an engine that never started is not.
        int published = 0;
        auto sub = container->listen(playerProvider, [&](const std::optional<PlayerState> &s) { published += s ? 1 : 0; });
        for (const char *type : {"movie", "live"}) {
            const size_t before = engines.size();
            // drive moves the clock while the open is pending. The hanging preset never answers,
            // so only its time limit can end that case.
            EXPECT_ANY_THROW(drive(player().openStream(type, "7", "Film", "mp4", std::nullopt, 0))) << c.name << " " << type;
            ASSERT_EQ(engines.size(), before + 1) << c.name << " " << type;
            EXPECT_TRUE(!engines.back() || engines.back()->isDisposed()) << c.name << " " << type << ": the engine is released";
        }
        EXPECT_EQ(published, 0) << c.name;
        EXPECT_FALSE(player().engine()) << c.name;
    }
}

TEST_F(PlayerNotifierTest, CloseDuringEngineStartReleasesTheStartingEngineAtOnce)
{
    // The start step never completes, so the close finds an engine that exists but has not been
    // published yet.
    onEngine = [](FakePlaybackEngine &e, int) { e.holdAudioPreset(true); };
    bool finished = false;
    bool threw = false;
    auto open = [](PlayerNotifier &p, bool &done, bool &failed) -> QCoro::Task<> {
        try {
            co_await p.openStream("movie", "7", "Film", "mp4", std::nullopt, 0);
        } catch (...) {
            failed = true;
        }
        done = true;
    }(player(), finished, threw);
    // Unlike the tests that hold the open itself, this one waits for the engine alone, since no
    // state appears before the start step is done.
    ASSERT_TRUE(waitUntil([&] { return engines.size() == 1; }, 2s));
    QPointer<FakePlaybackEngine> starting = engines[0];
    runTask(player().disposePlayer());
    // no clock movement: the close itself released it, not the start step's time limit
    EXPECT_TRUE(!starting || starting->isDisposed());
    ASSERT_TRUE(waitUntil([&] { return finished; }, 2s));
    // A close by the viewer is not an error, so openStream returns normally instead of throwing
    // into its caller.
    EXPECT_FALSE(threw) << "a closed open ends quietly";
    EXPECT_TRUE(waitUntil([&] { return !starting; }, 2s));
    EXPECT_FALSE(state());
    EXPECT_EQ(engines.size(), 1u);
}

TEST_F(PlayerNotifierTest, FailingFilmRetriesTwiceThenFallsBackToNextVariantAtResumePoint)
{
    // Three films with the same tmdb number give the player somewhere to go when the first one
    // fails.
    catalog = std::make_shared<FixedPlayerCatalog>(std::nullopt, QList<Movie>{movie(101, "Dune (2021)", 438631),
                                                                               movie(102, "Dune (2021) 1080p", 438631),
                                                                               movie(103, "Dune (2021) 720p", 438631)});
    // The container is built again so that the player works with the catalogue just assigned.
    makeContainer();
    // Engines 0, 1 and 2 refuse their open and engine 3 accepts. That matches one open and two
    // reopens of film 101, followed by the first open of another variant.
    onEngine = [](FakePlaybackEngine &e, int index) {
        if (index < 3)
            e.failNextOpen(QStringLiteral("refused"));
    };
    drive(player().openStream("movie", "101", "Dune", "mkv", std::nullopt, 30000));
    ASSERT_TRUE(state());
    // The test leaves open whether 102 or 103 is next, since that depends on the ranking; it only
    // requires that 101 was left.
    EXPECT_NE(state()->streamId, 101) << "the failing variant was left";
    EXPECT_EQ(engines.size(), 4u) << "one open and two reopens of the first variant, then the next one";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(!engines[i] || engines[i]->isDisposed());
    // The resume point of 30000 ms survives both the retries and the change of variant.
    EXPECT_TRUE(current()->calls().filter("open ").value(0).endsWith("start=30000ms"));
    EXPECT_GT(state()->sourceOptions.size(), 1);
}

// With no other variant to move to, the film gets its one open and two reopens, three engines in
// all, and then the engine's own error comes out of openStream.
TEST_F(PlayerNotifierTest, FilmWithoutAlternativesThatKeepsFailingReachesTheCaller)
{
    onEngine = [](FakePlaybackEngine &e, int) { e.failNextOpen(QStringLiteral("refused")); };
    EXPECT_THROW(drive(player().openStream("movie", "5", "Film", "mp4", std::nullopt, 0)), PlaybackEngineError);
    EXPECT_EQ(engines.size(), 3u);
}

TEST_F(PlayerNotifierTest, OpenThatHangsTimesOutAndMovesDownTheLadder)
{
    catalog = std::make_shared<FixedPlayerCatalog>(std::nullopt, QList<Movie>{movie(201, "Heat (1995)", 949),
                                                                               movie(202, "Heat (1995) 4K", 949)});
    makeContainer();
    // The first three engines never answer their open, so each attempt must run into its time
    // limit; the fourth engine opens at once.
    onEngine = [](FakePlaybackEngine &e, int index) { e.holdOpens(index < 3); };
    // Time is taken from the test clock, so the 30 s checked below pass without a real wait.
    const fw::Millis started = clock->monotonic();
    drive(player().openStream("movie", "201", "Heat", "mkv", std::nullopt, 0), 1s, 200);
    EXPECT_EQ(state()->streamId, 202);
    EXPECT_GE(clock->monotonic() - started, fw::Millis(30000)) << "three opens of 10 s each ran out";
}

// With a playlist credential the address comes from the entry itself, so its scheme is checked
// before anything is opened.
TEST_F(PlayerNotifierTest, M3uEntryWithANonStreamSchemeIsRefused)
{
    StreamItem local = channel(9, "Local");
    local.directUrl = QStringLiteral("file:///etc/passwd");
    StreamItem good = channel(10, "Good");
    good.directUrl = QStringLiteral("rtsp://cam.example/live");
    catalog->setChannels({local, good});
    setCredential(Credential::m3uList(QStringLiteral("http://127.0.0.1:9/list.m3u")));
    // The message is checked as well as the type, hence a try block instead of EXPECT_THROW.
    try {
        runTask(player().openStream("live", "9", "", "ts", std::nullopt, 0));
        FAIL() << "opened a local file from a playlist";
    } catch (const PlayerOpenError &e) {
        EXPECT_STREQ(e.what(), "Unsupported stream address");
    }
    // The refusal comes before an engine is created, so there is nothing to release afterwards.
    EXPECT_TRUE(engines.empty());
    runTask(player().openStream("live", "10", "", "ts", std::nullopt, 0));
    EXPECT_EQ(state()->url, "rtsp://cam.example/live");
    EXPECT_EQ(state()->title, "Stream 10") << "a playlist option without a title is named after its id";
}

// Local playback is limited to the download folder. Both refused paths lead to a file that exists,
// so the refusal is due to its place and not to a missing file.
TEST_F(PlayerNotifierTest, OfflineFileOutsideTheDownloadFolderIsRefused)
{
    const QString root = QDir(dir.path()).filePath("downloads");
    QDir().mkpath(root);
    setOfflineDownloadDirectory(*storage, root);
    // The folder was written straight to storage, so the provider has to be invalidated before it
    // reads the new value.
    container->invalidate(offlineDownloadDirectoryProvider);
    QFile outside(QDir(dir.path()).filePath("secret.mkv"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The second path begins with the download folder's own text and leaves it through "..", so
    // comparing the start of the string would not be enough to refuse it.
    for (const QString &path : {outside.fileName(), root + "/../secret.mkv"}) {
        EXPECT_THROW(runTask(player().openLocalFile(path, "mkv", std::nullopt, 0, std::nullopt, 5, "F", "movie")), PlayerOpenError)
            << path.toStdString();
    }
    QFile inside(root + "/5.mkv");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    EXPECT_TRUE(runTask(player().openLocalFile(inside.fileName(), "mkv", std::nullopt, 0, std::nullopt, 5, "", "movie")));
    // An empty title falls back to the id, as it does for playlist entries.
    EXPECT_EQ(state()->title, "Stream 5");
    EXPECT_TRUE(state()->url.startsWith("file://"));
}

TEST_F(PlayerNotifierTest, VolumeIsNormalisedAndWrittenOnceAfterABurst)
{
    // Finite values are clamped to 0..100, while NaN and infinity become 100: 150 gives 100, -5
    // gives 0 and 42 stays as it is.
    for (const auto &[in, out] : std::vector<std::pair<double, double>>{{150, 100}, {-5, 0}, {NAN, 100}, {INFINITY, 100}, {42, 42}})
        EXPECT_EQ(PlayerNotifier::normalizePlaybackVolume(in), out) << in;
    runTask(player().openStream("live", "1", "A", "ts", std::nullopt, 0));
    runTask(player().setVolume(10));
    clock->advance(100ms);
    runTask(player().setVolume(20));
    clock->advance(100ms);
    runTask(player().setVolume(30));
    // 200 ms have passed since the first change and the setting still reads 100. After another 300
    // ms only the last value, 30, is stored.
    EXPECT_EQ(getPlaybackVolume(*storage), 100) << "nothing written within the burst";
    clock->advance(300ms);
    EXPECT_EQ(getPlaybackVolume(*storage), 30);
    EXPECT_EQ(current()->volume(), 30);
    // the next engine starts at the remembered volume
    runTask(player().openStream("live", "2", "B", "ts", std::nullopt, 0));
    EXPECT_TRUE(current()->calls().contains("setVolume 30"));
}

TEST_F(PlayerNotifierTest, SeekBurstsAddUpWithinTheWindow)
{
    // Each row holds position, duration, step and expected target, in seconds. 95 + 10 stops at a
    // duration of 100, but a duration of 0 means the length is unknown and sets no upper limit, so
    // the target is 105. 5 - 10 stops at 0.
    const std::vector<std::tuple<int, int, int, int>> cases{{60, 100, 10, 70}, {5, 100, -10, 0}, {95, 100, 10, 100}, {95, 0, 10, 105}};
    for (const auto &[pos, dur, delta, want] : cases)
        EXPECT_EQ(PlayerNotifier::seekBurstTarget(std::chrono::seconds(pos), std::chrono::seconds(dur), std::chrono::seconds(delta)),
                  std::chrono::seconds(want));

    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 60000));
    current()->setDuration(600s);
    // Presses 500 ms apart continue from the previous target, not from the engine's position: 60 s
    // becomes 70, 80 and then 90.
    for (int i = 0; i < 3; ++i) {
        player().skipForward();
        clock->advance(500ms);
    }
    EXPECT_EQ(current()->calls().filter("seek ").join(","), "seek 70000ms,seek 80000ms,seek 90000ms");
    // Together with the last 500 ms this leaves 2.5 s since the last press, which ends the burst.
    // A target carried over would give 100 s; starting from the engine gives 60 + 10 = 70.
    clock->advance(2s);
    current()->setPosition(60s); // the engine had not moved yet
    player().skipForward();
    EXPECT_EQ(current()->calls().filter("seek ").last(), "seek 70000ms") << "a later press starts from the engine";

    // A live stream ignores both skips and direct seeks, so the new engine's log holds no seek at
    // all.
    runTask(player().openStream("live", "1", "A", "ts", std::nullopt, 0));
    player().skipForward();
    player().seekTo(5s);
    EXPECT_TRUE(current()->calls().filter("seek ").isEmpty());
}

TEST_F(PlayerNotifierTest, SwitchingSourceByHandReopensAtTheCurrentPosition)
{
    catalog->setChannels({channel(1, "FR: TF1 HD"), channel(2, "FR: TF1 SD")});
    runTask(player().openStream("live", "1", "TF1", "ts", std::nullopt, 0, {.pinLiveSource = true}));
    // Source 1 is pinned and playing, so this picks source 2 wherever the ranking has put it.
    const qint64 other = state()->sourceOptions[0].streamId == 1 ? state()->sourceOptions[1].streamId : state()->sourceOptions[0].streamId;
    runTask(player().switchLiveSource(other));
    EXPECT_EQ(state()->streamId, other);
    EXPECT_EQ(engines.size(), 2u);
    runTask(player().switchLiveSource(other));
    EXPECT_EQ(engines.size(), 2u) << "the source that plays is not reopened";

    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    // The second option is a copy of the first with only the id and address changed, so the switch
    // has a valid target without a catalogue.
    const PlaybackSourceOption a = state()->sourceOptions[0];
    PlaybackSourceOption b = a;
    b.streamId = 8;
    b.url = urlOf("movie", 8, "mp4");
    // the ranked list arrives like the background fill brings it
    PlayerNotifierTestAccess::publish(player(), state()->copyWith({a, b}, 0));
    current()->setDuration(600s);
    current()->setPosition(125s);
    runTask(player().switchMovieSource(8));
    EXPECT_EQ(state()->streamId, 8);
    EXPECT_EQ(state()->selectedSourceIndex, 1);
    // 125 s on the old engine becomes the start position of the new one, so changing the source by
    // hand does not lose the viewer's place.
    EXPECT_TRUE(current()->calls().filter("open ").value(0).endsWith("start=125000ms"));
}

TEST_F(PlayerNotifierTest, ProgressIsSavedEveryFiveSecondsForFilmsOnly)
{
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    WatchHistoryStore history(*storage);
    // Opening the film already creates its history entry, with position 0; the later ticks update
    // that entry.
    ASSERT_EQ(history.getWatchHistory().size(), 1);
    current()->setDuration(100s);
    current()->setPosition(20s);
    // 4900 ms is just short of the first tick. The short pump that follows gives an early save the
    // chance to show up before the position is checked.
    clock->advance(4900ms);
    waitUntil([] { return false; }, 20ms);
    EXPECT_EQ(history.getWatchHistory()[0].value("lastPositionMs").toLongLong(), 0);
    clock->advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return history.getWatchHistory()[0].value("lastPositionMs").toLongLong() == 20000; }, 2s));
    // Progress is stored as a fraction of the duration: 20 s of 100 s is 0.2.
    EXPECT_NEAR(history.getWatchHistory()[0].value("progress").toDouble(), 0.2, 1e-9);

    runTask(player().openStream("live", "1", "A", "ts", std::nullopt, 0));
    current()->setDuration(100s);
    current()->setPosition(50s);
    // Ten seconds would cover two ticks for a film. For the live channel the film's entry stays
    // the only one and keeps its 20000 ms.
    clock->advance(10s);
    waitUntil([] { return false; }, 20ms);
    EXPECT_EQ(history.getWatchHistory().size(), 1) << "live keeps no history entry";
    EXPECT_EQ(history.getWatchHistory()[0].value("lastPositionMs").toLongLong(), 20000);
}

// Leaving the player keeps where the viewer was, not where the last five-second tick saw them:
// paused, sought to 0:13, back to 0:03 (saved by a tick), then to 0:10, and gone. The engine
// lands each seek a little after it was asked, and is released only once the position is stored.
TEST_F(PlayerNotifierTest, ClosingThePlayerStoresWhereTheViewerLeft)
{
    struct Case {
        const char *name;
        bool incognito;
        bool seeks;
        qint64 storedMs;
    };
    // All three cases have 3 s stored by a tick. The last seek goes to 10 s, the plain case moves
    // on to 8 s, and incognito must leave the stored 3 s untouched although it seeks as well.
    const Case cases[]{
        {"seeks while paused", false, true, 10000},
        {"seconds watched since the last tick", false, false, 8000},
        {"incognito", true, true, 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Incognito is off at the start of each case, because the tick below has to store the 3 s
        // that the close is compared with.
        container->read(incognitoModeProvider.notifier()).setEnabled(false);
        runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
        FakePlaybackEngine *engine = current();
        engine->setDuration(100s);
        engine->setPosition(3s);
        clock->advance(5s);
        WatchHistoryStore history(*storage);
        ASSERT_TRUE(waitUntil([&] { return history.getWatchHistory().value(0).value("lastPositionMs").toLongLong() == 3000; }, 2s));
        container->read(incognitoModeProvider.notifier()).setEnabled(c.incognito);
        if (c.seeks) {
            player().togglePlayPause();
            ASSERT_FALSE(engine->playing());
            // While seeks are held the engine has not landed on the last target, so the close
            // cannot simply take the position the engine has at that moment.
            engine->holdSeeks(true);
            for (const auto to : {13s, 3s, 10s})
                player().seekTo(to);
        } else {
            // The position moves without the clock, so no tick sees 8 s; only the close can store
            // it.
            engine->setPosition(8s);
        }
        // Stays empty if the engine never signals its release, which tells that failure apart from
        // a stored position of 0.
        std::optional<qint64> storedAtRelease;
        QObject::connect(engine, &PlaybackEngine::disposed, [&] {
            storedAtRelease = history.getWatchHistory().value(0).value("lastPositionMs").toLongLong();
        });
        // The task starts running at this call and is awaited below. The seeks are let go in
        // between, so they land while the close is already under way.
        auto closing = player().disposePlayer();
        engine->holdSeeks(false);
        runTask(std::move(closing));
        ASSERT_TRUE(storedAtRelease);
        EXPECT_EQ(*storedAtRelease, c.storedMs) << "stored before the engine went";
        EXPECT_EQ(history.getWatchHistory().value(0).value("lastPositionMs").toLongLong(), c.storedMs);
        if (!c.incognito) {
            // what the detail page offers to resume from
            EXPECT_TRUE(waitUntil([&] {
                return container->read(resumeHistoryProvider).value(0).value("lastPositionMs").toLongLong() == c.storedMs;
            }, 2s));
        }
    }
}

TEST_F(PlayerNotifierTest, ChannelIsRecordedInRecentsAfterSixtySecondsOfPlaying)
{
    struct Case {
        fw::Millis paused;
        fw::Millis played;
        bool recorded;
    };
    // 55 s is too short and 60 s is enough. Pausing for 30 s first does not keep the channel from
    // being recorded after a full minute of playing.
    for (const Case &c : {Case{0ms, 55s, false}, Case{0ms, 60s, true}, Case{30s, 60s, true}}) {
        runTask(player().openStream("live", "301", "A", "ts", std::nullopt, 0));
        // The recents list outlives each case, so the channel is removed to keep an earlier
        // recording from passing for a new one.
        container->read(recentLiveChannelsProvider.notifier()).remove(301);
        if (c.paused > 0ms) {
            current()->setPlaying(false);
            clock->advance(c.paused);
            current()->setPlaying(true);
        }
        clock->advance(c.played);
        const bool has = container->read(recentLiveChannelsProvider).value(0) == 301;
        EXPECT_EQ(has, c.recorded) << c.paused.count() << " " << c.played.count();
        runTask(player().disposePlayer());
    }
}

// A match opened from the sports hub becomes a watch of the viewer's interests once one of its
// channels has played live for a minute; another channel leaves it pending.
TEST_F(PlayerNotifierTest, AMinuteOfAnOpenedMatchsChannelBecomesASportsWatch)
{
    SportsFixture fixture;
    fixture.id = QStringLiteral("7");
    fixture.competition = QStringLiteral("Premier League");
    fixture.home = QStringLiteral("Arsenal");
    fixture.away = QStringLiteral("Chelsea");
    fixture.kickoff = clock->now().addSecs(-600);
    StreamItem sky;
    sky.streamId = 301;
    auto &interests = container->read(sportsInterestsProvider.notifier());
    // Announces the opened match with channel 301 as its only feed; it stays pending until that
    // channel has played long enough.
    interests.expect(SportKind::football, SportsMatch{fixture, {BroadcasterFeed{"Sky", "Sky Sports 1", 1, {sky}}}, {}});
    const auto watches = [&] { return container->read(sportsInterestsProvider).watches(); };

    runTask(player().openStream("live", "302", "Other", "ts", std::nullopt, 0));
    // A full minute on channel 302 neither counts for the match nor uses it up: 301 still needs
    // its own 60 s, reached below as 55 + 5.
    clock->advance(60s);
    EXPECT_TRUE(watches().isEmpty()) << "not one of the match's channels";
    runTask(player().openStream("live", "301", "Sky Sports 1", "ts", std::nullopt, 0));
    clock->advance(55s);
    EXPECT_TRUE(watches().isEmpty());
    clock->advance(5s);
    ASSERT_EQ(watches().size(), 1);
    // The key joins the sport and the match's id, so the same id in another sport would be a
    // different watch.
    EXPECT_EQ(watches().front().fixtureKey, QStringLiteral("football:7"));
    runTask(player().disposePlayer());
}

TEST_F(PlayerNotifierTest, FallbackVariantIsRecordedInPlaceOfTheRequestedOne)
{
    catalog->setChannels({channel(101, "FR: TF1 HD"), channel(205, "FR: TF1 SD")});
    runTask(player().openStream("live", "101", "TF1", "ts", std::nullopt, 0, {.pinLiveSource = true}));
    // Puts the requested channel into recents up front, so the test can see it being replaced.
    container->read(recentLiveChannelsProvider.notifier()).record(101);
    const qint64 other = state()->streamId == 101 ? 205 : 101;
    runTask(player().switchLiveSource(other));
    clock->advance(60s);
    const auto recents = container->read(recentLiveChannelsProvider);
    EXPECT_EQ(recents.value(0), other);
    // The two counts add up to 1, so the variant that played takes the place of 101 instead of
    // standing beside it.
    EXPECT_EQ(recents.count(101) + recents.count(205), 1);
}

TEST_F(PlayerNotifierTest, IncognitoWritesNeitherHistoryNorRecents)
{
    // Switched on before the first open, because opening a film already writes a history entry.
    container->read(incognitoModeProvider.notifier()).setEnabled(true);
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    current()->setDuration(100s);
    current()->setPosition(20s);
    // Ten seconds cover two saving ticks, and the 70 s below exceed the minute after which a
    // channel would be recorded.
    clock->advance(10s);
    EXPECT_TRUE(WatchHistoryStore(*storage).getWatchHistory().isEmpty());
    runTask(player().openStream("live", "1", "A", "ts", std::nullopt, 0));
    clock->advance(70s);
    EXPECT_TRUE(container->read(recentLiveChannelsProvider).isEmpty());
}

TEST_F(PlayerNotifierTest, HoldForCastingPausesAndReleaseResumes)
{
    runTask(player().openStream("live", "1", "A", "ts", std::nullopt, 0));
    player().holdLocalPlayback();
    ASSERT_TRUE(waitUntil([&] { return !current()->playing(); }));
    player().releaseLocalPlaybackHold();
    ASSERT_TRUE(waitUntil([&] { return current()->playing(); }));
    // Remembers the play calls made so far; a second release without a hold must not add another
    // one.
    const int plays = current()->callCount("play");
    player().releaseLocalPlaybackHold();
    EXPECT_EQ(current()->callCount("play"), plays) << "a playing engine is left alone";
}
