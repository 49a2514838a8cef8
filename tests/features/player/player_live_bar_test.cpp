// The live bar's rules on their own: the LIVE pill's live-edge state over a fake engine and the
// fake clock, the resync it runs, the bar's titles, timeline and actions from the published
// item and its short guide, the catch-up source and locations of the catch-up menu, and the
// "connection lost" notice counted from when the interruption began.
#include "core/prefs/appearance_preferences.h"
#include "features/player/live_sync_state.h"
#include "features/player/player_live_bar.h"
#include "features/player/player_view_model.h"
#include "features/player/vod_interruption_notice.h"
#include "framework/router_location.h"
#include "player_fixture.h"
#include "player_notifier_test_access.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>


namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// ---- the LIVE pill

class LiveSyncTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Stands in for the player's resync: counts the calls, stays pending while holdResync is
        // set, and reads resyncAnswer only at the end, so a test can still change the answer
        // during the wait.
        sync.setResyncAction([this]() -> QCoro::Task<bool> {
            ++resyncs;
            if (holdResync) {
                // sleepFor runs on a real Qt timer and not on the fake clock, so after holdResync
                // is cleared a test has to wait in real time for the coroutine to finish.
                while (holdResync)
                    co_await QCoro::sleepFor(5ms);
            }
            co_return resyncAnswer;
        });
        sync.setEngine(&engine);
        sync.setSourceUrl(QStringLiteral("http://127.0.0.1:9/live/a/b/1.ts"));
        settle();
    }
    // The condition is never true, so this waits out the full 5 ms and gives queued work and
    // resumed coroutines a chance to run.
    void settle() { waitUntil([] { return false; }, 5ms); }
    void advance(fw::Millis by)
    {
        // Moving the clock alone is not enough: what falls due may still need the event loop
        // before the state shows it.
        clock->advance(by);
        settle();
    }

    // Members are destroyed in reverse order, so sync goes before the engine it was pointed at,
    // and both go before the clock.
    fw::ScopedFakeClock clock;
    FakePlaybackEngine engine;
    LiveSyncState sync;
    int resyncs{0};
    bool resyncAnswer{true};
    bool holdResync{false};
};

TEST_F(LiveSyncTest, BehindTheLiveEdgeOnlyAfterAPauseOfStartedPlaybackOrFiveSecondsOfBuffering)
{
    struct Case {
        const char *name;
        std::function<void(LiveSyncTest &)> steps;
        bool atLiveEdge;
    };
    const Case cases[] = {
        {"buffering for 4.9 s then playing",
         [](LiveSyncTest &t) {
             t.engine.setPlaying(true);
             t.engine.setBuffering(true);
             // 100 ms short of the limit. The second that follows runs after buffering has ended
             // and must not be added to the 4.9 s.
             t.advance(4900ms);
             t.engine.setBuffering(false);
             t.advance(1000ms);
         },
         true},
        {"buffering for 5 s",
         [](LiveSyncTest &t) {
             t.engine.setPlaying(true);
             t.engine.setBuffering(true);
             // The limit is inclusive: exactly 5000 ms already counts as behind.
             t.advance(5000ms);
         },
         false},
        {"paused before it ever played", [](LiveSyncTest &t) { t.engine.setPlaying(false); }, true},
        {"paused after it played",
         [](LiveSyncTest &t) {
             t.engine.setPlaying(true);
             t.engine.setPlaying(false);
         },
         false},
        {"playing again after a pause",
         [](LiveSyncTest &t) {
             t.engine.setPlaying(true);
             t.engine.setPlaying(false);
             // Playing on after a pause resumes behind the broadcast, so the pill stays grey until
             // a resync or a new source.
             t.engine.setPlaying(true);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The source has to change last: stopping an engine that was playing counts as a pause and
        // turns the pill grey, and the new URL then clears that. The case names differ, so each
        // one serves as a new URL.
        engine.setBuffering(false);
        engine.setPlaying(false);
        sync.setSourceUrl(QString::fromLatin1(c.name)); // a new source starts afresh
        settle();
        ASSERT_TRUE(sync.atLiveEdge());
        c.steps(*this);
        EXPECT_EQ(sync.atLiveEdge(), c.atLiveEdge);
        // With no resync running, the pill can be pressed exactly when it is behind the live edge.
        EXPECT_EQ(sync.pressable(), !c.atLiveEdge);
    }
}

TEST_F(LiveSyncTest, APressResyncsOnceAndOnlySuccessBringsTheLiveEdgeBack)
{
    sync.press();
    settle();
    EXPECT_EQ(resyncs, 0) << "a press on the red pill does nothing";

    // Playing and then pausing is the shortest way to fall behind; without the first call the
    // pause would not count.
    engine.setPlaying(true);
    engine.setPlaying(false);
    ASSERT_FALSE(sync.atLiveEdge());

    resyncAnswer = false;
    holdResync = true;
    // The held action keeps the first resync pending, so the second press arrives while it is
    // still running.
    sync.press();
    sync.press();
    // Checked without settling first: the press itself marks the resync as running and blocks
    // further presses.
    EXPECT_TRUE(sync.resyncing());
    EXPECT_FALSE(sync.pressable());
    holdResync = false;
    ASSERT_TRUE(waitUntil([&] { return !sync.resyncing(); }, 2s));
    EXPECT_EQ(resyncs, 1) << "two quick presses start one resync";
    EXPECT_FALSE(sync.atLiveEdge()) << "a failed resync leaves the pill grey";
    // After a failure the pill can be pressed again, which the next block uses for a second try.
    EXPECT_TRUE(sync.pressable());

    resyncAnswer = true;
    sync.press();
    ASSERT_TRUE(waitUntil([&] { return !sync.resyncing(); }, 2s));
    EXPECT_TRUE(sync.atLiveEdge());
    EXPECT_EQ(resyncs, 2);
}

TEST_F(LiveSyncTest, ANewSourceOrEngineStartsRedAndAResyncOfTheOldOneChangesNothing)
{
    engine.setPlaying(true);
    engine.setPlaying(false);
    ASSERT_FALSE(sync.atLiveEdge());
    sync.setSourceUrl(QStringLiteral("http://127.0.0.1:9/live/a/b/2.ts"));
    EXPECT_TRUE(sync.atLiveEdge());

    engine.setPlaying(true);
    engine.setPlaying(false);
    ASSERT_FALSE(sync.atLiveEdge());
    // The old engine's resync is set up to fail, but only after the new engine is in place, so a
    // late result would show up as a grey pill.
    resyncAnswer = false;
    holdResync = true;
    sync.press();
    FakePlaybackEngine next;
    // The new engine already plays when it is handed over, which on its own must leave the pill
    // red.
    next.setPlaying(true);
    sync.setEngine(&next);
    EXPECT_TRUE(sync.atLiveEdge());
    // The swap ends the resyncing state at once, although the old coroutine is still waiting on
    // holdResync.
    EXPECT_FALSE(sync.resyncing());
    holdResync = false;
    settle();
    // 30 ms leave room for several of the 5 ms sleeps, so the old resync can return its failure
    // before the check.
    waitUntil([] { return false; }, 30ms);
    EXPECT_TRUE(sync.atLiveEdge()) << "the old state's failed resync does not turn the new pill grey";
    // next is local to this test and dies before the fixture's sync, so it has to be detached
    // here.
    sync.setEngine(nullptr);
}

// ---- resync through the player

class LiveResyncTest : public PlayerFixture {};

TEST_F(LiveResyncTest, AResyncReopensTheSourceAndFallsBackToTheNextWhenItFails)
{
    // The two channels share a category and differ only in the quality at the end of their names,
    // so they are offered as two sources of one channel.
    auto channel = [](qint64 id, const char *name) {
        StreamItem c;
        c.streamId = id;
        c.name = QString::fromLatin1(name);
        c.categoryId = QStringLiteral("1");
        return c;
    };
    catalog->setChannels({channel(41, "FR: TF1 HD"), channel(42, "FR: TF1 SD")});
    runTask(player().openStream(playertype::live, QStringLiteral("41"), QStringLiteral("TF1"), QStringLiteral("ts"), std::nullopt, 0,
                                {.pinLiveSource = true}));
    ASSERT_TRUE(state());
    ASSERT_EQ(state()->streamId, 41);
    ASSERT_EQ(state()->sourceOptions.size(), 2);
    // The engine count before the resync shows later that the source was really opened again on a
    // new engine, and not just reported as restored.
    const int opened = int(engines.size());

    EXPECT_TRUE(runTask(player().resyncLive())) << "the same source reopens";
    EXPECT_EQ(state()->streamId, 41);
    EXPECT_GT(int(engines.size()), opened);

    int calls = 0;
    // The factory runs this hook before it hands the engine over, so the failure is armed before
    // the open. Only the first engine made from here on fails: source 41 gets the 404, and the
    // next engine opens 42.
    onEngine = [&calls](FakePlaybackEngine &e, int) {
        if (calls++ == 0)
            e.failNextOpen(QStringLiteral("HTTP error 404 Not Found"));
    };
    bool restored = false;
    // Falling back may wait on time-outs, so drive moves the fake clock along. It returns no
    // value, hence the result leaves through a reference.
    drive([](PlayerNotifier &p, bool &out) -> QCoro::Task<> { out = co_await p.resyncLive(); }(player(), restored));
    EXPECT_TRUE(restored);
    EXPECT_EQ(state()->streamId, 42) << "the next source after the current one failed";

    drive(player().disposePlayer());
    EXPECT_FALSE(runTask(player().resyncLive())) << "nothing live plays";
}

TEST_F(LiveResyncTest, AChannelOpenedBeforeTheListLoadedGetsItsSourcesOnceTheListIsThere)
{
    // no channel list yet (or the empty one before the first load): the requested channel opens alone
    catalog->setChannels({});
    bool opened = false;
    // The player and the flag are parameters and not captures: the lambda object is gone after
    // this statement while its coroutine may still be running, and parameters live in the
    // coroutine itself.
    auto open = [](PlayerNotifier &p, bool &done) -> QCoro::Task<> {
        co_await p.openStream(playertype::live, QStringLiteral("41"), QStringLiteral("TF1"), QStringLiteral("ts"), std::nullopt, 0);
        done = true;
    }(player(), opened);
    ASSERT_TRUE(waitUntil([&] { return opened; }, 5s));
    ASSERT_TRUE(state());
    // Without a list there is nothing to group, so the requested channel is its own single source,
    // and its archive days are unknown.
    ASSERT_EQ(state()->sourceOptions.size(), 1);
    EXPECT_FALSE(state()->sourceOptions[0].catchupDays);

    clock->advance(3s);
    waitUntil([] { return false; }, 20ms);
    StreamItem hd;
    hd.streamId = 41;
    hd.name = QStringLiteral("FR: TF1 HD");
    hd.categoryId = QStringLiteral("1");
    // Copied from the first channel to keep the same category; only this one gets an archive, of 3
    // days.
    StreamItem sd = hd;
    sd.streamId = 42;
    sd.name = QStringLiteral("FR: TF1 SD");
    sd.tvArchive = 1;
    sd.tvArchiveDuration = 3;
    catalog->setChannels({hd, sd});
    // Up to 10 steps of 500 ms, so at most 5 s of fake time for the new list to be noticed; the
    // loop ends as soon as the second source appears.
    for (int i = 0; i < 10 && state() && state()->sourceOptions.size() < 2; ++i) {
        clock->advance(500ms);
        waitUntil([] { return false; }, 20ms);
    }
    ASSERT_TRUE(state());
    ASSERT_EQ(state()->sourceOptions.size(), 2) << "the list arrived after the open";
    // The late list adds sources around the running stream but does not switch away from it.
    EXPECT_EQ(state()->streamId, 41);
    const auto archive = catchupSourceOption(state()->sourceOptions, state()->streamId);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->streamId, 42);
}

// ---- catch-up source, guide times

TEST(LiveBarRules, TheCatchupSourcePrefersTheCurrentSourceWithAnArchive)
{
    auto option = [](qint64 id, std::optional<int> days) {
        PlaybackSourceOption o;
        o.streamId = id;
        o.catchupDays = days;
        return o;
    };
    // What counts is that a number of days is given, not how large it is: in the third case source
    // 2 with 0 days wins over source 3 with 5 because it comes first.
    const struct {
        const char *name;
        QList<PlaybackSourceOption> options;
        qint64 current;
        std::optional<qint64> expected;
    } cases[] = {
        {"only the second source has an archive", {option(1, std::nullopt), option(2, 3)}, 1, 2},
        {"the current one of several with archives", {option(1, 7), option(2, 3)}, 2, 2},
        {"the first with an archive when the current has none", {option(1, std::nullopt), option(2, 0), option(3, 5)}, 1, 2},
        {"no archive anywhere", {option(1, std::nullopt), option(2, std::nullopt)}, 1, std::nullopt},
        {"no sources", {}, 1, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = catchupSourceOption(c.options, c.current);
        // Only the ids are compared, and no match becomes an empty optional, so the cases without
        // an archive fit the same check.
        EXPECT_EQ(found ? std::optional<qint64>(found->streamId) : std::nullopt, c.expected);
    }
}

TEST(LiveBarRules, ProgressOfAListingIsItsElapsedShareInsideIt)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    auto listing = [](const QString &s, const QString &e) {
        ShortEpgListing l;
        l.title = QStringLiteral("Match");
        l.start = s;
        l.end = e;
        return l;
    };
    // The same instant in two spellings, ten digits for seconds and thirteen for milliseconds; one
    // case mixes them within a single listing.
    const QString s10 = QString::number(start.toSecsSinceEpoch());
    const QString e10 = QString::number(start.toSecsSinceEpoch() + 3600);
    const QString s13 = QString::number(start.toMSecsSinceEpoch());
    // The share is elapsed time over length, so 900 s of 3600 s is 0.25. Both ends belong to the
    // listing, giving 0.0 and 1.0, while 1 ms later there is no progress. An empty span or a start
    // of 0 gives none either, and the XMLTV dates name the same hour as the seconds.
    const struct {
        const char *name;
        ShortEpgListing listing;
        QDateTime now;
        std::optional<double> expected;
    } cases[] = {
        {"half way, seconds", listing(s10, e10), start.addSecs(1800), 0.5},
        {"milliseconds and seconds of one instant", listing(s13, e10), start.addSecs(900), 0.25},
        {"the exact start", listing(s10, e10), start, 0.0},
        {"the exact end", listing(s10, e10), start.addSecs(3600), 1.0},
        {"one millisecond after the end", listing(s10, e10), start.addMSecs(3'600'001), std::nullopt},
        {"end equals start", listing(s10, s10), start, std::nullopt},
        {"a start of 0", listing(QStringLiteral("0"), e10), start, std::nullopt},
        {"an XMLTV date", listing(QStringLiteral("20231114221320 +0000"), QStringLiteral("20231114231320 +0000")),
         start.addSecs(1800), 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto progress = listingProgress(c.listing, c.now);
        // Asserted before the value is read, so a case that wrongly has or lacks progress stops
        // here and the optional is not read empty.
        ASSERT_EQ(progress.has_value(), c.expected.has_value());
        if (progress)
            EXPECT_NEAR(*progress, *c.expected, 1e-9);
    }
}

TEST(LiveBarRules, AReplaysTitleSplitsAtItsLastSeparator)
{
    // The channel is the part after the last separator and comes first in the result, so a
    // programme title may contain separators itself. Without a separator the whole text takes the
    // channel's place and the second part is empty.
    const struct {
        const char *title;
        CatchupTitleParts parts;
    } cases[] = {
        {"Match · Sport 1", {"Sport 1", "Match"}},
        {"News · Late · Channel", {"Channel", "News · Late"}},
        {"Just a title", {"Just a title", ""}},
        {" · Channel", {"Channel", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitCatchupTitle(QString::fromUtf8(c.title)), c.parts) << c.title;
}

TEST(LiveBarRules, AReplayGoesBackOnlyToALivePlayerLocation)
{
    // The location comes back with its query untouched, so the source that was playing survives
    // the round trip. A location outside the live player, or any type but catch-up, gives an empty
    // string.
    EXPECT_EQ(replayLiveLocation(playertype::catchup, "/player/live/5?title=News&source=6"), "/player/live/5?title=News&source=6");
    EXPECT_EQ(replayLiveLocation(playertype::catchup, "/live"), "");
    EXPECT_EQ(replayLiveLocation(playertype::catchup, ""), "");
    EXPECT_EQ(replayLiveLocation(playertype::movie, "/player/live/5"), "");
}

// ---- the bar over the published item

class PlayerLiveBarTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // Added before the base SetUp, which copies extraOverrides into the container; a later
        // addition would not reach it. The guide is read when the provider runs, so a test can
        // fill it afterwards.
        extraOverrides.push_back(playerShortGuideProvider.overrideWith(
            [this](fw::Ref &, qint64) -> QCoro::Task<QList<ShortEpgListing>> { co_return guide; }));
        PlayerFixture::SetUp();
        // 1800 s after 1'700'000'000, where the tests' first listing starts, so its hour is half
        // over.
        clock->setNow(QDateTime::fromSecsSinceEpoch(1'700'001'800, Qt::UTC));
    }
    ShortEpgListing listing(const char *title, qint64 startSecs, qint64 endSecs)
    {
        ShortEpgListing l;
        l.title = QString::fromUtf8(title);
        l.startTimestamp = QDateTime::fromSecsSinceEpoch(startSecs, Qt::UTC);
        l.stopTimestamp = QDateTime::fromSecsSinceEpoch(endSecs, Qt::UTC);
        return l;
    }
    // Publishes a finished state straight into the notifier without opening a stream, so no engine
    // is involved. The index must lie within the options, as the id and URL are taken from that
    // entry.
    void play(QList<PlaybackSourceOption> options, int index = 0)
    {
        PlayerState s;
        s.type = playertype::live;
        s.streamId = options[index].streamId;
        s.title = QStringLiteral("Sport 1");
        s.posterUrl = QStringLiteral("http://logo/s1.png");
        s.url = options[index].url;
        s.sourceOptions = options;
        s.selectedSourceIndex = index;
        PlayerNotifierTestAccess::publish(player(), s);
    }
    static PlaybackSourceOption option(qint64 id, std::optional<int> days = std::nullopt)
    {
        PlaybackSourceOption o;
        o.streamId = id;
        o.url = QStringLiteral("http://127.0.0.1:9/live/anna/pw/%1.ts").arg(id);
        o.catchupDays = days;
        return o;
    }

    QList<ShortEpgListing> guide;
};

TEST_F(PlayerLiveBarTest, TitleTimelineAndActionsFollowTheGuideAndTheSources)
{
    // The spaces around the title check that the bar trims it, and the second listing starts
    // exactly where the first ends.
    guide = {listing("  Match  ", 1'700'000'000, 1'700'003'600), listing("Studio", 1'700'003'600, 1'700'007'200)};
    PlayerLiveBar bar(*container);
    bar.setTwelveHourClock(false);
    play({option(5)});
    // The short guide is fetched by a coroutine, so the timeline may appear only some time after
    // the item is published.
    ASSERT_TRUE(waitUntil([&] { return bar.hasTimeline(); }, 2s));
    EXPECT_EQ(bar.mainTitle(), "Match");
    EXPECT_EQ(bar.kicker(), "Sport 1");
    EXPECT_NEAR(bar.progress(), 0.5, 1e-9);
    EXPECT_EQ(bar.nextTitle(), "Studio");
    EXPECT_FALSE(bar.startLabel().isEmpty());
    EXPECT_FALSE(bar.endLabel().isEmpty());
    EXPECT_FALSE(bar.sourcesShown()) << "one source: no source menu";
    EXPECT_FALSE(bar.catchupAvailable());
    EXPECT_TRUE(bar.favoriteShown());

    struct Width {
        double width;
        bool labels;
    };
    // The labels start at exactly 1100, so the two widths sit on either side of the limit.
    for (const Width w : {Width{1099, false}, Width{1100, true}}) {
        bar.setWindowWidth(w.width);
        EXPECT_EQ(bar.showLabels(), w.labels) << w.width;
    }

    // a blank programme title: the channel alone, without timeline, even with a next listing
    guide = {listing("  ", 1'700'000'000, 1'700'003'600), listing("Studio", 1'700'003'600, 1'700'007'200)};
    // The guide is cached per stream id; without this the bar would go on showing the earlier
    // answer for 5.
    container->invalidate(playerShortGuideProvider(5));
    play({option(5), option(6, 2)});
    ASSERT_TRUE(waitUntil([&] { return !bar.hasTimeline(); }, 2s));
    EXPECT_EQ(bar.mainTitle(), "Sport 1");
    EXPECT_EQ(bar.kicker(), "");
    EXPECT_TRUE(bar.sourcesShown());
    EXPECT_TRUE(bar.catchupAvailable());
    // Source 5 is playing but has no archive, so catch-up goes to 6.
    EXPECT_EQ(bar.catchupStreamId(), 6);

    play({option(0)});
    EXPECT_FALSE(bar.favoriteShown()) << "no favourite under an invalid key";
}

// the 12-hour clock chosen in the settings reaches the bar of a channel already playing
TEST_F(PlayerLiveBarTest, TheTimelineFollowsTheTwelveHourClockOfTheSettings)
{
    guide = {listing("Match", 1'700'000'000, 1'700'003'600), listing("Studio", 1'700'003'600, 1'700'007'200)};
    PlayerLiveBar bar(*container);
    play({option(5)});
    ASSERT_TRUE(waitUntil([&] { return bar.hasTimeline(); }, 2s));
    // Kept to show at the end that switching the setting off restores the very same label.
    const QString twentyFour = bar.startLabel();
    const auto twelveHourText = [](const QString &label) { return label.contains(u"AM") || label.contains(u"PM"); };
    EXPECT_FALSE(twelveHourText(twentyFour)) << twentyFour.toStdString();
    // Nothing is published again here: the bar has to pick up the setting by itself, for both ends
    // of the timeline.
    container->read(twelveHourClockEnabledProvider.notifier()).setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return twelveHourText(bar.startLabel()) && twelveHourText(bar.endLabel()); }, 2s))
        << bar.startLabel().toStdString();
    container->read(twelveHourClockEnabledProvider.notifier()).setEnabled(false);
    ASSERT_TRUE(waitUntil([&] { return bar.startLabel() == twentyFour; }, 2s)) << bar.startLabel().toStdString();
}

TEST_F(PlayerLiveBarTest, AChosenProgrammeReplaysFromTheArchiveSourceAndReturnsToTheSourceOnAir)
{
    PlayerLiveBar bar(*container);
    // Three ids play different parts: 5 is in the route, 6 is on air, and 7 has the archive, for
    // which 0 days is enough.
    play({option(5), option(6), option(7, 0)}, 1);
    bar.setRouteLocation(QStringLiteral("/player/live/5?title=Sport%201"));
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'699'990'000, Qt::UTC);
    // The times go in as milliseconds in doubles and come out in the query as whole seconds.
    const QString location = bar.catchupLocation(double(start.toMSecsSinceEpoch()), double(start.addSecs(3600).toMSecsSinceEpoch()),
                                                 QStringLiteral(" Match "));
    const fw::Location parsed = fw::Location::parse(location);
    EXPECT_EQ(parsed.path(), "/player/catchup/7") << location.toStdString();
    // The trimmed programme is joined to the channel with the separator at which the replay's bar
    // splits the title again.
    EXPECT_EQ(parsed.queryValue("title"), QStringLiteral("Match · Sport 1"));
    EXPECT_EQ(parsed.queryValue("start"), QString::number(start.toSecsSinceEpoch()));
    EXPECT_EQ(parsed.queryValue("stop"), QString::number(start.toSecsSinceEpoch() + 3600));
    EXPECT_EQ(parsed.queryValue("poster"), "http://logo/s1.png");
    // A complete location travels inside one query value, so it is parsed a second time. It keeps
    // the route's channel 5 and names the playing source 6 separately.
    const fw::Location back = fw::Location::parse(parsed.queryValue("live"));
    EXPECT_EQ(back.path(), "/player/live/5");
    EXPECT_EQ(back.queryValue("source"), "6") << "back to live opens the source that played";

    // the replay's bar offers the way back
    PlayerState replay;
    replay.type = playertype::catchup;
    replay.streamId = 7;
    replay.title = QStringLiteral("Match · Sport 1");
    PlayerNotifierTestAccess::publish(player(), replay);
    // The way back is read from the replay's own location, so the bar needs the new route as well
    // as the published state.
    bar.setRouteLocation(location);
    EXPECT_EQ(bar.backToLiveLocation(), parsed.queryValue("live"));
    EXPECT_EQ(bar.headerTitle(), "Sport 1");
    EXPECT_EQ(bar.headerSubtitle(), "Match");
    EXPECT_FALSE(bar.catchupAvailable());
    // A replay is not a live item, so no further catch-up location is built from it.
    EXPECT_TRUE(bar.catchupLocation(0, 1, "x").isEmpty());
}

// ---- the interruption notice

TEST(VodInterruptionNoticeTest, DueThirtySecondsAfterTheInterruptionBeganUntilClosedOrOver)
{
    fw::ScopedFakeClock clock;
    int changes = 0;
    VodInterruptionNotice notice([&] { ++changes; });
    auto settle = [] { waitUntil([] { return false; }, 5ms); };
    // Taken once, so every start below is relative to the same instant, even after the clock has
    // moved.
    const fw::Millis now = clock->monotonic();

    // 40 s is already past the 30 s limit, so the notice shows at once without the clock moving.
    notice.follow({true, now - 40s, 0, 0});
    EXPECT_TRUE(notice.shown()) << "begun 40 s before the screen saw it";
    notice.dismiss();
    EXPECT_FALSE(notice.shown());
    // The start is the same and only the third value differs, so this still counts as the
    // interruption that was closed.
    notice.follow({true, now - 40s, 5000, 0});
    EXPECT_FALSE(notice.shown()) << "the same interruption stays closed";

    // A different start makes it a new interruption, which lifts the dismissal. 10 of the 30 s are
    // already over, so 20 remain: hidden after 19 more, shown after one more.
    notice.follow({true, now - 10s, 0, 0});
    EXPECT_FALSE(notice.shown());
    clock->advance(19s);
    settle();
    EXPECT_FALSE(notice.shown());
    clock->advance(1s);
    settle();
    EXPECT_TRUE(notice.shown()) << "a new interruption shows 30 s after it began";

    notice.follow({});
    EXPECT_FALSE(notice.shown());
    // At least one call for each visible change: shown, dismissed, shown again, and over.
    EXPECT_GE(changes, 4);
}

} // namespace
} // namespace tavoro::testing
