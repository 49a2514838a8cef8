// Library tiles' download badges: a film's running download and saved poster, a show's episodes
// together.
#include "core/offline/offline_tile_badges.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Lists of records are turned into badges keyed by film or by series, and each test mixes in
// records that must not count. The film function skips episodes and the series function skips
// films, even where the numbers are the same. A tile with nothing to show has no key in the
// result, so the tests check the map's size as well as its values.
OfflineDownloadRecord rec(const QString &kind, qint64 id, const QString &status, double progress = 0, std::optional<qint64> series = {},
                          std::optional<QString> poster = {})
{
    OfflineDownloadRecord r;
    r.contentKind = kind;
    r.streamId = id;
    r.seriesId = series;
    r.status = status;
    r.progress = progress;
    r.posterLocalPath = poster;
    if (status == downloadstatus::completed)
        r.localPath = QStringLiteral("/m/%1").arg(id);
    return r;
}

TEST(OfflineTileBadges, AFilmShowsItsRunningDownloadAndItsSavedPoster)
{
    using namespace downloadstatus;
    // The episode at the end also has stream id 1, so its 0.9 would replace film 1's 0.4 if the
    // kind were ignored.
    const auto badges = offlineMovieTileBadges({
        rec(downloadkind::vod, 1, downloading, 0.4),
        rec(downloadkind::vod, 2, completed, 1, {}, "/m/vod_2.poster"),
        rec(downloadkind::vod, 3, completed, 1), // finished without artwork: nothing to show
        rec(downloadkind::vod, 4, queued),
        rec(downloadkind::vod, 5, downloading, 1.7),
        rec(downloadkind::seriesEpisode, 1, downloading, 0.9, 1),
    });
    EXPECT_EQ(badges.value(1), (OfflineTileBadge{0.4, std::nullopt}));
    EXPECT_EQ(badges.value(2), (OfflineTileBadge{std::nullopt, QStringLiteral("/m/vod_2.poster")}));
    // contains() is needed because value() returns a default badge for a missing key and would
    // hide the difference.
    EXPECT_FALSE(badges.contains(3));
    EXPECT_FALSE(badges.contains(4)) << "a queued download shows no badge";
    // Progress is capped, so 1.7 shows as 1.0.
    EXPECT_EQ(badges.value(5).progress, 1.0);
    EXPECT_EQ(badges.size(), 3);
}

TEST(OfflineTileBadges, AShowAveragesItsRunningEpisodesAndTakesTheFirstSavedPoster)
{
    using namespace downloadstatus;
    // Show 7 averages only its running episodes: (0.2 + 0.4 + 0.9) / 3 = 0.5. Counting the queued
    // one would give 0.375, and counting film 7 as well would lower it further.
    const auto badges = offlineSeriesTileBadges({
        rec(downloadkind::seriesEpisode, 11, downloading, 0.2, 7),
        rec(downloadkind::seriesEpisode, 12, downloading, 0.4, 7),
        rec(downloadkind::seriesEpisode, 13, downloading, 0.9, 7),
        rec(downloadkind::seriesEpisode, 14, queued, 0, 7),
        rec(downloadkind::seriesEpisode, 21, completed, 1, 8),
        rec(downloadkind::seriesEpisode, 22, completed, 1, 8, "/m/ep_22.poster"),
        rec(downloadkind::seriesEpisode, 23, completed, 1, 8, "/m/ep_23.poster"),
        rec(downloadkind::seriesEpisode, 31, downloading, 0.5), // no series: no tile
        rec(downloadkind::vod, 7, downloading, 0.1),
    });
    ASSERT_TRUE(badges.value(7).progress);
    EXPECT_NEAR(*badges.value(7).progress, 0.5, 1e-9);
    // Episode 21 has no poster, so the search moves on to 22 and stops before 23.
    EXPECT_EQ(badges.value(8), (OfflineTileBadge{std::nullopt, QStringLiteral("/m/ep_22.poster")}));
    // Only shows 7 and 8 remain; the running episode without a series adds no key.
    EXPECT_EQ(badges.size(), 2);
}

} // namespace
} // namespace tavoro
