// The libraries' downloads filter over downloads made by the downloads notifier itself, against a
// loopback panel: what the settings' list shows as downloaded is what the filter holds.
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/library/series_library_cells.h"
#include "core/library/vod_library_cells.h"
#include "offline_downloads_fixture.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// Category and name are fixed by the id, so the films differ from each other in nothing the
// downloads filter should care about.
Movie film(qint64 id)
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("Film number %1").arg(id);
    m.categoryId = QStringLiteral("10");
    return m;
}

Series show(qint64 id)
{
    Series s;
    s.seriesId = id;
    s.name = QStringLiteral("Show number %1").arg(id);
    s.categoryId = QStringLiteral("30");
    return s;
}

// Replaces the base fixture's container with one that also holds a small catalogue, so that the
// downloads notifier and the library lists read the same state.
class DownloadedTitles : public OfflineDownloadsFixture {
protected:
    void SetUp() override
    {
        OfflineDownloadsFixture::SetUp();
        films = {film(5), film(6), film(7)};
        shows = {show(40), show(41)};
        // The subscription belongs to the container about to be replaced, so it is closed first
        // and opened again on the new one below.
        keep.close();
        // The storage is owned by the fixture, hence the shared pointer with a deleter that does
        // nothing; an ordinary one would free an object it does not own.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            catalogDiskStoreProvider.overrideWithValue(store),
            vodMoviesCatalogRawProvider.overrideWithValue(films),
            vodMoviesCatalogProvider.overrideWithValue(films),
            vodMoviesCanonicalCatalogProvider.overrideWithValue(films),
            vodSeriesCatalogRawProvider.overrideWithValue(shows),
            vodSeriesCatalogProvider.overrideWithValue(shows),
            vodSeriesCanonicalCatalogProvider.overrideWithValue(shows),
        });
        keep = cells->listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {});
    }

    // Selects the downloads category before each read, so a call does not depend on what was
    // selected earlier, and returns the ids in the order the library lists them.
    QList<qint64> downloadedFilms()
    {
        cells->read(selectedVodCategoryProvider.notifier()).select(QStringLiteral("__downloaded__"));
        QList<qint64> ids;
        for (const Movie &m : runTask(cells->readAsync(vodStreamsProvider)))
            ids.append(m.streamId);
        return ids;
    }
    QList<qint64> downloadedShows()
    {
        cells->read(selectedSeriesCategoryProvider.notifier()).select(QStringLiteral("__downloaded__"));
        QList<qint64> ids;
        for (const Series &s : runTask(cells->readAsync(seriesListProvider)))
            ids.append(s.seriesId);
        return ids;
    }

    TempDir catalogRoot;
    // Built from the path of catalogRoot, which must therefore stay declared above it: members are
    // initialised in order of declaration.
    CatalogDiskStore store{catalogRoot.path()};
    QList<Movie> films;
    QList<Series> shows;
};

TEST_F(DownloadedTitles, TheDownloadsFilterHoldsWhatWasDownloaded)
{
    activate("A");
    // Empty before anything is downloaded, which shows that the catalogue alone puts no title in
    // the filter.
    EXPECT_TRUE(downloadedFilms().isEmpty());
    runTask(notifier().startVodDownload(movie(6)));
    // The episode has stream id 900 but belongs to series 41, and the shows filter must answer
    // with the series, not the episode.
    runTask(notifier().startSeriesEpisodeDownload({.streamId = 900, .episodeNumber = 1, .episodeTitle = "S01E01", .ext = "ts",
                                                   .seasonNumber = 1, .seriesId = 41, .seriesName = "Show number 41"}));
    // The first half guards the second, so a missing record fails the check instead of being
    // dereferenced.
    ASSERT_TRUE(stored("A", "vod_6") && stored("A", "vod_6")->isCompleted());
    ASSERT_EQ(visible().size(), 2) << "the settings' list of downloads";
    EXPECT_EQ(downloadedFilms(), QList<qint64>{6});
    EXPECT_EQ(downloadedShows(), QList<qint64>{41});

    // another profile has its own downloads
    activate("B");
    // Both filters are read again through the same container, so the downloads of profile A must
    // not linger in it after the switch.
    EXPECT_TRUE(downloadedFilms().isEmpty());
    EXPECT_TRUE(downloadedShows().isEmpty());
}

} // namespace
} // namespace tavoro::testing
