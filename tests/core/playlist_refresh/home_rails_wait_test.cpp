// What a refresh waits for before it says the playlist is ready: the trending matches of the
// hero and rails, then the genre rails when the home shows them; a failure ends the wait.
#include "../storage/local_storage_fixture.h"

#include "core/arrangement/section_layout.h"
#include "core/home/home_genre_recommendations.h"
#include "core/home/home_trending.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/storage/local_storage_provider.h"
#include "framework/clock.h"

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// A cell that finishes once its gate opens, or fails at once when told to.
struct GatedCell {
    // The flags are shared pointers so that the provider's override and the test work on the same
    // values, even though the override holds copies of the pointers.
    std::shared_ptr<bool> open = std::make_shared<bool>(false);
    std::shared_ptr<bool> fails = std::make_shared<bool>(false);
    std::shared_ptr<int> builds = std::make_shared<int>(0);

    // Gives the provider a build that ends with an empty T, so T has to be default-constructible.
    // The wait under test depends on when the cells finish, not on what they hold.
    template<typename T, typename P>
    fw::Override over(const P &provider) const
    {
        return provider.overrideWith([open = open, fails = fails, builds = builds](fw::Ref &) -> QCoro::Task<T> {
            // Counted before the failure and the gate, so the number shows that a cell was asked
            // for even while it is still waiting.
            ++*builds;
            // Looked at once, at the start of a build, so a test has to set it before the cell is
            // first read.
            if (*fails)
                throw std::runtime_error("TMDB unreachable");
            while (!*open)
                co_await fw::Clock::instance().delay(10ms);
            co_return T{};
        });
    }
};

class HomeRailsWait : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage.setActiveProfileScope(storage.getViewerProfiles().first().id);
        // The storage is a member of this fixture, so the shared pointer gets a deleter that does
        // nothing. The cells must therefore be gone before the storage is.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            films.over<QList<MatchedTrendingMovie>>(_unfilteredMatchedTrendingMoviesProvider),
            shows.over<QList<MatchedTrendingShow>>(_unfilteredMatchedTrendingShowsProvider),
            genres.over<QList<HomeGenreRecommendationRow>>(homeGenreRecommendationRowsProvider),
        });
    }
    void TearDown() override
    {
        *films.open = *shows.open = *genres.open = true;
        // The waiting coroutine holds a reference to the container, so it has to end before the
        // cells are reset; the gates are opened above for that. A test that does not call
        // startWait sets the flag itself, or this would run into its time limit.
        waitUntil([this] { return *finished; });
        cells.reset();
        LocalStorageFixture::TearDown();
    }

    void startWait()
    {
        const PlaylistRefreshWaits waits = cells->read(playlistRefreshWaitsProvider);
        // Everything is passed as a parameter and not captured: the lambda is a temporary that
        // dies with this statement, while parameters live in the coroutine's own frame. The task
        // is not kept, so `finished` is how the tests learn of its end.
        [](PlaylistRefreshWaits w, fw::ProviderContainer &c, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await w.homeRails(c, [] { return false; });
            *done = true;
        }(waits, *cells, finished);
    }
    // Can only show that the wait did not end within 100 ms, which is enough because the gates
    // stay shut until a test opens them.
    bool stillWaiting() { return !waitUntil([this] { return *finished; }, 100ms); }
    bool ends() { return waitUntil([this] { return *finished; }); }

    LocalStorage storage;
    GatedCell films, shows, genres;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::shared_ptr<bool> finished = std::make_shared<bool>(false);
};

TEST_F(HomeRailsWait, TrendingMatchesThenGenreRails)
{
    startWait();
    EXPECT_TRUE(stillWaiting());
    *films.open = true;
    EXPECT_TRUE(stillWaiting()) << "the shows are not matched yet";
    *shows.open = true;
    // asked for once the trending rails are matched (later on a loaded machine)
    EXPECT_TRUE(waitUntil([&] { return *genres.builds == 1; }));
    EXPECT_TRUE(stillWaiting()) << "the genre rails are not there yet";
    EXPECT_EQ(*genres.builds, 1);
    *genres.open = true;
    EXPECT_TRUE(ends());
}

TEST_F(HomeRailsWait, HiddenGenreRailsAreNotWaitedFor)
{
    // Hidden before the wait starts, so the layout it reads already leaves the genre rails out.
    // Their gate stays shut, and the wait would hang if it still included them.
    cells->read(homeSectionLayoutProvider.notifier()).setVisible(HomeSection::genreRows, false);
    startWait();
    *films.open = *shows.open = true;
    EXPECT_TRUE(ends());
    EXPECT_EQ(*genres.builds, 0);
}

TEST_F(HomeRailsWait, FailedTrendingEndsTheWait)
{
    *films.fails = true;
    startWait();
    *shows.open = true;
    EXPECT_TRUE(ends());
    // The failure ends the wait before the genre rails are asked for, although the shows did
    // finish and the rails are visible.
    EXPECT_EQ(*genres.builds, 0);
}

TEST_F(HomeRailsWait, FailedFilmsFailTheTrendingWaitOnlyOnceTheShowsEnded)
{
    *films.fails = true;
    // The empty optional means still waiting, true a normal end and false an exception, so an
    // early failure cannot be mistaken for no result yet.
    auto outcome = std::make_shared<std::optional<bool>>();
    [](fw::ProviderContainer &c, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
        try {
            co_await awaitFreshMatchedTrending(c);
            *out = true;
        } catch (const std::exception &) {
            *out = false;
        }
    }(*cells, outcome);
    // The films have failed by now, but the shows' gate is shut. The failure is held back until
    // both have ended.
    EXPECT_FALSE(waitUntil([&] { return outcome->has_value(); }, 100ms));
    *shows.open = true;
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_EQ(*outcome, std::optional<bool>(false));
    // the shows change again later: nothing of the wait is left listening
    cells->invalidate(_unfilteredMatchedTrendingShowsProvider);
    (void)cells->read(_unfilteredMatchedTrendingShowsProvider);
    // Gives a listener left over from the ended wait 50 ms to react to the rebuilt shows; it would
    // then be working on a coroutine that is already gone.
    waitUntil([] { return false; }, 50ms);
    *finished = true;
}

} // namespace
} // namespace tavoro::testing
