/*
 * Checks how genre rails are worked out from loosely typed JSON: which families get a rail, in
 * what order, and which title ids fill it. The underscore helpers are called directly on small
 * values, while most of the later tests send one JSON object through
 * homeGenreComputationInBackground and read back its rows, scores and watched ids. Genre texts
 * mostly come from the same family table the computation uses, so a changed label changes input
 * and expectation together. Two sizes shape much of the test data: a family needs six titles to
 * get a rail, and a rail holds at most 18. Each test builds its own input, so no state passes
 * between them.
 */
#include "core/discovery/home_genre_computation.h"
#include "test_support.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Without a rating argument the key is still written, with a JSON null, so unrated rows also
// exercise the null path of the rating reader.
QJsonObject movie(qint64 id, const QString &name, const QString &genre, const QJsonValue &rating = QJsonValue())
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("genre"), genre},
                       {QStringLiteral("rating"), rating}};
}

// Leaving seriesId at 0 gives an episode no link to its show by id, which forces the lookup by
// name. Progress is fixed at 0.5, so no test here depends on different progress values.
QJsonObject historyItem(const QString &type, qint64 id, const QString &name = {}, qint64 seriesId = 0)
{
    return QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("id"), id}, {QStringLiteral("name"), name},
                       {QStringLiteral("seriesId"), seriesId}, {QStringLiteral("progress"), 0.5}};
}

// The family must be a known key, because the lookup result is dereferenced straight away.
QString labelOf(const QString &family)
{
    return discoveryGenreFamily(family)->englishLabel;
}

QStringList poolKeys(const QJsonArray &pool)
{
    QStringList keys;
    for (const QJsonValue &row : pool)
        keys.append(row.toObject().value(QStringLiteral("familyKey")).toString());
    return keys;
}

QList<qint64> idsOf(const QJsonValue &row)
{
    QList<qint64> ids;
    // toInteger keeps the full 64 bits of an id, where toInt would fall back to 0 for a value
    // beyond int.
    for (const QJsonValue &id : row.toObject().value(QStringLiteral("ids")).toArray())
        ids.append(id.toInteger());
    return ids;
}

// A family with no row gives 0, the same as a row scored 0, so a test that needs to know that no
// scores exist must look at the array itself.
int scoreOf(const QJsonArray &scores, const QString &family)
{
    for (const QJsonValue &row : scores)
        if (row.toObject().value(QStringLiteral("familyKey")).toString() == family)
            return row.toObject().value(QStringLiteral("score")).toInt();
    return 0;
}

// n titles of a family's label, ids from first.
QJsonArray titles(const QString &family, int n, qint64 first)
{
    // The titles carry no rating and each name ends in its index, so neither ratings nor equal
    // names influence a rail built from them. Callers keep the id ranges apart: six titles from
    // 100 take 100 to 105.
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(movie(first + i, family + QString::number(i), labelOf(family)));
    return out;
}

// Qt's own + on a QJsonArray takes a QJsonValue and would add the right-hand array as one nested
// element. This exact match wins overload resolution and joins the rows flat. The left side is
// taken by value, so the caller's array stays as it was.
QJsonArray operator+(QJsonArray a, const QJsonArray &b)
{
    for (const QJsonValue &v : b)
        a.append(v);
    return a;
}

} // namespace

TEST(HomeGenreComputation, GenreLabelsAreCleanedAndStopWordsDropped)
{
    struct Case {
        const char *text;
        QStringList labels;
    };
    // The slash, comma and semicolon separate labels, while the hyphen inside Sci-Fi only turns
    // into a space. Prefixes such as FR and VOD vanish, and a text made only of such words gives
    // an empty list. Repeats are matched without regard to case and the first spelling stays, so
    // "Drama, drama" gives one Drama.
    const QList<Case> cases{
        {"Action & Adventure / Sci-Fi", {QStringLiteral("Action And Adventure"), QStringLiteral("Sci FI")}},
        {"FR | FILMS", {}},
        {"VOD - Drame", {QStringLiteral("Drame")}},
        {"TV", {}},
        {"null", {}},
        {"Drama, drama; Thriller", {QStringLiteral("Drama"), QStringLiteral("Thriller")}},
    };
    // One memo serves all the cases, so a result remembered for one text must not come back for
    // another.
    QHash<QString, QStringList> memo;
    for (const Case &c : cases)
        EXPECT_EQ(_genreLabelsFrom(QString::fromUtf8(c.text), memo), c.labels) << c.text;
    EXPECT_TRUE(_genreLabelsFrom(std::nullopt, memo).isEmpty());
}

TEST(HomeGenreComputation, ValueReadersTolerateLooseShapes)
{
    // Fractions are cut off, not rounded: 12.9 reads as 12. Text that holds no number reads as 0
    // instead of failing.
    EXPECT_EQ(_readIntValue(QJsonValue(12.9)), 12);
    EXPECT_EQ(_readIntValue(QJsonValue(QStringLiteral("42"))), 42);
    EXPECT_EQ(_readIntValue(QJsonValue(QStringLiteral("x"))), 0);
    EXPECT_EQ(_readNullableString(QJsonValue(QStringLiteral(" NULL "))), std::nullopt);
    EXPECT_EQ(_readNullableString(QJsonValue(QStringLiteral(" 7 "))), QStringLiteral("7"));
    // Entries are trimmed first, then empty ones, JSON nulls and the word null are dropped, which
    // leaves one of the four.
    EXPECT_EQ(_stringListFromRaw(QJsonArray{QStringLiteral(" a "), QStringLiteral(""), QJsonValue(), QStringLiteral("null")}),
              QStringList{QStringLiteral("a")});
    // A bare string is not treated as a list of one.
    EXPECT_TRUE(_stringListFromRaw(QJsonValue(QStringLiteral("a"))).isEmpty());
    EXPECT_EQ(_matchKeyTitle(QJsonArray{1, QStringLiteral(" dune "), QStringLiteral("2021")}), QStringLiteral("dune"));
    EXPECT_EQ(_matchKeyYear(QJsonArray{1, QStringLiteral("dune"), QStringLiteral("2021")}), QStringLiteral("2021"));
    // The key holds three parts, with the title second and the year third. A shorter array is
    // refused as a whole, so even the title that is present gives nothing.
    EXPECT_EQ(_matchKeyTitle(QJsonArray{1, QStringLiteral("dune")}), std::nullopt);
    EXPECT_TRUE(_moviePayloadItemsFromRaw(QJsonValue(QStringLiteral("nope"))).isEmpty());
}

TEST(HomeGenreComputation, RatingsAndDatesAsTheScoreReadsThem)
{
    HomeGenrePayloadItem item;
    // A five-based rating is doubled to the ten scale, so 4.5 becomes 9.0. A value above 5, such
    // as 7, cannot be on that scale and is kept as it is.
    item.rating5based = QStringLiteral("4.5");
    EXPECT_EQ(_movieRating(item), 9.0);
    item.rating5based = QStringLiteral("7");
    EXPECT_EQ(_movieRating(item), 7.0);
    // The plain rating wins over the five-based one, which still holds 7 here.
    item.rating = 8.2;
    EXPECT_EQ(_movieRating(item), 8.2);
    item.rating = std::nullopt;
    // Zero means unrated, not the worst score, so the result is empty.
    item.rating5based = QStringLiteral("0");
    EXPECT_EQ(_movieRating(item), std::nullopt);

    EXPECT_EQ(_catalogDateScore(QStringLiteral("1700000000")), 1700000000);
    // A 13-digit stamp is in milliseconds and is reduced to whole seconds, so both forms compare
    // on one scale.
    EXPECT_EQ(_catalogDateScore(QStringLiteral("1700000000123")), 1700000000);
    // a date or a time without its offset is the same instant in any zone the app runs in
    for (const char *zone : {"UTC0", "<IST>-5:30", "<HST>10"}) {
        // POSIX zone strings count hours west of UTC as positive, so "<IST>-5:30" lies ahead of
        // UTC and "<HST>10" behind it. The object needs a name: an unnamed temporary would be
        // destroyed before the checks below run.
        const tavoro::testing::ScopedZone local(zone);
        EXPECT_EQ(_catalogDateScore(QStringLiteral("2024-01-02")), QDate(2024, 1, 2).startOfDay(Qt::UTC).toSecsSinceEpoch()) << zone;
        EXPECT_EQ(_catalogDateScore(QStringLiteral("2024-01-02T10:30:00")), QDateTime(QDate(2024, 1, 2), QTime(10, 30), Qt::UTC).toSecsSinceEpoch())
            << zone;
        // An explicit offset is honoured: 10:30 at +02:00 is 08:30 UTC.
        EXPECT_EQ(_catalogDateScore(QStringLiteral("2024-01-02T10:30:00+02:00")),
                  QDateTime(QDate(2024, 1, 2), QTime(8, 30), Qt::UTC).toSecsSinceEpoch()) << zone;
    }
    EXPECT_EQ(_catalogDateScore(QStringLiteral("Null")), std::nullopt);
    EXPECT_EQ(_catalogDateScore(QStringLiteral("soon")), std::nullopt);
    // Empty candidates are passed over, and the year is the first four digits found, even inside a
    // longer run: x19991y gives 1999.
    EXPECT_EQ(_yearFrom({std::nullopt, QStringLiteral("x19991y")}), 1999);
    EXPECT_EQ(_yearFrom({QStringLiteral("n/a")}), std::nullopt);
}

TEST(HomeGenreComputation, PoolIsPaddedAndTurnsTwoPlacesAWeek)
{
    const QStringList editorial = discoveryGenreFamilyKeysByEditorialRank(DiscoveryContentKind::movie);
    const QStringList base = poolKeys(_rotatedGenreFamilyPool({}, DiscoveryContentKind::movie, 0));
    ASSERT_EQ(base.size(), 5);
    EXPECT_EQ(base.mid(0, 2), (QStringList{QStringLiteral("action"), QStringLiteral("comedy")}));
    const QStringList week1 = poolKeys(_rotatedGenreFamilyPool({}, DiscoveryContentKind::movie, 1));
    // Each week moves the start two places along the five families, so week 1 begins at the third
    // and the first two go to the back.
    EXPECT_EQ(week1, base.mid(2) + base.mid(0, 2));
    // Five weeks shift by ten places, two full turns of five, which brings back the starting
    // order.
    EXPECT_EQ(poolKeys(_rotatedGenreFamilyPool({}, DiscoveryContentKind::movie, 5)), base);

    // bad rows are skipped; scores below 1 do not count
    const QJsonArray rows{QJsonObject{{QStringLiteral("familyKey"), QStringLiteral("drama")}, {QStringLiteral("score"), QStringLiteral("3")}},
                          QJsonObject{{QStringLiteral("familyKey"), QStringLiteral("horror")}, {QStringLiteral("score"), 0}},
                          QJsonObject{{QStringLiteral("familyKey"), QStringLiteral("thriller")}, {QStringLiteral("score"), QStringLiteral("x")}},
                          QJsonObject{{QStringLiteral("score"), 4}}};
    // Only drama has a usable score, with its "3" read from text, so it leads and the remaining
    // places are padding.
    const QStringList seeded = poolKeys(_rotatedGenreFamilyPool(rows, DiscoveryContentKind::movie, 0));
    EXPECT_EQ(seeded.first(), QStringLiteral("drama"));
    // Just the two places after drama are checked, since horror may still turn up later as
    // padding.
    EXPECT_FALSE(seeded.mid(1, 2).contains(QStringLiteral("horror")));
}

TEST(HomeGenreComputation, RailWindowTurnsOnlyPastEighteen)
{
    QList<qint64> thirty;
    for (qint64 i = 1; i <= 30; ++i)
        thirty.append(i);
    // One period moves the window nine places, half of a full rail: 30 ids then start at 10 and
    // wrap round to end at 9.
    const QList<qint64> turned = _rotateRowWindow(thirty, 1);
    EXPECT_EQ(turned.first(), 10);
    EXPECT_EQ(turned.last(), 9);
    EXPECT_EQ(_rotateRowWindow(thirty.mid(0, 18), 3), thirty.mid(0, 18));
    // A negative period must wrap as well. Nine back from the start is index 21, which holds 22; a
    // bare C++ remainder would stay at -9 and point outside the list.
    EXPECT_EQ(_rotateRowWindow(thirty, -1).first(), 22);
}

TEST(HomeGenreComputation, NoHistoryGivesTheFirstTwoPoolFamiliesWithSixTitles)
{
    const QStringList pool = poolKeys(_rotatedGenreFamilyPool({}, DiscoveryContentKind::movie, 0));
    // comedy has five titles only, so the third family of the pool takes its place
    const QJsonArray movies = titles(pool.at(0), 6, 100) + titles(pool.at(1), 5, 200) + titles(pool.at(2), 7, 300) +
                              titles(pool.at(3), 8, 400);
    const QJsonObject out = homeGenreComputationInBackground(QJsonObject{{QStringLiteral("movies"), movies}});
    const QJsonArray rows = out.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    QStringList families{rows.at(0).toObject().value(QStringLiteral("familyKey")).toString(),
                         rows.at(1).toObject().value(QStringLiteral("familyKey")).toString()};
    QStringList expected{pool.at(0), pool.at(2)};
    // Pool order decides which families are chosen, but the rows come out by editorial rank, so
    // the expected pair is sorted the same way before comparing.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return discoveryGenreEditorialRank(a, DiscoveryContentKind::movie) < discoveryGenreEditorialRank(b, DiscoveryContentKind::movie);
    });
    EXPECT_EQ(families, expected);
    // Without history nothing is scored, so the two rails come from the padded pool alone.
    EXPECT_TRUE(out.value(QStringLiteral("movieScores")).toArray().isEmpty());
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("movie"));
}

TEST(HomeGenreComputation, WatchedMovieCountsOnceAndSinksToTheEnd)
{
    QJsonArray movies = titles(QStringLiteral("drama"), 8, 1);
    const QJsonObject out = homeGenreComputationInBackground(QJsonObject{
        {QStringLiteral("movies"), movies},
        {QStringLiteral("history"), QJsonArray{historyItem(QStringLiteral("movie"), 3), historyItem(QStringLiteral("movie"), 3)}}});
    EXPECT_EQ(scoreOf(out.value(QStringLiteral("movieScores")).toArray(), QStringLiteral("drama")), 1);
    EXPECT_EQ(out.value(QStringLiteral("watchedMovieIds")).toArray(), (QJsonArray{3}));
    const QJsonArray rows = out.value(QStringLiteral("rows")).toArray();
    // ASSERT leaves the test here, so the at(0) below never runs on an empty array.
    ASSERT_FALSE(rows.isEmpty());
    const QJsonObject drama = rows.at(0).toObject();
    EXPECT_EQ(drama.value(QStringLiteral("familyKey")).toString(), QStringLiteral("drama"));
    EXPECT_EQ(drama.value(QStringLiteral("score")).toInt(), 1);
    // A watched title stays on its rail and only loses its place to unwatched ones.
    EXPECT_EQ(idsOf(drama).last(), 3);
}

TEST(HomeGenreComputation, EachWatchedEpisodeCountsAndNamesFindTheirShow)
{
    const QJsonArray series{QJsonObject{{QStringLiteral("id"), 50}, {QStringLiteral("name"), QStringLiteral("Show Name")},
                                        {QStringLiteral("genre"), labelOf(QStringLiteral("crime"))}}};
    QJsonArray history;
    // The five episodes have ids of their own and no seriesId, so cutting "Show Name - S01E01"
    // down to the show's name is the only way to reach series 50.
    for (qint64 episode = 1; episode <= 5; ++episode)
        history.append(historyItem(QStringLiteral("series"), 1000 + episode, QStringLiteral("Show Name - S01E0%1").arg(episode)));
    // Episode 1001 appears again and must not add a sixth point. Repeats are dropped by episode,
    // not by show, or the score would be 1 instead of 5.
    history.append(historyItem(QStringLiteral("series"), 1001, QStringLiteral("Show Name - S01E01")));
    const QJsonObject out = homeGenreComputationInBackground(
        QJsonObject{{QStringLiteral("series"), series}, {QStringLiteral("history"), history}});
    EXPECT_EQ(scoreOf(out.value(QStringLiteral("seriesScores")).toArray(), QStringLiteral("crime")), 5);
    // Scores count episodes, but the watched list names the show, and only once.
    EXPECT_EQ(out.value(QStringLiteral("watchedSeriesIds")).toArray(), (QJsonArray{50}));
}

TEST(HomeGenreComputation, CategoryNamesGiveFamiliesWhenTheGenreIsEmpty)
{
    QJsonArray movies;
    // Six titles with an empty genre leave the category name as the only source of a family. "FR |
    // Horreur" loses its prefix, and the French word still leads to horror.
    for (qint64 id = 1; id <= 6; ++id) {
        QJsonObject m = movie(id, QStringLiteral("T%1").arg(id), QString());
        m.insert(QStringLiteral("categoryId"), QStringLiteral("9"));
        movies.append(m);
    }
    const QJsonObject out = homeGenreComputationInBackground(
        QJsonObject{{QStringLiteral("movies"), movies},
                    {QStringLiteral("movieCategories"), QJsonObject{{QStringLiteral("9"), QStringLiteral("FR | Horreur")}}},
                    {QStringLiteral("history"), QJsonArray{historyItem(QStringLiteral("movie"), 2)}}});
    EXPECT_EQ(scoreOf(out.value(QStringLiteral("movieScores")).toArray(), QStringLiteral("horror")), 1);
}

TEST(HomeGenreComputation, PopularTitlesLeadInTmdbOrderAndOneEntryPerPopularTitle)
{
    QJsonArray movies = titles(QStringLiteral("drama"), 6, 1);
    // These titles have no genre, so only a match with the popularity list can bring them into the
    // drama rail. All share the rating 9.5, so rating cannot settle their order.
    const auto popular = [](qint64 id, const QString &name, const QString &key, const QString &year = QStringLiteral("1995")) {
        QJsonObject m = movie(id, name, QString(), 9.5);
        m.insert(QStringLiteral("matchKey"), QJsonArray{1, key, year});
        return m;
    };
    movies.append(popular(20, QStringLiteral("EN: Heat"), QStringLiteral("heat")));
    movies.append(popular(21, QStringLiteral("FR: Heat"), QStringLiteral("heat")));
    movies.append(popular(22, QStringLiteral("Ronin"), QStringLiteral("ronin"), QStringLiteral("1998")));
    // a popular title of another year (more than one apart) is not the same film
    movies.append(popular(23, QStringLiteral("Ronin"), QStringLiteral("ronin"), QStringLiteral("2005")));
    // Entries are grouped by family key and their position is their rank. Ronin is listed first
    // here but added after Heat in the catalogue, so the test can tell the two orders apart.
    const QJsonObject popularity{
        {QStringLiteral("drama"), QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Ronin")}, {QStringLiteral("date"), QStringLiteral("1998-09-25")}},
                                             QJsonObject{{QStringLiteral("title"), QStringLiteral("Heat")}, {QStringLiteral("date"), QStringLiteral("1995-12-15")}}}}};
    const QJsonObject out = homeGenreComputationInBackground(QJsonObject{
        {QStringLiteral("movies"), movies},
        {QStringLiteral("moviePopularity"), popularity},
        {QStringLiteral("lang"), QStringLiteral("fr-FR")},
        {QStringLiteral("history"), QJsonArray{historyItem(QStringLiteral("movie"), 1)}}});
    const QJsonArray rows = out.value(QStringLiteral("rows")).toArray();
    ASSERT_FALSE(rows.isEmpty());
    const QList<qint64> ids = idsOf(rows.at(0));
    ASSERT_GE(ids.size(), 3);
    // Ronin ranks 0; of the two Heat entries the French one fits the French content language
    EXPECT_EQ(ids.at(0), 22);
    EXPECT_EQ(ids.at(1), 21);
    // Entry 20 is left out entirely, not just moved down, because 21 already stands for the same
    // popular title.
    EXPECT_FALSE(ids.contains(20));
    EXPECT_FALSE(ids.contains(23));
    // the watched title comes last
    EXPECT_EQ(ids.last(), 1);
}

TEST(HomeGenreComputation, SecondRailShowsTheFirstRailsTitlesLast)
{
    // titles 1-20 belong to both families, best rated first; two comedies of their own sit in
    // the middle of the comedy rail's order
    const QString both = labelOf(QStringLiteral("action")) + QStringLiteral(", ") + labelOf(QStringLiteral("comedy"));
    QJsonArray movies;
    // Ratings fall by a tenth per id, from 8.9 for title 1 to 7.0 for title 20, which makes the
    // expected order plain.
    for (qint64 id = 1; id <= 20; ++id)
        movies.append(movie(id, QStringLiteral("T%1").arg(id), both, 9.0 - double(id) / 10));
    // Title 10 has 8.0 and title 11 has 7.9, so 7.95 places both comedies between them, well
    // inside the first 18.
    movies.append(movie(21, QStringLiteral("C21"), labelOf(QStringLiteral("comedy")), 7.95));
    movies.append(movie(22, QStringLiteral("C22"), labelOf(QStringLiteral("comedy")), 7.95));
    const QJsonObject out = homeGenreComputationInBackground(QJsonObject{{QStringLiteral("movies"), movies}});
    const QJsonArray rows = out.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    // the pool's first family (action) is cut first, whatever the display order
    const bool actionFirst = rows.at(0).toObject().value(QStringLiteral("familyKey")).toString() == QStringLiteral("action");
    const QList<qint64> first = idsOf(rows.at(actionFirst ? 0 : 1));
    const QList<qint64> second = idsOf(rows.at(actionFirst ? 1 : 0));
    ASSERT_EQ(first.size(), 18);
    EXPECT_EQ(first.first(), 1);
    ASSERT_EQ(second.size(), 18);
    // Titles 19 and 20 are missing from the first rail too, yet 1 comes third. The best 18
    // comedies are 1 to 10, 21, 22 and 11 to 16, so 19 and 20 fall outside them, and shown titles
    // move back only within those 18.
    EXPECT_EQ(second.mid(0, 3), (QList<qint64>{21, 22, 1}));
}

// The index keeps what it works out on first use; a profile after another gets the rails a fresh
// computation gives it, whatever the one before asked for.
TEST(HomeGenreComputation, AKeptCatalogueIndexServesProfilesInTurn)
{
    QJsonArray movies = titles(QStringLiteral("drama"), 8, 1);
    for (const QJsonValue &m : titles(QStringLiteral("comedy"), 8, 100))
        movies.append(m);
    // the same id listed twice: its second entry alone is a thriller
    movies.append(movie(5, QStringLiteral("Again"), labelOf(QStringLiteral("thriller")), 9.0));
    for (const QJsonValue &m : titles(QStringLiteral("thriller"), 6, 200))
        movies.append(m);
    QJsonObject popular = movie(300, QStringLiteral("FR: Heat"), QString(), 8.0);
    popular.insert(QStringLiteral("matchKey"), QJsonArray{1, QStringLiteral("heat"), QStringLiteral("1995")});
    movies.append(popular);
    // This entry has no date, so there is only a title to match against the key "heat".
    const QJsonObject popularity{{QStringLiteral("comedy"), QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Heat")}}}}};

    HomeGenreComputationInput dramaFan;
    dramaFan.movies = _moviePayloadItemsFromRaw(movies);
    dramaFan.history = _historyPayloadItemsFromRaw(QJsonArray{historyItem(QStringLiteral("movie"), 1), historyItem(QStringLiteral("movie"), 2)});
    dramaFan.language = QStringLiteral("fr-FR");
    // Copying first keeps the catalogue and language equal for both profiles, which sharing one
    // index requires. Only history, popularity and period differ.
    HomeGenreComputationInput comedyFan = dramaFan;
    // Title 5 is the id listed twice, as drama and as thriller, so this history runs through the
    // duplicate entry.
    comedyFan.history = _historyPayloadItemsFromRaw(QJsonArray{historyItem(QStringLiteral("movie"), 100), historyItem(QStringLiteral("movie"), 5)});
    comedyFan.moviePopularity = _genrePopularityEntriesFromRaw(popularity);
    comedyFan.periodIndex = 3;

    // The catalogue, its kind and the language are fixed when the index is built; whatever varies
    // by profile is passed with each call.
    const HomeGenreCatalogIndex kept(dramaFan.movies, {}, DiscoveryContentKind::movie, dramaFan.language);
    const HomeGenreCatalogIndex noSeries({}, {}, DiscoveryContentKind::series, dramaFan.language);
    const auto throughKept = [&](const HomeGenreComputationInput &in) {
        return homeGenreComputation(kept, noSeries, HomeGenreProfileInput{in.history, in.moviePopularity, {}, in.periodIndex});
    };
    // Each profile runs again after the other, so anything the index kept from one that leaked
    // into the other would show as a difference.
    for (const HomeGenreComputationInput *in : {&dramaFan, &comedyFan, &dramaFan, &comedyFan}) {
        const QJsonObject fresh = homeGenreComputation(*in);
        // Two empty results would also be equal, so this makes sure the comparison below has rails
        // to compare.
        EXPECT_FALSE(fresh.value(QStringLiteral("rows")).toArray().isEmpty());
        EXPECT_EQ(throughKept(*in), fresh);
    }
}
