/*
 * Exercises the playlist cache through its public calls and, beneath them, the box entries and
 * disk files it leaves. A saved list becomes a header entry plus chunk entries; the header names
 * the chunk prefix and count, and a read follows it to put the list together, with decoded lists
 * kept in a small memo. Saves and reads are coroutines that can pause between chunks, so several
 * tests start one and change or close the store under it. The rest cover copying, deleting and
 * pruning by profile, where box and disk must agree.
 */
#include "core/catalog_store/playlist_catalog_cache.h"

#include "../storage/local_storage_fixture.h"
#include "framework/clock.h"

#include <QDir>
#include <QFileInfo>

using namespace tavoro;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// Ids run on from firstId, so lists from different saves can be told apart: movies(10, 5000) holds
// 5000 to 5009.
QList<Movie> movies(int count, int firstId = 1)
{
    QList<Movie> out;
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.streamId = firstId + i;
        m.name = QStringLiteral("Movie %1").arg(firstId + i);
        out.append(m);
    }
    return out;
}

QList<qint64> idsOf(const QList<Movie> &list)
{
    QList<qint64> ids;
    for (const Movie &m : list)
        ids.append(m.streamId);
    return ids;
}

class CatalogCacheTest : public tavoro::testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // Calls that name no profile now work on p1, which is why the tests look for keys that
        // start with "p1|".
        storage.setActiveProfileScope(QStringLiteral("p1"));
    }
    // Direct access to the box under the cache, for checking stored keys and planting entries the
    // cache did not write itself.
    BoxFile &box() { return BoxStore::instance().box(storagebox::playlistCatalogCache); }
    QStringList keysStartingWith(const QString &prefix)
    {
        QStringList out;
        for (const BoxKey &k : box().keys())
            if (k.isText() && k.text().startsWith(prefix))
                out.append(k.text());
        return out;
    }
    // Creates an empty file, and empties one that already exists. That is enough where the cache
    // only asks whether a file is present.
    void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }
    // One empty file for each kind makes the profile's raw catalogue count as complete on disk.
    void putRawCatalogOnDisk(const QString &profile)
    {
        const CatalogDiskStore store = *cache._catalogDiskStore();
        for (const QString &kind : catalogkind::all)
            touch(store._path(profile, kind));
    }

    // The cache is built on this storage, so the storage must be declared first and destroyed
    // last.
    LocalStorage storage;
    PlaylistCatalogCache cache{storage};
};

} // namespace

TEST_F(CatalogCacheTest, ListsAreStoredInChunksOf250)
{
    struct Case {
        int count;
        qint64 chunks;
    };
    // The counts sit on both sides of each border: 250 fits one chunk and 251 needs a second. An
    // empty list still gets a header, with a chunk count of 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{250, 1}, Case{251, 2}, Case{500, 2}, Case{501, 3}}) {
        runTask(cache.saveCachedVodMovies(movies(c.count)));
        const auto header = box().get(QStringLiteral("p1|vod_movies"));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->member("chunks")->toInt(), c.chunks) << c.count;
        const QString prefix = *header->member("chunkPrefix")->toText();
        EXPECT_TRUE(prefix.startsWith("p1|vod_movies|"));
        // The saves share one key, so leftovers would add up here: after 501 movies there must be
        // 3 chunk keys, not 3 plus the 2 of the save before.
        EXPECT_EQ(keysStartingWith("p1|vod_movies|").size(), c.chunks) << "the old chunk set is gone";
        if (c.count == 251) {
            // Chunk 0 takes the first 250 movies, which leaves one for chunk 1.
            EXPECT_EQ(box().get(prefix + "|chunk:1")->member("items")->size(), 1);
        }
        EXPECT_EQ(runTask(cache.getCachedVodMovies()).size(), c.count);
    }
    EXPECT_TRUE(cache.getCachedVodMoviesVersion().has_value());
    EXPECT_FALSE(cache.getCachedSeriesVersion().has_value());
}

TEST_F(CatalogCacheTest, OlderFormsAndMissingChunksStillRead)
{
    // Builds the stored form of a list by hand, so entries can be planted without going through a
    // save.
    auto itemsOf = [](const QList<Movie> &list) {
        BoxList items;
        for (const Movie &m : list)
            items.push_back(catalogJsonToBox(m.toJson()));
        return BoxValue::list(items);
    };
    // No prefix: chunks beside the entry key; chunk 1 of 3 missing.
    box().put("p1|vod_movies", BoxValue::map({{"updatedAt", 5}, {"chunks", "3"}}));
    box().put("p1|vod_movies|chunk:0", BoxValue::map({{"items", itemsOf(movies(2, 1))}}));
    box().put("p1|vod_movies|chunk:2", BoxValue::map({{"items", itemsOf(movies(2, 10))}}));
    // The count is stored as the text "3" and still has to be understood. Chunks 0 and 2 are
    // joined in order, and the gap costs only its own items.
    EXPECT_EQ(idsOf(runTask(cache.getCachedVodMovies())), (QList<qint64>{1, 2, 10, 11}));
    // No chunk count: the inline list.
    box().put("p1|series", BoxValue::map({{"updatedAt", 5}, {"items", BoxValue::list({catalogJsonToBox(QJsonObject{{"series_id", 4}, {"name", "S"}}), BoxValue(3)})}}));
    const auto series = runTask(cache.getCachedSeries());
    // The inline list holds a map and the bare number 3; the number is skipped, so one series is
    // left.
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series[0].seriesId, 4);
    EXPECT_EQ(cache._readCachedCatalogVersion("series"), 5);
}

TEST_F(CatalogCacheTest, MemoSparesRepeatedDecodingUntilTheNextSave)
{
    runTask(cache.saveCachedVodMovies(movies(3)));
    runTask(cache.getCachedVodMovies());
    runTask(cache.getCachedVodMovies());
    // Saving does not decode, the first read does, and the second read is answered from the memo.
    EXPECT_EQ(cache.decodeCount(), 1);
    fw::ScopedFakeClock clock; // a later save gets a later "updatedAt"
    // The first save took its "updatedAt" before the fake clock was installed. The jump of nearly
    // 60 years keeps the second stamp later even if the fake clock starts decades back.
    clock->advance(std::chrono::hours(24 * 365 * 60));
    runTask(cache.saveCachedVodMovies(movies(4)));
    EXPECT_EQ(runTask(cache.getCachedVodMovies()).size(), 4);
    // The new stamp makes the memo entry stale, so this read decoded again.
    EXPECT_EQ(cache.decodeCount(), 2);
}

TEST_F(CatalogCacheTest, FifthEntryEvictsTheLeastRecentlyRead)
{
    // Five kinds for a memo that keeps four lists.
    const QStringList kinds = {"live_categories", "vod_categories", "series_categories", "vod_movies", "series"};
    for (const QString &kind : kinds)
        runTask(cache._saveCachedCatalog(kind, {QJsonObject{{"category_id", kind}}}));
    for (int i = 0; i < 4; ++i)
        runTask(cache._readCachedCatalog(kinds[i]));
    runTask(cache._readCachedCatalog(kinds[0])); // most recent now
    // The loop leaves the order 0, 1, 2, 3 from oldest to newest. Reading 0 again makes it 1, 2,
    // 3, 0, so 1 is the oldest when 4 comes in. Without that extra read, 0 would be the one to go.
    runTask(cache._readCachedCatalog(kinds[4])); // evicts kinds[1]
    const int before = cache.decodeCount();
    // A hit leaves the count alone; the read of kinds[1] below has to decode and adds one.
    runTask(cache._readCachedCatalog(kinds[0]));
    EXPECT_EQ(cache.decodeCount(), before);
    runTask(cache._readCachedCatalog(kinds[1]));
    EXPECT_EQ(cache.decodeCount(), before + 1);
}

TEST_F(CatalogCacheTest, AReadRacingADeleteIsAMissNotAPartialList)
{
    // 750 movies make three chunks, so the read has places to pause.
    runTask(cache.saveCachedVodMovies(movies(750)));
    std::optional<QList<Movie>> read;
    // The lambda captures nothing and takes its references as parameters. The closure is a
    // temporary that dies at the end of this statement, while the coroutine lives on; captures
    // would dangle, but parameters are kept in the coroutine's frame.
    auto reader = [](PlaylistCatalogCache &c, std::optional<QList<Movie>> &out) -> QCoro::Task<> {
        out = co_await c.getCachedVodMovies();
    }(cache, read);
    // The delete runs while the read is between its chunks.
    auto deleter = cache.deletePlaylistCatalogCacheForProfile(QStringLiteral("p1"));
    ASSERT_TRUE(waitUntil([&] { return read.has_value(); }));
    // The delete is awaited too, so it can't run on into the teardown of the fixture.
    runTask(std::move(deleter));
    EXPECT_TRUE(read->isEmpty()) << "read " << read->size() << " of 750";
}

TEST_F(CatalogCacheTest, AReadRacingASaveIsAMissNotAMixedList)
{
    runTask(cache.saveCachedVodMovies(movies(750)));
    std::optional<QList<Movie>> read;
    auto reader = [](PlaylistCatalogCache &c, std::optional<QList<Movie>> &out) -> QCoro::Task<> {
        out = co_await c.getCachedVodMovies();
    }(cache, read);
    // Installed only after the first save, so the racing save gets a different, later stamp than
    // the list being read.
    fw::ScopedFakeClock clock;
    clock->advance(std::chrono::hours(24 * 365 * 60));
    auto saver = cache.saveCachedVodMovies(movies(10, 5000));
    ASSERT_TRUE(waitUntil([&] { return read.has_value(); }));
    runTask(std::move(saver));
    // Three outcomes are fine, depending on who gets ahead: a miss, the whole old list of 750 or
    // the whole new list of 10. Another size would mean chunks of both.
    EXPECT_TRUE(read->isEmpty() || read->size() == 750 || read->size() == 10) << read->size();
    EXPECT_EQ(runTask(cache.getCachedVodMovies()).size(), 10);
}

TEST_F(CatalogCacheTest, SavesAndReadsBetweenChunksEndWhenTheStoreCloses)
{
    runTask(cache.saveCachedVodMovies(movies(750)));
    std::optional<QList<Movie>> read;
    auto reader = [](PlaylistCatalogCache &c, std::optional<QList<Movie>> &out) -> QCoro::Task<> {
        out = co_await c.getCachedVodMovies();
    }(cache, read);
    bool saved = false;
    // The flag is set only once the awaited save has returned, so the wait below also proves that
    // a save does not hang when its box closes.
    auto saver = [](PlaylistCatalogCache &c, bool &done) -> QCoro::Task<> {
        co_await c.saveCachedVodMovies(movies(750, 5000));
        done = true;
    }(cache, saved);
    // Both are between their chunks now; the store goes away under them.
    LocalStorage::shutdown();
    ASSERT_TRUE(waitUntil([&] { return read.has_value() && saved; }));
    EXPECT_TRUE(read->isEmpty()) << "read " << read->size() << " of 750";
}

TEST_F(CatalogCacheTest, CanonicalEntriesNeedASignature)
{
    runTask(cache.saveCachedCanonicalVodMovies(QStringLiteral("sig-1"), movies(3)));
    const auto got = runTask(cache.getCachedCanonicalVodMovies());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->signature, "sig-1");
    EXPECT_EQ(got->items.size(), 3);
    // Saving without a signature also hides the "sig-1" entry saved before: the next read finds
    // nothing.
    runTask(cache.saveCachedCanonicalVodMovies(QString(), movies(3)));
    EXPECT_FALSE(runTask(cache.getCachedCanonicalVodMovies()));
}

TEST_F(CatalogCacheTest, WithoutAProfileNothingIsWrittenOrRead)
{
    // Clears the scope set in SetUp, so neither the calls nor the storage supply a profile.
    storage.setActiveProfileScope(std::nullopt);
    const auto before = box().length();
    runTask(cache.saveCachedVodMovies(movies(3)));
    runTask(cache.saveCachedCanonicalSeries(QStringLiteral("s"), {}));
    EXPECT_EQ(box().length(), before);
    // The plain getter reports the miss as an empty list; the canonical one and the version return
    // no value.
    EXPECT_TRUE(runTask(cache.getCachedVodMovies()).isEmpty());
    EXPECT_FALSE(runTask(cache.getCachedCanonicalSeries()));
    EXPECT_FALSE(cache.getCachedVodMoviesVersion());
}

TEST_F(CatalogCacheTest, PresenceCountsTheOldCanonicalIdsKindAndDiskFiles)
{
    EXPECT_FALSE(cache.hasAnyPlaylistCatalogContent("p2"));
    // The value is a bare number and not a header, so the key alone is enough to count as content.
    box().put("p2|vod_canonical_ids", BoxValue(1));
    EXPECT_TRUE(cache.hasAnyPlaylistCatalogContent("p2"));
    // p3 has no box entry, so the disk file by itself must count.
    touch(cache._catalogDiskStore()->canonicalPath("p3", "live"));
    EXPECT_TRUE(cache.hasAnyPlaylistCatalogContent("p3"));
    EXPECT_FALSE(cache.hasAnyPlaylistCatalogContent(""));
}

TEST_F(CatalogCacheTest, CopyRefusesIncompleteSourcesAndLeavesTheTargetAlone)
{
    runTask(cache.saveCachedLiveCategories({Category{"1", "News", {}}}, QStringLiteral("p2")));
    EXPECT_FALSE(runTask(cache.copyPlaylistCatalogCacheFromProfile("p1", " p1")));
    // p1 lacks every kind.
    EXPECT_FALSE(runTask(cache.copyPlaylistCatalogCacheFromProfile("p1", "p2")));
    // The refusal has to come before anything of the target is cleared, or p2 would have lost its
    // one category.
    EXPECT_EQ(runTask(cache.getCachedLiveCategories(QStringLiteral("p2"))).size(), 1);
}

TEST_F(CatalogCacheTest, CopyWithDiskRawCopiesCategoriesThroughTheBoxAndListsOnDisk)
{
    for (const QString &kind : QStringList{"live_categories", "vod_categories", "series_categories"})
        runTask(cache._saveCachedCatalog(kind, {QJsonObject{{"category_id", "1"}}}));
    // Put in the box on purpose, to show below that the copy leaves this list out when the disk
    // holds it.
    runTask(cache.saveCachedVodMovies(movies(3)));
    putRawCatalogOnDisk("p1");
    // p2 starts with an empty live list, so the one category found afterwards can only come from
    // the copy replacing it.
    runTask(cache.saveCachedLiveCategories({}, QStringLiteral("p2")));

    EXPECT_TRUE(runTask(cache.copyPlaylistCatalogCacheFromProfile("p1", "p2")));
    EXPECT_TRUE(cache._catalogDiskStore()->hasRawCatalog("p2"));
    EXPECT_EQ(runTask(cache.getCachedLiveCategories(QStringLiteral("p2"))).size(), 1);
    EXPECT_FALSE(box().contains("p2|vod_movies")) << "lists travel on disk";
    const auto header = box().get("p2|vod_categories");
    // The copied chunks get a prefix of p2's own. A header still pointing at p1's chunks would
    // break as soon as p1 was saved again or deleted.
    EXPECT_TRUE(header->member("chunkPrefix")->toText()->startsWith("p2|vod_categories|copy|"));
}

TEST_F(CatalogCacheTest, DeleteAllButTheArchiveKeepsOnlyArchiveEntriesAndFiles)
{
    runTask(cache.saveCachedVodMovies(movies(3)));
    runTask(cache.saveCachedVodMovies(movies(3), QStringLiteral("__playlist_archive__")));
    putRawCatalogOnDisk("p1");
    putRawCatalogOnDisk("__playlist_archive__");
    // With no argument, the archive profile is the one that is spared.
    runTask(cache._deletePlaylistCatalogCacheExcept());
    for (const BoxKey &k : box().keys())
        EXPECT_TRUE(k.text().startsWith("__playlist_archive__|")) << k.toString().toStdString();
    // The key check alone would pass with chunks missing; reading all 3 movies shows that the
    // archive's header and chunks are both intact.
    EXPECT_EQ(runTask(cache.getCachedVodMovies(QStringLiteral("__playlist_archive__"))).size(), 3);
    EXPECT_FALSE(cache._catalogDiskStore()->hasAnyCatalogFile("p1"));
    EXPECT_TRUE(cache._catalogDiskStore()->hasRawCatalog("__playlist_archive__"));
}

TEST_F(CatalogCacheTest, StartupPruneDropsBoxListsTheDiskHolds)
{
    // The id comes from a viewer profile that storage lists, not from the p1 scope of SetUp, so
    // each save names it.
    const QString id = storage.getViewerProfiles().first().id;
    runTask(cache.saveCachedVodMovies(movies(3), id));
    runTask(cache.saveCachedLiveCategories({Category{"1", "News", {}}}, id));
    putRawCatalogOnDisk(id);
    runTask(cache.pruneDiskBackedPlaylistPayloadCache());
    EXPECT_FALSE(box().contains(id + "|vod_movies"));
    // Without a "|" at the end, the prefix matches the header and its chunks, so orphaned chunks
    // would show up here too. The live categories stay, since the raw files on disk do not replace
    // them.
    EXPECT_TRUE(keysStartingWith(id + "|vod_movies").isEmpty());
    EXPECT_TRUE(box().contains(id + "|live_categories"));
}
