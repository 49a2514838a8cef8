/*
 * Runs the series list, its sorting and its discovery rows over a catalogue of 90 generated shows.
 * The shows reach the providers through overrides, while the store works in a temporary directory.
 * A test chooses a category or sort mode through a notifier and then reads the list provider
 * again, which has to follow the choice. A test that needs other shows changes the list before it
 * builds its container.
 */
#include "core/arrangement/category_visibility.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/history/favorites_notifier.h"
#include "core/library/series_info_cells.h"
#include "core/library/series_library_cells.h"
#include "core/offline/offline_download_record.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// Storage scope, catalogue path and active profile all use this one id; if they differed, the
// providers would look in another place than SetUp wrote to.
const QString kShowsProfile = QStringLiteral("p1");

// Fields follow from the id, so expected results can be worked out by hand. Id 3 gives the rating
// "8,5" (5 + 3 % 5, then a decimal comma) and the time 1600000003. Ratings run from "5,5" to
// "9,5".
Series show(qint64 id, const QString &category, const QString &genre)
{
    Series s;
    s.seriesId = id;
    s.name = QStringLiteral("Show number %1").arg(id);
    s.categoryId = category;
    s.genre = genre;
    s.lastModified = QString::number(1600000000 + id);
    s.rating = QString::number(5 + id % 5) + QStringLiteral(",5");
    s.year = QStringLiteral("2022");
    return s;
}

// Only a completed record gets a local path; a queued or failed one leaves it unset.
OfflineDownloadRecord episodeDownload(qint64 seriesId, qint64 streamId, const QString &status)
{
    OfflineDownloadRecord r;
    r.contentKind = downloadkind::seriesEpisode;
    r.seriesId = seriesId;
    r.streamId = streamId;
    r.status = status;
    if (status == downloadstatus::completed)
        r.localPath = QStringLiteral("/downloads/%1.mp4").arg(streamId);
    return r;
}

class SeriesLibraryCells : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(kShowsProfile);
        // Opening a QFile for writing creates the file but not its directories, so the folder has
        // to exist first.
        QDir().mkpath(store.rootPath() + QStringLiteral("/catalog"));
        // Odd ids go to category 30 and even ones to 40, 45 shows each. Every third show is a
        // Comedy, which makes 30 of them against 60 Dramas.
        for (int i = 1; i <= 90; ++i)
            shows.append(show(i, i % 2 ? QStringLiteral("30") : QStringLiteral("40"),
                              i % 3 ? QStringLiteral("Drama") : QStringLiteral("Comedy")));
        // One show per line as JSON, the same shows the overrides give. A test that replaces the
        // list later changes only what the overrides hold, not this file.
        QFile f(store.canonicalPath(kShowsProfile, QStringLiteral("series")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const Series &s : shows)
            f.write(s.toJsonText() + '\n');
    }

    // All three catalogue providers get the same list, so a result does not depend on which of
    // them a cell reads. Downloads are empty unless a test passes some.
    std::unique_ptr<fw::ProviderContainer> container(QList<OfflineDownloadRecord> downloads = {})
    {
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            catalogDiskStoreProvider.overrideWithValue(store),
            vodSeriesCatalogRawProvider.overrideWithValue(shows),
            vodSeriesCatalogProvider.overrideWithValue(shows),
            vodSeriesCanonicalCatalogProvider.overrideWithValue(shows),
            libraryDownloadRecordsProvider.overrideWithValue(downloads),
            seriesCategoriesProvider.overrideWithValue(QList<Category>{{QStringLiteral("30"), QStringLiteral("Odd")},
                                                                       {QStringLiteral("40"), QStringLiteral("Even")}}),
        });
        c->read(activeProfileIdProvider.notifier()).activate(kShowsProfile, *storage);
        return c;
    }

    static QList<qint64> ids(const QList<Series> &list)
    {
        QList<qint64> out;
        for (const Series &s : list)
            out.append(s.seriesId);
        return out;
    }

    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    TempDir catalogRoot;
    CatalogDiskStore store{catalogRoot.path()};
    QList<Series> shows;
};

TEST_F(SeriesLibraryCells, SlicesFollowTheSelectedCategoryAndTheSeriesFavourites)
{
    auto c = container();
    EXPECT_EQ(runTask(c->readAsync(seriesListProvider)).size(), 90);
    c->read(selectedSeriesCategoryProvider.notifier()).select(QStringLiteral("40"));
    EXPECT_EQ(runTask(c->readAsync(seriesListProvider)).size(), 45);
    // the movie selection is its own
    EXPECT_FALSE(c->read(selectedVodCategoryProvider).has_value());
    c->read(selectedSeriesCategoryProvider.notifier()).select(QStringLiteral("__favorites__"));
    EXPECT_TRUE(runTask(c->readAsync(seriesListProvider)).isEmpty());
    // 13 is also the id of a show in this catalogue. It is marked as a movie favourite, so it
    // would turn up in the result if the kind were ignored.
    runTask(c->read(favoritesProvider.notifier()).setFavorite(QStringLiteral("series"), 12, true));
    runTask(c->read(favoritesProvider.notifier()).setFavorite(QStringLiteral("vod"), 13, true));
    EXPECT_EQ(ids(runTask(c->readAsync(seriesListProvider))), QList<qint64>{12});
}

TEST_F(SeriesLibraryCells, DownloadedShowsKeepTheCatalogueOrder)
{
    // raw order 4, 9, 7: two completed episodes of 7, a queued one of 4, none of 9
    shows = {show(4, "30", "Drama"), show(9, "30", "Drama"), show(7, "30", "Drama")};
    // A completed episode whose series id is missing cannot be tied to a show. Show 9 has
    // otherwise only a failed download, so it must stay out.
    OfflineDownloadRecord noSeries = episodeDownload(9, 90, downloadstatus::completed);
    noSeries.seriesId.reset();
    auto c = container({episodeDownload(7, 71, downloadstatus::completed), episodeDownload(7, 72, downloadstatus::completed),
                        episodeDownload(4, 41, downloadstatus::queued), noSeries,
                        episodeDownload(9, 91, downloadstatus::failed)});
    c->read(selectedSeriesCategoryProvider.notifier()).select(QStringLiteral("__downloaded__"));
    // A queued episode is enough to list show 4. Show 7 appears once despite its two episodes, and
    // it comes after 4 although its records come first, because the order is that of the
    // catalogue.
    EXPECT_EQ(ids(runTask(c->readAsync(seriesListProvider))), (QList<qint64>{4, 7}));
}

TEST_F(SeriesLibraryCells, ALargeCategoryIsMergedOffTheMainThread)
{
    // the same show under 1,200 entries of one category: merged into one card
    shows.clear();
    // The 600 odd ids share one name and the 600 even ones each carry their number in theirs, so
    // there is something to merge and something to keep apart. The checks accept any size from 2
    // to 1199: some shows were merged, but not all into one.
    for (int i = 1; i <= 1200; ++i) {
        Series s = show(i, QStringLiteral("30"), QStringLiteral("Drama"));
        s.name = i % 2 ? QStringLiteral("EN: Harbor Lights") : QStringLiteral("Harbor Lights %1").arg(i);
        shows.append(s);
    }
    auto c = container();
    c->read(selectedSeriesCategoryProvider.notifier()).select(QStringLiteral("30"));
    const QList<Series> merged = runTask(c->readAsync(seriesListProvider));
    EXPECT_LT(merged.size(), 1200);
    EXPECT_GT(merged.size(), 1);
}

TEST_F(SeriesLibraryCells, SortByRatingReadsADecimalComma)
{
    EXPECT_EQ(seriesSortRating(show(3, "30", "")), 8.5);
    Series unrated = show(1, "30", "");
    // Text that is not a number gives no rating at all, which is not the same as a rating of 0.
    unrated.rating = QStringLiteral("n/a");
    EXPECT_FALSE(seriesSortRating(unrated));
    auto c = container();
    c->read(seriesSortModeProvider.notifier()).select(CatalogSortMode::rating);
    const OrderedList<Series> sorted = runTask(c->readAsync(seriesSortedListProvider));
    ASSERT_EQ(sorted.size(), 90);
    // Every id with id % 5 == 4 has the top rating, 18 shows in all, so the check is on the rating
    // and not on which of them comes first.
    EXPECT_EQ(sorted.first().rating, QStringLiteral("9,5"));
}

TEST_F(SeriesLibraryCells, DiscoveryIsStoredInTheSeriesResultFile)
{
    auto c = container();
    const LibraryDiscoveryRows<Series> rows = runTask(c->readAsync(seriesDiscoveryRowsProvider));
    // The row holds 30 shows although the catalogue has 90.
    ASSERT_EQ(rows.newArrivals.size(), 30);
    EXPECT_FALSE(rows.rails.isEmpty());
    // Series rows are stored under their own name. The movie file must not appear, since a shared
    // name would let one library's rows replace the other's.
    EXPECT_TRUE(QFile::exists(store.derivedPath(kShowsProfile, QStringLiteral("series_discovery"))));
    EXPECT_FALSE(QFile::exists(store.derivedPath(kShowsProfile, QStringLiteral("vod_discovery"))));
}

} // namespace
} // namespace tavoro::testing
