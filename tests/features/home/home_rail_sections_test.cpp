/*
 * Checks how the home page's rails are built and what their cards lead to. homeLiveOrCached first
 * reduces two async lists to one list and a loading flag; a rail builder turns that pair, or plain
 * lists, into rails of cards. A title's card is then opened through HomeCardModel, while a closing
 * card's request goes to applyHomeRailClosing, which writes a provider and returns a route. The
 * helpers give small inputs whose ids come back in the card keys, so most rails can be compared by
 * their keys alone.
 */
#include "features/home/home_rail_sections.h"

#include "core/arrangement/selected_live_category.h"
#include "core/discovery/discovery_genre_families.h"
#include "core/library/series_detail_request.h"
#include "shared/router/app_routes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavoro {
namespace {

// T is deduced when a typed list is passed, but a braced list such as {1, 2} gives nothing to
// deduce from, so those calls name it: data<int>({1, 2}).
template<typename T>
fw::AsyncValue<QList<T>> data(QList<T> list)
{
    return fw::AsyncValue<QList<T>>::data(std::move(list));
}

template<typename T>
fw::AsyncValue<QList<T>> loading()
{
    return fw::AsyncValue<QList<T>>::loading();
}

// The error is wrapped without being thrown. With no argument to deduce T from, callers have to
// name it here and in loading().
template<typename T>
fw::AsyncValue<QList<T>> failed()
{
    return fw::AsyncValue<QList<T>>::error(std::make_exception_ptr(std::runtime_error("offline")));
}

Movie movie(qint64 id)
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("Film %1").arg(id);
    return m;
}

Series show(qint64 id)
{
    Series s;
    s.seriesId = id;
    s.name = QStringLiteral("Show %1").arg(id);
    return s;
}

// Without a logo streamIcon keeps its default instead of being set to an empty string, which is
// the state the route without a poster is tested with.
StreamItem channel(qint64 id, const QString &logo = {})
{
    StreamItem c;
    c.streamId = id;
    c.name = QStringLiteral("Channel %1").arg(id);
    if (!logo.isEmpty())
        c.streamIcon = logo;
    return c;
}

// The two sides of a pair differ on purpose: TMDB ids run from 100 with titles "Official 0",
// "Official 1", catalogue ids from 1 with names "Film 1", "Film 2". A test can so tell which side
// a card's value came from.
BecauseYouWatchedRow movieRow(const QString &seed, std::optional<qint64> seedTmdbId, int films = 2)
{
    BecauseYouWatchedRow row{seed, seedTmdbId, {}, {}};
    for (int i = 0; i < films; ++i) {
        TmdbMovie tmdb;
        tmdb.id = 100 + i;
        tmdb.title = QStringLiteral("Official %1").arg(i);
        tmdb.posterPath = QStringLiteral("/p%1.jpg").arg(i);
        tmdb.voteAverage = 7.5;
        tmdb.releaseDate = QStringLiteral("2019-05-01");
        row.movies.append({tmdb, movie(i + 1)});
    }
    return row;
}

// Only the list that belongs to the kind is filled. The family's upper-case form serves as its
// label, so "comedy" is expected in keys and "COMEDY" in titles.
HomeGenreRecommendationRow genreRow(HomeGenreRecommendationKind kind, const QString &family, int score, QList<qint64> ids)
{
    HomeGenreRecommendationRow row;
    row.kind = kind;
    row.score = {family, family.toUpper(), score};
    for (qint64 id : ids) {
        if (kind == HomeGenreRecommendationKind::movie)
            row.movies.append(movie(id));
        else
            row.series.append(show(id));
    }
    return row;
}

// Keeps the rail's order and includes the closing card, so one comparison covers order, filtering
// and whether a see-more card is there.
QStringList keysOf(const HomeRail &rail)
{
    QStringList keys;
    for (const HomeCard &card : rail.cards)
        keys << card.key;
    return keys;
}

TEST(HomeLiveOrCached, TheLiveListWinsOnlyOnceItHasLoadedSomething)
{
    using Rows = QList<int>;
    struct Case {
        const char *what;
        fw::AsyncValue<Rows> live;
        fw::AsyncValue<Rows> cached;
        Rows list;
        bool loading;
    };
    // The loading flag is expected only when neither side has anything and both are still loading;
    // two failures must end it. asLoading() keeps the value it is called on: {1} while recomputing
    // gives way to a cached {9}, but is used when the cached list is empty.
    const Case cases[] = {
        {"live loaded", data<int>({1, 2}), data<int>({9}), {1, 2}, false},
        {"live still computing: cached shows", loading<int>(), data<int>({9}), {9}, false},
        {"live recomputing: cached shows", data<int>({1}).asLoading(), data<int>({9}), {9}, false},
        {"live loaded empty: cached stays", data<int>({}), data<int>({9}), {9}, false},
        {"live failed: cached shows", failed<int>(), data<int>({9}), {9}, false},
        {"both loading: the loading bar", loading<int>(), loading<int>(), {}, true},
        {"both settled empty: nothing", data<int>({}), data<int>({}), {}, false},
        {"both failed: nothing", failed<int>(), failed<int>(), {}, false},
        {"nothing cached while live recomputes: its last list", data<int>({1}).asLoading(), data<int>({}), {1}, false},
    };
    for (const Case &c : cases) {
        const auto chosen = homeLiveOrCached(c.live, c.cached);
        EXPECT_EQ(chosen.list, c.list) << c.what;
        EXPECT_EQ(chosen.loading, c.loading) << c.what;
    }
}

TEST(HomeBecauseYouWatchedRails, FirstThreeRowsEachTitledBySeedAndClosedBySeeMoreOnlyWithATmdbId)
{
    QList<BecauseYouWatchedRow> rows;
    // Five rows go in and three rails come out. Row 1 alone has no TMDB id; row 0 gets 50, which
    // its see-more card must hand on as the seed.
    for (int i = 0; i < 5; ++i)
        rows << movieRow(QStringLiteral("Seed %1").arg(i), i == 1 ? std::nullopt : std::optional<qint64>(50 + i));
    const QList<HomeRail> rails = homeBecauseYouWatchedRails(homeLiveOrCached(data(rows), data(QList<BecauseYouWatchedRow>())));
    ASSERT_EQ(rails.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rails[i].titleKey, QStringLiteral("becauseYouWatched"));
        EXPECT_EQ(rails[i].titleArg, QStringLiteral("Seed %1").arg(i));
    }
    // the seed without a TMDB id has no see-more card
    EXPECT_EQ(rails[1].cards.size(), 2);
    // Two films and the see-more card.
    ASSERT_EQ(rails[0].cards.size(), 3);
    const HomeCard &more = rails[0].cards.last();
    EXPECT_EQ(more.kind, QStringLiteral("seeMore"));
    EXPECT_EQ(more.title, QStringLiteral("Seed 0"));
    ASSERT_TRUE(more.closing);
    EXPECT_EQ(more.closing->action, HomeRailClosing::Action::recommendations);
    EXPECT_EQ(more.closing->kind, DiscoveryContentKind::movie);
    EXPECT_EQ(more.closing->seed, (RecommendationsSeed{QStringLiteral("Seed 0"), 50}));
    // the cards are TMDB's, opening the catalogue film
    const HomeCard &first = rails[0].cards.first();
    EXPECT_EQ(first.title, QStringLiteral("Official 0"));
    // Compares the end of the address only, so the size and the poster's path are checked whatever
    // host comes before them.
    EXPECT_TRUE(first.posterUrl.endsWith(QStringLiteral("/w500/p0.jpg"))) << first.posterUrl.toStdString();
    EXPECT_EQ(first.subtitle, QStringLiteral("2019 - 7.5 / 10"));
    ASSERT_TRUE(first.movie);
    // The pair is TMDB film 100 with catalogue film 1, and the one to open must be the
    // catalogue's.
    EXPECT_EQ(first.movie->streamId, 1);
}

TEST(HomeBecauseYouWatchedRails, AShowRowAsksForSeriesRecommendations)
{
    BecauseYouWatchedRow row{QStringLiteral("A show"), 7, {}, {}};
    TmdbShow tmdb;
    tmdb.id = 3;
    tmdb.name = QStringLiteral("Official show");
    row.shows.append({tmdb, show(40)});
    // The chosen list is written directly here, with loading false, so homeLiveOrCached plays no
    // part. The 0 in the see-more key matches the row's place in the list.
    const QList<HomeRail> rails = homeBecauseYouWatchedRails({{row}, false});
    ASSERT_EQ(rails.size(), 1);
    EXPECT_EQ(keysOf(rails[0]), (QStringList{QStringLiteral("series-40"), QStringLiteral("because-0-more")}));
    EXPECT_EQ(rails[0].cards.last().closing->kind, DiscoveryContentKind::series);
}

TEST(HomeWatchedIds, MoviesByIdSeriesBySeriesIdAndNothingElse)
{
    // A series entry's own id, 900, is not the show's, so it must not end up in seriesIds; without
    // a seriesId the entry is left out. The id that is no number must be dropped too, not turned
    // into a 0 in the set.
    const QList<QVariantMap> history{
        {{"type", "movie"}, {"id", 5}},
        {{"type", "series"}, {"id", 900}, {"seriesId", 12}},
        {{"type", "series"}, {"id", 901}},
        {{"type", "live"}, {"id", 77}},
        {{"type", "movie"}, {"id", "not a number"}},
    };
    const HomeWatchedIds ids = HomeWatchedIds::of(history);
    EXPECT_EQ(ids.movieIds, (QSet<qint64>{5}));
    EXPECT_EQ(ids.seriesIds, (QSet<qint64>{12}));
    EXPECT_EQ(HomeWatchedIds::of({}), HomeWatchedIds{});
}

TEST(HomeGenreRails, WatchedTitlesLeaveTheRowsAndAFullyWatchedRowGoes)
{
    // The see-more expectations below rest on these two look-ups, so the test stops here if the
    // genre table no longer fits them.
    ASSERT_TRUE(tmdbBrowseGenreIdForFamily(QStringLiteral("comedy"), DiscoveryContentKind::movie));
    ASSERT_FALSE(tmdbBrowseGenreIdForFamily(QStringLiteral("nosuchgenre"), DiscoveryContentKind::series));
    const QList<HomeGenreRecommendationRow> rows{
        genreRow(HomeGenreRecommendationKind::movie, QStringLiteral("comedy"), 0, {1, 2, 3}),
        genreRow(HomeGenreRecommendationKind::series, QStringLiteral("nosuchgenre"), 4, {10, 11}),
        genreRow(HomeGenreRecommendationKind::movie, QStringLiteral("drama"), 2, {2}),
    };
    HomeWatchedIds watched;
    // Film 2 is in two rows: comedy shrinks from 1, 2, 3 to 1, 3, and drama, which held nothing
    // else, disappears. That leaves two rails from three rows.
    watched.movieIds = {2};
    const QList<HomeRail> rails = homeGenreRails({rows, false}, watched);
    ASSERT_EQ(rails.size(), 2);
    // a score of 0 is a pick, not a "because you like"
    EXPECT_EQ(rails[0].titleKey, QStringLiteral("youMayLikeMovieGenre"));
    EXPECT_EQ(rails[0].titleArg, QStringLiteral("COMEDY"));
    EXPECT_EQ(keysOf(rails[0]), (QStringList{QStringLiteral("movie-1"), QStringLiteral("movie-3"), QStringLiteral("genre-m-comedy-more")}));
    const HomeRailClosing closing = *rails[0].cards.last().closing;
    EXPECT_EQ(closing.action, HomeRailClosing::Action::genre);
    EXPECT_EQ(closing.genreId, *tmdbBrowseGenreIdForFamily(QStringLiteral("comedy"), DiscoveryContentKind::movie));
    EXPECT_EQ(rails[0].cards.last().title, QStringLiteral("COMEDY"));
    // a family TMDB does not browse has no see-more card
    EXPECT_EQ(rails[1].titleKey, QStringLiteral("becauseYouLikeSeriesGenre"));
    EXPECT_EQ(keysOf(rails[1]), (QStringList{QStringLiteral("series-10"), QStringLiteral("series-11")}));
}

TEST(HomeGenreRails, CachedRowsShowUntilLiveRowsArriveAndEveryRowWatchedShowsNothing)
{
    const QList<HomeGenreRecommendationRow> cached{genreRow(HomeGenreRecommendationKind::movie, QStringLiteral("comedy"), 1, {1})};
    const QList<HomeGenreRecommendationRow> live{genreRow(HomeGenreRecommendationKind::movie, QStringLiteral("drama"), 1, {2})};
    // A live list that is loading and one that has failed must both fall back to the cached comedy
    // row; only loaded rows replace it with drama.
    EXPECT_EQ(homeGenreRails(homeLiveOrCached(loading<HomeGenreRecommendationRow>(), data(cached)), {}).first().key,
              QStringLiteral("genre-m-comedy"));
    EXPECT_EQ(homeGenreRails(homeLiveOrCached(failed<HomeGenreRecommendationRow>(), data(cached)), {}).first().key,
              QStringLiteral("genre-m-comedy"));
    EXPECT_EQ(homeGenreRails(homeLiveOrCached(data(live), data(cached)), {}).first().key, QStringLiteral("genre-m-drama"));
    // everything watched: no rails and no loading bar
    HomeWatchedIds watched;
    // Film 2 is the live row's only title, and the cached side is empty, so nothing is left to
    // show.
    watched.movieIds = {2};
    EXPECT_TRUE(homeGenreRails(homeLiveOrCached(data(live), data(QList<HomeGenreRecommendationRow>())), watched).isEmpty());
    // nothing known yet: the loading rail
    const QList<HomeRail> pending = homeGenreRails(homeLiveOrCached(loading<HomeGenreRecommendationRow>(),
                                                                    loading<HomeGenreRecommendationRow>()), {});
    ASSERT_EQ(pending.size(), 1);
    EXPECT_TRUE(pending[0].loading);
}

TEST(HomeTrendingSeriesRail, EighteenCardsThenSeeMoreAndTheDetailSequenceHoldsThem)
{
    // 30 shows are more than the cap: 18 cards stay and see-more makes the nineteenth.
    QList<MatchedTrendingShow> shows;
    for (int i = 0; i < 30; ++i) {
        TmdbShow tmdb;
        tmdb.id = i + 1;
        tmdb.name = QStringLiteral("Trending %1").arg(i);
        tmdb.firstAirDate = QStringLiteral("2021-01-01");
        shows.append({tmdb, show(i + 1)});
    }
    const auto rail = homeTrendingSeriesRail({shows, false});
    ASSERT_TRUE(rail);
    EXPECT_EQ(rail->titleKey, QStringLiteral("trendingSeries"));
    ASSERT_EQ(rail->cards.size(), 19);
    EXPECT_EQ(rail->cards[4].title, QStringLiteral("Trending 4"));
    EXPECT_EQ(rail->cards.last().kind, QStringLiteral("seeMore"));
    EXPECT_EQ(rail->cards.last().closing->action, HomeRailClosing::Action::trending);

    fw::ProviderContainer cells;
    HomeCardModel model(cells);
    model.setCards(rail->cards);
    // Card 4 is the fifth show. The sequence to step through holds the 18 shows without the
    // see-more card, so the card's place is also its index there.
    const QVariantMap opened = model.detailRequestOf(4);
    ASSERT_EQ(opened.value(QStringLiteral("kind")).toString(), QStringLiteral("series"));
    // value() gives a default-constructed request when the variant holds another type, so the
    // sequence is asserted before it is used.
    const auto request = opened.value(QStringLiteral("request")).value<SeriesDetailRequest>();
    ASSERT_TRUE(request.sequence);
    EXPECT_EQ(request.sequence->items().size(), 18);
    EXPECT_EQ(request.sequence->index(), 4);
    // An empty list gives no rail once loading is over, but a loading rail while it still runs.
    EXPECT_FALSE(homeTrendingSeriesRail({{}, false}));
    EXPECT_TRUE(homeTrendingSeriesRail({{}, true})->loading);
}

TEST(HomeNewArrivalsRail, FilmsAndShowsInTurnWithoutACap)
{
    QList<Series> series;
    for (int i = 1; i <= 5; ++i)
        series << show(i);
    const auto rail = homeNewArrivalsRail({movie(1), movie(2), movie(3)}, series);
    ASSERT_TRUE(rail);
    // The lists alternate, film first, until the three films run out; the remaining shows then
    // follow in their own order.
    EXPECT_EQ(keysOf(*rail), (QStringList{"movie-1", "series-1", "movie-2", "series-2", "movie-3", "series-3", "series-4", "series-5"}));
    QList<Movie> many;
    for (int i = 1; i <= 30; ++i)
        many << movie(i);
    EXPECT_EQ(homeNewArrivalsRail(many, {})->cards.size(), 30);
    EXPECT_FALSE(homeNewArrivalsRail({}, {}));
}

TEST(HomeFavoritesRail, FilmsFirstAndASeriesOpensWithTheFavouriteSeriesSequence)
{
    EXPECT_FALSE(homeFavoritesRail({}, {}));
    const auto rail = homeFavoritesRail({movie(1), movie(2)}, {show(1), show(2), show(3)});
    ASSERT_TRUE(rail);
    EXPECT_EQ(keysOf(*rail), (QStringList{"movie-1", "movie-2", "series-1", "series-2", "series-3"}));
    fw::ProviderContainer cells;
    HomeCardModel model(cells);
    model.setCards(rail->cards);
    // Card 3 is series-2, as two films and series-1 come before it. The sequence counts the shows
    // only, so the index expected is 1, not 3.
    const auto request = model.detailRequestOf(3).value(QStringLiteral("request")).value<SeriesDetailRequest>();
    ASSERT_TRUE(request.sequence);
    EXPECT_EQ(request.sequence->items().size(), 3);
    EXPECT_EQ(request.sequence->index(), 1);
}

TEST(HomeFavoriteChannelsRail, FifteenChannelsThenTheManageCardMarkedCutBeyond)
{
    // One channel more than the 15 the rail shows, and only the first has a logo, so the same list
    // serves the cut and both forms of the route.
    QList<StreamItem> channels;
    for (int i = 1; i <= 16; ++i)
        channels << channel(i, i == 1 ? QStringLiteral("http://img.test/one.png") : QString());
    EXPECT_FALSE(homeFavoriteChannelsRail({}));

    // Exactly at the limit nothing is left out: 15 channels and the manage card, with cut false.
    const auto fifteen = homeFavoriteChannelsRail(channels.mid(0, 15));
    ASSERT_TRUE(fifteen);
    ASSERT_EQ(fifteen->cards.size(), 16);
    EXPECT_EQ(fifteen->cards.last().key, QStringLiteral("manage-favorite-channels"));
    EXPECT_EQ(fifteen->cards.last().kind, QStringLiteral("manage"));
    EXPECT_FALSE(fifteen->cards.last().closing->cut);

    // The card count stays at 16 because channel 16 is dropped, not the manage card. cut is then
    // the sign that more favourites exist than are shown.
    const auto sixteen = homeFavoriteChannelsRail(channels);
    ASSERT_EQ(sixteen->cards.size(), 16);
    EXPECT_EQ(sixteen->cards[14].key, QStringLiteral("live-15"));
    EXPECT_TRUE(sixteen->cards.last().closing->cut);
    // a channel card opens the player over the home page; without a logo no poster goes along
    EXPECT_EQ(sixteen->cards[0].location, QStringLiteral("/player/live/1?title=Channel%201&poster=http%3A%2F%2Fimg.test%2Fone.png"));
    EXPECT_EQ(sixteen->cards[1].location, QStringLiteral("/player/live/2?title=Channel%202"));
    EXPECT_TRUE(sixteen->cards[0].subtitle.isEmpty());
}

TEST(HomeRailClosing, EachClosingCardWritesItsRequestAndNamesItsScreen)
{
    // One container serves all four closings. Each writes a different provider, so an earlier step
    // cannot make a later check pass.
    fw::ProviderContainer cells;
    HomeRailClosing recs;
    recs.action = HomeRailClosing::Action::recommendations;
    recs.kind = DiscoveryContentKind::movie;
    recs.seed = {QStringLiteral("Seed"), 42};
    EXPECT_EQ(applyHomeRailClosing(cells, recs), QString(approutes::vod));
    EXPECT_EQ(cells.read(recommendationsBrowseRequestProvider), (RecommendationsBrowseRequest{DiscoveryContentKind::movie, recs.seed}));

    HomeRailClosing genre;
    genre.action = HomeRailClosing::Action::genre;
    genre.kind = DiscoveryContentKind::series;
    genre.genreId = 35;
    // The route follows the kind: series leads to the series screen here, while the movie closing
    // above leads to vod.
    EXPECT_EQ(applyHomeRailClosing(cells, genre), QString(approutes::series));
    EXPECT_EQ(cells.read(genreBrowseRequestProvider), (GenreBrowseRequest{35, DiscoveryContentKind::series}));

    // A HomeRailClosing with nothing set acts as trending series, so a change to the struct's
    // defaults would show up here.
    EXPECT_EQ(applyHomeRailClosing(cells, HomeRailClosing{}), QString(approutes::series));
    EXPECT_EQ(cells.read(trendingBrowseRequestProvider), DiscoveryContentKind::series);

    HomeRailClosing manage;
    manage.action = HomeRailClosing::Action::manageFavorites;
    EXPECT_EQ(applyHomeRailClosing(cells, manage), QString(approutes::live));
    // The live screen is told what to open through the selected category, so the route alone would
    // not bring up the favourites.
    EXPECT_EQ(cells.read(selectedLiveCategoryProvider), std::optional<QString>(QStringLiteral("__favorites__")));
}

} // namespace
} // namespace tavoro
