/*
 * Checks how trending titles are matched to catalogue entries by id, title, alternative title,
 * year and language, first in memory and then from JSON lines on disk. The batch functions take a
 * catalogue payload and a trending payload and return rows that name a trending title by its
 * index. pairTrendingMovies uses that index to join the rows to the trending list again, so the
 * list must keep its order between the two steps. The last test covers the age stamp and the
 * stored form of a pair.
 */
#include "core/discovery/trending_match.h"
#include "core/discovery/trending_disk_match.h"
#include "core/discovery/trending_match_cache.h"

#include "core/models/catalog_title_match_key.h"
#include "test_support.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

Movie catalogMovie(qint64 id, const char *name, std::optional<QString> year = std::nullopt, std::optional<qint64> tmdb = std::nullopt,
                   const char *category = "1")
{
    Movie m;
    m.streamId = id;
    m.name = QString::fromUtf8(name);
    m.year = year;
    m.tmdbId = tmdb;
    m.categoryId = QString::fromLatin1(category);
    // The key is computed once from the name and year given here; an entry whose name or year is
    // changed afterwards needs its key built again.
    m.titleMatchKey = CatalogTitleMatchKey::build(m.name, year);
    return m;
}

TmdbMovie trendingMovie(qint64 id, const char *title, const char *date, const char *original = nullptr)
{
    TmdbMovie t;
    t.id = id;
    t.title = QString::fromUtf8(title);
    t.releaseDate = QString::fromLatin1(date);
    // Without an original title the field keeps its default value, so a test can tell a title
    // match from an original title match.
    if (original)
        t.originalTitle = QString::fromUtf8(original);
    return t;
}

// Writes one compact object per line, because indented JSON would spread a record over several
// lines and break the format. A failed ASSERT leaves only this helper, and the calling test runs
// on.
void writeJsonl(const QString &path, const QList<QJsonObject> &records)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QJsonObject &r : records)
        f.write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

TEST(TrendingMatch, TrendingFilmFindsTheCatalogueCopyNotTheOlderFilm)
{
    const QList<Movie> catalogue{catalogMovie(1, "Dune (1984)", QStringLiteral("1984")),
                                 catalogMovie(2, "FR: Dune Part 2 4K", QStringLiteral("2024")),
                                 catalogMovie(3, "Heat", QStringLiteral("1995"))};
    // Neither variant is given a year field. The first has no year at all and a language tag, the
    // second a Roman numeral and the year inside its name. The 1984 film stands first in the list
    // as the tempting wrong answer.
    for (const char *variant : {"Dune Part Two MULTI", "Dune: Part II (2024)"}) {
        // The entries go through the payload and back into an index, so this direct call sees the
        // same form of data as the batch function below.
        const auto hit = _matchTrendingMovie(_movieIndexFromPayload(_movieCatalogPayload(
                                                 {catalogMovie(1, "Dune (1984)", QStringLiteral("1984")), catalogMovie(4, variant)})),
                                             QStringLiteral("Dune: Part Two"), std::nullopt, QStringLiteral("2024"), {}, {}, 693134);
        ASSERT_TRUE(hit) << variant;
        EXPECT_EQ(hit->streamId, 4) << variant;
    }
    const QList<TmdbMovie> trending{trendingMovie(693134, "Dune: Part Two", "2024-02-27"),
                                    trendingMovie(949, "Heat", "1995-12-15"),
                                    trendingMovie(5, "Unknown", "2024-01-01")};
    const QJsonArray results = _matchTrendingMoviesInBackground(
        QJsonObject{{"catalog", _movieCatalogPayload(catalogue)}, {"tmdb", _trendingMovieMatchPayload(trending, {})}});
    // Three trending titles go in and two rows come out: a title without a match leaves no row,
    // which is why rows carry an index instead of relying on their position.
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].toObject().value("iptvId").toInt(), 2);
    EXPECT_EQ(results[1].toObject().value("iptvId").toInt(), 3);
}

TEST(TrendingMatch, LanguagesPreferAWatchableCopyAndFallBackToAForeignOne)
{
    // Entry 10 has the right id, 238, but is a German copy; entry 11 has no id and can be found
    // only through its French title. The id alone would therefore pick the wrong copy for a French
    // viewer.
    const QList<Movie> both{catalogMovie(10, "DE: Der Pate", QStringLiteral("1972"), 238),
                            catalogMovie(11, "Le Parrain VF", QStringLiteral("1972"))};
    const auto fr = _matchTrendingMovie(CatalogMovieTitleMatchIndex::fromMovies(both), QStringLiteral("The Godfather"),
                                        std::nullopt, QStringLiteral("1972"), {QStringLiteral("Le Parrain")},
                                        {QStringLiteral("fr")}, 238);
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->streamId, 11) << "an alternative title finds the copy the viewer understands";
    const auto onlyForeign = _matchTrendingMovie(CatalogMovieTitleMatchIndex::fromMovies({both[0]}), QStringLiteral("The Godfather"),
                                                 std::nullopt, QStringLiteral("1972"), {QStringLiteral("Le Parrain")},
                                                 {QStringLiteral("fr")}, 238);
    ASSERT_TRUE(onlyForeign);
    EXPECT_EQ(onlyForeign->streamId, 10) << "the id hit is kept when nothing watchable matches";
}

TEST(TrendingMatch, SequelNumbersMeetInOneForm)
{
    // The key is lower-cased, loses its punctuation and has its number word turned into a digit,
    // so "Part Two", "Part II" and "Part 2" all meet.
    EXPECT_EQ(trendingTitleKey(QStringLiteral("Dune: Part Two")), QStringLiteral("dune part 2"));
    EXPECT_EQ(foldSequelNumbers(QStringLiteral("dune part ii")), QStringLiteral("dune part 2"));
    EXPECT_EQ(foldSequelNumbers(QStringLiteral("rocky ii")), QStringLiteral("rocky 2"));
    // Not every possible numeral is one: a final x and a plain "one" stay as they are, or "malcolm
    // x" would be keyed as "malcolm 10".
    EXPECT_EQ(foldSequelNumbers(QStringLiteral("malcolm x")), QStringLiteral("malcolm x"));
    EXPECT_EQ(foldSequelNumbers(QStringLiteral("the one")), QStringLiteral("the one"));
}

TEST(TrendingMatch, ShowsMatchByIdNameThenOriginalName)
{
    Series dark;
    dark.seriesId = 7;
    dark.name = QStringLiteral("Dark");
    dark.year = QStringLiteral("2017");
    Series casa;
    casa.seriesId = 8;
    casa.name = QStringLiteral("La casa de papel");
    const CatalogSeriesTitleMatchIndex index = CatalogSeriesTitleMatchIndex::fromSeries({dark, casa});
    // "Money Heist" is in no entry, so the original name decides. The entry has no year, and that
    // does not rule it out against 2017.
    EXPECT_EQ(_matchTrendingShow(index, QStringLiteral("Money Heist"), QStringLiteral("La casa de papel"), QStringLiteral("2017"), std::nullopt)
                  ->seriesId,
              8);
    // Neither series was given an id, so 70523 finds nothing and the name with the year leads to
    // 7.
    EXPECT_EQ(_matchTrendingShow(index, QStringLiteral("Dark"), std::nullopt, QStringLiteral("2017"), 70523)->seriesId, 7);
    EXPECT_FALSE(_matchTrendingShow(index, QStringLiteral("Other"), std::nullopt, std::nullopt, std::nullopt));
}

TEST(TrendingMatch, BadRowsAreSkipped)
{
    // Only the last row yields a result: its index "0" is text but reads as a number. A negative
    // index, a word as index and a row that is not an object are passed over without stopping the
    // batch.
    const QJsonArray payload{QJsonObject{{"index", -1}, {"title", "Heat"}}, QJsonObject{{"index", "x"}, {"title", "Heat"}},
                             QString("junk"), QJsonObject{{"index", "0"}, {"title", "Heat"}}};
    // The id "3" is likewise accepted as text. An id of 0 or an empty name gives no usable entry.
    const QJsonArray catalog{QJsonObject{{"id", "3"}, {"name", "Heat"}}, QJsonObject{{"id", 0}, {"name", "Zero"}},
                             QJsonObject{{"id", 4}, {"name", ""}}};
    const QJsonArray results = _matchTrendingMoviesInBackground(QJsonObject{{"catalog", catalog}, {"tmdb", payload}});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].toObject().value("tmdbIndex").toInt(), 0);
    // A catalogue that is not an array gives an empty result, even though the trending rows are
    // the same as before.
    EXPECT_TRUE(_matchTrendingMoviesInBackground(QJsonObject{{"catalog", "x"}, {"tmdb", payload}}).isEmpty());

    const QList<TmdbMovie> trending{trendingMovie(1, "Heat", "1995-01-01")};
    // The trending list has one title, so index 1 is out of range, and the third row has a string
    // where the catalogue record should be. Only the first row becomes a pair.
    const QList<MatchedTrendingMovie> pairs = pairTrendingMovies(
        trending, QJsonArray{QJsonObject{{"tmdbIndex", 0}, {"iptv", QJsonObject{{"stream_id", 3}, {"name", "Heat"}}}},
                             QJsonObject{{"tmdbIndex", 1}, {"iptv", QJsonObject{{"stream_id", 4}}}},
                             QJsonObject{{"tmdbIndex", 0}, {"iptv", "x"}}});
    ASSERT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs[0].iptv.streamId, 3);
}

TEST(TrendingMatch, DiskMatchingSkipsHiddenCategoriesAndReadsFullRecords)
{
    tavoro::testing::TempDir dir;
    const QString canonical = dir.file(QStringLiteral("p__movies_canonical.jsonl"));
    QList<QJsonObject> lines;
    lines.append(catalogMovie(2, "FR: Dune Part 2 4K", QStringLiteral("2024"), std::nullopt, "5").toJson());
    lines.append(catalogMovie(3, "Heat", QStringLiteral("1995"), std::nullopt, "9").toJson());
    writeJsonl(canonical, lines);
    // The scoring file is named but never created, so the match has to work from the canonical
    // file alone. The last argument hides category 9, where Heat is.
    TrendingDiskArgs args{canonical, dir.file(QStringLiteral("missing_scoring.jsonl")),
                          _trendingMovieMatchPayload({trendingMovie(693134, "Dune: Part Two", "2024-02-27"),
                                                      trendingMovie(949, "Heat", "1995-12-15")},
                                                     {}),
                          {}, {QStringLiteral("9")}};
    const QJsonArray results = _matchTrendingMoviesFromDisk(args);
    // Heat matches in title and year, yet its hidden category keeps it out, which leaves only
    // Dune.
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].toObject().value("iptv").toObject().value("name").toString(), QStringLiteral("FR: Dune Part 2 4K"));
}

TEST(TrendingMatch, FreshnessAndCacheForm)
{
    // The saved stamp is the current stamp, a bar and the time of saving in milliseconds. Passing
    // in a fixed time keeps the checks independent of the real clock.
    const qint64 now = 1'800'000'000'000;
    const QString stamp = QStringLiteral("42:1000|fr|1,2");
    EXPECT_TRUE(_trendingMatchStillFresh(stamp + "|" + QString::number(now - 21'540'000), stamp, now)); // 5 h 59 min
    // 21,600,000 ms is exactly six hours, and that is already too old: the age must be below the
    // limit.
    EXPECT_FALSE(_trendingMatchStillFresh(stamp + "|" + QString::number(now - 21'600'000), stamp, now));
    // A time in the future is refused, so a clock that was set back cannot keep old rows alive.
    EXPECT_FALSE(_trendingMatchStillFresh(stamp + "|" + QString::number(now + 1000), stamp, now));
    EXPECT_FALSE(_trendingMatchStillFresh(QStringLiteral("other|1"), stamp, now));
    EXPECT_FALSE(_trendingMatchStillFresh(std::nullopt, stamp, now));

    MatchedTrendingMovie pair{trendingMovie(949, "Heat", "1995-12-15", "Heat"), catalogMovie(3, "Heat", QStringLiteral("1995"))};
    pair.tmdb.genreIds = {28, 80};
    const auto back = _matchedTrendingMovieFromCacheJson(_matchedTrendingMovieToCacheJson(pair));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tmdb.genreIds, pair.tmdb.genreIds);
    EXPECT_EQ(back->iptv.streamId, 3);
    // A title of blanks counts as missing, and the pair is refused whole although both of its ids
    // are valid.
    EXPECT_FALSE(_matchedTrendingMovieFromCacheJson(QJsonObject{{"tmdb", QJsonObject{{"id", 1}, {"title", " "}}},
                                                                {"iptv", QJsonObject{{"stream_id", 3}}}}));
}
