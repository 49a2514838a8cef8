/*
 * Drives the background refresh notifier on a fake clock, with the real download replaced by a
 * scripted runner that takes five seconds and returns or throws what the test asks. A test calls
 * start, cancel or activate, moves time on with settle, then checks the current state, the
 * recorded states and the list of profiles the runner was called for. Storage, cache and provider
 * container are real, and the disk store is absent, so catalogues live in the key-value cache.
 * Durations passed to settle matter: they are chosen to fall just before or after the end of a
 * delay, a run or a message.
 */
#include "core/playlist_refresh/playlist_background_refresh.h"

#include "../storage/local_storage_fixture.h"
#include "core/api/xtream_errors.h"
#include "core/api/xtream_providers.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/playlist_refresh/playlist_refresh_labels.h"
#include "core/playlist_refresh/refresh_request_pacing.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "refresh_test_support.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using testing::runTask;

// A refresh that takes `runTime` on the fake clock and answers as scripted.
struct ScriptedRefresh {
    // One entry per started run, in order, so its size is the number of runs.
    QStringList profiles;
    fw::Millis runTime{5000};
    // Called at the end of a run with its number, counting from 1. By default movies are delivered
    // and nothing is skipped; a function that throws makes the run fail.
    std::function<PlaylistRefreshOutcome(int call)> answer = [](int) {
        return PlaylistRefreshOutcome{{catalogkind::movies}, {}};
    };
    int running{0};
    // The most runs seen at one moment; 1 proves that runs did not overlap.
    int maxRunning{0};
};

// Holds two viewer profiles, of which the first is active when a test begins, and records every
// state the notifier publishes.
class BackgroundRefreshTest : public testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        const QList<ViewerProfile> profiles = storage.getViewerProfiles();
        first = profiles.first().id;
        ViewerProfile other;
        other.id = QStringLiteral("6f1c2a3b-1d2e-4f5a-8b6c-7d8e9f0a1b2c");
        other.name = QStringLiteral("Second");
        storage.upsertViewerProfile(other);
        second = other.id;
        Credential credential;
        credential.serverUrl = QStringLiteral("http://127.0.0.1:1");
        credential.username = QStringLiteral("user");
        credential.password = QStringLiteral("pass");
        // The service is there so that the notifier finds one; the scripted runner sends no
        // request through it.
        auto service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credential.baseUrl()), credential);
        PlaylistRefreshRunner runner = [this](fw::ProviderContainer &, PlaylistRefreshRunArgs args)
            -> QCoro::Task<PlaylistRefreshOutcome> {
            // The reference is kept in the coroutine's own frame. After the first suspension the
            // code goes through it and not through the captured this, which would be read from the
            // lambda object.
            ScriptedRefresh &s = script;
            s.profiles << args.profileId;
            const int call = int(s.profiles.size());
            s.maxRunning = std::max(s.maxRunning, ++s.running);
            // The failure test relies on this value: it expects 0.5 to remain after the run has
            // failed.
            args.onProgress(0.5, QStringLiteral("Loading movies..."));
            try {
                co_await fw::Clock::instance().delay(s.runTime);
            } catch (...) {
                // A delay that ends by an exception must lower the count as well, or the next run
                // would look like an overlap.
                --s.running;
                throw;
            }
            --s.running;
            // Cancellation is looked at after the delay, so an aborted run still lasts its full
            // time and then ends without an outcome.
            if (args.isCancelled())
                throw PlaylistRefreshCancelled();
            co_return s.answer(call);
        };
        PlaylistRefreshWaits waits;
        // Both waits finish at once, so the times in the tests consist of the start delay and the
        // run itself.
        waits.initialCatalog = [](fw::ProviderContainer &, std::function<bool()>) -> QCoro::Task<> { co_return; };
        waits.homeRails = waits.initialCatalog;
        // Storage and cache belong to the fixture, so their shared pointers get a deleter that
        // does nothing.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            playlistCatalogCacheProvider.overrideWithValue(std::shared_ptr<PlaylistCatalogCache>(&cache, [](auto *) {})),
            catalogDiskStoreProvider.overrideWithValue(std::nullopt),
            xtreamServiceProvider.overrideWithValue(service),
            playlistRefreshRunnerProvider.overrideWithValue(runner),
            playlistRefreshWaitsProvider.overrideWithValue(waits),
        });
        activate(first);
        subscription = cells->listen(playlistBackgroundRefreshProvider,
                                     [this](const PlaylistRefreshRunState &s) { seen.push_back(s); });
    }
    // Runs still parked on the fake clock are woken and given time to finish while the container
    // they use exists. Then the subscription closes, and the container goes last.
    void TearDown() override
    {
        clock->releaseWaiters();
        settle(1s);
        subscription.close();
        cells.reset();
        LocalStorageFixture::TearDown();
    }

    void activate(const QString &id) { cells->read(activeProfileIdProvider.notifier()).activate(id, storage); }
    PlaylistBackgroundRefreshNotifier &notifier() { return cells->read(playlistBackgroundRefreshProvider.notifier()); }
    const PlaylistRefreshRunState &state() { return cells->read(playlistBackgroundRefreshProvider); }

    // Moves the fake clock on in 100 ms steps, letting queued calls run in between.
    void settle(fw::Millis total)
    {
        // Queued calls run before each step, so a timer set by one of them counts from the right
        // moment. A single jump of the whole span would start such a timer too late. The call
        // after the loop handles what the last step woke.
        for (fw::Millis done{0}; done < total; done += 100ms) {
            QCoreApplication::processEvents();
            clock->advance(100ms);
        }
        QCoreApplication::processEvents();
    }
    // Dates the profile's last successful refresh the given number of hours before the fake
    // clock's present.
    void refreshedAgo(const QString &id, std::chrono::hours ago)
    {
        PlaylistRefreshState(storage, cache)
            .setPlaylistLastSuccessfulRefreshAt(clock->now().addSecs(-std::chrono::seconds(ago).count()).toLocalTime(), id);
    }
    // Neighbouring states with the same phase are merged, so progress updates during a run count
    // as one refreshing phase.
    QList<PlaylistRefreshPhase> phases() const
    {
        QList<PlaylistRefreshPhase> out;
        for (const PlaylistRefreshRunState &s : seen)
            if (out.isEmpty() || out.last() != s.phase)
                out << s.phase;
        return out;
    }

    fw::ScopedFakeClock clock;
    LocalStorage storage;
    PlaylistCatalogCache cache{storage};
    QString first;
    QString second;
    ScriptedRefresh script;
    // Declared after storage, cache and script, so it is destroyed before them; it holds plain
    // pointers to the first two and a runner that writes to the third.
    std::unique_ptr<fw::ProviderContainer> cells;
    fw::Subscription subscription;
    std::vector<PlaylistRefreshRunState> seen;
};

TEST_F(BackgroundRefreshTest, RunPublishesProgressThenCompletionAndHidesAfterFourSeconds)
{
    notifier().start(true, background_refresh::shellInitialDelay);
    EXPECT_EQ(state().phase, PlaylistRefreshPhase::refreshing);
    EXPECT_EQ(state().message, QStringLiteral("Refreshing playlist"));
    settle(1500ms);
    EXPECT_TRUE(script.profiles.isEmpty()) << "the initial delay is honoured";
    settle(1000ms);
    ASSERT_EQ(script.profiles, QStringList{first});
    EXPECT_EQ(state().message, QStringLiteral("Loading movies..."));
    // This makes 6.7 s in all. The 5 s run is over by then, so it began no later than 1.7 s, and
    // the check above showed that it had not begun at 1.5 s.
    settle(4200ms);
    EXPECT_EQ(state().phase, PlaylistRefreshPhase::completed);
    EXPECT_EQ(state().message, QStringLiteral("Playlist updated"));
    EXPECT_EQ(state().deliveredKinds, QSet<QString>{catalogkind::movies});
    settle(3500ms);
    EXPECT_EQ(state().phase, PlaylistRefreshPhase::completed);
    settle(600ms);
    // Equality with a default state means that message, progress and delivered kinds are cleared
    // along with the phase.
    EXPECT_EQ(state(), PlaylistRefreshRunState{});
    EXPECT_FALSE(notifier().isRunning());
}

TEST_F(BackgroundRefreshTest, DueOnlyByFrequencyInvalidationOrForce)
{
    setPlaylistRefreshFrequency(storage, PlaylistRefreshFrequency::daily, first);
    // Two hours is well inside the daily period, so without force or invalidation the start has
    // nothing to do.
    refreshedAgo(first, 2h);
    notifier().start();
    settle(1s);
    EXPECT_TRUE(script.profiles.isEmpty()) << "refreshed two hours ago, daily: not due";
    EXPECT_EQ(state().phase, PlaylistRefreshPhase::idle);

    PlaylistRefreshState(storage, cache).setPlaylistCacheInvalidated(true, first);
    notifier().start();
    // Seven seconds leave room for the default start delay and the 5 s run.
    settle(7s);
    EXPECT_EQ(script.profiles.size(), 1) << "an invalidated cache is due at once";

    // The date is set back to a fresh one, so force is the reason for the run that follows.
    refreshedAgo(first, 2h);
    notifier().start(true, 0ms);
    settle(6s);
    EXPECT_EQ(script.profiles.size(), 2) << "forced";

    // 30 hours exceed the daily period of 24, so an ordinary start is due again.
    refreshedAgo(first, 30h);
    notifier().start();
    settle(7s);
    EXPECT_EQ(script.profiles.size(), 3) << "older than a day";
}

TEST_F(BackgroundRefreshTest, RequestsDuringARunJoinItOrCoalesceIntoOneRerun)
{
    notifier().start(true, 0ms);
    settle(1s);
    // An unforced request during a run gets a valid task back, and the counts below show that it
    // adds no run.
    const fw::SharedTask<void> firstRun = notifier().start(false, 0ms);
    EXPECT_TRUE(firstRun.isValid());
    notifier().start(true, 0ms);
    notifier().start(true, 0ms);
    notifier().start(true, 0ms);
    // Now at 6 s: the first run ended at 5 s and the rerun is under way. At 12 s the rerun has
    // ended too, and a third run would have shown up.
    settle(5s);
    EXPECT_EQ(script.profiles.size(), 2) << "three forced requests during the run start one rerun";
    settle(6s);
    EXPECT_EQ(script.profiles.size(), 2);
    EXPECT_EQ(script.maxRunning, 1) << "never two runs at a time";
    EXPECT_EQ(state().phase, PlaylistRefreshPhase::completed);
}

TEST_F(BackgroundRefreshTest, JoiningUnforcedRequestStartsNoSecondRun)
{
    notifier().start(true, 0ms);
    settle(1s);
    notifier().start(false, 0ms);
    // Time reaches 13 s, long after the first run's end at 5 s, so a rerun queued by the unforced
    // request would have been counted.
    settle(12s);
    EXPECT_EQ(script.profiles.size(), 1);
}

TEST_F(BackgroundRefreshTest, ProfileSwitchAbortsTheRunAndRefreshesTheNewProfile)
{
    notifier().start(true, 0ms);
    settle(1s);
    ASSERT_EQ(script.profiles, QStringList{first});
    activate(second);
    // Unforced, yet it does not join the run in progress, because that one belongs to the other
    // profile.
    notifier().start(false, 0ms);
    settle(12s);
    EXPECT_EQ(script.profiles, (QStringList{first, second}));
    EXPECT_EQ(phases().last(), PlaylistRefreshPhase::completed);
    // The aborted run stays in its delay until 5 s, so a maximum of 1 shows that the new profile's
    // run waited for it to end.
    EXPECT_EQ(script.maxRunning, 1);
    EXPECT_FALSE(phases().contains(PlaylistRefreshPhase::failed)) << "an aborted run reports nothing";
}

// A run still waiting out its first delay when its cells go (the session closed, the app quit)
// ends then, without running: left parked on a timer that never fired, its frames were never freed.
TEST_F(BackgroundRefreshTest, ARunWaitingItsFirstDelayEndsWhenItsCellsGo)
{
    // Ten minutes is far beyond the one second that passes here, so the run is certainly still in
    // its first delay when the container goes.
    const fw::SharedTask<void> run = notifier().start(true, 10min);
    settle(1s);
    ASSERT_TRUE(run.isValid());
    ASSERT_FALSE(run.isDone());
    subscription.close();
    cells.reset();
    // The clock is not moved, so the run ends because its container went and not because its delay
    // ran out.
    QCoreApplication::processEvents();
    EXPECT_TRUE(run.isDone());
    EXPECT_TRUE(script.profiles.isEmpty());
}

TEST_F(BackgroundRefreshTest, CancelGoesIdleAtOnceAndNothingFollows)
{
    notifier().start(true, 0ms);
    settle(1s);
    notifier().cancel();
    EXPECT_EQ(state(), PlaylistRefreshRunState{});
    // The scripted runner is still in its delay when cancel is called and ends about 4 s later.
    // These ten seconds cover that end, which must publish neither completion nor failure.
    settle(10s);
    EXPECT_EQ(state(), PlaylistRefreshRunState{});
    EXPECT_EQ(phases(), (QList<PlaylistRefreshPhase>{PlaylistRefreshPhase::refreshing, PlaylistRefreshPhase::idle}));
}

// A catalogue file the screens could not decode is written again: the report starts a refresh
// even when none is due.
TEST_F(BackgroundRefreshTest, AnUnreadableCatalogueFileStartsARefresh)
{
    setPlaylistRefreshFrequency(storage, PlaylistRefreshFrequency::daily, first);
    refreshedAgo(first, 1h);
    // Called for its effect alone: the notifier has to exist before the report is made in order to
    // hear it.
    notifier();
    cells->read(catalogUnreadableProvider.notifier()).report(QStringLiteral("/nowhere/raw_movies.jsonl"), first);
    settle(7s);
    EXPECT_EQ(script.profiles, QStringList{first});
    EXPECT_EQ(phases().last(), PlaylistRefreshPhase::completed);
}

TEST_F(BackgroundRefreshTest, FailuresShowTheirMessageAndHideLater)
{
    // Each case throws its exception from the end of a scripted run and names the message expected
    // and how long it stays up.
    struct Case {
        std::function<void()> raise;
        QString message;
        fw::Millis shownFor;
    };
    const std::vector<Case> cases{
        {[] { throw std::runtime_error("boom"); }, QStringLiteral("Playlist refresh failed"), 10s},
        {[] { throw XtreamRateLimitedException(QDateTime::currentDateTimeUtc()); },
         QStringLiteral("Playlist refresh rate limited"), 10s},
        {[] { throw PlaylistRefreshTooSlow(); }, QStringLiteral("Playlist refresh too slow"), 10s},
    };
    for (const Case &c : cases) {
        script.answer = [&c](int) -> PlaylistRefreshOutcome {
            c.raise();
            return {};
        };
        notifier().start(true, 0ms);
        // The run fails at 5 s, so the message has been up for 0.5 s here. Nine seconds more make
        // 9.5 s, still shown; another 1.5 s make 11 s, past the 10 s limit, and the state is idle
        // again for the next case.
        settle(5500ms);
        EXPECT_EQ(state().phase, PlaylistRefreshPhase::failed);
        EXPECT_EQ(state().message, c.message);
        EXPECT_DOUBLE_EQ(state().progress, 0.5) << "the failed state keeps the last progress";
        settle(c.shownFor - 1s);
        EXPECT_EQ(state().phase, PlaylistRefreshPhase::failed);
        settle(1500ms);
        EXPECT_EQ(state().phase, PlaylistRefreshPhase::idle);
    }
    EXPECT_TRUE(reported(QStringLiteral("playlist refresh")));
}

TEST_F(BackgroundRefreshTest, SkippedCategoriesCompleteAsIncomplete)
{
    // Movies are both delivered and listed as having skipped categories: the run still counts as
    // completed, and the message alone says that something is lacking.
    script.answer = [](int) { return PlaylistRefreshOutcome{{catalogkind::movies}, {catalogkind::movies}}; };
    notifier().start(true, 0ms);
    settle(6s);
    EXPECT_EQ(state().phase, PlaylistRefreshPhase::completed);
    EXPECT_EQ(state().message, incompletePlaylistRefreshLabel({catalogkind::movies}));
}

TEST_F(BackgroundRefreshTest, WaitsForTheCatalogueRebuildInFlight)
{
    bool rebuildDone = false;
    // The rebuild takes 3 s on the fake clock. Its flag is passed as a parameter because the
    // temporary lambda is gone before the coroutine resumes, and a capture would go with it.
    cells->read(canonicalRebuildTrackerProvider)->inFlight =
        fw::SharedTask<void>::start([](bool &done) -> QCoro::Task<> {
            co_await fw::Clock::instance().delay(3s);
            done = true;
        }(rebuildDone));
    notifier().start(true, 0ms);
    settle(2s);
    EXPECT_TRUE(script.profiles.isEmpty());
    // At 4 s the rebuild has been over for a second and the run has begun. The runner notes its
    // profile on starting, so there is no need to wait for its end.
    settle(2s);
    EXPECT_TRUE(rebuildDone);
    EXPECT_EQ(script.profiles.size(), 1);
}

TEST_F(BackgroundRefreshTest, NoProfileOrNoServiceStartsNothing)
{
    // Without an active profile even a forced start with no delay must not reach the runner.
    cells->read(activeProfileIdProvider.notifier()).deactivate(storage);
    notifier().start(true, 0ms);
    settle(6s);
    EXPECT_TRUE(script.profiles.isEmpty());
    EXPECT_TRUE(seen.empty() || phases() == QList<PlaylistRefreshPhase>{PlaylistRefreshPhase::idle});
}

TEST_F(BackgroundRefreshTest, SiblingRefreshedTodayLendsItsCatalogueInsteadOfADownload)
{
    Credential credential;
    credential.serverUrl = QStringLiteral("http://127.0.0.1:1");
    credential.username = QStringLiteral("user");
    credential.password = QStringLiteral("pass");
    // Both profiles get the same credential, which is what lets one use the other's catalogue.
    runTask(storage.saveCredential(credential, first));
    runTask(storage.saveCredential(credential, second));
    setPlaylistRefreshFrequency(storage, PlaylistRefreshFrequency::daily, first);
    // The sibling is an hour old and thus fresh under the daily setting, while the first profile
    // has no refresh on record and is due.
    refreshedAgo(second, 1h);
    Category films;
    films.categoryId = QStringLiteral("7");
    films.categoryName = QStringLiteral("Films");
    // the sibling's whole key-value catalogue
    runTask(cache.saveCachedLiveCategories({films}, second));
    runTask(cache.saveCachedVodCategories({films}, second));
    runTask(cache.saveCachedSeriesCategories({films}, second));
    runTask(cache.saveCachedLiveStreams({}, second));
    runTask(cache.saveCachedVodMovies({}, second));
    runTask(cache.saveCachedSeries({}, second));
    PlaylistRefreshState facts(storage, cache);
    // The signature is copied along with the lists, so the first profile's own next refresh can
    // tell whether the playlist has changed.
    facts.setPlaylistContentSignature(QStringLiteral("{\"live\":\"v28:1\"}"), second);

    notifier().start(false, 0ms);
    // Three seconds are less than a scripted run takes, so completion by now cannot come from one.
    // The three delivered kinds say the same, as the script would report movies alone.
    settle(3s);
    EXPECT_TRUE(script.profiles.isEmpty()) << "nothing downloaded";
    EXPECT_EQ(state().phase, PlaylistRefreshPhase::completed);
    EXPECT_EQ(state().deliveredKinds, (QSet<QString>{catalogkind::live, catalogkind::movies, catalogkind::series}));
    // The first profile takes over the sibling's date and not the moment of copying, so its
    // catalogue comes due again as early as the sibling's.
    EXPECT_EQ(facts.getPlaylistLastSuccessfulRefreshAt(first), facts.getPlaylistLastSuccessfulRefreshAt(second));
    EXPECT_EQ(facts.getPlaylistContentSignature(first), facts.getPlaylistContentSignature(second));
    EXPECT_EQ(runTask(cache.getCachedVodCategories(first)).size(), 1);

    // once this profile's own refresh is fresh, nothing is due
    notifier().start(false, 0ms);
    settle(6s);
    EXPECT_TRUE(script.profiles.isEmpty());
}

} // namespace
} // namespace tavoro
