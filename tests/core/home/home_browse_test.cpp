/*
 * Tests the grids behind the home rails and the preloading of hero backdrops against a fake TMDB
 * and a small catalogue on disk. TMDB titles are matched to catalogue films, so the expected ids
 * are catalogue ids. The grid tests read a first state from the providers, then ask the notifier
 * for more pages and check what was added and when paging ends.
 */
#include "home_cells_fixture.h"

#include "core/home/home_browse.h"
#include "core/home/trending_hero_precache.h"
#include "framework/clock.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class HomeBrowse : public HomeCellsFixture {
protected:
    // The base set-up must come first, as it prepares the storage and the cells. The fake's ids
    // 949, 11 and 12 correspond to catalogue films 1, 2 and 3, which the tests below rely on.
    void SetUp() override
    {
        HomeCellsFixture::SetUp();
        addFilm(949, "Heat", "1995-12-15", 80, 900);
        addFilm(5000, "Heat", "1995-03-01", 80, 800); // a second TMDB title of the same catalogue film
        addFilm(11, "Alien", "1979-05-25", 80, 700);
        addFilm(12, "Ronin", "1998-09-25", 18, 600);
        writeCanonical(catalogkind::movies, {movieLine(1, "Heat", "1", R"(,"year":"1995")"), movieLine(2, "Alien", "1", R"(,"year":"1979")"),
                                             movieLine(3, "Ronin", "1", R"(,"year":"1998")")});
    }
    void addFilm(qint64 id, const char *title, const char *date, int genre, int votes)
    {
        fake.addMovie({.id = id, .title = QString::fromUtf8(title), .date = QString::fromLatin1(date), .genreIds = {genre},
                       .voteCount = votes});
    }
    template<typename P>
    auto lastOfStream(const P &provider)
    {
        // The listener keeps the provider in use during both waits, so later values of the stream
        // can still arrive.
        auto keep = cells->listen(provider, [](const auto &) {});
        // the first value, then a quiet while for later ones (a slow machine may take longer)
        const bool settled = waitUntil([&] { return cells->read(provider).valueOrNull() != nullptr; });
        // The condition is never true, so this waits the full 300 ms; the value is read again
        // afterwards to pick up the last one.
        waitUntil([] { return false; }, std::chrono::milliseconds(300));
        const auto *last = cells->read(provider).valueOrNull();
        EXPECT_TRUE(settled && last) << "the stream gave no value";
        // Falls back to an empty value, so a silent stream fails the expectation above without
        // dereferencing null.
        return last ? *last : std::decay_t<decltype(*last)>{};
    }
};

QList<qint64> streamIds(const QList<Movie> &movies)
{
    QList<qint64> ids;
    for (const Movie &m : movies)
        ids.append(m.streamId);
    return ids;
}

// Both "Heat" titles on TMDB lead to film 1, which must appear only once. Ronin has genre 18 and
// stays out of the grid for 80.
TEST_F(HomeBrowse, GenreGridShowsEachCatalogueFilmOnceAsAFullRecord)
{
    const QList<Movie> crime = lastOfStream(tmdbGenreMoviesProvider(80));
    EXPECT_EQ(streamIds(crime), (QList<qint64>{1, 2}));
    EXPECT_EQ(crime.first().containerExtension, QStringLiteral("mkv"));
    // only the first wave: its pages came back partly empty
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/discover/movie")), 5);
    EXPECT_TRUE(lastOfStream(tmdbGenreMoviesProvider(99)).isEmpty());
}

TEST_F(HomeBrowse, TrendingGridStartsFromTheRailAndLoadsPagesOnce)
{
    fake.setTrendingMovies({949, 11});
    const TrendingBrowseState<Movie> start = settle(trendingMoviesBrowseProvider);
    EXPECT_EQ(streamIds(start.items), (QList<qint64>{1, 2}));
    EXPECT_TRUE(start.hasMore);
    auto &notifier = cells->read(trendingMoviesBrowseProvider.notifier());
    EXPECT_EQ(notifier.nextPage(), 4);
    // Counted after the first state has settled, so the difference below covers only the paging.
    // One loadMore makes three requests; a second run alongside it would push the number higher.
    const int before = fake.countFor(QStringLiteral("/3/trending/movie/week"));
    auto first = notifier.loadMore();
    auto second = notifier.loadMore(); // ignored while the first runs
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/trending/movie/week")) - before, 3);
    const TrendingBrowseState<Movie> after = *cells->read(trendingMoviesBrowseProvider).valueOrNull();
    EXPECT_EQ(streamIds(after.items), (QList<qint64>{1, 2})); // the rail's titles are not added again
    EXPECT_FALSE(after.hasMore); // an empty page ends the paging
    EXPECT_FALSE(after.isLoadingMore);
}

TEST_F(HomeBrowse, RecommendationGridPagesEndAtPageFive)
{
    fake.setMovieRecommendations(949, {11, 12});
    const TrendingBrowseState<Movie> start = settle(recommendedMoviesBrowseProvider(949));
    EXPECT_EQ(streamIds(start.items), (QList<qint64>{2, 3}));
    EXPECT_TRUE(start.hasMore);
    // The outage starts only after the first state is in, so just the next page is affected. The
    // two titles already shown must survive it.
    fake.setOutage(503);
    runTask(cells->read(recommendedMoviesBrowseProvider(949).notifier()).loadMore());
    const TrendingBrowseState<Movie> after = *cells->read(recommendedMoviesBrowseProvider(949)).valueOrNull();
    EXPECT_EQ(after.items.size(), 2);
    EXPECT_FALSE(after.hasMore); // TMDB out: an empty page
}

TEST_F(HomeBrowse, HeroBackdropsOfTheMatchedTrendingFilms)
{
    // Declared before the listener, so the fake clock is in place when the listener starts and is
    // still there when it is destroyed.
    fw::ScopedFakeClock clock;
    fake.setTrendingMovies({949, 11, 12});
    QList<QStringList> precached;
    TrendingHeroPrecacheListener listener(*cells, [&](const QStringList &urls) { precached.append(urls); });
    ASSERT_TRUE(waitUntil([&] { return !precached.isEmpty() && precached.last().size() == 3; }));
    EXPECT_TRUE(precached.last().first().contains(QStringLiteral("/w1920/")));
    // Remembers the calls made so far, because the first frame followed by three seconds on the
    // clock must cause another one.
    const qsizetype calls = precached.size();
    listener.firstFrameShown();
    clock->advance(std::chrono::seconds(3));
    EXPECT_TRUE(waitUntil([&] { return precached.size() > calls; }));
}

// The limit is applied before the gaps are dropped: of the first five films, the one at index 1
// has no backdrop, which leaves 4. Dropping first would give 5.
TEST(HomeHeroPrecache, AtMostFiveBackdropsAndMissingOnesLeftOut)
{
    QList<TmdbMovie> trending;
    for (int i = 0; i < 7; ++i) {
        TmdbMovie m;
        m.id = i + 1;
        if (i != 1)
            m.backdropPath = QStringLiteral("/b%1.jpg").arg(i);
        trending.append(m);
    }
    const QStringList urls = trendingHeroBackdropUrls(trending);
    EXPECT_EQ(urls.size(), 4);
}

} // namespace
