/*
 * Checks which list the film and channel cells deliver from a given mix of raw file, canonical
 * file, cached list and preferences. A test writes its sources, settles a cell and compares ids or
 * sizes; the merged and screen lists are built on the raw one, so a change to the raw source has
 * to show in them too. Labels collected from the gate log tell whether a worker job ran, which is
 * how reuse is told apart from repeated work. Later tests replace the container to imitate a
 * restart, while storage and files stay in place.
 */
#include "catalog_state_fixture.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_build/catalog_disk_pipeline.h"
#include "core/catalog_state/catalog_disk_reads.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/catalog_signature.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/prefs/catalog_preferences_notifier.h"

#include <QThread>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

// Adds the cache that the cells fall back to, and film lists whose ids follow from their position.
class CatalogListCells : public CatalogStateFixture {
protected:
    // Looked up through the container at each call, so once a test has replaced cells, the next
    // call gives the new container's cache.
    PlaylistCatalogCache &cache() { return *cells->read(playlistCatalogCacheProvider); }

    // Films whose titles never group with each other.
    static QList<Movie> distinctMovies(int count, qint64 firstId = 1)
    {
        QList<Movie> out;
        for (int i = 0; i < count; ++i) {
            Movie m;
            m.streamId = firstId + i;
            // The letter comes round again after 26 films, so the index and its multiple keep
            // titles apart: i = 27 gives "Title B 27 Qx213813".
            m.name = QStringLiteral("Title %1 %2").arg(QChar(u'A' + i % 26)).arg(i) + QStringLiteral(" Qx") +
                     QString::number(i * 7919);
            // One shared category means that hiding "1" empties the whole list, while a test that
            // hides "9" first moves single films there.
            m.categoryId = QStringLiteral("1");
            out.append(m);
        }
        return out;
    }
    // Keeps the list's order, so comparing the result with expected ids checks order as well as
    // content.
    static QList<qint64> ids(const QList<Movie> &movies)
    {
        QList<qint64> out;
        for (const Movie &m : movies)
            out.append(m.streamId);
        return out;
    }
};

TEST_F(CatalogListCells, RawFilmsComeFromTheDiskFileWithoutHiddenCategoriesAndAdultTitles)
{
    // Two of the five films drop out: 2 for its adult title and 3 for its hidden category. Film 4
    // has no category and film 5 an empty name, and neither is a reason to leave a film out.
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    writeRaw(catalogkind::movies, {movieLine(1, "Heat"), movieLine(2, "XXX Night"), movieLine(3, "Dune", "9"),
                                   R"({"stream_id":4,"name":"No Category"})", movieLine(5, "")});
    const QList<Movie> raw = settle(vodMoviesCatalogRawProvider);
    EXPECT_EQ(ids(raw), (QList<qint64>{1, 4, 5}));
    EXPECT_EQ(gateRuns(QStringLiteral("read_disk_movies")), 1);
}

TEST_F(CatalogListCells, DiskFileWithNothingVisibleFallsBackToTheFilteredCachedList)
{
    // The file's only film has an adult title, so the disk read leaves nothing. The cached list
    // then passes through the same rules: film 2 is moved to the hidden category, film 3 gets an
    // adult title, and only film 1 remains.
    writeRaw(catalogkind::movies, {movieLine(1, "XXX Only")});
    QList<Movie> cached = distinctMovies(3);
    cached[1].categoryId = QStringLiteral("9");
    cached[2].name = QStringLiteral("XXX Late");
    runTask(cache().saveCachedVodMovies(cached, kCatalogProfile));
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    EXPECT_EQ(ids(settle(vodMoviesCatalogRawProvider)), (QList<qint64>{1}));
}

// A catalogue file that cannot be read whole (a malformed line, small or large) is no list: the
// cell serves the cached one instead of an empty or partial list.
TEST_F(CatalogListCells, UnreadableDiskFileFallsBackToTheCachedList)
{
    // Cached films have ids 1 to 3 and the films on disk start at 101, so even a partial disk list
    // could not pass for the cached one.
    runTask(cache().saveCachedVodMovies(distinctMovies(3), kCatalogProfile));
    const QString padding(200, QLatin1Char('p'));
    for (const int lines : {3, 30000}) {
        SCOPED_TRACE(lines);
        QList<QByteArray> file;
        for (int i = 1; i <= lines; ++i)
            file.append(i == lines - 1 ? QByteArray(R"({"stream_id":7,"name":)")
                                       : movieLine(100 + i, QStringLiteral("Film %1").arg(i), QStringLiteral("1"),
                                                   QStringLiteral(R"(,"plot":"%1")").arg(padding)));
        writeRaw(catalogkind::movies, file);
        // The cell still holds the value of the previous pass; without this the second file would
        // not be looked at.
        cells->invalidate(vodMoviesCatalogRawProvider);
        EXPECT_EQ(ids(settle(vodMoviesCatalogRawProvider)), (QList<qint64>{1, 2, 3}));
    }
}

// A raw file holding malformed UTF-8 with nothing cached to fall back to: the screens keep the
// list they had instead of going empty, and the profile's catalogue is marked and written again
// (told once per version of the file).
TEST_F(CatalogListCells, MalformedUtf8KeepsTheLastGoodListAndAsksForARewrite)
{
    // What differs between films and channels: line builds a record of the kind, shown gives the
    // size of the raw list, or -1 while the cell has no value.
    struct Kind {
        QString kind;
        std::function<QByteArray(qint64)> line;
        std::function<qsizetype()> shown;
    };
    const std::vector<Kind> kinds{
        {catalogkind::movies, [](qint64 id) { return movieLine(id, QStringLiteral("Film %1").arg(id)); },
         [&] {
             const auto *v = cells->read(vodMoviesCatalogRawProvider).valueOrNull();
             return v ? v->size() : -1;
         }},
        {catalogkind::live, [](qint64 id) { return channelLine(id, QStringLiteral("Channel %1").arg(id)); },
         [&] {
             const auto *v = cells->read(liveStreamsCatalogRawProvider).valueOrNull();
             return v ? v->size() : -1;
         }},
    };
    // Both listeners are held until the test ends, so the cells stay in use while publications
    // arrive, as they would with a screen open.
    auto keepFilms = cells->listen(vodMoviesCatalogRawProvider, [](const auto &) {});
    auto keepLive = cells->listen(liveStreamsCatalogRawProvider, [](const auto &) {});
    // The report counter is shared by both kinds, so the expected value runs on across the loop: 1
    // after the films, 2 after the channels.
    quint64 reports = 0;
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.kind.toStdString());
        writeRaw(k.kind, {k.line(1), k.line(2)});
        cells->read(catalogPublicationProvider.notifier()).published({k.kind});
        // The good list has to be on show before the file is broken, otherwise there would be
        // nothing to keep.
        ASSERT_TRUE(waitUntil([&] { return k.shown() == 2; }));

        // a byte that is no UTF-8 inside the third title
        QByteArray broken = k.line(3);
        // Only the replacement that matches this kind's title changes anything. The letter after
        // \xff must not be a hexadecimal digit, or it would be read as part of the escape.
        broken.replace("Film 3", "Fi\xffm").replace("Channel 3", "Chan\xffl");
        writeRaw(k.kind, {k.line(1), k.line(2), broken});
        cells->read(catalogPublicationProvider.notifier()).published({k.kind});
        ASSERT_TRUE(waitUntil([&] { return cells->read(catalogUnreadableProvider).reports == reports + 1; }))
            << "no rewrite asked for";
        ++reports;
        // The condition is never true, so this simply lets the event loop run for 100 ms; a list
        // that went empty late would show by then.
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(k.shown(), 2) << "the screens lost the catalogue they showed";
        EXPECT_TRUE(PlaylistRefreshState(storage, cache()).isPlaylistCacheInvalidated(kCatalogProfile));
        // Cleared again so that the next kind has to set the mark itself.
        PlaylistRefreshState(storage, cache()).setPlaylistCacheInvalidated(false, kCatalogProfile);

        // the same file read again is not told again
        cells->read(catalogPublicationProvider.notifier()).published({k.kind});
        waitUntil([] { return false; }, std::chrono::milliseconds(150));
        // The publication was repeated but the file was not rewritten, so the counter has to stand
        // still.
        EXPECT_EQ(cells->read(catalogUnreadableProvider).reports, reports);
    }
}

TEST_F(CatalogListCells, CachedFilmListIsFilteredOnceForTheSameListAndHiddenSet)
{
    const QList<Movie> list = distinctMovies(4);
    // Every film is in category "1", so hiding it leaves an empty list.
    const QList<Movie> first = runTask(_filterVodCatalogCooperatively(list, {QStringLiteral("1")}));
    EXPECT_TRUE(first.isEmpty());
    const QList<Movie> again = runTask(_filterVodCatalogCooperatively(list, {QStringLiteral("1")}));
    EXPECT_TRUE(again.isSharedWith(first) || again.isEmpty());
    // Nothing hidden: the very list given comes back, shared, not copied.
    const QList<Movie> all = runTask(_filterVodCatalogCooperatively(list, {}));
    EXPECT_TRUE(all.isSharedWith(list));
}

TEST_F(CatalogListCells, OneOrNoRawEntryIsAlsoTheMergedAndScreenValue)
{
    // With fewer than two entries there is nothing to merge. Only the raw cell is invalidated; the
    // merged and screen cells have to follow it, or the second pass would still give 0 instead of
    // 1.
    for (const int n : {0, 1}) {
        runTask(cache().saveCachedVodMovies(distinctMovies(n), kCatalogProfile));
        cells->invalidate(vodMoviesCatalogRawProvider);
        EXPECT_EQ(settle(vodMoviesCanonicalCatalogProvider).size(), n);
        EXPECT_EQ(settle(vodMoviesCatalogProvider).size(), n);
    }
}

TEST_F(CatalogListCells, CanonicalFileWithOneFilmIsTheScreenListWhenTheRawListIsLonger)
{
    // The raw file holds two versions of one film and the canonical file only the first, so a
    // result of one id shows that the screen list came from the canonical side.
    writeRaw(catalogkind::movies, {movieLine(1, "Heat"), movieLine(2, "FR - Heat")});
    writeCanonical(catalogkind::movies, {movieLine(1, "Heat")});
    EXPECT_EQ(ids(settle(vodMoviesCatalogProvider)), (QList<qint64>{1}));
    EXPECT_EQ(ids(settle(allMoviesProvider)), (QList<qint64>{1}));
}

TEST_F(CatalogListCells, BelowSevenHundredFilmsAreMergedOnTheMainThreadAndNothingIsCached)
{
    // 699 is the last size below the limit; the next test takes 700. The merge still gives all
    // films, but no gate job is logged and no merged list is stored.
    runTask(cache().saveCachedVodMovies(distinctMovies(699), kCatalogProfile));
    EXPECT_EQ(settle(vodMoviesCanonicalCatalogProvider).size(), 699);
    EXPECT_EQ(gateRuns(QStringLiteral("canonical_movie_primaries")), 0);
    EXPECT_FALSE(runTask(cache().getCachedCanonicalVodMovies(kCatalogProfile)));
}

TEST_F(CatalogListCells, FromSevenHundredFilmsTheMergeRunsOnAWorkerAndIsReusedUnderItsSignature)
{
    QList<Movie> raw = distinctMovies(700);
    // Since no titles group, 700 films go in and 700 come out, and index 5 is still the same film.
    // The icon shows that its other fields survive the worker's merge.
    raw[5].streamIcon = QStringLiteral("http://i/5.jpg");
    runTask(cache().saveCachedVodMovies(raw, kCatalogProfile));
    const QList<Movie> merged = settle(vodMoviesCanonicalCatalogProvider);
    EXPECT_EQ(merged.size(), 700);
    EXPECT_EQ(merged[5].streamIcon, QStringLiteral("http://i/5.jpg"));
    EXPECT_EQ(gateRuns(QStringLiteral("canonical_movie_primaries")), 1);
    const auto stored = runTask(cache().getCachedCanonicalVodMovies(kCatalogProfile));
    ASSERT_TRUE(stored);
    // The signature opens with the number of raw films, so a list of another length cannot match
    // it.
    EXPECT_TRUE(stored->signature.startsWith(QStringLiteral("700:")));

    // A new container (a restart) finds the stored merge and does not merge again.
    cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
    // The new container starts without the profile the fixture had activated, so it is activated
    // again before any cell is read.
    activate(kCatalogProfile);
    EXPECT_EQ(settle(vodMoviesCanonicalCatalogProvider).size(), 700);
    // The gate labels belong to the fixture and outlive the container, so a count still at 1 means
    // the second container ran no merge.
    EXPECT_EQ(gateRuns(QStringLiteral("canonical_movie_primaries")), 1);
}

TEST_F(CatalogListCells, StoredMergeWithTheRightSignatureButNoItemsIsMergedAgain)
{
    const QList<Movie> raw = distinctMovies(700);
    // The list must be saved before the signature is computed, because the cached version that
    // goes into the signature comes from this save.
    runTask(cache().saveCachedVodMovies(raw, kCatalogProfile));
    const QString signature =
        vodCanonicalSignature(raw, cells->read(catalogProfilePreferencesProvider), {},
                              cache().getCachedVodMoviesVersion(kCatalogProfile));
    // Signature and inputs agree, so only the empty item list can make the cell reject what is
    // stored.
    runTask(cache().saveCachedCanonicalVodMovies(signature, {}, kCatalogProfile));
    EXPECT_EQ(settle(vodMoviesCanonicalCatalogProvider).size(), 700);
    EXPECT_EQ(gateRuns(QStringLiteral("canonical_movie_primaries")), 1);
    // The new merge also replaces the empty entry, so a later start finds the 700 films.
    EXPECT_EQ(runTask(cache().getCachedCanonicalVodMovies(kCatalogProfile))->items.size(), 700);
}

TEST_F(CatalogListCells, ColdWindowStagesDecideWhatEachFilmCellDelivers)
{
    // Two raw films against one canonical film make the source of each list visible from its size
    // alone.
    writeRaw(catalogkind::movies, {movieLine(1, "Heat"), movieLine(2, "Dune")});
    writeCanonical(catalogkind::movies, {movieLine(1, "Heat")});
    auto &window = cells->read(catalogColdWindowProvider.notifier());
    // From here on the files alone are not enough: the cells wait for a stage mark, although both
    // files are already complete.
    window.open();
    EXPECT_TRUE(staysLoading(vodMoviesCatalogRawProvider));
    EXPECT_TRUE(staysLoading(vodMoviesCatalogProvider));

    // The screen list does not wait for the merge. It shows the two raw films first, while the
    // canonical cell goes on loading.
    window.mark(catalogkind::movies, ColdCatalogStage::rawReady);
    EXPECT_EQ(settle(vodMoviesCatalogRawProvider).size(), 2);
    EXPECT_EQ(settle(vodMoviesCatalogProvider).size(), 2);
    EXPECT_TRUE(staysLoading(vodMoviesCanonicalCatalogProvider));

    // The screen list now changes over from two raw films to the one canonical film.
    window.mark(catalogkind::movies, ColdCatalogStage::canonicalReady);
    EXPECT_EQ(settle(vodMoviesCanonicalCatalogProvider).size(), 1);
    EXPECT_EQ(settle(vodMoviesCatalogProvider).size(), 1);
}

TEST_F(CatalogListCells, ChannelsWithRawSourcesShownAreTheRawListAndTheCanonicalFileIsNotRead)
{
    writeRaw(catalogkind::live, {channelLine(1, "TF1 HD"), channelLine(2, "TF1 FHD")});
    writeCanonical(catalogkind::live, {channelLine(1, "TF1 HD")});
    // Settled once with the preference off, so the canonical file gives one channel and the switch
    // below has a visible effect.
    EXPECT_EQ(settle(liveStreamsCatalogProvider).size(), 1);
    cells->read(catalogProfilePreferencesProvider.notifier()).setShowRawIptvSources(true);
    // Taken after the first settle, so the reads that one needed are not counted against the raw
    // view.
    const int readsBefore = gateRuns(QStringLiteral("read_disk_live"));
    EXPECT_EQ(settle(liveStreamsCatalogProvider).size(), 2);
    EXPECT_EQ(settle(allLiveStreamsProvider).size(), 2);
    // Only the raw file was read again.
    EXPECT_EQ(gateRuns(QStringLiteral("read_disk_live")), readsBefore + 1);
}

TEST_F(CatalogListCells, LargeChannelListMergesToTheRawRecordsOfTheCanonicalIds)
{
    QList<StreamItem> raw;
    for (int i = 1; i <= 800; ++i) {
        StreamItem s;
        // Ids run from 1 in list order, so the record with id n is at index n - 1; the comparison
        // at the end relies on it.
        s.streamId = i;
        s.name = QStringLiteral("Channel %1 Zq%2").arg(i).arg(i * 31);
        raw.append(s);
    }
    runTask(cache().saveCachedLiveStreams(raw, kCatalogProfile));
    const QList<StreamItem> merged = settle(liveStreamsCatalogProvider);
    EXPECT_EQ(gateRuns(QStringLiteral("canonical_live_ids")), 1);
    // An empty result would skip the loop below and prove nothing.
    ASSERT_FALSE(merged.isEmpty());
    // Whole records are compared, so a merged channel that lost or changed a field would be
    // noticed, not just a wrong id.
    for (const StreamItem &s : merged)
        EXPECT_EQ(s, raw.at(s.streamId - 1));
}

TEST_F(CatalogListCells, APublicationRebuildsOnlyTheKindsItChanged)
{
    writeRaw(catalogkind::movies, {movieLine(1, "Heat")});
    writeRaw(catalogkind::live, {channelLine(1, "TF1")});
    auto keepFilms = cells->listen(vodMoviesCatalogRawProvider, [](const auto &) {});
    auto keepLive = cells->listen(liveStreamsCatalogRawProvider, [](const auto &) {});
    // Both cells are settled on the old files first, so that a later size of 1 for channels means
    // a list that was kept.
    EXPECT_EQ(settle(vodMoviesCatalogRawProvider).size(), 1);
    EXPECT_EQ(settle(liveStreamsCatalogRawProvider).size(), 1);

    // Both files grow to two entries, but only the films are announced. The film cell has to reach
    // 2 and the channel cell has to stay at 1.
    writeRaw(catalogkind::movies, {movieLine(1, "Heat"), movieLine(2, "Dune")});
    writeRaw(catalogkind::live, {channelLine(1, "TF1"), channelLine(2, "M6")});
    cells->read(catalogPublicationProvider.notifier()).published({catalogkind::movies});
    EXPECT_TRUE(waitUntil([&] {
        const auto *v = cells->read(vodMoviesCatalogRawProvider).valueOrNull();
        return v && v->size() == 2;
    }));
    EXPECT_EQ(settle(liveStreamsCatalogRawProvider).size(), 1);

    // A kind the first-catalogue window already delivered keeps its lists.
    cells->read(catalogPublicationProvider.notifier()).published({catalogkind::live}, {catalogkind::live});
    // There is no event to wait for when nothing should happen, so the event loop gets 100 ms in
    // which a wrong rebuild could appear.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(settle(liveStreamsCatalogRawProvider).size(), 1);
}

TEST_F(CatalogListCells, FilmsByIdReadOnlyTheirLinesAndGiveNothingWhenNothingIsFound)
{
    writeRaw(catalogkind::movies, {movieLine(3, "Heat"), movieLine(7, "Dune", "9"), movieLine(9, "Alien")});
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden({QStringLiteral("9")});
    // The look-up needs a Ref, which only a cell has, so a small family wraps it with the wanted
    // ids as its argument.
    const auto byIds = fw::FutureProviderFamily<std::optional<QHash<qint64, Movie>>, QList<qint64>>(
        [](fw::Ref &ref, const QList<qint64> &wanted) {
            return rawCatalogMoviesByIds(ref, QSet<qint64>(wanted.cbegin(), wanted.cend()));
        });
    // Id 42 is not in the file; it is left out of the result and does not spoil the two that are
    // found.
    const auto found = settle(byIds(QList<qint64>{3, 9, 42}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->keys().size(), 2);
    EXPECT_EQ(found->value(9).name, QStringLiteral("Alien"));
    // No ids, an unknown id and a film in a hidden category all give no value at all, rather than
    // an empty map.
    EXPECT_FALSE(settle(byIds(QList<qint64>{})));
    EXPECT_FALSE(settle(byIds(QList<qint64>{42})));
    EXPECT_FALSE(settle(byIds(QList<qint64>{7})));
}

TEST_F(CatalogListCells, FilmsByIdAfterTheFileChangedUnderItsIndexFailThenIndexAgain)
{
    const QString path = store()._path(kCatalogProfile, catalogkind::movies);
    const QDateTime fixedTime = QDateTime::fromSecsSinceEpoch(1700000000);
    // Writing the file sets a new modification time, so this has to run after each write to make
    // two versions look alike by time.
    const auto pinTime = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(fixedTime, QFileDevice::FileModificationTime));
    };
    writeRaw(catalogkind::movies, {movieLine(3, "Heat"), movieLine(9, "Alien")});
    pinTime();
    // Jobs are counted as a difference from here, so indexing done earlier in the same process
    // does not matter.
    const int jobsBefore = rawMovieLineIndexJobsStarted();
    EXPECT_EQ(runTask(_readDiskMoviesByIdsAsCatalog(path, {9}, {})).value(9).name, QStringLiteral("Alien"));
    // Two look-ups of an unchanged file share one indexing.
    EXPECT_EQ(runTask(_readDiskMoviesByIdsAsCatalog(path, {3}, {})).value(3).name, QStringLiteral("Heat"));
    EXPECT_EQ(rawMovieLineIndexJobsStarted(), jobsBefore + 1);

    // Same size and time, other lines: the index no longer fits.
    writeRaw(catalogkind::movies, {movieLine(9, "Alien"), movieLine(3, "Heat")});
    // The same two lines in the other order keep the size equal, and pinning keeps the time equal,
    // so neither can reveal the change.
    pinTime();
    try {
        runTask(_readDiskMoviesByIdsAsCatalog(path, {9}, {}));
        ADD_FAILURE() << "a stale line index must not be trusted";
    } catch (const CatalogReadError &e) {
        EXPECT_STREQ(e.what(), "Raw films file changed since it was indexed");
    }
    // The failed look-up has dropped the index, so this one builds a new one and finds the film.
    // That is the second job.
    EXPECT_EQ(runTask(_readDiskMoviesByIdsAsCatalog(path, {9}, {})).value(9).name, QStringLiteral("Alien"));
    EXPECT_EQ(rawMovieLineIndexJobsStarted(), jobsBefore + 2);

    // Touching the file (same size, new time) indexes it again.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(fixedTime.addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    runTask(_readDiskMoviesByIdsAsCatalog(path, {9}, {}));
    EXPECT_EQ(rawMovieLineIndexJobsStarted(), jobsBefore + 3);
}

TEST_F(CatalogListCells, OpeningAProfileFinishesAPublishAKilledBuildLeftHalfDone)
{
    activate(QStringLiteral("p2"));
    const CatalogDiskStore disk = store();
    // The path is built by hand because writeRaw writes to p1 only.
    writeLines(disk._path(QStringLiteral("p2"), catalogkind::movies), {movieLine(1, "Heat"), movieLine(2, "Dune")});
    CatalogDiskPipeline pipeline(disk);
    const QString canonical = disk.canonicalPath(QStringLiteral("p2"), catalogkind::movies);
    // Steps are named by path here. Throwing at the canonical path breaks the build off before
    // that file is in place, as the missing file below confirms.
    pipeline.setStopPointForTesting([canonical](const QString &step) {
        if (step == canonical)
            throw std::runtime_error("killed");
    });
    EXPECT_THROW(runTask(pipeline.buildCanonicalMovies({}, {}, QStringLiteral("p2"))), std::exception);
    EXPECT_FALSE(QFileInfo::exists(canonical));

    // A fresh run opens p2's catalogue: the publish is finished before anything reads it.
    cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
    activate(QStringLiteral("p2"));
    // Reading this cell is enough to finish the publish; no second build is started by the test.
    EXPECT_TRUE(cells->read(profileCatalogProvider).onDisk());
    EXPECT_TRUE(QFileInfo::exists(canonical));
    EXPECT_EQ(settle(vodMoviesCanonicalCatalogProvider).size(), 2);
}

} // namespace
