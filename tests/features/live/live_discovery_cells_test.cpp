/*
 * Checks the data behind the live discovery page, from plain functions up to the cells that feed
 * it. The functions that pick the programme on air and the channels to ask about it are called
 * directly with fixed input. The recent channels and brand rails are read through a container,
 * where settle() gives the value once it is there. The brand rails also go through a record on
 * disk, whose key must match the channels, the app version and the markets before it is used
 * again.
 */
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/recent_items.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/updates/app_update_cells.h"
#include "features/live/live_discovery_cells.h"
#include "live_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// Start and stop are optional: std::nullopt stands for a time that could not be read from the
// guide.
ShortEpgListing onNowListing(const QString &title, std::optional<QDateTime> start, std::optional<QDateTime> stop)
{
    ShortEpgListing l;
    l.title = title;
    l.startTimestamp = start;
    l.stopTimestamp = stop;
    return l;
}

// A fixed instant in UTC keeps the cases independent of the clock and time zone of the machine.
// The offset may be negative: tenAm(-60) is 09:00.
QDateTime tenAm(int minutes = 0)
{
    return QDateTime(QDate(2026, 7, 15), QTime(10, 0), Qt::UTC).addSecs(minutes * 60);
}

TEST(CurrentEpgListing, PicksTheProgrammeOnAir)
{
    // The blank entry runs from 09:00 to 12:00 and covers the whole of "News", so it would be
    // picked first if its title were not looked at.
    const auto blank = onNowListing("  ", tenAm(-60), tenAm(120));
    const auto news = onNowListing("News", tenAm(), tenAm(60));
    const auto later = onNowListing("Film", tenAm(60), tenAm(180));
    ShortEpgListing unreadableStop = onNowListing("Late", tenAm(300), std::nullopt);
    struct Case {
        const char *name;
        QList<ShortEpgListing> listings;
        QDateTime at;
        std::optional<QString> title;
    };
    // The stop time is exclusive. "News" runs from 10:00 to 11:00: at 11:00 it gives nothing when
    // alone, and "Film" when that starts at 11:00.
    const std::vector<Case> cases{
        {"blank title skipped", {blank, news}, tenAm(30), QStringLiteral("News")},
        {"stop belongs to the next programme", {blank, news}, tenAm(60), std::nullopt},
        {"stop belongs to the next programme, which covers it", {news, later}, tenAm(60), QStringLiteral("Film")},
        {"before the first start", {news}, tenAm(-1), std::nullopt},
        {"unreadable stop is on air when reached", {unreadableStop}, tenAm(), QStringLiteral("Late")},
        {"empty guide", {}, tenAm(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = currentEpgListing(c.listings, c.at);
        EXPECT_EQ(got ? std::optional<QString>(got->title) : std::nullopt, c.title);
    }
}

TEST(LiveOnNowCandidates, FavouritesFirstEachChannelOnceAtMostSixteen)
{
    QList<StreamItem> favourites;
    // Twenty favourites exceed the limit of sixteen, so the list ends with favourite 16 and no
    // popular channel gets a place.
    for (int i = 1; i <= 20; ++i)
        favourites << liveChannel(i, QStringLiteral("Fav %1").arg(i), "1");
    const QList<StreamItem> popular{liveChannel(100, "TF1", "2"), liveChannel(3, "Fav 3", "1")};
    const auto many = liveOnNowCandidates(favourites, popular);
    EXPECT_EQ(many.size(), 16);
    EXPECT_EQ(many.last().streamId, 16);
    // With three favourites there is room for the popular ones: 100 is added, while 3 is already
    // in the list and is not repeated.
    const auto few = liveOnNowCandidates(favourites.mid(0, 3), popular);
    QList<qint64> fewIds;
    for (const StreamItem &s : few)
        fewIds << s.streamId;
    EXPECT_EQ(fewIds, (QList<qint64>{1, 2, 3, 100}));
}

class LiveDiscoveryCellsTest : public LiveCellsFixture {};

TEST_F(LiveDiscoveryCellsTest, RecentChannelsFollowTheStoredOrderWithoutGoneOrHiddenOnes)
{
    makeContainer({liveChannel(7, "Seven", "1"), liveChannel(9, "Nine", "2"), liveChannel(4, "Four", "1")});
    EXPECT_TRUE(settle(liveRecentChannelsProvider).isEmpty());
    // The newest record comes first, so the stored order is 7, 3, 9, 4. Channel 3 is not in the
    // catalogue and drops out; 9 is in category "2" and drops out while that is hidden, which
    // leaves 7 and 4.
    for (const qint64 id : {4, 9, 3, 7})
        container->read(recentLiveChannelsProvider.notifier()).record(id);
    container->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({QStringLiteral("2")});
    EXPECT_EQ(ids(settle(liveRecentChannelsProvider)), (QList<qint64>{7, 4}));
    // Showing the category again brings 9 back to its old place: hiding filters the result and
    // does not erase the record.
    container->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({});
    EXPECT_EQ(ids(settle(liveRecentChannelsProvider)), (QList<qint64>{7, 9, 4}));
}

TEST_F(LiveDiscoveryCellsTest, BrandRailsAreResolvedOnceAndCachedBesideTheCatalogue)
{
    QTemporaryDir root;
    const CatalogDiskStore store(root.path());
    // The folder is made first, because opening a file for writing does not create missing parent
    // folders.
    QDir().mkpath(QFileInfo(store.derivedPath("p1", "live_brand_rails")).absolutePath());
    const QList<StreamItem> channels{liveChannel(1, "FR: TF1", "1"), liveChannel(2, "FR: France 2", "1"),
                                     liveChannel(3, "FR: M6", "1"), liveChannel(4, "FR: Arte", "1"),
                                     liveChannel(5, "UK: BBC One", "2")};
    makeContainer(channels, {catalogDiskStoreProvider.overrideWithValue(std::optional<CatalogDiskStore>(store)),
                             playlistMarketsProvider.overrideWithValue(QStringList{"fr"}),
                             appVersionProvider.overrideWithValue(AppVersion{"2.4", "57"})});
    // The profile id has to be the "p1" used for the path, or the cells would look for the record
    // elsewhere.
    container->read(activeProfileIdProvider.notifier()).activate("p1", *storage);
    const LiveBrandRails rails = settle(liveBrandRailsProvider);
    EXPECT_EQ(ids(rails.popular), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(ids(settle(livePopularChannelsProvider)), (QList<qint64>{1, 2, 3, 4}));

    // the next start reads the record instead of resolving
    const QString path = store.derivedPath("p1", "live_brand_rails");
    ASSERT_TRUE(QFile::exists(path));
    // The key is made from the same channels, markets and version as the cells had; version "2.4"
    // and build "57" are joined as "2.4+57".
    const QString key = liveBrandRailsCacheKey(channels, "2.4+57", {"fr"});
    LiveBrandRails stored;
    // The stored order 4, 1, 2, 3 differs on purpose from the resolved 1, 2, 3, 4, so the result
    // shows whether the record was read or the rails were resolved again.
    stored.popular = {channels[3], channels[0], channels[1], channels[2]};
    writeLiveBrandRails(path, key, stored);
    EXPECT_EQ(loadOrResolveLiveBrandRails({channels, {"fr"}, path, "2.4+57"}), stored);
    // another version no longer fits the record
    EXPECT_EQ(ids(loadOrResolveLiveBrandRails({channels, {"fr"}, path, "2.5+58"}).popular), (QList<qint64>{1, 2, 3, 4}));
}

} // namespace
} // namespace tavoro::testing
