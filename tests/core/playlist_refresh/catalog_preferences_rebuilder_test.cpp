/*
 * Drives the rebuilder that watches the category settings and checks when its runs start. A change
 * starts a delay of five seconds, a further change starts it anew, and a running refresh holds the
 * run back until it ends. Delays pass on a fake clock while the builds work in real time on other
 * threads, so the tests advance the clock in small steps and wait for the rebuild tracker to be
 * free. Reading the rebuilder's provider for the first time creates it, which also leads to a
 * first run that each test lets pass before it counts.
 */
#include "core/playlist_refresh/catalog_preferences_rebuilder.h"

#include "core/api/xtream_providers.h"
#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "refresh_fixture.h"

using namespace std::chrono_literals;

namespace tavoro {
namespace {

class RebuilderTest : public testing::RefreshFixture {
protected:
    void makeCells(bool withStore)
    {
        // Stands in for a refresh that takes 20 s of fake time and downloads nothing, long enough
        // to change settings while it runs.
        PlaylistRefreshRunner runner = [](fw::ProviderContainer &, PlaylistRefreshRunArgs) -> QCoro::Task<PlaylistRefreshOutcome> {
            co_await fw::Clock::instance().delay(20s);
            co_return PlaylistRefreshOutcome{};
        };
        cells = refreshCells(runner, withStore);
        phaseSubscription = cells->listen(catalogRebuildPhaseProvider, [this](const CatalogRebuildPhase &p) {
            // Repeated reports of the same phase are folded into one, so the list holds the
            // changes and can be compared exactly.
            if (phases.isEmpty() || phases.last() != p)
                phases << p;
        });
    }
    void TearDown() override
    {
        // Coroutines still waiting on the fake clock are released and given time to end while the
        // container exists. The subscription is closed next because its callback writes to this
        // fixture, then the cells go, and the base class cleans up last.
        clock->releaseWaiters();
        step(1s);
        phaseSubscription.close();
        cells.reset();
        RefreshFixture::TearDown();
    }
    CatalogPreferencesRebuilder &rebuilder() { return *cells->read(catalogPreferencesRebuilderProvider); }
    // Fake time in 100 ms steps; builds on the workers meanwhile run in real time.
    void step(fw::Millis total)
    {
        // The condition never holds, so each round simply spends 5 ms of real time before the
        // clock moves. A step of 5500 ms is 55 rounds, or at least 275 ms in which workers can
        // report back.
        for (fw::Millis done{0}; done < total; done += 100ms) {
            testing::waitUntil([] { return false; }, 5ms);
            clock->advance(100ms);
        }
    }
    void hideFilms(QSet<QString> ids) { cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden(ids); }

    std::unique_ptr<fw::ProviderContainer> cells;
    fw::Subscription phaseSubscription;
    QList<CatalogRebuildPhase> phases;
};

TEST_F(RebuilderTest, QuickChangesSettleIntoOneRunFiveSecondsAfterTheLast)
{
    makeCells(false);
    rebuilder();
    // Just past the five seconds, so the run caused by creating the rebuilder is over the line
    // before the changes begin.
    step(5500ms);
    const int first = rebuilder().runsStarted();
    EXPECT_EQ(first, 1) << "one run once created";
    hideFilms({QStringLiteral("1")});
    step(2s);
    hideFilms({QStringLiteral("1"), QStringLiteral("2")});
    step(2s);
    hideFilms({QStringLiteral("2")});
    // The first change is now 8.5 s old but the last only 4.5 s, so a delay counted from the first
    // would already have fired. One more second takes the last one past five.
    step(4500ms);
    EXPECT_EQ(rebuilder().runsStarted(), first);
    step(1s);
    EXPECT_EQ(rebuilder().runsStarted(), first + 1);
}

TEST_F(RebuilderTest, ChangesDuringARefreshWaitForItsEndThenOneFullRun)
{
    makeCells(false);
    rebuilder();
    step(5500ms);
    const int before = rebuilder().runsStarted();
    cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, 0ms);
    step(1s);
    ASSERT_EQ(cells->read(playlistBackgroundRefreshProvider).phase, PlaylistRefreshPhase::refreshing);
    hideFilms({QStringLiteral("9")});
    // The change came 1 s into the 20 s refresh and is now 10 s old, twice the usual delay; only
    // the refresh keeps the run from starting.
    step(10s);
    EXPECT_EQ(rebuilder().runsStarted(), before) << "no run while the refresh runs";
    // This takes the refresh to 23 s, so it ended about 3 s ago. The deferred run has started by
    // then, without a fresh five-second wait.
    step(12s);
    EXPECT_EQ(cells->read(playlistBackgroundRefreshProvider).phase, PlaylistRefreshPhase::completed);
    EXPECT_EQ(rebuilder().runsStarted(), before + 1) << "the refresh's end starts the deferred run";
}

TEST_F(RebuilderTest, HidingAFilmCategoryRebuildsFilmsOnlyAndShowsThePhase)
{
    generate(240, 12);
    refresh();
    makeCells(true);
    // the stored stamps were made with these settings
    hideFilms({});
    rebuilder();
    step(6s);
    // The run caused by creation has to be finished before the log and phases are cleared, or its
    // lines would be counted with those of the change below.
    testing::waitUntil([&] { return !cells->read(canonicalRebuildTrackerProvider)->inFlight.isValid(); }, 30s);
    step(5s);
    appLogBuffer().clear();
    phases.clear();

    hideFilms({QStringLiteral("1002")});
    step(5500ms);
    // The clock moves 10 ms at each look, so fake delays inside the rebuild can pass while its
    // worker runs in real time.
    testing::waitUntil(
        [&] {
            clock->advance(10ms);
            return !cells->read(canonicalRebuildTrackerProvider)->inFlight.isValid();
        },
        60s);
    const QStringList lines = appLogLines();
    EXPECT_TRUE(lines.filter(QStringLiteral("preferences rebuild movies")).size() == 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("preferences rebuild series")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("preferences rebuild live")).isEmpty());
    ASSERT_EQ(phases, (QList<CatalogRebuildPhase>{CatalogRebuildPhase::running, CatalogRebuildPhase::done}));
    // The done phase is shown for a while and then falls back to idle without any further change.
    step(4500ms);
    EXPECT_EQ(cells->read(catalogRebuildPhaseProvider), CatalogRebuildPhase::idle);
}

} // namespace
} // namespace tavoro
