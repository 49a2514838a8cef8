/*
 * Checks how catalogue records are read from provider JSON, written back and copied. Most tests
 * push a raw literal through vodJsonObject into a record's fromJson and compare single fields or
 * the whole record, so the records' equality operators carry much of the weight. The literals mix
 * text, numbers, nulls and unusable kinds, because the readers convert what they can and otherwise
 * fall back to an empty optional or a default. Round trips feed toJsonText back into fromJson, and
 * the SeriesInfo tests check how episodes are grouped into seasons and then flattened into one
 * order.
 */
#include "core/models/catalog_title_match_key.h"
#include "core/models/movie.h"
#include "core/models/movie_info.h"
#include "core/models/series.h"
#include "core/models/series_info.h"

#include "model_test_printers.h"
#include "case_names.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// A literal with a syntax error records a failure and prints its text, but the helper still
// returns: object() of a null document is an empty object, so the caller's expectations then run
// against defaults.
QJsonObject vodJsonObject(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// The accepted form is an array of exactly three elements: the number 1, a title string, and a
// year that is a string or null.
TEST(CatalogTitleMatchKey, OnlyTheExactArrayFormIsAccepted)
{
    const CatalogTitleMatchKey key{QStringLiteral("the matrix"), QStringLiteral("1999")};
    EXPECT_EQ(key.toJson(), QJsonValue(QJsonArray{1, QStringLiteral("the matrix"), QStringLiteral("1999")}));
    EXPECT_EQ(CatalogTitleMatchKey::fromJson(key.toJson()), key);
    const CatalogTitleMatchKey noYear{QStringLiteral("dune"), std::nullopt};
    EXPECT_EQ(CatalogTitleMatchKey::fromJson(noYear.toJson()), noYear);
    // Each entry breaks one condition: a leading 2, two elements, four elements, a number as
    // title, a number as year, the text "1" in front, and an object in place of the array. Nothing
    // is repaired; the whole key becomes nullopt.
    for (const char *bad : {R"([2,"a",null])", R"([1,"a"])", R"([1,"a",null,4])", R"([1,5,null])",
                            R"([1,"a",1999])", R"(["1","a",null])", R"({"a":1})"}) {
        // The fragment is wrapped as member "v" and taken out again, so that the key reader gets a
        // QJsonValue even for the entry that is an object.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(R"({"v":)") + bad + "}");
        EXPECT_EQ(CatalogTitleMatchKey::fromJson(doc.object().value(u"v")), std::nullopt) << bad;
    }
}

TEST(Movie, BackdropOnlyFromNonEmptyList)
{
    // A Movie takes element 0 of an array and nothing else. A bare string and an empty list give
    // none, and in [null,"b"] the later "b" is not searched for.
    EXPECT_EQ(Movie::fromJson(vodJsonObject(R"({"backdrop_path":"https://x/b.jpg"})")).backdrop, std::nullopt);
    EXPECT_EQ(Movie::fromJson(vodJsonObject(R"({"backdrop_path":[]})")).backdrop, std::nullopt);
    EXPECT_EQ(Movie::fromJson(vodJsonObject(R"({"backdrop_path":[null,"b"]})")).backdrop, std::nullopt);
    EXPECT_EQ(Movie::fromJson(vodJsonObject(R"({"backdrop_path":["a","b"]})")).backdrop, QStringLiteral("a"));
    // MovieInfo is more lenient than Movie with the same key: it accepts a bare string and trims
    // the blanks around it.
    EXPECT_EQ(MovieInfo::fromJson(vodJsonObject(R"({"backdrop_path":" https://x/b.jpg "})")).backdrop,
              QStringLiteral("https://x/b.jpg"));
}

struct TmdbIdCase {
    const char *json;
    std::optional<qint64> expected;
};

class ProviderTmdbId : public ::testing::TestWithParam<TmdbIdCase> {};

TEST_P(ProviderTmdbId, FirstPositiveIdAtTopOrInInfo)
{
    // The same object goes through both types, so a change to the id lookup in one of them alone
    // shows up here.
    EXPECT_EQ(Movie::fromJson(vodJsonObject(GetParam().json)).tmdbId, GetParam().expected);
    EXPECT_EQ(Series::fromJson(vodJsonObject(GetParam().json)).tmdbId, GetParam().expected);
}

// An unusable candidate does not end the search: with "tmdb_id":0 or -5 the reader goes on to
// info.tmdb and gives 603, and with null it goes on to "tmdbId" and gives 77. Digits sent as text
// count as a number, "abc" does not, and an "info" that is text instead of an object is passed
// over.
INSTANTIATE_TEST_SUITE_P(Keys, ProviderTmdbId,
                         ::testing::Values(TmdbIdCase{R"({"tmdb_id":"603"})", 603},
                                           TmdbIdCase{R"({"tmdb_id":0,"info":{"tmdb":603}})", 603},
                                           TmdbIdCase{R"({"tmdb_id":-5,"info":{"tmdb":603}})", 603},
                                           TmdbIdCase{R"({"tmdb_id":null,"tmdbId":"77"})", 77},
                                           TmdbIdCase{R"({"themoviedb_id":12})", 12},
                                           TmdbIdCase{R"({"tmdb":"abc"})", std::nullopt},
                                           TmdbIdCase{R"({"info":"x"})", std::nullopt}),
    ::tavoro::testing::namedBy([](const TmdbIdCase &c) { return std::string(c.json); }));

TEST(Movie, ReadsProviderShapes)
{
    // The kinds are crossed on purpose: stream_id arrives as text and becomes a number, while 3.9,
    // 1700000000, 4 and 2021 arrive as numbers and become text without a changed digit. The blanks
    // in " 7.8 " must not stop the rating from being parsed.
    const Movie m = Movie::fromJson(vodJsonObject(R"({"stream_id":"15","name":"Dune","rating":" 7.8 ","rating_5based":3.9,
        "added":1700000000,"category_id":4,"container_extension":"mkv","year":2021,"plot":null})"));
    EXPECT_EQ(m.streamId, 15);
    EXPECT_EQ(m.rating, 7.8);
    EXPECT_EQ(m.rating5based, QStringLiteral("3.9"));
    EXPECT_EQ(m.added, QStringLiteral("1700000000"));
    EXPECT_EQ(m.categoryId, QStringLiteral("4"));
    EXPECT_EQ(m.year, QStringLiteral("2021"));
    EXPECT_EQ(m.plot, std::nullopt);
    // Text that is no number gives no rating instead of 0, so an unrated movie stays distinct from
    // one rated zero.
    EXPECT_EQ(Movie::fromJson(vodJsonObject(R"({"rating":"N/A"})")).rating, std::nullopt);
}

TEST(Movie, WrittenFormHasMatchFirstOnlyWhenSet)
{
    Movie m;
    m.streamId = 3;
    m.name = QStringLiteral("Heat");
    m.rating = 8.3;
    m.backdrop = QStringLiteral("b.jpg");
    m.tmdbId = 949;
    const QByteArray plain = m.toJsonText();
    // Member order is part of the written form. A QJsonObject keeps its keys sorted and would put
    // backdrop_path ahead of stream_id, so this order cannot come from serialising one.
    EXPECT_TRUE(plain.startsWith(R"({"stream_id":3,"name":"Heat",)")) << plain.constData();
    EXPECT_FALSE(plain.contains("_match"));
    EXPECT_TRUE(plain.contains(R"("rating":8.3,)"));
    // The single backdrop is written as a one-element list, the form that Movie::fromJson accepts,
    // and the unset direct_url is written as null instead of being left out. The closing brace in
    // the fragment pins these three as the last members.
    EXPECT_TRUE(plain.contains(R"("backdrop_path":["b.jpg"],"tmdb_id":949,"direct_url":null})"));
    EXPECT_EQ(Movie::fromJson(QJsonDocument::fromJson(plain).object()), m);

    m.titleMatchKey = CatalogTitleMatchKey{QStringLiteral("heat"), QStringLiteral("1995")};
    const QByteArray keyed = m.toJsonText();
    // A set key goes in front of all other members, in its array form [1,title,year]; an unset one
    // leaves no trace, as the check on the plain text shows.
    EXPECT_TRUE(keyed.startsWith(R"({"_match":[1,"heat","1995"],"stream_id":3,)")) << keyed.constData();
    EXPECT_EQ(Movie::fromJson(QJsonDocument::fromJson(keyed).object()), m);
}

TEST(Movie, ValuesOfWrongKindsGiveDefaults)
{
    const Movie m = Movie::fromJson(vodJsonObject(R"({"_match":"heat","stream_id":{},"name":[],"stream_icon":{},"rating":[7],
        "rating_5based":{},"added":[],"category_id":{},"container_extension":[],"genre":{},"plot":[],"cast":{},
        "director":[],"releaseDate":{},"year":[],"duration":{},"backdrop_path":{},"tmdb_id":[],"direct_url":{}})"));
    // Comparing with a default-built Movie covers all the listed keys at once: a value of the
    // wrong kind neither throws nor leaks into another field.
    EXPECT_EQ(m, Movie());
    // The two-element _match is refused as a whole, just as when the key is read alone, and a
    // Series does not take a bare string as backdrop either.
    const Series s = Series::fromJson(vodJsonObject(R"({"_match":[1,"x"],"series_id":"x","name":{},"cover":[],"rating":{},
        "backdrop_path":"b","year":[],"last_modified":{}})"));
    EXPECT_EQ(s, Series());
    EXPECT_EQ(Episode::fromJson(vodJsonObject(R"({"id":{},"episode_num":"x","title":[],"info":[],"season":"two"})")), Episode());
}

TEST(Movie, CopyWithYearDropsMatchKeyUnlessGiven)
{
    Movie m;
    m.name = QStringLiteral("Heat");
    m.titleMatchKey = CatalogTitleMatchKey{QStringLiteral("heat"), std::nullopt};
    // The match key contains a year, so changing the year alone would leave a key that disagrees
    // with the record. The copy drops it and does not derive {heat, 1995} by itself; a caller who
    // wants a key passes one.
    EXPECT_EQ(m.copyWith({.year = QStringLiteral("1995")}).titleMatchKey, std::nullopt);
    const CatalogTitleMatchKey fresh{QStringLiteral("heat"), QStringLiteral("1995")};
    // Designated initialisers have to follow the declaration order of the argument struct, so
    // titleMatchKey must stand before year here.
    const Movie both = m.copyWith({.titleMatchKey = fresh, .year = QStringLiteral("1995")});
    EXPECT_EQ(both.titleMatchKey, fresh);
    EXPECT_EQ(both.year, QStringLiteral("1995"));
    // The icon is not part of the key, so this copy keeps the key it had.
    const Movie icon = m.copyWith({.streamIcon = QStringLiteral("i.png")});
    EXPECT_EQ(icon.titleMatchKey, m.titleMatchKey);
    EXPECT_EQ(icon.streamIcon, QStringLiteral("i.png"));
}

TEST(Movie, DiscoveryFieldsReadOnlyTheLightSet)
{
    // The input does hold a plot and a usable backdrop list. That they stay unset shows that this
    // reader skips them, where fromJson would take both.
    const Movie m = Movie::discoveryFields(
        vodJsonObject(R"({"stream_id":5,"name":"X","plot":"p","genre":"Drama","backdrop_path":["b"],"tmdb_id":9})"));
    EXPECT_EQ(m.streamId, 5);
    EXPECT_EQ(m.genre, QStringLiteral("Drama"));
    EXPECT_EQ(m.tmdbId, 9);
    EXPECT_EQ(m.plot, std::nullopt);
    EXPECT_EQ(m.backdrop, std::nullopt);
}

TEST(Series, KeepsRatingAsTextAndRoundTrips)
{
    const Series s = Series::fromJson(vodJsonObject(R"({"_match":[1,"dark",null],"series_id":"8","name":"Dark",
        "rating":8.7,"cover":"c.jpg","backdrop_path":["b.jpg"],"tmdb_id":"0","last_modified":"1700"})"));
    // Movie parses its rating into a double, but Series keeps it as text, so the JSON number 8.7
    // becomes "8.7".
    EXPECT_EQ(s.rating, QStringLiteral("8.7"));
    EXPECT_EQ(s.tmdbId, std::nullopt);
    // Asserted first because the comparison of the copy's key with the original's would also hold
    // for two empty keys.
    ASSERT_TRUE(s.titleMatchKey);
    EXPECT_EQ(Series::fromJson(QJsonDocument::fromJson(s.toJsonText()).object()), s);
    EXPECT_TRUE(s.toJsonText().startsWith(R"({"_match":[1,"dark",null],"series_id":8,)"));
    const Series c = s.copyWith({.cover = QStringLiteral("n.jpg"), .tmdbId = 70523});
    EXPECT_EQ(c.cover, QStringLiteral("n.jpg"));
    EXPECT_EQ(c.tmdbId, 70523);
    EXPECT_EQ(c.titleMatchKey, s.titleMatchKey);
}

TEST(MovieInfo, CleansTextsAndPicksFirstImage)
{
    // Texts are trimmed before they are judged, and the word NULL sent as text counts as no value.
    // vote_average is enough to fill the rating, and the null movie_image passes the choice of
    // image on to cover_big.
    const MovieInfo i = MovieInfo::fromJson(vodJsonObject(R"({"plot":" NULL ","cast":" A, B ","vote_average":"6.5",
        "movie_image":null,"cover_big":"  big.jpg ","releasedate":"2020-01-02","backdrop_path":["x.jpg"]})"));
    EXPECT_EQ(i.plot, std::nullopt);
    EXPECT_EQ(i.cast, QStringLiteral("A, B"));
    EXPECT_EQ(i.rating, 6.5);
    EXPECT_EQ(i.image, QStringLiteral("big.jpg"));
    EXPECT_EQ(i.releaseDate, QStringLiteral("2020-01-02"));
    EXPECT_EQ(i.backdrop, QStringLiteral("x.jpg"));

    // Empty text counts as absent too, so the other keys get their turn: movie_image "" yields to
    // cover_big and plot "" to description. actors and release_date are alternative names for cast
    // and releasedate.
    const MovieInfo empties = MovieInfo::fromJson(vodJsonObject(
        R"({"movie_image":"","cover_big":"big.jpg","plot":"","description":"Told here.","actors":"C, D","release_date":"1999"})"));
    EXPECT_EQ(empties.image, QStringLiteral("big.jpg"));
    EXPECT_EQ(empties.plot, QStringLiteral("Told here."));
    EXPECT_EQ(empties.cast, QStringLiteral("C, D"));
    EXPECT_EQ(empties.releaseDate, QStringLiteral("1999"));
}

TEST(Episode, IdPlotAndImageFallbacks)
{
    // The id is the JSON number 12.0 and must come out as "12", without the fraction. Both the
    // blank plot and the blank cover count as missing, so the plot comes from info.overview,
    // trimmed, and the image from info.still_path.
    const Episode e = Episode::fromJson(vodJsonObject(R"({"id":12.0,"episode_num":"3","title":"Pilot","plot":"  ",
        "info":{"overview":" From info ","duration":"00:45:00","cover":" ","still_path":"s.jpg"}})"));
    EXPECT_EQ(e.id, QStringLiteral("12"));
    EXPECT_EQ(e.episodeNum, 3);
    EXPECT_EQ(e.plot, QStringLiteral("From info"));
    EXPECT_EQ(e.duration, QStringLiteral("00:45:00"));
    EXPECT_EQ(e.image, QStringLiteral("s.jpg"));
    // An episode without an id has an empty string there, not an optional, so callers must test
    // for emptiness.
    EXPECT_EQ(Episode::fromJson(vodJsonObject(R"({"title":"x"})")).id, QString());
    // stream_id stands in for a missing id and is trimmed.
    EXPECT_EQ(Episode::fromJson(vodJsonObject(R"({"stream_id":" 77 "})")).id, QStringLiteral("77"));

    // what toJson writes under "image" is found again from the episode object
    const Episode back = Episode::fromJson(QJsonDocument::fromJson(e.toJsonText()).object());
    EXPECT_EQ(back.image, e.image);
    EXPECT_EQ(back.plot, e.plot);
    // Unlike image and plot, the duration is not found again after the round trip, which is why
    // the fields are compared one by one here and not as whole records.
    EXPECT_EQ(back.duration, std::nullopt);
    EXPECT_TRUE(e.toJsonText().startsWith(R"({"id":"12","episode_num":3,"title":"Pilot",)"));
}

struct EpisodeIdCase {
    const char *a;
    const char *b;
    bool match;
};

class EpisodeIdsMatch : public ::testing::TestWithParam<EpisodeIdCase> {};

TEST_P(EpisodeIdsMatch, TextOrWholeNumber)
{
    EXPECT_EQ(episodeIdsMatch(QString::fromLatin1(GetParam().a), QString::fromLatin1(GetParam().b)),
              GetParam().match);
}

// Equal text matches as it is, which is how "abc" and "nan" match themselves; as floating-point
// numbers two NaNs would never be equal. Otherwise both sides are read as numbers with the
// fraction cut off, so "12.9" matches "12". Empty text is not read as 0 and so does not match "0".
INSTANTIATE_TEST_SUITE_P(Ids, EpisodeIdsMatch,
                         ::testing::Values(EpisodeIdCase{"12", " 12", true}, EpisodeIdCase{"12", "12.0", true},
                                           EpisodeIdCase{"12.9", "12", true}, EpisodeIdCase{"12", "13", false},
                                           EpisodeIdCase{"abc", "abd", false}, EpisodeIdCase{"abc", "abc", true},
                                           EpisodeIdCase{"", "0", false}, EpisodeIdCase{"nan", "nan", true}),
    ::tavoro::testing::namedBy([](const EpisodeIdCase &c) { return std::string(c.a) + " vs " + c.b; }));

TEST(SeriesInfo, SeasonsFromListOrKeyedObject)
{
    // Without season numbers in the episodes, a list's index becomes its season number, counting
    // from 0. The stray 7 is no object and is dropped, which leaves one episode. With no info
    // object, the series id comes from the argument 44.
    const SeriesInfo fromList =
        SeriesInfo::fromJson(vodJsonObject(R"({"episodes":[[{"id":"1"}],[{"id":"2"},7]]})"), 44);
    ASSERT_EQ(fromList.seasons.size(), 2);
    EXPECT_EQ(fromList.seasons[0].number, 0);
    EXPECT_EQ(fromList.seasons[1].number, 1);
    EXPECT_EQ(fromList.seasons[1].episodes.size(), 1);
    EXPECT_EQ(fromList.series.seriesId, 44);

    // Seasons come out sorted by number. "extra" is no number and becomes season 0; "1" holds an
    // object whose values are taken as episodes; "3" holds text and still makes a season, an empty
    // one. The series_id "9" in info wins over the argument 44.
    const SeriesInfo keyed = SeriesInfo::fromJson(
        vodJsonObject(R"({"info":{"name":"Dark","series_id":"9","backdrop_path":["b"]},
                "episodes":{"2":[{"id":"20"}],"1":{"a":{"id":"10"}},"extra":[{"id":"x"}],"3":"bad"}})"), 44);
    ASSERT_EQ(keyed.seasons.size(), 4);
    EXPECT_EQ(keyed.seasons[0].number, 0);
    EXPECT_EQ(keyed.seasons[0].episodes[0].id, QStringLiteral("x"));
    EXPECT_EQ(keyed.seasons[1].number, 1);
    EXPECT_EQ(keyed.seasons[2].number, 2);
    EXPECT_TRUE(keyed.seasons[3].episodes.isEmpty());
    EXPECT_EQ(keyed.series.seriesId, 9);
    EXPECT_EQ(keyed.series.name, QStringLiteral("Dark"));
    EXPECT_EQ(keyed.series.backdrop, QStringLiteral("b"));
}

// Keys that read as one number name one season, as in the list form: "1" and "01", "0" and a
// key that is no number.
TEST(SeriesInfo, KeyedSeasonsOfOneNumberAreOneSeason)
{
    const SeriesInfo info = SeriesInfo::fromJson(
        vodJsonObject(R"({"episodes":{"1":[{"id":"a"}],"01":[{"id":"b"}],"0":[{"id":"c"}],"":[{"id":"d"}],"2":[]}})"), 5);
    ASSERT_EQ(info.seasons.size(), 3);
    // Episodes of merged keys follow the sorted key order of QJsonObject, which is "", "0", "01",
    // "1", "2". So d comes before c and b before a, although the text lists a first.
    const std::pair<qint64, QStringList> expected[] = {{0, {"d", "c"}}, {1, {"b", "a"}}, {2, {}}};
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(info.seasons[i].number, expected[i].first);
        QStringList ids;
        for (const Episode &e : info.seasons[i].episodes)
            ids << e.id;
        EXPECT_EQ(ids, expected[i].second) << i;
    }
}

TEST(SeriesInfo, ListOfListsTakesEachEpisodesOwnSeason)
{
    // A season given by the episode, as 1 or as "1", overrides the list position; by position
    // these two lists would be seasons 0 and 1.
    const SeriesInfo own = SeriesInfo::fromJson(
        vodJsonObject(R"({"info":{"category_id":20,"last_modified":"1690000200"},
                "episodes":[[{"id":"1","season":1},{"id":"2","season":"1"}],[{"id":"3","season":2}]]})"), 5);
    ASSERT_EQ(own.seasons.size(), 2);
    EXPECT_EQ(own.seasons[0].number, 1);
    EXPECT_EQ(own.seasons[0].episodes.size(), 2);
    EXPECT_EQ(own.seasons[1].number, 2);
    EXPECT_EQ(own.series.categoryId, QStringLiteral("20"));
    EXPECT_EQ(own.series.lastModified, QStringLiteral("1690000200"));

    // the position stands in only where an episode says nothing
    const SeriesInfo mixed =
        SeriesInfo::fromJson(vodJsonObject(R"({"episodes":[[{"id":"a","season":3},{"id":"b"}],[]]})"), 5);
    // Two lists give three seasons: "b" falls back to position 0, the empty list at position 1
    // still makes a season, and "a" goes to season 3.
    ASSERT_EQ(mixed.seasons.size(), 3);
    EXPECT_EQ(mixed.seasons[0].number, 0);
    EXPECT_EQ(mixed.seasons[0].episodes[0].id, QStringLiteral("b"));
    EXPECT_EQ(mixed.seasons[1].number, 1);
    EXPECT_TRUE(mixed.seasons[1].episodes.isEmpty());
    EXPECT_EQ(mixed.seasons[2].number, 3);
}

TEST(SeriesInfo, FlatOrderSortsByNumberThenIdText)
{
    const SeriesInfo info = SeriesInfo::fromJson(
        vodJsonObject(R"({"episodes":{"1":[{"id":"9","episode_num":2},{"id":"10","episode_num":2},{"id":"5","episode_num":1}],
                            "2":[{"id":"30","episode_num":1}]}})"), 1);
    const auto flat = orderedEpisodesWithSeasonFlat(info);
    QStringList ids;
    for (const auto &e : flat)
        ids << e.episode.id + u'@' + QString::number(e.season);
    // The season decides first, then episode_num, then the id compared as text. Episodes 9 and 10
    // share number 2, and "10" sorts before "9" because '1' is less than '9'; comparing the ids as
    // numbers would turn them round.
    EXPECT_EQ(ids, (QStringList{"5@1", "10@1", "9@1", "30@2"}));
    EXPECT_EQ(info.seasons[0].episodes[0].id, QStringLiteral("9"));  // the season's own list is kept
    const auto episodes = orderedEpisodesFlat(info);
    Episode probe;
    probe.id = QStringLiteral("30.0");
    // The lookup compares ids loosely, so "30.0" finds "30" at index 3. An id that is not in the
    // list gives -1.
    EXPECT_EQ(indexOfEpisodeInOrderedFlat(episodes, probe), 3);
    probe.id = QStringLiteral("99");
    EXPECT_EQ(indexOfEpisodeInOrderedFlat(episodes, probe), -1);
}

}  // namespace
