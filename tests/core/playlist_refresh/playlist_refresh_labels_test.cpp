/*
 * Checks that the plain English progress labels of a playlist refresh turn into the right
 * localized text, in a full and a compact form. The label string is itself the data format:
 * counts, seconds and undelivered kinds are read back out of it, so its exact wording matters. The
 * parameterized tests run once per language and compare against the localization object's own
 * strings, while the last test pins the English labels the builders produce.
 */
#include "core/playlist_refresh/playlist_refresh_labels.h"

#include "l10n/app_localizations_lookup.h"
#include "case_names.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

class LabelsTest : public ::testing::TestWithParam<const char *> {
protected:
    // Must stay declared before m: members are initialized in declaration order, and m is bound to
    // the object this pointer owns.
    std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QString::fromLatin1(GetParam()));
    const AppLocalizations &m = *l10n;
};

TEST_P(LabelsTest, FixedLabelsProgressAndRateLimit)
{
    // Spaces around a label don't stop it from being recognized.
    EXPECT_EQ(localizedPlaylistRefreshLabel(m, QStringLiteral("  Saving playlist... ")), m.playlistSaving());
    EXPECT_EQ(localizedPlaylistRefreshLabel(m, QStringLiteral("Playlist updated")), m.playlistRefreshUpdated());
    EXPECT_EQ(localizedPlaylistRefreshLabel(m, QStringLiteral("Preparing home...")), m.playlistPreparingHome());
    EXPECT_EQ(localizedPlaylistRefreshLabel(m, QString()), QString());
    EXPECT_EQ(localizedPlaylistRefreshLabel(m, QStringLiteral("Loading movies 12/340...")),
              m.playlistLoadingMoviesProgress(12, 340));
    EXPECT_EQ(compactPlaylistRefreshLabel(m, QStringLiteral("Loading movies 12/340...")),
              m.navMovies() + QStringLiteral(" 12/340"));
    EXPECT_EQ(compactPlaylistRefreshLabel(m, QStringLiteral("Loading live TV 3/9...")),
              m.navLive() + QStringLiteral(" 3/9"));
    // A label that isn't recognized comes back unchanged from both functions. "Loading films
    // 12/340..." has the right shape but an unknown kind word, so its counts aren't picked out.
    for (const QString &other : {QStringLiteral("Loading films 12/340..."), QStringLiteral("Something else")}) {
        EXPECT_EQ(localizedPlaylistRefreshLabel(m, other), other);
        EXPECT_EQ(compactPlaylistRefreshLabel(m, other), other);
    }
    EXPECT_EQ(localizedPlaylistRefreshLabel(m, QStringLiteral("Rate limited, resuming in 7s")),
              m.playlistRefreshRateLimitedResuming(7));
    EXPECT_EQ(compactPlaylistRefreshLabel(m, QStringLiteral("Rate limited, resuming in 7s")),
              m.playlistRefreshRateLimitedResumingShort(7));
    EXPECT_EQ(compactPlaylistRefreshLabel(m, QStringLiteral("Building catalog...")), m.playlistBuildingCatalog());
}

TEST_P(LabelsTest, UndeliveredKindsTravelInTheIncompleteLabel)
{
    const QString label = incompletePlaylistRefreshLabel({QStringLiteral("live"), QStringLiteral("series")});
    EXPECT_EQ(label, QStringLiteral("Playlist refresh incomplete:live,series"));
    EXPECT_EQ(localizedPlaylistRefreshLabel(m, label),
              m.playlistRefreshIncomplete(m.navLive() + QStringLiteral(", ") + m.navSeries()));
    // With no kinds the label still ends in its colon, and reading it back gives the series name
    // rather than an empty text.
    EXPECT_EQ(incompletePlaylistRefreshLabel({}), QStringLiteral("Playlist refresh incomplete:"));
    EXPECT_EQ(undeliveredPlaylistKindsLabel(m, incompletePlaylistRefreshLabel({})), m.navSeries());
    // Any other label gives no value at all, which callers can tell apart from a list of kinds.
    EXPECT_FALSE(undeliveredPlaylistKindsLabel(m, QStringLiteral("Playlist updated")));
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelsTest, ::testing::Values("en", "de", "ar"),
    ::tavoro::testing::namedBy([](const char *language) { return std::string(language); }));

TEST(PlaylistRefreshLabels, KindLabelsAreTheOnesTheViewsKnow)
{
    EXPECT_EQ(playlistKindLoadingLabel(QStringLiteral("live")), QStringLiteral("Loading live TV..."));
    EXPECT_EQ(playlistKindLoadingLabel(QStringLiteral("series")), QStringLiteral("Loading series..."));
    EXPECT_EQ(playlistKindProgressLabel(QStringLiteral("movies"), 40, 40), QStringLiteral("Loading movies 40/40..."));
}

} // namespace
} // namespace tavoro
