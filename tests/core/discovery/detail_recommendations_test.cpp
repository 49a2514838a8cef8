/*
 * Checks how TMDB titles lead to catalogue titles: raw recommendation lists are merged and cached,
 * then matched to films, a film's TMDB id is looked up, and a person's credits are ranked and
 * matched. Plain functions get hand-made records, while the provider cases run against the
 * fixture's fake TMDB and its three catalogue films, stream ids 2, 3 and 4. A second container
 * over the same storage has no provider state of its own, so it shows what was really stored.
 */
#include "core/discovery/detail_recommendations.h"
#include "core/discovery/person_catalog_matches.h"

#include "discovery_cells_fixture.h"
#include "framework/clock.h"

#include <QJsonArray>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class DetailRecommendationsTest : public DiscoveryCellsFixture {
protected:
    QList<qint64> ids(const QList<TmdbMovie> &movies)
    {
        QList<qint64> out;
        for (const TmdbMovie &m : movies)
            out.append(m.id);
        return out;
    }
};

TmdbMovie tmdbMovie(qint64 id, const char *title = "x", const char *date = "2020-01-01")
{
    TmdbMovie m;
    m.id = id;
    m.title = QString::fromUtf8(title);
    m.releaseDate = QString::fromLatin1(date);
    return m;
}

// titleMatchKey isn't filled here, unlike in the fixture's records, so a match has to rest on the
// name, year and TMDB id.
Movie catalogueMovie(qint64 id, const char *name, std::optional<QString> year, std::optional<qint64> tmdb = std::nullopt)
{
    Movie m;
    m.streamId = id;
    m.name = QString::fromUtf8(name);
    m.year = year;
    m.tmdbId = tmdb;
    return m;
}

} // namespace

TEST(DetailRecommendations, MergeKeepsTheFirstOfEachIdAndDropsIdZero)
{
    // The result follows first appearance: 1 and 2 come from the first list, then only 3 is new in
    // the second.
    const auto merged = mergeTmdbMoviesDedupe({tmdbMovie(1), tmdbMovie(0), tmdbMovie(2)}, {tmdbMovie(2), tmdbMovie(3), tmdbMovie(1)});
    QList<qint64> got;
    for (const TmdbMovie &m : merged)
        got.append(m.id);
    EXPECT_EQ(got, (QList<qint64>{1, 2, 3}));
}

TEST_F(DetailRecommendationsTest, RawListsAreMergedAndCachedThirtyDays)
{
    // Film 11 is in both lists and keeps its place in the first, which gives 11, 693134, 77.
    fake.setMovieRecommendations(949, {11, 693134});
    fake.route("GET", QStringLiteral("/3/movie/949/similar"), [](const fakes::FakeRequest &) {
        return fakes::FakeReply::json(QByteArray(R"({"page":1,"results":[{"id":11,"title":"Alien"},{"id":77,"title":"Other"}]})"));
    });
    auto c = container();
    EXPECT_EQ(ids(runTask(c->readAsync(rawMovieRecommendationsProvider(949)))), (QList<qint64>{11, 693134, 77}));
    const int requests = fake.requestCount();
    auto again = container();
    EXPECT_EQ(ids(runTask(again->readAsync(rawMovieRecommendationsProvider(949)))), (QList<qint64>{11, 693134, 77}));
    EXPECT_EQ(fake.requestCount(), requests) << "served from the 30-day cache";
}

TEST_F(DetailRecommendationsTest, OutageOnOneListShowsTheOtherAndStoresNothing)
{
    fake.setMovieRecommendations(949, {11});
    fake.route("GET", QStringLiteral("/3/movie/949/similar"), fakes::FakeReply::error(503));
    auto c = container();
    EXPECT_EQ(ids(runTask(c->readAsync(rawMovieRecommendationsProvider(949)))), (QList<qint64>{11}));
    // The partial list is shown but must not be stored, or the similar titles would stay missing
    // for as long as the entry lives.
    PlaylistCatalogCache cache(*storage);
    EXPECT_FALSE(DerivedResultCaches(*storage, cache).getCachedTmdbRawRecs(QStringLiteral("movie"), 949));
}

TEST_F(DetailRecommendationsTest, MatchedRecommendationsComeFromTheCatalogue)
{
    // Film 5 is known to the fake TMDB but isn't in the catalogue: only its recommendations have
    // to be found there.
    addTrending(5, "Seed Film", "2020-01-01", 1);
    fake.setMovieRecommendations(5, {693134, 949, 11});
    auto c = container();
    const auto matched = runTask(c->readAsync(matchedMovieRecommendationsProvider(5)));
    QList<qint64> streamIds;
    for (const auto &m : matched)
        streamIds.append(m.iptv.streamId);
    // 693134 reaches stream 2 through the name "FR: Dune Part 2 4K", and 949 reaches stream 3.
    // Film 11 has no catalogue record and drops out. The order is that of the recommendations.
    EXPECT_EQ(streamIds, (QList<qint64>{2, 3}));
    // Category 9 holds only Heat, so hiding it leaves stream 2. The same container is read again,
    // so the provider has to follow a change of the hidden set.
    c->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    const auto withoutHidden = runTask(c->readAsync(matchedMovieRecommendationsProvider(5)));
    ASSERT_EQ(withoutHidden.size(), 1);
    EXPECT_EQ(withoutHidden[0].iptv.streamId, 2);
}

TEST_F(DetailRecommendationsTest, ResolvedIdFailureIsRetriedAndNotFoundIsForgottenLater)
{
    fw::ScopedFakeClock clock;
    auto c = container();
    const EnrichMovieKey unknown{QStringLiteral("No Such Film"), std::nullopt};
    // The subscription keeps the provider listened to while the clock moves, so a later search
    // shows the held answer expiring.
    fw::Subscription keep = c->listen(resolvedMovieTmdbIdProvider(unknown), [](const auto &) {});
    EXPECT_EQ(runTask(c->readAsync(resolvedMovieTmdbIdProvider(unknown))), std::nullopt);
    const int afterMiss = fake.countFor(QStringLiteral("/3/search/movie"));
    clock->advance(std::chrono::hours(6));
    EXPECT_EQ(runTask(c->readAsync(resolvedMovieTmdbIdProvider(unknown))), std::nullopt);
    EXPECT_GT(fake.countFor(QStringLiteral("/3/search/movie")), afterMiss) << "a not-found is asked again later";

    // An outage also reads as nullopt at first, but it must not be held as long as a not-found: 60
    // seconds later the id has to turn up for the same key in the same container.
    fake.setOutage(503);
    const EnrichMovieKey heat{QStringLiteral("Heat"), QStringLiteral("1995")};
    fw::Subscription keepHeat = c->listen(resolvedMovieTmdbIdProvider(heat), [](const auto &) {});
    EXPECT_EQ(runTask(c->readAsync(resolvedMovieTmdbIdProvider(heat))), std::nullopt);
    fake.setOutage(0);
    clock->advance(std::chrono::seconds(60));
    // The retry finishes asynchronously once the clock has moved, so the value is polled for
    // instead of read once.
    EXPECT_TRUE(waitUntil([&] {
        const auto &v = c->read(resolvedMovieTmdbIdProvider(heat));
        return v.hasValue() && v.value() == std::optional<qint64>(949);
    }));
}

TEST(DetailRecommendations, BackgroundMatcherKeepsEveryTmdbTitle)
{
    const QList<Movie> catalogue{catalogueMovie(1, "Heat", QStringLiteral("1995"), 949), catalogueMovie(2, "Alien", QStringLiteral("1979"))};
    // 949 is the TMDB id stored with stream 1. 5000 is stored nowhere and has to match by title
    // and year, 1995 on both sides. Alien compares 1982 with 1979 and is refused.
    const auto matched = runTask(matchTmdbMoviesToCatalogAsync(
        {tmdbMovie(949, "Heat", "1995-12-15"), tmdbMovie(5000, "Heat", "1995-01-01"), tmdbMovie(11, "Alien", "1982-01-01")}, catalogue));
    QList<qint64> pairs;
    for (const auto &m : matched)
        pairs.append(m.iptv.streamId);
    EXPECT_EQ(pairs, (QList<qint64>{1, 1})) << "two TMDB titles may reach one film; three years apart is no match";
}

TEST(DetailRecommendations, BackgroundMatcherGivesTheCatalogueRecordOfTheMatchedId)
{
    Movie first = catalogueMovie(1, "Heat", QStringLiteral("1995"), 949);
    Movie again = first;
    // Only the plot differs between the two records of stream 1, so comparing whole records below
    // tells which one came back.
    again.plot = QStringLiteral("listed twice");
    const QList<Movie> catalogue{first, catalogueMovie(2, "Alien", QStringLiteral("1979")), again};
    const auto matched = runTask(matchTmdbMoviesToCatalogAsync({tmdbMovie(949, "Heat", "1995-12-15")}, catalogue));
    ASSERT_EQ(matched.size(), 1);
    EXPECT_EQ(matched[0].iptv, again) << "an id listed twice stands for its later record, whole";
    EXPECT_EQ(matched[0].tmdb.id, 949);
}

TEST(PersonCatalog, CreditsRankOncePerTitleByVotes)
{
    const QList<QJsonObject> credits{
        QJsonObject{{"media_type", "movie"}, {"id", 1}, {"vote_count", 10}, {"character", "A"}},
        QJsonObject{{"media_type", "movie"}, {"id", 1}, {"vote_count", 10}, {"character", "B"}},
        QJsonObject{{"media_type", "tv"}, {"id", 1}, {"vote_count", 500.5}},
        QJsonObject{{"media_type", "movie"}, {"id", 2}},
    };
    // The two credits for movie 1 become one, while tv 1 stays apart because the kind is part of
    // the identity. That leaves tv 1 with 500.5 votes, movie 1 with 10, and movie 2, whose missing
    // vote count puts it last.
    const QList<QJsonObject> ranked = _rankCredits(credits);
    ASSERT_EQ(ranked.size(), 3);
    EXPECT_EQ(ranked[0].value("media_type").toString(), QStringLiteral("tv"));
    EXPECT_EQ(ranked[2].value("id").toInt(), 2);

    // The finder knows a single key in lower case, so a hit shows that the credit's title was
    // folded before the lookup.
    const CreditFinder<Movie> finder = [](const QString &key, const std::optional<QString> &) -> std::optional<Movie> {
        if (key == QStringLiteral("le parrain"))
            return catalogueMovie(9, "Le Parrain", std::nullopt);
        return std::nullopt;
    };
    // "The Godfather" finds nothing, so the original title is tried next. Where both titles are
    // alike, as below, no other name is left to try.
    EXPECT_EQ(_matchCredit(QJsonObject{{"title", "The Godfather"}, {"original_title", "Le Parrain"}}, finder)->streamId, 9);
    EXPECT_FALSE(_matchCredit(QJsonObject{{"title", "The Godfather"}, {"original_title", "The Godfather"}}, finder));
}

TEST_F(DetailRecommendationsTest, PersonCatalogueSendsMoviesFirstThenBoth)
{
    fake.setPersonCredits(31, QJsonArray{
                                  QJsonObject{{"media_type", "movie"}, {"id", 949}, {"title", "Heat"}, {"release_date", "1995-12-15"}, {"vote_count", 7000}},
                                  QJsonObject{{"media_type", "movie"}, {"id", 1}, {"title", "Dune"}, {"release_date", "1984-12-14"}, {"vote_count", 900}},
                              });
    auto c = container();
    QList<PersonCatalogMatches> values;
    fw::Subscription sub = c->listen(personCatalogMatchesProvider(PersonCatalogKey{31, QStringLiteral("Al")}),
                                     [&](const fw::AsyncValue<PersonCatalogMatches> &v) {
                                         // Loading states that already carry a value are left out,
                                         // so the list holds settled values only.
                                         if (v.hasValue() && !v.isLoading())
                                             values.append(v.value());
                                     });
    ASSERT_TRUE(waitUntil([&] { return !values.isEmpty(); }));
    // Gives a second value the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(values.size(), 1) << "movies only: one value";
    QList<qint64> movieIds;
    for (const Movie &m : values[0].movies)
        movieIds.append(m.streamId);
    // Heat with 7000 votes comes before Dune with 900. Credit id 1 is stored nowhere in the
    // catalogue, so Dune is found by title and year.
    EXPECT_EQ(movieIds, (QList<qint64>{3, 4}));
    EXPECT_TRUE(values[0].series.isEmpty());
}
