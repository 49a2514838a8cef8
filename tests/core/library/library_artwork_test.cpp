#include "core/library/library_artwork.h"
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
    EXPECT_EQ(initialLibraryPoster(panel, tmdb, panel), tmdb);
    EXPECT_EQ(initialLibraryPoster(std::nullopt, QStringLiteral(" NULL "), panel), panel);
    EXPECT_EQ(initialLibraryPoster(std::nullopt, std::nullopt, QStringLiteral("")), std::nullopt);
}

} // namespace
} // namespace tavoro::testing
