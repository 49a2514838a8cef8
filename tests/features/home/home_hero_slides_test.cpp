/*
 * Checks the hero's decisions and values by calling plain functions with literal inputs. The
 * choice test starts each case from one baseline, lets a lambda change a few fields and compares
 * the source chosen. The other tests build their inputs in place and share no state.
 */
#include "features/home/home_hero_slides.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// The flags are filled by position, in the order loading, failed, settled as these three helpers
// use them. If HeroCellState's fields changed places, this would still compile but the cases below
// would test other states.
HeroCellState settled() { return {false, false, true}; }
HeroCellState loading() { return {true, false, false}; }
HeroCellState failed() { return {false, true, false}; }

// Baseline for the choice cases: matching and saved have settled, with both counts left at their
// defaults. Unchanged it must give noMatch. tmdb and catalog are not set here, so a case that
// depends on them sets them itself.
HomeHeroInputs withPlaylist()
{
    HomeHeroInputs in;
    in.hasCredential = true;
    in.moviesOnDisk = true;
    in.hasMovies = true;
    in.matched = settled();
    in.saved = settled();
    return in;
}

// A duration left at 0 must not count as an end already passed: film 7 below has none and still
// resumes at 1'800'000.
QVariantMap watched(qint64 id, double progress, qint64 positionMs, qint64 durationMs = 0)
{
    return {{"type", "movie"}, {"id", id}, {"progress", progress}, {"lastPositionMs", positionMs}, {"durationMs", durationMs}};
}

} // namespace

TEST(HomeHeroChoice, FirstRuleThatAppliesDecidesAndAFailedTrendingListFallsThrough)
{
    struct Case {
        const char *what;
        std::function<void(HomeHeroInputs &)> change;
        HomeHeroChoice choice;
    };
    // Some cases fill a lower source too, to show that the order decides: 4 fresh matches win over
    // 2 saved ones, and 3 matches do not help without a credential.
    const Case cases[] = {
        {"no playlist comes first", [](HomeHeroInputs &in) { in.hasCredential = false; in.matchedCount = 3; }, HomeHeroChoice::noPlaylist},
        {"no movie catalogue file", [](HomeHeroInputs &in) { in.moviesOnDisk = false; }, HomeHeroChoice::noMovies},
        {"no file while a refresh runs goes on",
         [](HomeHeroInputs &in) { in.moviesOnDisk = false; in.refreshing = true; in.matchedCount = 2; }, HomeHeroChoice::matched},
        {"every film hidden", [](HomeHeroInputs &in) { in.hasMovies = false; }, HomeHeroChoice::noMatch},
        {"fresh matches", [](HomeHeroInputs &in) { in.matchedCount = 4; in.savedCount = 2; }, HomeHeroChoice::matched},
        {"saved matches until fresh ones", [](HomeHeroInputs &in) { in.matched = loading(); in.savedCount = 2; }, HomeHeroChoice::saved},
        {"matching failed: TMDB's list", [](HomeHeroInputs &in) { in.matched = failed(); in.tmdb = settled(); in.tmdbCount = 20; },
         HomeHeroChoice::tmdb},
        {"matching and TMDB failed: the catalogue's picks",
         [](HomeHeroInputs &in) { in.matched = failed(); in.tmdb = failed(); in.catalog = settled(); in.catalogCount = 8; },
         HomeHeroChoice::catalog},
        {"TMDB empty: the catalogue's picks",
         [](HomeHeroInputs &in) { in.matched = failed(); in.tmdb = settled(); in.catalog = settled(); in.catalogCount = 3; },
         HomeHeroChoice::catalog},
        {"everything failed: no endless loading",
         [](HomeHeroInputs &in) { in.matched = failed(); in.tmdb = failed(); in.catalog = failed(); }, HomeHeroChoice::noMatch},
        {"TMDB still loading", [](HomeHeroInputs &in) { in.matched = failed(); in.tmdb = loading(); }, HomeHeroChoice::loading},
        {"nothing matched during the first build: TMDB, preparing",
         [](HomeHeroInputs &in) { in.coldWindowOpen = true; in.tmdb = settled(); in.tmdbCount = 5; }, HomeHeroChoice::tmdb},
        {"nothing matched after the first build", [](HomeHeroInputs &) {}, HomeHeroChoice::noMatch},
        {"matching still running", [](HomeHeroInputs &in) { in.matched = loading(); }, HomeHeroChoice::loading},
    };
    for (const Case &c : cases) {
        HomeHeroInputs in = withPlaylist();
        c.change(in);
        EXPECT_EQ(chooseHomeHero(in), c.choice) << c.what;
    }
}

TEST(HomeHero, ResumesWhereTheFilmStoppedButNeverAtItsEnd)
{
    // Film 7 is listed twice and the later entry's 5'000'000 must lose, so the list's order
    // matters. Film 8 is stopped by its progress of 0.97, film 9 by its position although its
    // progress is only 0.5.
    const WatchHistoryEntries history{watched(7, 0.4, 1'800'000), watched(7, 0.9, 5'000'000), watched(8, 0.97, 6'900'000),
                                      watched(9, 0.5, 7'200'000, 7'200'000)};
    EXPECT_EQ(movieResumePositionMs(history, 7), 1'800'000) << "the first entry of the film counts";
    EXPECT_EQ(movieResumePositionMs(history, 8), 0) << "watched to the credits";
    EXPECT_EQ(movieResumePositionMs(history, 9), 0) << "position at its duration";
    EXPECT_EQ(movieResumePositionMs(history, 10), 0);
}

TEST(HomeHero, PlayLocationIsTheTypedPlayerRouteWithEncodedValues)
{
    Movie movie;
    movie.streamId = 42;
    movie.name = QStringLiteral("Heat & Co");
    // The & in the name has to become %26, or the route would read it as the start of another
    // parameter. With no extension set the route says mp4, and a missing poster leaves an empty
    // value.
    EXPECT_EQ(homeHeroPlayLocation(movie, std::nullopt, 1200), QStringLiteral("/player/movie/42?ext=mp4&title=Heat%20%26%20Co&poster=&resume=1200"));
    movie.containerExtension = QStringLiteral("mkv");
    EXPECT_EQ(homeHeroPlayLocation(movie, QStringLiteral("http://x/p.jpg"), 0),
              QStringLiteral("/player/movie/42?ext=mkv&title=Heat%20%26%20Co&poster=http%3A%2F%2Fx%2Fp.jpg&resume=0"));
}

TEST(HomeHero, SlideCountAndMetrics)
{
    EXPECT_EQ(homeHeroSlideCount(1920, desktopHeroThumbSize(desktopHomeHeroHeight(1080)).width()), 18);
    EXPECT_EQ(homeHeroSlideCount(2560, desktopHeroThumbSize(desktopHomeHeroHeight(1440)).width()), 22);
    // The height has bounds: 400 is raised to 500 and 2000 is held at 960.
    EXPECT_DOUBLE_EQ(desktopHomeHeroHeight(400), 500);
    EXPECT_DOUBLE_EQ(desktopHomeHeroHeight(2000), 960);
    EXPECT_EQ(homeHeroYear(QStringLiteral(" 2024-05-17")), QStringLiteral("2024"));
    EXPECT_EQ(homeHeroYear(QStringLiteral("n/a")), std::nullopt);
}

TEST(HomeHero, TmdbSlidesAreEightRankedAndMarkedWhilePreparing)
{
    QList<TmdbMovie> movies;
    // 20 films against 8 expected slides show the cap; ids from 1 make the first slide tmdb_1.
    for (int i = 1; i <= 20; ++i) {
        TmdbMovie m;
        m.id = i;
        m.title = QStringLiteral("Film %1").arg(i);
        m.genreIds = {28};
        movies.append(m);
    }
    const QVariantList slides = tmdbHeroSlides(movies, true);
    ASSERT_EQ(slides.size(), 8);
    EXPECT_EQ(slides.last().toMap().value("rank").toInt(), 8);
    EXPECT_EQ(slides.first().toMap().value("id").toString(), QStringLiteral("tmdb_1"));
    EXPECT_TRUE(slides.first().toMap().value("preparing").toBool());
    EXPECT_EQ(slides.first().toMap().value("genreKey").toString(), QStringLiteral("tmdbGenreAction"));
    // The input holds TMDB films only, so there is no catalogue stream to build a player route
    // from.
    EXPECT_FALSE(slides.first().toMap().contains("playLocation"));
}
