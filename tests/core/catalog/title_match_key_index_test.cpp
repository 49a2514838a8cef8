/*
 * Checks the index that finds a catalogue movie or series for a normalised title, a year or a TMDB
 * id. The first tests pin the stored form of a match key and the year rules on small lists, then
 * come word candidates, the fallback scan and the narrowing by year in large lists. The last tests
 * build random catalogues and require an index made for a few known queries to answer those
 * queries as the index of the whole catalogue does. Results are mostly reduced to record ids, so
 * list order and ids decide what a test expects.
 */
#include "core/catalog/title_match_key_index.h"

#include "catalog_test_printers.h"
#include "core/models/title_normalization.h"
#include "case_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <random>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

Movie matchMovie(qint64 id, const QString &name, std::optional<QString> year = std::nullopt,
                 std::optional<QString> added = std::nullopt, std::optional<qint64> tmdbId = std::nullopt)
{
    Movie m;
    m.streamId = id;
    m.name = name;
    m.year = std::move(year);
    m.added = std::move(added);
    m.tmdbId = tmdbId;
    return m;
}

// Reduces a match to its id, so that "no match" and a given film can be compared and printed in
// the same way.
std::optional<qint64> idOf(const std::optional<Movie> &m)
{
    return m ? std::optional<qint64>(m->streamId) : std::nullopt;
}

// Lets a char pointer in a case table stand for an optional year, with null as "no year" and not
// as an empty text.
std::optional<QString> yearText(const char *y)
{
    return y ? std::optional<QString>(QString::fromUtf8(y)) : std::nullopt;
}

}  // namespace

TEST(CatalogTitleMatchKeyForm, StoredArrayRoundTripsAndOtherFormsReadAsNone)
{
    const auto key = CatalogTitleMatchKey::build(u"Inception (2010)", std::nullopt);
    EXPECT_EQ(key.key, QStringLiteral("inception"));
    EXPECT_EQ(key.year, QStringLiteral("2010"));
    // The stored form has three places: the number 1, the key and the year. Without a year the
    // third place holds JSON null and is not left out, which is why the two-element array below
    // reads as none.
    EXPECT_EQ(key.toJson(), QJsonValue(QJsonArray{1, QStringLiteral("inception"), QStringLiteral("2010")}));
    EXPECT_EQ(CatalogTitleMatchKey::fromJson(key.toJson()), key);

    const auto noYear = CatalogTitleMatchKey::build(u"Inception", std::nullopt);
    EXPECT_EQ(noYear.toJson(), QJsonValue(QJsonArray{1, QStringLiteral("inception"), QJsonValue()}));

    // In order: another leading number, a fourth element, a number as key, a number as year, an
    // object in place of the array, and a missing year place.
    for (const char *bad : {R"([2,"inception","2010"])", R"([1,"inception","2010","x"])", R"([1,5,"2010"])",
                            R"([1,"inception",2010])", R"({"key":"inception"})", R"([1,"inception"])"}) {
        // Wrapped in an object so that arrays and objects alike are taken out as a QJsonValue, the
        // type that fromJson reads.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("{\"v\":") + bad + "}");
        EXPECT_EQ(CatalogTitleMatchKey::fromJson(doc.object().value(u"v")), std::nullopt) << bad;
    }
}

TEST(CatalogTitleMatchKeyForm, FallbackYearOnlyWhenTheTitleHasNone)
{
    EXPECT_EQ(CatalogTitleMatchKey::build(u"Heat 1995", QStringLiteral("2001")).year, QStringLiteral("1995"));
    // The fallback is kept as the full date text and not cut to its year.
    EXPECT_EQ(CatalogTitleMatchKey::build(u"Heat", QStringLiteral("1995-12-15")).year, QStringLiteral("1995-12-15"));
    Movie m = matchMovie(1, QStringLiteral("Heat"));
    m.releaseDate = QStringLiteral("1995-12-15");
    EXPECT_EQ(catalogMovieMatchKey(m).year, QStringLiteral("1995-12-15"));
    // A stored key goes before one built from the name, so the name "Heat" no longer plays a part.
    m.titleMatchKey = CatalogTitleMatchKey{QStringLiteral("stored"), std::nullopt};
    EXPECT_EQ(catalogMovieMatchKey(m).key, QStringLiteral("stored"));
}

struct DuplicateYearCase {
    const char *queryYear;
    std::optional<qint64> expected;
};

class TitleMatchDuplicateKeys : public ::testing::TestWithParam<DuplicateYearCase> {};

TEST_P(TitleMatchDuplicateKeys, ClosestYearWinsAndFirstWinsTies)
{
    // Both names lose their year and give the key "alpha beta gamma", so only the years 2010 and
    // 2011 can tell the two films apart.
    const auto index = CatalogMovieTitleMatchIndex::fromMovies(
        {matchMovie(1, QStringLiteral("Alpha Beta Gamma 2010")), matchMovie(2, QStringLiteral("Alpha Beta Gamma 2011"))});
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("alpha beta gamma"), yearText(GetParam().queryYear))), GetParam().expected);
}

// 2012 is one year from film 2 and two from film 1, so 2 wins; 2009 is the mirror case. 2014 is
// three years from the nearer one and finds nothing. Without a query year neither is closer and
// the first in the list is taken.
INSTANTIATE_TEST_SUITE_P(Years, TitleMatchDuplicateKeys,
                         ::testing::Values(DuplicateYearCase{"2011", 2}, DuplicateYearCase{"2010", 1},
                                           DuplicateYearCase{nullptr, 1}, DuplicateYearCase{"2012", 2},
                                           DuplicateYearCase{"2009", 1}, DuplicateYearCase{"2014", std::nullopt}),
    ::tavoro::testing::namedBy([](const DuplicateYearCase &c) { return std::string(c.queryYear ? c.queryYear : "no year"); }));

TEST(CatalogMovieTitleMatchIndex, SingleEntryAcceptsOneYearApartOnly)
{
    const auto index = CatalogMovieTitleMatchIndex::fromMovies({matchMovie(7, QStringLiteral("Inception"), QStringLiteral("2010"))});
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("inception"), QStringLiteral("2011"))), 7);
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("inception"), QStringLiteral("2012"))), std::nullopt);
    // A query without a year has nothing to compare, so the film's own year does not exclude it.
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("inception"), std::nullopt)), 7);
}

TEST(CatalogMovieTitleMatchIndex, UndatedMovieAddedLongBeforeTheFilmNeverMatches)
{
    // 2015-06-01 UTC
    const QString added = QStringLiteral("1433116800");
    const auto index = CatalogMovieTitleMatchIndex::fromMovies(
        {matchMovie(3, QStringLiteral("The Long Road Home"), std::nullopt, added)});
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("the long road home"), QStringLiteral("2018"))), std::nullopt);
    // Without "the" the key is no longer identical, so this checks that the added date also
    // excludes films found by their words.
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("long road home"), QStringLiteral("2018"))), std::nullopt);
    // Added in 2015 and sought as a film of 2016: one year of difference is still accepted, three
    // years as with 2018 are not.
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("the long road home"), QStringLiteral("2016"))), 3);

    // This series has neither a year nor an added date, so there is nothing that could rule out
    // 2018.
    const auto series = CatalogSeriesTitleMatchIndex::fromSeries({Series{.seriesId = 4, .name = QStringLiteral("The Long Road Home")}});
    EXPECT_TRUE(series.findMatch(QStringLiteral("the long road home"), QStringLiteral("2018")));
}

TEST(CatalogMovieTitleMatchIndex, WordCandidatesAndFallbackScanFindNearTitles)
{
    const auto index = CatalogMovieTitleMatchIndex::fromMovies(
        {matchMovie(1, QStringLiteral("Mission Impossible Dead Reckoning Part One 2023")),
         matchMovie(2, QStringLiteral("Something Else 2023"))});
    // Words shared: found without the fallback scan.
    EXPECT_EQ(idOf(index.findMatch(QStringLiteral("mission impossible dead reckoning part one"), std::nullopt, false)), 1);
    // Contained in a slightly longer key: only the fallback scan finds it.
    const auto contained = CatalogMovieTitleMatchIndex::fromMovies({matchMovie(5, QStringLiteral("Xabcdefghijklmnop"))});
    // The key is one letter longer than the query and both are a single word, so they have no word
    // in common and the word candidates stay empty.
    EXPECT_EQ(idOf(contained.findMatch(QStringLiteral("abcdefghijklmnop"), std::nullopt, false)), std::nullopt);
    EXPECT_EQ(idOf(contained.findMatch(QStringLiteral("abcdefghijklmnop"), std::nullopt, true)), 5);
}

TEST(CatalogMovieTitleMatchIndex, YearBucketNarrowsLargeCandidateSetsAndWidensSmallOnes)
{
    // 700 keys share "love"; only the one of 1999 survives the narrowing, and it is the one
    // that represents the query (same word set, same year).
    QList<Movie> many;
    // These records make "love" and "story" so common that the candidates exceed the limit above
    // which the year narrows them.
    for (int i = 0; i < 700; ++i)
        many.append(matchMovie(i + 1, QStringLiteral("Love Story %1").arg(i), QStringLiteral("2005")));
    many.append(matchMovie(900, QStringLiteral("Love Actually Story"), QStringLiteral("1999")));
    many.append(matchMovie(901, QStringLiteral("Story Love Actually"), QStringLiteral("2005")));
    const auto big = CatalogMovieTitleMatchIndex::fromMovies(many);
    // The query has the words of film 900 in another order, so no key is identical and the match
    // has to come from the word candidates. Film 901 has the same words but is of 2005.
    EXPECT_EQ(idOf(big.findMatch(QStringLiteral("love story actually"), QStringLiteral("1999"), false)), 900);
    // Without a year bucket for 2001, the candidates stay whole and the first word-set match wins.
    EXPECT_EQ(idOf(big.findMatch(QStringLiteral("love story actually"), std::nullopt, false)), 900);

    // Few candidates: the year's entries join them, so a key sharing no word is still tried
    // (it is found because its key contains the query key).
    const auto small = CatalogMovieTitleMatchIndex::fromMovies(
        {matchMovie(1, QStringLiteral("Zzyzx Road Movie"), QStringLiteral("2006")),
         matchMovie(2, QStringLiteral("Thequickbrownfoxjumps x"), QStringLiteral("2006"))});
    EXPECT_EQ(idOf(small.findMatch(QStringLiteral("thequickbrownfoxjumps"), QStringLiteral("2006"), false)), 2);
    // The same film is refused here because 1990 is sixteen years from 2006.
    EXPECT_EQ(idOf(small.findMatch(QStringLiteral("thequickbrownfoxjumps"), QStringLiteral("1990"), false)), std::nullopt);
}

TEST(CatalogMovieTitleMatchIndex, TmdbMovieTriesIdThenTitleThenOriginalTitle)
{
    const auto index = CatalogMovieTitleMatchIndex::fromMovies(
        {matchMovie(1, QStringLiteral("Le Fabuleux Destin d'Amélie Poulain"), QStringLiteral("2001")),
         matchMovie(2, QStringLiteral("Some Other Film"), QStringLiteral("2001"), std::nullopt, 99)});
    TmdbMovie byId{.id = 99, .title = QStringLiteral("Nothing Alike"), .releaseDate = QStringLiteral("2001-04-25")};
    // The title fits no film in the list, so this answer can only come from id 99, whose year
    // agrees.
    EXPECT_EQ(idOf(index.matchTmdbMovie(byId)), 2);
    // The id is there but the year is too far: title and original title are tried instead.
    TmdbMovie original{.id = 99, .title = QStringLiteral("Amelie"), .originalTitle = QStringLiteral(" Le Fabuleux Destin d'Amélie Poulain "),
                       .releaseDate = QStringLiteral("1990-01-01")};
    // 1990 is eleven years from 2001, which rules out film 2 by id and film 1 by its original
    // title as well.
    EXPECT_EQ(idOf(index.matchTmdbMovie(original)), std::nullopt);
    original.releaseDate = QStringLiteral("2001-04-25");
    // With the date now right, id 99 would lead to film 2 again; an id that is not in the list
    // forces the search on to the titles. The spaces around the original title must not prevent
    // the match.
    original.id = 5;
    EXPECT_EQ(idOf(index.matchTmdbMovie(original)), 1);

    const auto shows = CatalogSeriesTitleMatchIndex::fromSeries(
        {Series{.seriesId = 8, .name = QStringLiteral("La Casa de Papel"), .year = QStringLiteral("2017")}});
    TmdbShow show{.id = 1, .name = QStringLiteral("Money Heist"), .originalName = QStringLiteral("La Casa de Papel"),
                  .firstAirDate = QStringLiteral("2017-05-02")};
    // The original name equals the catalogue's name, yet no show is found: for series it is the
    // name that has to match, as the next check shows.
    EXPECT_FALSE(shows.matchTmdbShow(show));
    show.name = QStringLiteral("La casa de papel");
    EXPECT_EQ(shows.matchTmdbShow(show)->seriesId, 8);
}

TEST(CatalogMovieTitleMatchIndex, EmptyIndexAndEmptyKeysAnswerNone)
{
    const auto empty = CatalogMovieTitleMatchIndex::fromMovies({});
    EXPECT_FALSE(empty.findMatch(QStringLiteral("anything"), QStringLiteral("2000")));
    EXPECT_FALSE(empty.findByTmdbId(1, std::nullopt));
    EXPECT_FALSE(empty.matchTmdbMovie(TmdbMovie{.id = 1, .title = QStringLiteral("Anything")}));
    // A name of symbols alone leaves an empty key, and such a film cannot be found even by its
    // TMDB id 4.
    const auto symbols = CatalogMovieTitleMatchIndex::fromMovies({matchMovie(1, QStringLiteral("!!!"), std::nullopt, std::nullopt, 4)});
    EXPECT_FALSE(symbols.findByTmdbId(4, std::nullopt));
    EXPECT_FALSE(symbols.findMatch(QString(), std::nullopt));
}

TEST(CatalogMovieTitleMatchIndex, RepeatedRecordIdKeepsItsPlaceAndTakesTheLaterEntry)
{
    const auto index = CatalogMovieTitleMatchIndex::fromMovies(
        {matchMovie(1, QStringLiteral("Love Story Alpha"), QStringLiteral("2005")),
         matchMovie(1, QStringLiteral("Love Story Beta"), QStringLiteral("1999"))});
    // Both records have id 1. The query has the words of the second one, so returning the first
    // record for that id would show up in the name.
    const auto found = index.findMatch(QStringLiteral("beta love story"), QStringLiteral("1999"), false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, QStringLiteral("Love Story Beta"));

    // narrowing by year goes by record id: an id with an entry of that year stays
    QList<Movie> many;
    many.append(matchMovie(5000, QStringLiteral("Love Gamma Delta"), QStringLiteral("2005")));
    for (int i = 0; i < 700; ++i)
        many.append(matchMovie(i + 1, QStringLiteral("Love Story %1").arg(i), QStringLiteral("2005")));
    many.append(matchMovie(5000, QStringLiteral("Delta Love Gamma Story"), QStringLiteral("1999")));
    const auto big = CatalogMovieTitleMatchIndex::fromMovies(many);
    // Id 5000 first appears at the front with 2005 and again at the end with 1999. Its 1999 entry
    // has to keep the id among the candidates, and the record returned has to be that later one.
    const auto narrowed = big.findMatch(QStringLiteral("gamma delta love story"), QStringLiteral("1999"), false);
    ASSERT_TRUE(narrowed);
    EXPECT_EQ(narrowed->name, QStringLiteral("Delta Love Gamma Story"));
}

namespace {

// Random films over a small vocabulary, so that keys repeat, contain one another and share
// words with hundreds of others (past the year narrowing's limit).
QList<Movie> randomMatchCatalogue(std::mt19937 &rng, int count, bool repeatIds)
{
    // The order matters: places 1 to 4, "love", "story", "dark" and "night", are the common words
    // that the name loop below prefers.
    static const QStringList words{
        QStringLiteral("the"),     QStringLiteral("love"),  QStringLiteral("story"), QStringLiteral("dark"),
        QStringLiteral("night"),   QStringLiteral("of"),    QStringLiteral("a"),     QStringLiteral("return"),
        QStringLiteral("king"),    QStringLiteral("2"),     QStringLiteral("part"),  QStringLiteral("ii"),
        QStringLiteral("summer"),  QStringLiteral("road"),  QStringLiteral("home"),  QStringLiteral("le"),
        QStringLiteral("amour"),   QStringLiteral("x"),     QStringLiteral("city"),  QStringLiteral("lost"),
        QStringLiteral("thequickbrownfox"), QStringLiteral("jumpsoverthelazydog"),   QStringLiteral("zed")};
    // Gives 0 to n - 1, so n has to be at least 1.
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QList<Movie> out;
    for (int i = 0; i < count; ++i) {
        QStringList name;
        // mostly common words so some words reach many hundreds of keys
        const int length = 1 + pick(4);
        // One word in three comes from the whole vocabulary, the others from the four common ones.
        // Names may repeat a word.
        for (int w = 0; w < length; ++w)
            name.append(words[pick(3) == 0 ? pick(int(words.size())) : 1 + pick(4)]);
        std::optional<QString> year;
        // Three films in four get a year from 1990 to 2014.
        if (pick(4) != 0)
            year = QString::number(1990 + pick(25));
        std::optional<QString> added;
        // Half of the undated films get an added date, the first of January of a year from 1995 to
        // 2024, so that the rule for undated films is reached too.
        if (!year && pick(2) == 0)
            added = QString::number(QDateTime(QDate(1995 + pick(30), 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
        std::optional<qint64> tmdb;
        // Ids are drawn from a range about a quarter of the count: of 3000 films about 1000 get an
        // id from 1 to 751, so many share one.
        if (pick(3) == 0)
            tmdb = 1 + pick(count / 4 + 1);
        // With repeatIds, about one film in ten takes an id from 1 to i + 1, which is mostly that
        // of an earlier film.
        const qint64 id = repeatIds && pick(10) == 0 ? 1 + pick(i + 1) : i + 1;
        out.append(matchMovie(id, name.join(u' '), year, added, tmdb));
    }
    return out;
}

}  // namespace

// An index of only the films that can answer some keys gives each of those keys, with and
// without the fallback scan, and each TMDB id the answer of the whole catalogue's index.
TEST(CatalogMovieTitleMatchIndex, IndexForQueriesAnswersAsTheWholeIndex)
{
    struct Case {
        unsigned seed;
        int films;
        bool repeatIds;
    };
    // From 40 to 5000 films, so that the candidate sets fall on both sides of the narrowing limit;
    // 3000 films are run with unique and with repeated ids.
    for (const Case c : {Case{1, 40, false}, Case{2, 400, false}, Case{3, 3000, false}, Case{4, 3000, true},
                         Case{5, 5000, false}, Case{6, 200, true}}) {
        SCOPED_TRACE(c.seed);
        std::mt19937 rng(c.seed);
        const QList<Movie> films = randomMatchCatalogue(rng, c.films, c.repeatIds);
        const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        // queries: film names as they are, with a word more or less, joined into long words, unknown
        QStringList keys;
        for (int q = 0; q < 60; ++q) {
            QString name = films[pick(int(films.size()))].name;
            // Taking "love story" as the name: unchanged, "love story lost", "story", "lovestory"
            // or "unheard love story". Dropping the first word of a one-word name leaves an empty
            // text, so empty queries can occur as well.
            switch (pick(5)) {
            case 1: name += QStringLiteral(" lost"); break;
            case 2: name = name.section(u' ', 1); break;
            case 3: name.remove(u' '); break;
            case 4: name = QStringLiteral("unheard ") + name; break;
            default: break;
            }
            keys.append(normalizeForComparison(name));
        }
        // This word is not in the vocabulary but begins with one of its long words, so it shares
        // letters with some names and no whole word.
        keys.append(normalizeForComparison(QStringLiteral("thequickbrownfoxjumps")));
        QSet<qint64> tmdbIds;
        // The range ends one above the largest id a film can have: with 40 films they use 1 to 11
        // and the queries 1 to 12. Repeated draws merge in the set, so there may be fewer than 20.
        for (int t = 0; t < 20; ++t)
            tmdbIds.insert(1 + pick(c.films / 4 + 2));
        const auto whole = CatalogMovieTitleMatchIndex::fromMovies(films);
        // Built from the keys and ids that are asked below, and held only to those; the comparison
        // says nothing about other queries.
        const auto part = CatalogMovieTitleMatchIndex::forQueries(films, keys, tmdbIds);
        // the same films read one at a time, as from a file
        const auto streamed = CatalogMovieTitleMatchIndex::forQueries(
            [&films](const std::function<void(const Movie &)> &visit) {
                // Starts from the first film on each call, so the visit can be repeated and gives
                // the same order.
                for (const Movie &film : films)
                    visit(film);
            },
            keys, tmdbIds);
        // 1990 and 2014 are the first and last years a film can have, and 2050 is beyond them,
        // where dated films have to be refused.
        const std::optional<QString> years[] = {std::nullopt, QStringLiteral("1990"), QStringLiteral("2001"),
                                                QStringLiteral("2014"), QStringLiteral("2050")};
        int found = 0;
        for (const QString &key : keys)
            for (const auto &year : years)
                for (const bool scan : {false, true}) {
                    const auto expected = whole.findMatch(key, year, scan);
                    found += expected ? 1 : 0;
                    for (const auto *index : {&part, &streamed}) {
                        const auto got = index->findMatch(key, year, scan);
                        ASSERT_EQ(idOf(got), idOf(expected)) << key.toStdString() << " " << year.value_or("-").toStdString() << scan;
                        // In catalogues with repeated ids, equal ids do not prove that the same
                        // entry was returned, so the name is compared as well.
                        if (got)
                            EXPECT_EQ(got->name, expected->name);
                    }
                }
        for (const qint64 id : tmdbIds)
            for (const auto &year : years) {
                const auto expected = whole.findByTmdbId(id, year);
                for (const auto *index : {&part, &streamed}) {
                    const auto got = index->findByTmdbId(id, year);
                    ASSERT_EQ(idOf(got), idOf(expected)) << id;
                    if (got)
                        EXPECT_EQ(got->name, expected->name);
                }
            }
        // Agreement would mean nothing if the whole index found no film at all, so each catalogue
        // has to give at least one match.
        EXPECT_GT(found, 0);
    }
}

// The year narrowing goes by whether the whole catalogue has films of the query's year, also
// when none of them shares a word with the query.
TEST(CatalogMovieTitleMatchIndex, IndexForQueriesNarrowsByTheWholeCataloguesYears)
{
    QList<Movie> films;
    for (int i = 0; i < 700; ++i)
        films.append(matchMovie(i + 1, QStringLiteral("Love Story %1").arg(i), QStringLiteral("2005")));
    // Undated and without an added date, so a query's year does not refuse this film by itself; it
    // can only be lost through the narrowing.
    films.append(matchMovie(800, QStringLiteral("Love Actually Story")));
    films.append(matchMovie(801, QStringLiteral("Zzyzx Road"), QStringLiteral("1999")));
    const QString key = QStringLiteral("love story actually");
    const auto whole = CatalogMovieTitleMatchIndex::fromMovies(films);
    // Film 801 shares no word with the one key asked here, so its year 1999 must be taken into
    // account although the film itself can never be an answer.
    const auto part = CatalogMovieTitleMatchIndex::forQueries(films, {key}, {});
    // 1999 is the year of the unrelated film alone, 2005 that of 700 films sharing two words with
    // the key, and 2001 that of no film.
    for (const char *year : {"1999", "2005", "2001"})
        for (const bool scan : {false, true}) {
            SCOPED_TRACE(year);
            EXPECT_EQ(idOf(part.findMatch(key, yearText(year), scan)), idOf(whole.findMatch(key, yearText(year), scan)));
        }
    // the undated film is cut by the year of the unrelated one, and only the fallback scan finds it
    EXPECT_EQ(idOf(part.findMatch(key, yearText("1999"), false)), std::nullopt);
    EXPECT_EQ(idOf(part.findMatch(key, yearText("1999"), true)), 800);
}
