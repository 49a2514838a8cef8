/*
 * Checks which catalogue records a same-film lookup returns for a title, a TMDB id and a date, and
 * how it splits them into sure and possible matches. One hand-made movie list serves a chain of
 * queries, so the ids in the expectations are read against that list. The later tests cover what
 * surrounds the lookup: bare keys that are too short, word overlap between titles, and the ranking
 * that sorts scored items and keeps one card per film. Result lists are compared in order, so a
 * changed order fails as much as a changed content.
 */
#include "core/catalog/same_film_lookup.h"

#include "catalog_test_printers.h"
#include "test_support.h"
#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// With a key, the year goes into titleMatchKey and m.year stays unset. With an empty key no
// titleMatchKey is stored and the year goes to m.year; film 6 below relies on this form, as it can
// be reached by its TMDB id but not by its title.
Movie sameFilmMovie(qint64 id, const QString &key, std::optional<QString> year, std::optional<qint64> tmdbId = std::nullopt,
                    std::optional<QString> added = std::nullopt)
{
    Movie m;
    m.streamId = id;
    m.name = key;
    if (!key.isEmpty())
        m.titleMatchKey = CatalogTitleMatchKey{key, year};
    else
        m.year = year;
    m.tmdbId = tmdbId;
    m.added = std::move(added);
    return m;
}

QList<qint64> sameFilmIds(const QList<Movie> &movies)
{
    QList<qint64> ids;
    for (const Movie &m : movies)
        ids.append(m.streamId);
    return ids;
}

}  // namespace

TEST(CatalogSameFilmLookup, SureAndPossibleMatchesByIdTitleAndYear)
{
    const QList<Movie> catalogue{
        sameFilmMovie(1, QStringLiteral("heat"), QStringLiteral("1995"), 949),
        sameFilmMovie(2, QStringLiteral("heat"), QStringLiteral("1996")),                   // one year off: sure
        sameFilmMovie(3, QStringLiteral("heat"), std::nullopt),                             // no year: possible
        sameFilmMovie(4, QStringLiteral("heat"), QStringLiteral("1995"), 777),              // other film
        sameFilmMovie(5, QStringLiteral("heat"), QStringLiteral("2013")),                   // far: possible, last
        sameFilmMovie(6, QString(), QStringLiteral("2013"), 949),                           // id far, no key
        sameFilmMovie(7, QStringLiteral("heat"), std::nullopt, std::nullopt, QStringLiteral("946684800")),  // added 2000
        sameFilmMovie(8, QStringLiteral("the hateful eight"), QStringLiteral("2015")),
        sameFilmMovie(9, QStringLiteral("thehateful eight"), QStringLiteral("2015")),      // bare key only
        sameFilmMovie(10, QStringLiteral("heat 2"), QStringLiteral("1995")),
    };
    const auto lookup = tavoro::testing::runTask(CatalogSameFilmLookup<Movie>::movies(catalogue));

    auto found = lookup.find({QStringLiteral("Heat")}, 949, QStringLiteral("1995-12-15"));
    EXPECT_EQ(sameFilmIds(found.sure), (QList<qint64>{1, 2}));
    // Undated 3 and 7 come before 5, which is 18 years off. Film 4 is absent because its id 777
    // differs from 949, and film 6 because its id match is of 2013 and it has no title to fall
    // back on.
    EXPECT_EQ(sameFilmIds(found.possible), (QList<qint64>{3, 7, 5}));

    // online since 2000: cannot be a film of 2013; another positive TMDB id is never returned
    found = lookup.find({QStringLiteral("Heat")}, 0, QStringLiteral("2013"));
    EXPECT_EQ(sameFilmIds(found.sure), (QList<qint64>{5}));
    EXPECT_EQ(sameFilmIds(found.possible), (QList<qint64>{3, 2}));

    // no year in the query: TMDB id matches only (their years cannot be compared)
    found = lookup.find({QStringLiteral("Heat")}, 949, std::nullopt);
    EXPECT_EQ(sameFilmIds(found.sure), (QList<qint64>{1, 6}));
    EXPECT_TRUE(found.possible.isEmpty());

    // an item with the query's id two years away is only possible, and only by title
    found = lookup.find({QStringLiteral("Something Else")}, 949, QStringLiteral("2011"));
    EXPECT_TRUE(found.sure.isEmpty());
    found = lookup.find({QStringLiteral("heat")}, 949, QStringLiteral("2011"));
    EXPECT_EQ(sameFilmIds(found.sure), QList<qint64>{});
    // Undated 3 leads, then the dated 1, 2 and 5 in catalogue order. Film 7 was added in 2000, too
    // early for a film of 2011.
    EXPECT_EQ(sameFilmIds(found.possible), (QList<qint64>{3, 1, 2, 5}));

    // a bare-key match with the right year is at most possible
    found = lookup.find({QStringLiteral("The Hateful Eight")}, 0, QStringLiteral("2015"));
    EXPECT_EQ(sameFilmIds(found.sure), QList<qint64>{8});
    EXPECT_EQ(sameFilmIds(found.possible), QList<qint64>{9});
}

TEST(CatalogSameFilmLookup, ShortBareKeysAreNotMatched)
{
    // Without its space this is "up2009", six characters and too short to compare; "thering2"
    // below has eight and is kept.
    EXPECT_EQ(samefilm::bareKey(QStringLiteral("up 2009")), std::nullopt);
    EXPECT_EQ(samefilm::bareKey(QStringLiteral("se7en x!")), std::nullopt);
    EXPECT_EQ(samefilm::bareKey(QStringLiteral("the ring 2")), QStringLiteral("thering2"));
}

TEST(CatalogSameFilmLookup, SeriesUseTheirIdsAndYear)
{
    Series s{.seriesId = 42, .name = QStringLiteral("Dark"), .year = QStringLiteral("2017")};
    // The stored key has no year and the record no TMDB id, so the sure match has to come from the
    // title and the year of the Series itself.
    s.titleMatchKey = CatalogTitleMatchKey{QStringLiteral("dark"), std::nullopt};
    const auto lookup = tavoro::testing::runTask(CatalogSameFilmLookup<Series>::series({s}));
    const auto found = lookup.find({QStringLiteral("Dark")}, 70523, QStringLiteral("2017"));
    ASSERT_EQ(found.sure.size(), 1);
    EXPECT_EQ(found.sure.first().seriesId, 42);
}

struct SharesWordsCase {
    const char *title;
    QSet<QString> raw;
    bool expected;
};

class SharesTitleWordsCases : public ::testing::TestWithParam<SharesWordsCase> {};

TEST_P(SharesTitleWordsCases, SixtyPercentOfTheSmallerWordSet)
{
    EXPECT_EQ(sharesTitleWords(QString::fromUtf8(GetParam().title), GetParam().raw), GetParam().expected);
}

// Digits count as words but single letters do not: "rocky 2" against "Rocky II" shares one word of
// two, 50 %, and fails, while "a b" has no word left to share. With several raw titles one good
// title is enough, and an empty set gives false.
INSTANTIATE_TEST_SUITE_P(Cases, SharesTitleWordsCases,
                         ::testing::Values(SharesWordsCase{"dune", {"Dune: Part Two"}, true},
                                           SharesWordsCase{"a b", {"A B"}, false},
                                           SharesWordsCase{"rocky 2", {"Rocky II"}, false},
                                           SharesWordsCase{"rocky 2", {"Rocky 2: Return"}, true},
                                           SharesWordsCase{"alien 3", {"Alien Resurrection 4"}, false},
                                           SharesWordsCase{"alien 3", {"x", "Alien 3"}, true},
                                           SharesWordsCase{"dune", {}, false}),
    ::tavoro::testing::namedBy([](const SharesWordsCase &c) { return std::string(c.title); }));

TEST(SameFilmRanking, SortedBestFirstIsStable)
{
    const QList<int> items{1, 2, 3, 4};
    const auto score = [](int v) { return v % 2 == 0 ? 5 : 1; };
    EXPECT_EQ(sortedBestFirst(items, score), (QList<int>{2, 4, 1, 3}));
}

TEST(SameFilmRanking, KeepBestOfEachFilmKeepsThePlaceOfTheFirst)
{
    struct Card {
        std::optional<qint64> film;
        int score;
        int tag;
        bool operator==(const Card &) const = default;
    };
    // Film 7 has scores 3, 3 and 6, so tag 5 wins but stands where tag 1 was. Film 8 keeps tag 3,
    // as 1 beats 0. The card without a film is kept as it is.
    const QList<Card> cards{{7, 3, 1}, {std::nullopt, 9, 2}, {8, 1, 3}, {7, 3, 4}, {7, 6, 5}, {0, 1, 6}, {8, 0, 7}};
    const auto kept = keepBestOfEachFilm(cards, [](const Card &c) { return c.film; }, [](const Card &c) { return c.score; });
    QList<int> tags;
    for (const Card &c : kept)
        tags.append(c.tag);
    EXPECT_EQ(tags, (QList<int>{5, 2, 3, 6}));
}
