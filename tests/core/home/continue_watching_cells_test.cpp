/*
 * Runs the cells behind the continue watching row in a provider container, on the fixture's
 * storage and raw catalogue files, with the artwork lookup faked. A test writes raw lines,
 * preferences or history and then reads a cell's value with settle(). For the visible film ids,
 * nullopt means there is no catalogue to compare with, which is different from an empty set.
 */
#include "catalog_state_fixture.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/recent_items.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/history/watch_history_store.h"
#include "core/home/continue_watching_cells.h"
#include "core/home/home_artwork_lookup.h"

#include <QThread>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

// Film 2 fails like a lost connection; other films get their id from tmdbOf, or 0 when it has
// none. Every series has one episode, number 5 of season 2, with id 77.
class FakeLookup : public HomeArtworkLookup {
public:
    QCoro::Task<std::optional<OfficialArtwork>> movieArtwork(Movie movie) override
    {
        ++movieLookups;
        if (movie.streamId == 2)
            throw std::runtime_error("offline");
        co_return OfficialArtwork{tmdbOf.value(movie.streamId), QStringLiteral("Official ") + movie.name, {}};
    }
    QCoro::Task<std::optional<OfficialArtwork>> movieArtworkByTitle(QString title, std::optional<QString>) override
    {
        // Upper case shows that the title came from the lookup, and the padding that the cell
        // trims it.
        co_return OfficialArtwork{{}, QStringLiteral("  ") + title.toUpper() + QStringLiteral(" "), {}};
    }
    QCoro::Task<std::optional<OfficialArtwork>> seriesArtwork(Series) override { co_return std::nullopt; }
    QCoro::Task<std::optional<SeriesInfo>> seriesInfo(qint64 seriesId) override
    {
        SeriesInfo info;
        info.series.seriesId = seriesId;
        Season s2;
        s2.number = 2;
        Episode e;
        e.id = QStringLiteral("77");
        e.episodeNum = 5;
        s2.episodes = {e};
        info.seasons = {s2};
        co_return info;
    }
    QHash<qint64, qint64> tmdbOf;
    int movieLookups{0};
};

class ContinueWatchingCells : public CatalogStateFixture {
protected:
    void SetUp() override
    {
        CatalogStateFixture::SetUp();
        lookup = std::make_shared<FakeLookup>();
        // storage belongs to the fixture, hence the deleter that does nothing. The lookup is
        // shared, so a test can still change it afterwards.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            homeArtworkLookupProvider.overrideWithValue(std::shared_ptr<HomeArtworkLookup>(lookup))});
        activate(kCatalogProfile);
    }
    void add(qint64 id, const QString &name)
    {
        runTask(WatchHistoryStore(storage).addToHistory(QStringLiteral("movie"), id, name, QStringLiteral("p"),
                                                        QStringLiteral("mkv")));
        QThread::msleep(2);
    }
    std::shared_ptr<FakeLookup> lookup;
};

TEST_F(ContinueWatchingCells, HistoryFilmsAreReadByIdAndNotAgainForAProgressUpdate)
{
    // Films 1 and 2 are visible, 3 is in the hidden category 9 and 4 is missing from the file, so
    // two of the four history entries remain.
    writeRaw(catalogkind::movies, {movieLine(1, "Heat", "1", R"(,"tmdb_id":949)"), movieLine(2, "Alien"),
                                   movieLine(3, "Hidden", "9")});
    storage.writePreference(QStringLiteral("profile:p1:vod_hidden_category_ids"), BoxValue(R"(["9"])"));
    // The preference was written past the provider, which has to be told to read it again.
    cells->invalidate(hiddenVodCategoryIdsProvider);
    add(1, "Heat");
    add(2, "Alien");
    add(3, "Hidden");
    add(4, "Gone");
    // The listener keeps the cell in use between the two reads, so a second disk read would be due
    // to the progress update.
    auto keep = cells->listen(continueWatchingVisibleMovieIdsProvider, [](const auto &) {});
    EXPECT_EQ(settle(continueWatchingVisibleMovieIdsProvider), (VisibleTitleIds(QSet<qint64>{1, 2})));
    EXPECT_EQ(gateRuns(QStringLiteral("read_disk_movies_by_ids")), 1);

    runTask(WatchHistoryStore(storage).updateProgress(QStringLiteral("movie"), 1, 0.5, 60000, 120000));
    runTask(cells->read(watchHistoryProvider.notifier()).refresh());
    // The condition is never true, so this waits the full 100 ms and gives an unwanted disk read
    // time to be counted.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(settle(continueWatchingVisibleMovieIdsProvider), (VisibleTitleIds(QSet<qint64>{1, 2})));
    EXPECT_EQ(gateRuns(QStringLiteral("read_disk_movies_by_ids")), 1);

    // The artwork's TMDB id, else the catalogue's; a failed look-up counts as no artwork.
    lookup->tmdbOf.insert(1, 603);
    // 603 from the artwork beats 949 in the file. Film 2 throws in the lookup and has no id in the
    // file, so it is left out.
    EXPECT_EQ(settle(continueWatchingMovieIdentitiesProvider), (OptionalIdentities(ContinueWatchingIdentities{{1, 603}})));
}

TEST_F(ContinueWatchingCells, WithoutARawFileThereIsNothingToCollapseAgainst)
{
    add(1, "Heat");
    EXPECT_EQ(settle(_historyMoviesInCatalogProvider), std::nullopt);
    EXPECT_EQ(settle(continueWatchingVisibleMovieIdsProvider), std::nullopt);
}

TEST_F(ContinueWatchingCells, RecentChannelsBecomeLiveEntriesWithTheirWatchedTimes)
{
    writeRaw(catalogkind::live, {channelLine(11, "TF1"), channelLine(12, "M6"), channelLine(13, "Arte")});
    // 99 isn't in the file and drops out. The result keeps the order of this list, and 11 has no
    // watched time, so it gets 0.
    setRecentLiveStreamIds(storage, {12, 99, 11});
    setRecentLiveWatchedAt(storage, {{12, 5000}});
    cells->invalidate(recentLiveChannelsProvider);
    const WatchHistoryEntries live = settle(continueWatchingLiveProvider);
    ASSERT_EQ(live.size(), 2);
    EXPECT_EQ(live[0].value("id").toLongLong(), 12);
    EXPECT_EQ(live[0].value("type").toString(), "live");
    EXPECT_EQ(live[0].value("timestamp").toLongLong(), 5000);
    EXPECT_EQ(live[1].value("timestamp").toLongLong(), 0);
}

TEST_F(ContinueWatchingCells, OfficialTitlesAndEpisodeCodes)
{
    EXPECT_EQ(settle(continueWatchingMovieTitleProvider({5, "FR - Heat (1995)"})), "HEAT");
    // A film without a name is stored as "Movie" and its id, so this is no title to look up.
    EXPECT_EQ(settle(continueWatchingMovieTitleProvider({5, "Movie 5"})), std::nullopt);
    // The code in the name wins over the lookup, which has S2 E5 for 77. A placeholder name falls
    // through to the lookup, where 78 is not found.
    EXPECT_EQ(settle(continueWatchingEpisodeCodeProvider({77, true, "Show - S01E03", 9})), "S1 E3");
    EXPECT_EQ(settle(continueWatchingEpisodeCodeProvider({77, true, "Episode 77", 9})), "S2 E5");
    EXPECT_EQ(settle(continueWatchingEpisodeCodeProvider({77, false, "Episode 77", 9})), std::nullopt);
    EXPECT_EQ(settle(continueWatchingEpisodeCodeProvider({78, true, "Episode 78", 9})), std::nullopt);
}

TEST_F(ContinueWatchingCells, CardTitleIsReadFromTheRawFileWithoutHiddenCategoriesApplied)
{
    writeRaw(catalogkind::movies, {movieLine(1, "Heat", "9")});
    // The film's own category is hidden, yet the card still finds it.
    storage.writePreference(QStringLiteral("profile:p1:vod_hidden_category_ids"), BoxValue(R"(["9"])"));
    const std::optional<Movie> card = settle(continueWatchingMovieCardProvider(1));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "Heat");
    EXPECT_EQ(settle(continueWatchingMovieCardProvider(2)), std::nullopt);
    EXPECT_EQ(settle(continueWatchingMovieCardProvider(0)), std::nullopt);
}

} // namespace
