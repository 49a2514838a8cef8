/*
 * Follows watch history from storage through the notifier to the published list, and back to
 * storage when names or posters are filled in. Entries are written through a separate
 * WatchHistoryStore on the same storage, so a cell that has already loaded needs an invalidate, a
 * refresh or a profile switch to show them. The first list comes out as stored, and catalogue or
 * artwork data arrives in a later publication, which is why many tests wait for a condition. Fakes
 * for sync and artwork record what the notifier asks of them.
 */
#include "catalog_state_fixture.h"

#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_state/history_artwork_lookup.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/history/watch_history_store.h"
#include "core/prefs/refresh_preferences.h"
#include "core/sync_port/tavoro_remote_sync_service.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

// Each push finishes at once and leaves just a count, so a test can tell how often a removal asked
// for a sync and of which sort.
class CountingSync : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override
    {
        ++preferencePushes;
        co_return;
    }
    QCoro::Task<> pushHistoryForActiveProfile(bool) override
    {
        ++historyPushes;
        co_return;
    }
    int preferencePushes{0};
    int historyPushes{0};
};

// Replies come from the poster fields, where an unset one means nothing was found. The lists keep
// the order of the requests, so tests can check what was asked as well as what was stored.
class FakeArtwork : public HistoryArtworkLookup {
public:
    QCoro::Task<std::optional<QString>> officialSeriesPoster(Series series) override
    {
        seriesAsked.append(series.seriesId);
        co_return seriesPoster;
    }
    QCoro::Task<std::optional<QString>> enrichMoviePoster(QString title, std::optional<QString> year) override
    {
        // Title and year share one string: "Heat" with 1995 becomes "Heat|1995", and a missing
        // year leaves the bar at the end.
        titlesAsked.append(title + QLatin1Char('|') + year.value_or(QString()));
        co_return moviePoster;
    }
    QCoro::Task<std::optional<QString>> enrichSeriesPoster(QString title) override
    {
        titlesAsked.append(title);
        co_return seriesTitlePoster;
    }
    std::optional<QString> seriesPoster;
    std::optional<QString> moviePoster;
    std::optional<QString> seriesTitlePoster;
    QList<qint64> seriesAsked;
    QStringList titlesAsked;
};

class WatchHistoryCells : public CatalogStateFixture {
protected:
    // The base set-up runs first because the container wraps its storage. Both fakes must exist
    // before recreate() hands them out as overrides.
    void SetUp() override
    {
        CatalogStateFixture::SetUp();
        sync = std::make_shared<CountingSync>();
        artwork = std::make_shared<FakeArtwork>();
        recreate();
    }
    void recreate()
    {
        // The storage belongs to the fixture, so the shared pointer gets a deleter that does
        // nothing; a normal one would delete a member object. The profile is activated after the
        // new container is in place, as activation has to reach that container.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            tavoroRemoteSyncServiceProvider.overrideWithValue(sync),
            historyArtworkLookupProvider.overrideWithValue(artwork)});
        activate(kCatalogProfile);
    }
    void add(const QString &type, qint64 id, const QString &name, std::optional<QString> poster,
             std::optional<QString> ext = QStringLiteral("mkv"), std::optional<qint64> seriesId = {})
    {
        // Writes behind the notifier's back: storage changes, the cell is not told. The entry goes
        // to whichever profile is active at this moment.
        runTask(WatchHistoryStore(storage).addToHistory(type, id, name, poster, ext, seriesId));
        clockStep();
    }
    // Entries get distinct times, newest added last.
    void clockStep() { QThread::msleep(2); }
    WatchHistoryNotifier &history() { return cells->read(watchHistoryProvider.notifier()); }
    WatchHistoryEntries entries() { return settle(watchHistoryProvider); }
    // Waits until the published list satisfies pred.
    bool publishes(const std::function<bool(const WatchHistoryEntries &)> &pred)
    {
        // The subscription keeps the provider in use for the length of the wait, so a background
        // fill has a listener to publish to. While no value is there, valueOrNull() gives null and
        // pred is not called.
        auto keep = cells->listen(watchHistoryProvider, [](const auto &) {});
        return waitUntil([&] {
            const auto *v = cells->read(watchHistoryProvider).valueOrNull();
            return v && pred(*v);
        });
    }
    QString diagFile() { return store().derivedPath(kCatalogProfile, QStringLiteral("history_diag")); }
    // A missing id gives an empty map, whose fields read as empty strings or zero, so a comparison
    // fails instead of crashing. An entry without a numeric id reads as id 0.
    static QVariantMap byId(const WatchHistoryEntries &list, qint64 id)
    {
        for (const QVariantMap &e : list)
            if (e.value("id").toLongLong() == id)
                return e;
        return {};
    }

    std::shared_ptr<CountingSync> sync;
    std::shared_ptr<FakeArtwork> artwork;
};

TEST_F(WatchHistoryCells, CompleteEntriesNeedNoCatalogueAndNoLogLine)
{
    add("movie", 1, "Heat", QStringLiteral("http://p/1.jpg"));
    add("series", 500, "Show - S01E01", QStringLiteral("http://p/2.jpg"), std::nullopt, 50);
    EXPECT_EQ(entries().size(), 2);
    // The fill would start after the list is out, so the test waits 100 ms before it counts gate
    // runs. Checking at once would pass even if a catalogue read were about to begin.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(gateRuns(QStringLiteral("read_disk_movies_by_ids")), 0);
    EXPECT_FALSE(QFileInfo::exists(diagFile()));
}

TEST_F(WatchHistoryCells, PlaceholderNamesPostersAndNullExtensionsAreFilledFromTheCatalogue)
{
    writeRaw(catalogkind::movies, {movieLine(812, "Heat (1995)", "1", R"(,"stream_icon":"http://i/812.jpg")"),
                                   movieLine(813, "Dune", "1")});
    writeRaw(catalogkind::series, {seriesLine(50, "The Show", "1", R"(,"cover":"http://i/s50.jpg")")});
    add("movie", 812, "Movie 812", std::nullopt);
    add("movie", 813, "Dune", QStringLiteral("http://p/813.jpg"), QStringLiteral("NULL"));
    add("series", 9001, "Episode 9001", QStringLiteral("http://p/e.jpg"), std::nullopt, 50);
    add("series", 9002, "The Show - S01E02", QStringLiteral("http://p/e2.jpg"), QStringLiteral("NULL"), 50);
    // The stored name is shown first; loading the history does not wait for the catalogue.
    EXPECT_EQ(byId(entries(), 812).value("name").toString(), QStringLiteral("Movie 812"));
    ASSERT_TRUE(publishes([](const WatchHistoryEntries &l) { return byId(l, 812).value("name") == "Heat (1995)"; }));
    // Read once 812 has its real name, so the checks below need the other fills to be in the list
    // by then too.
    const WatchHistoryEntries list = cells->read(watchHistoryProvider).value();
    EXPECT_EQ(byId(list, 812).value("poster").toString(), QStringLiteral("http://i/812.jpg"));
    EXPECT_EQ(byId(list, 812).value("ext").toString(), QStringLiteral("mkv"));
    EXPECT_EQ(byId(list, 813).value("ext").toString(), QStringLiteral("mkv"));
    EXPECT_EQ(byId(list, 9001).value("name").toString(), QStringLiteral("The Show"));
    // A series entry with a name and a poster never needs its extension.
    EXPECT_EQ(byId(list, 9002).value("ext").toString(), QStringLiteral("NULL"));
    // Storage has the names too.
    EXPECT_TRUE(waitUntil([&] {
        // A fresh store reads past the cell. The write may end after the cell has published, hence
        // the wait.
        return byId(WatchHistoryStore(storage).getWatchHistory(), 812).value("name") == "Heat (1995)";
    }));
}

TEST_F(WatchHistoryCells, EntriesWithoutUsableIdsLogOneLineAndNothingElse)
{
    // Id 0 cannot be looked up, and the second entry has an id but no series id, so neither leads
    // to a catalogue record. Together they make the "2 entries" of the log line.
    add("movie", 0, "Movie 0", std::nullopt);
    add("series", 7, "Episode 7", std::nullopt, std::nullopt);
    EXPECT_EQ(entries().size(), 2);
    // Opened without a wait: the line must be on disk by the time the list has settled. The check
    // looks at its end, so whatever precedes the message is left open.
    QFile diag(diagFile());
    ASSERT_TRUE(diag.open(QIODevice::ReadOnly));
    EXPECT_TRUE(diag.readAll().trimmed().endsWith("2 entries need metadata but carry no resolvable id"));
    EXPECT_EQ(gateRuns(QStringLiteral("read_disk_movies_by_ids")), 0);
}

TEST_F(WatchHistoryCells, NothingIsFilledWhileTheFirstDownloadRunsAndTheStageChangeReloads)
{
    writeRaw(catalogkind::movies, {movieLine(812, "Heat")});
    add("movie", 812, "Movie 812", std::nullopt);
    // The window opens before the first read of the history; otherwise the load could start its
    // fill under a closed window.
    auto &window = cells->read(catalogColdWindowProvider.notifier());
    window.open();
    auto keep = cells->listen(watchHistoryProvider, [](const auto &) {});
    EXPECT_EQ(byId(entries(), 812).value("name").toString(), QStringLiteral("Movie 812"));
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(gateRuns(QStringLiteral("read_disk_movies_by_ids")), 0);
    // Nothing invalidates the history here. Closing the window has to cause the reload that brings
    // the name in.
    window.close();
    EXPECT_TRUE(publishes([](const WatchHistoryEntries &l) { return byId(l, 812).value("name") == "Heat"; }));
}

TEST_F(WatchHistoryCells, AProfileSwitchShowsTheOtherProfilesHistoryOnly)
{
    add("movie", 1, "Heat", QStringLiteral("http://p/1.jpg"));
    auto keep = cells->listen(watchHistoryProvider, [](const auto &) {});
    EXPECT_EQ(entries().size(), 1);
    activate(QStringLiteral("p2"));
    add("movie", 2, "Dune", QStringLiteral("http://p/2.jpg"));
    add("movie", 3, "Alien", QStringLiteral("http://p/3.jpg"));
    // The two additions went to storage alone, so the cell could still hold the list it loaded for
    // p2 before them.
    cells->invalidate(watchHistoryProvider);
    const WatchHistoryEntries p2 = entries();
    ASSERT_EQ(p2.size(), 2);
    EXPECT_EQ(p2[0].value("id").toLongLong(), 3); // newest first
    activate(kCatalogProfile);
    // Switching back needs no invalidate: the change of profile itself has to bring back the
    // single entry with id 1.
    EXPECT_EQ(entries().size(), 1);
    EXPECT_EQ(settle(watchHistoryProvider)[0].value("id").toLongLong(), 1);
}

TEST_F(WatchHistoryCells, RemovalsAreStoredReadBackAndPushed)
{
    add("movie", 1, "Heat", QStringLiteral("p"));
    add("movie", 2, "Heat 4K", QStringLiteral("p"));
    add("series", 10, "S - E1", QStringLiteral("p"), std::nullopt, 5);
    add("series", 11, "S - E2", QStringLiteral("p"), std::nullopt, 5);
    add("series", 12, "T - E1", QStringLiteral("p"), std::nullopt, 6);
    EXPECT_EQ(entries().size(), 5);
    // Names episode 10 of series 5, and episode 11 goes with it. Five entries become three: movies
    // 1 and 2 and episode 12 of series 6.
    runTask(history().removeEntry(10, 5, QStringLiteral("series")));
    EXPECT_EQ(cells->read(watchHistoryProvider).value().size(), 3); // the whole series went
    runTask(history().removeMovieGroup({1, 2}));
    EXPECT_EQ(cells->read(watchHistoryProvider).value().size(), 1);
    // An empty group is no removal, so the push count stays at 2, one for each real removal above.
    runTask(history().removeMovieGroup({}));
    EXPECT_EQ(sync->historyPushes, 2);
    EXPECT_EQ(sync->preferencePushes, 0);

    // Clearing the history also drops the stored genre affinity. That is a preference, so
    // clearAll() makes one push of each sort where a plain removal pushes history alone.
    setGenreAffinity(storage, QStringLiteral("{\"movieScores\":[]}"));
    runTask(history().clearAll());
    EXPECT_TRUE(cells->read(watchHistoryProvider).value().isEmpty());
    EXPECT_FALSE(getGenreAffinity(storage));
    EXPECT_EQ(sync->historyPushes, 3);
    EXPECT_EQ(sync->preferencePushes, 1);
}

TEST_F(WatchHistoryCells, ResumePointsAndProgressReachTheCellOnRefresh)
{
    add("movie", 1, "Heat", QStringLiteral("p"));
    auto keep = cells->listen(resumeHistoryProvider, [](const auto &) {});
    EXPECT_EQ(entries().size(), 1);
    // Position 3,000,000 of 6,000,000 ms is the 0.5 given as progress. It is written to storage
    // directly, so refresh() is what carries it into the history cell and on to the resume cell
    // that depends on it.
    runTask(WatchHistoryStore(storage).updateProgress(QStringLiteral("movie"), 1, 0.5, 3'000'000, 6'000'000));
    runTask(history().refresh());
    const QVariantMap e = cells->read(resumeHistoryProvider).at(0);
    EXPECT_EQ(e.value("lastPositionMs").toLongLong(), 3'000'000);
    EXPECT_DOUBLE_EQ(e.value("progress").toDouble(), 0.5);
}

TEST_F(WatchHistoryCells, PosterRepairTriesOnceAndStoresNothingWhenTheSameAddressComesBack)
{
    add("movie", 1, "Heat (1995)", QStringLiteral("http://p/broken.jpg"));
    EXPECT_EQ(entries().size(), 1);
    // The lookup returns the very address that is broken, so there is nothing new to store. The
    // request is still counted, with the year split off the name: "Heat (1995)" is asked for as
    // "Heat|1995".
    artwork->moviePoster = QStringLiteral("http://p/broken.jpg");
    runTask(history().repairPoster(1, "Heat (1995)", std::nullopt, "movie", QStringLiteral("http://p/broken.jpg")));
    EXPECT_EQ(artwork->titlesAsked, (QStringList{"Heat|1995"}));
    // A good answer is available now, but this load has already tried entry 1. The count staying
    // at 1 shows that no second lookup was made.
    artwork->moviePoster = QStringLiteral(" http://tmdb/heat.jpg ");
    runTask(history().repairPoster(1, "Heat (1995)", std::nullopt, "movie", QStringLiteral("http://p/broken.jpg")));
    EXPECT_EQ(artwork->titlesAsked.size(), 1);

    // A new load may try again; this time the address is new and lands in the cell and storage.
    cells->invalidate(watchHistoryProvider);
    EXPECT_EQ(entries().size(), 1);
    // The reload cleared the memory of tried entries, so the lookup runs again. Its answer still
    // has a space at each end and must be trimmed before it reaches the cell and storage.
    runTask(history().repairPoster(1, "Heat (1995)", std::nullopt, "movie", QStringLiteral("http://p/broken.jpg")));
    EXPECT_EQ(byId(cells->read(watchHistoryProvider).value(), 1).value("poster").toString(),
              QStringLiteral("http://tmdb/heat.jpg"));
    EXPECT_EQ(byId(WatchHistoryStore(storage).getWatchHistory(), 1).value("poster").toString(),
              QStringLiteral("http://tmdb/heat.jpg"));
}

TEST_F(WatchHistoryCells, ASeriesInTheCatalogueIsRepairedOnlyFromItsOfficialArtwork)
{
    // The catalogue line carries no cover, so the missing poster cannot be filled from it and the
    // artwork lookup has to be asked.
    writeRaw(catalogkind::series, {seriesLine(50, "The Show", "1")});
    add("series", 9001, "The Show - S01E01", std::nullopt, std::nullopt, 50);
    artwork->seriesPoster = QStringLiteral("http://tmdb/show.jpg");
    // A decoy: a search by title would find this poster, so falling back to it would show up in
    // the result.
    artwork->seriesTitlePoster = QStringLiteral("http://tmdb/wrong.jpg");
    EXPECT_EQ(entries().size(), 1);
    ASSERT_TRUE(publishes(
        [](const WatchHistoryEntries &l) { return byId(l, 9001).value("poster") == "http://tmdb/show.jpg"; }));
    // The lookup gets the series id 50, not the episode id 9001 under which the entry is stored.
    EXPECT_EQ(artwork->seriesAsked, (QList<qint64>{50}));
    EXPECT_TRUE(artwork->titlesAsked.isEmpty());
}

TEST_F(WatchHistoryCells, ANewLoadDropsTheEnrichmentOfTheOldOne)
{
    writeRaw(catalogkind::movies, {movieLine(812, "Heat")});
    add("movie", 812, "Movie 812", std::nullopt);
    auto keep = cells->listen(watchHistoryProvider, [](const auto &) {});
    // Read while the first load's fill may still be under way. Invalidate and read together must
    // count as one rebuild, so a first value of n becomes n + 1, and work begun under n can tell
    // that it is out of date.
    const int first = history().buildGeneration();
    cells->invalidate(watchHistoryProvider);
    cells->read(watchHistoryProvider);
    EXPECT_EQ(history().buildGeneration(), first + 1);
    // Only the newer load publishes; the name still arrives once.
    EXPECT_TRUE(publishes([](const WatchHistoryEntries &l) { return byId(l, 812).value("name") == "Heat"; }));
}

} // namespace

TEST_F(WatchHistoryCells, ASwitchWhileTheHistoryLoadsServesOnlyTheNextProfilesHistory)
{
    const QString other = QStringLiteral("other-profile");
    add("movie", 1, "Heat", QStringLiteral("http://p/1.jpg"));
    activate(other);
    add("movie", 2, "Dune", QStringLiteral("http://p/2.jpg"));
    activate(kCatalogProfile);
    ASSERT_EQ(entries().size(), 1);

    // the load for this profile is under way when the other one opens
    cells->invalidate(watchHistoryProvider);
    auto keep = cells->listen(watchHistoryProvider, [](const auto &) {});
    // Switches with no wait after the invalidate, so the load begun for the first profile has not
    // been allowed to settle. The list that comes next must hold Dune alone.
    activate(other);
    const WatchHistoryEntries list = entries();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().value("id").toLongLong(), 2);
    // Gives the abandoned load time to finish. If it still published, Heat with id 1 would replace
    // the list, which the second read below would catch.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    const auto *published = cells->read(watchHistoryProvider).valueOrNull();
    ASSERT_TRUE(published);
    ASSERT_EQ(published->size(), 1);
    EXPECT_EQ(published->first().value("id").toLongLong(), 2);
}
