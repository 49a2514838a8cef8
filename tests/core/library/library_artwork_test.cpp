/*
 * Checks two parts of the library: choosing artwork, and folding repeated catalogue entries into
 * one card. The key tests send a Series through seriesArtworkKey and compare title, year and TMDB
 * id; the poster test shows which of three candidate addresses wins. The merging tests pass lists
 * with repeated TMDB ids through oneCardPerMovie and oneCardPerSeries, then compare the surviving
 * ids in order, so both the chosen entry and its place are fixed.
 */
#include "core/library/library_artwork.h"
#include "core/library/library_official_cache.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/models/series.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

TEST(SeriesArtworkKey, TakesTheTitleAndTheFirstYearThereIs)
{
    struct Case {
        const char *name;
        QString seriesName;
        std::optional<QString> year;
        std::optional<QString> releaseDate;
        QString title;
        std::optional<QString> keyYear;
    };
    // A year of "0" counts as unknown, so the third row moves on to the release date, which is
    // passed on whole as 2018-03-04 and not cut down to 2018.
    const QList<Case> cases{
        {"year in the name wins", "EN: Harbor Lights (2019)", "2020", "2018-01-01", "Harbor Lights", "2019"},
        {"own year next", "Harbor Lights", " 2020 ", "2018-01-01", "Harbor Lights", "2020"},
        {"a year of 0 gives the release date text", "Harbor Lights", "0", "2018-03-04", "Harbor Lights", "2018-03-04"},
        {"nothing known", "Harbor Lights", std::nullopt, std::nullopt, "Harbor Lights", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Series s;
        s.name = c.seriesName;
        s.year = c.year;
        s.releaseDate = c.releaseDate;
        s.tmdbId = 77;
        const SeriesArtworkKey key = seriesArtworkKey(s);
        EXPECT_EQ(key.title, c.title);
        EXPECT_EQ(key.year, c.keyYear);
        EXPECT_EQ(key.tmdbId, 77);
    }
}

TEST(SeriesArtworkKey, ANameThatNormalisesToNothingIsKeyedByItself)
{
    Series s;
    s.name = QStringLiteral("  4K  ");
    const SeriesArtworkKey key = seriesArtworkKey(s);
    EXPECT_FALSE(key.title.isEmpty());
}

TEST(InitialLibraryPoster, PrefersAHandedTmdbPosterThenTheCachedOfficialOne)
{
    const QString tmdb = QStringLiteral("https://image.tmdb.org/t/p/w500/a.jpg");
    const QString panel = QStringLiteral("http://panel.example/c.jpg");
    EXPECT_EQ(initialLibraryPoster(tmdb, std::nullopt, panel), tmdb);
    // Being a TMDB address outweighs argument order: the cached one in second place beats the
    // panel address handed in first.
    EXPECT_EQ(initialLibraryPoster(panel, tmdb, panel), tmdb);
    // The text NULL, even padded with spaces, counts as no address.
    EXPECT_EQ(initialLibraryPoster(std::nullopt, QStringLiteral(" NULL "), panel), panel);
    EXPECT_EQ(initialLibraryPoster(std::nullopt, std::nullopt, QStringLiteral("")), std::nullopt);
}

} // namespace
} // namespace tavoro::testing

namespace tavoro {
namespace {

Movie source(qint64 id, const QString &name, std::optional<qint64> tmdb, std::optional<QString> ext = std::nullopt)
{
    Movie m;
    m.streamId = id;
    m.name = name;
    m.tmdbId = tmdb;
    m.containerExtension = std::move(ext);
    return m;
}

TEST(OneCardPerMovie, KeepsTheBestSourceOfEachFilmAtItsFirstPlace)
{
    CatalogProfilePreferences prefs;
    // Entries 1, 3 and 6 share id 949 and become one card. A missing id and an id of 0 are no
    // identity, so 4 and 5 stay apart although their ids are equal.
    const QList<Movie> found{
        source(1, QStringLiteral("Heat (1995) SD"), 949),
        source(2, QStringLiteral("No identity"), std::nullopt),
        source(3, QStringLiteral("Heat (1995) 4K"), 949, QStringLiteral("mkv")),
        source(4, QStringLiteral("Zero id"), 0),
        source(5, QStringLiteral("Also zero id"), 0),
        source(6, QStringLiteral("Heat (1995) SD"), 949),
    };
    QList<qint64> ids;
    for (const Movie &m : oneCardPerMovie(found, nullptr, prefs))
        ids.append(m.streamId);
    // the 4K source replaces the first at its place; an equal score never replaces
    EXPECT_EQ(ids, (QList<qint64>{3, 2, 4, 5}));
}

TEST(OneCardPerMovie, ShowsOfOneIdentityMergeToo)
{
    Series a;
    a.seriesId = 1;
    a.name = QStringLiteral("Dark");
    a.tmdbId = 70523;
    // Copies the TMDB id too; b is placed after c below, so merging must work for entries that are
    // not neighbours.
    Series b = a;
    b.seriesId = 2;
    Series c;
    c.seriesId = 3;
    c.name = QStringLiteral("Other");
    const QList<Series> kept = oneCardPerSeries({a, c, b}, nullptr, CatalogProfilePreferences{});
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].seriesId, 1);
    EXPECT_EQ(kept[1].seriesId, 3);
}

} // namespace
} // namespace tavoro
