/*
 * Checks the helpers that cut full lists down to what a library page needs, plus the cache and the
 * first poster. Favourite keys and download records are reduced to ids, and ids are turned back
 * into records by recordsForIds. The download key makes a round trip: visibleDownloadIdsKey writes
 * it and decodeDownloadIdsKey reads it back in the same order. The artwork tests cover the poster
 * choice and the host check that tells TMDB addresses from others.
 */
#include "core/library/library_artwork.h"
#include "core/library/library_slices.h"
#include "core/library/lru_cache.h"
#include "core/models/display_labels.h"
#include "core/models/tmdb_image_host.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(LibrarySlices, FavoriteKeysOfTheKindOnly)
{
    const QSet<QString> keys{QStringLiteral("vod_12"), QStringLiteral("vod_word"), QStringLiteral("series_3"),
                             QStringLiteral("vod_5")};
    // A QSet has no fixed order, so the ascending 5, 12 has to come from the helper. vod_word is
    // dropped because no number follows the prefix.
    EXPECT_EQ(favoriteIdsFromKeys(keys, QStringLiteral("vod_")), (QList<qint64>{5, 12}));
    EXPECT_TRUE(favoriteIdsFromKeys({QStringLiteral("series_3")}, QStringLiteral("vod_")).isEmpty());
}

TEST(LibrarySlices, VisibleDownloadsKey)
{
    const QString done = QStringLiteral("/media/3.mp4");
    const QList<LibraryDownloadRecord> records = {
        {QStringLiteral("vod"), 5, QStringLiteral("queued"), {}},
        {QStringLiteral("vod"), 3, QStringLiteral("completed"), done},
        {QStringLiteral("vod"), 5, QStringLiteral("downloading"), {}},
        {QStringLiteral("vod"), 8, QStringLiteral("completed"), {}},
        {QStringLiteral("vod"), 9, QStringLiteral("failed"), {}},
        {QStringLiteral("series_episode"), 9, QStringLiteral("completed"), done},
    };
    // Id 5 occurs twice but is written once, at its first place. Id 8 is completed without a path
    // and 9 has failed, so neither is visible; the episode is of another kind.
    const QString key = visibleDownloadIdsKey(records, QStringLiteral("vod"));
    EXPECT_EQ(key, QStringLiteral("5,3"));
    EXPECT_EQ(decodeDownloadIdsKey(key), (QList<qint64>{5, 3}));
    EXPECT_EQ(decodeDownloadIdsKey(QStringLiteral("4,x,,7")), (QList<qint64>{4, 7}));
    EXPECT_TRUE(decodeDownloadIdsKey(QString()).isEmpty());
}

struct Rec {
    qint64 id;
    std::optional<QString> category;
};

TEST(LibrarySlices, RecordsForIdsKeepPickOrderAndDropUnknownIds)
{
    const QList<Rec> list = {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("a")},
                             {2, QStringLiteral("late duplicate")}};
    const auto idOf = [](const Rec &r) { return r.id; };
    // The result follows the asked ids, not the list, and 99 vanishes without leaving a gap. Id 2
    // occurs twice in the list and the first record, of category b, is taken.
    const QList<Rec> picked = recordsForIds(list, {3, 99, 2}, idOf);
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0].id, 3);
    EXPECT_EQ(picked[1].category, QStringLiteral("b"));
    const auto ofA = recordsOfCategory(list, QStringLiteral("a"), [](const Rec &r) { return r.category; });
    ASSERT_EQ(ofA.size(), 2);
    EXPECT_EQ(ofA[1].id, 3);
}

TEST(LruCache, DropsTheLeastRecentlyUsedEntry)
{
    LruCache<QString, int> cache(2);
    cache.insert(QStringLiteral("a"), 1);
    cache.insert(QStringLiteral("b"), 2);
    ASSERT_NE(cache.find(QStringLiteral("a")), nullptr); // a is now the most recent
    cache.insert(QStringLiteral("c"), 3);
    EXPECT_EQ(cache.find(QStringLiteral("b")), nullptr);
    EXPECT_EQ(*cache.find(QStringLiteral("a")), 1);
    // Writing to a key already held replaces its value without using another place.
    cache.insert(QStringLiteral("a"), 10);
    EXPECT_EQ(*cache.find(QStringLiteral("a")), 10);
    EXPECT_EQ(cache.size(), 2);
}

std::optional<QString> text(const QString &s)
{
    return s;
}

TEST(LibraryArtwork, FirstPosterByTrust)
{
    const QString tmdb = tmdbImageBaseUrl() + QStringLiteral("/t/p/w500/a.jpg");
    const QString panel = QStringLiteral("http://panel.example/p.jpg");
    const QString icon = QStringLiteral("http://panel.example/icon.jpg");
    struct Case {
        std::optional<QString> provided, official, provider, expected;
    };
    // The last row has two addresses with unusable schemes, file and javascript, so no poster is
    // left.
    const Case cases[] = {
        {tmdb, text(QStringLiteral("http://o/x.jpg")), icon, tmdb},
        {panel, text(QStringLiteral("http://o/x.jpg")), icon, text(QStringLiteral("http://o/x.jpg"))},
        {panel, std::nullopt, icon, panel},
        {text(QStringLiteral(" NULL ")), std::nullopt, icon, icon},
        {text(QStringLiteral("   ")), std::nullopt, std::nullopt, std::nullopt},
        {text(QStringLiteral("file:///etc/passwd")), std::nullopt, text(QStringLiteral("javascript:alert(1)")), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(initialLibraryPoster(c.provided, c.official, c.provider), c.expected);
}

TEST(LibraryArtwork, TmdbCheckReadsTheHostNotASubstring)
{
    const QString host = tmdbImageHostName();
    EXPECT_TRUE(isTmdbArtworkUrl(tmdbImageBaseUrl() + QStringLiteral("/t/p/w500/a.jpg")));
    // The host name sits in the path here and in the query below; a plain text search would accept
    // both.
    EXPECT_FALSE(isTmdbArtworkUrl(QStringLiteral("https://evil.example/") + host + QStringLiteral("/a.jpg")));
    EXPECT_FALSE(isTmdbArtworkUrl(QStringLiteral("https://evil.example/a.jpg?u=https://") + host));
    EXPECT_FALSE(isTmdbArtworkUrl(QStringLiteral("ftp://") + host + QStringLiteral("/a.jpg")));
}

} // namespace
} // namespace tavoro
