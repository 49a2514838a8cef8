/*
 * Exercises the derived-result caches against a real storage fixture and a fake clock:
 * size-triggered pruning of the enrichment box, age limits on cached lists, and which clear call
 * drops which rows. The tests write through the cache object and then often look straight into the
 * enrichment box, since that shows what was stored or dropped rather than what a getter is willing
 * to serve. Home rows and signatures are kept per profile, and calls that name no profile use the
 * scope set in SetUp. The last test runs the startup housekeeping, which covers enrichments and
 * poster files in one task.
 */
#include "core/caches/derived_result_caches.h"
#include "framework/clock.h"
#include "local_storage_fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

class DerivedCaches : public LocalStorageFixture {
protected:
    // The base fixture is set up first, then storage is initialised, and the profile scope comes
    // last. With the scope at p1, a call without a profile argument and one that passes p1 reach
    // the same rows.
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage.setActiveProfileScope(QStringLiteral("p1"));
    }
    BoxFile &tmdbBox() { return BoxStore::instance().box(storagebox::tmdbEnrichmentCache); }
    QString isoAt(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs); }

    // Member order matters: the clock comes first so it is already in place when the storage and
    // caches are built, and it is destroyed after them. The caches hold on to objects declared
    // above them, so they must stay below.
    fw::ScopedFakeClock clock;
    LocalStorage storage;
    PlaylistCatalogCache catalogCache{storage};
    DerivedResultCaches caches{storage, catalogCache};
};

TEST_F(DerivedCaches, TheWriteThatMakes5501EntriesLeavesThe4500Newest)
{
    std::vector<std::pair<BoxKey, BoxValue>> entries;
    // This gives movie:1 to movie:5498, each one second newer than the one before. With the two
    // odd entries below, the box starts at exactly 5500.
    for (int i = 1; i < 5499; ++i)
        entries.emplace_back(QStringLiteral("movie:%1").arg(i), BoxValue::map({{"_cachedAt", isoAt(1'000'000 + qint64(i) * 1000)}}));
    entries.emplace_back(QStringLiteral("broken"), BoxValue::map({{"_cachedAt", "yesterday"}}));
    entries.emplace_back(QStringLiteral("ahead"), BoxValue::map({{"_cachedAt", isoAt(clock->nowMs() + 365LL * 86'400'000)}}));
    // Filling the box directly bypasses setTmdbEnrichment, so no prune is scheduled while the
    // starting state is built.
    tmdbBox().putAll(entries);
    EXPECT_EQ(tmdbBox().length(), 5500);

    caches.setTmdbEnrichment("movie:5498", {{"_cachedAt", isoAt(1'000'000 + 5498 * 1000)}});
    EXPECT_EQ(tmdbBox().length(), 5500) << "overwriting an entry adds none";
    EXPECT_FALSE(DerivedResultCaches::tmdbEnrichmentPruneScheduled());

    caches.setTmdbEnrichment("movie:5499", {{"_cachedAt", isoAt(1'000'000 + 5499 * 1000)}});
    EXPECT_TRUE(DerivedResultCaches::tmdbEnrichmentPruneScheduled()) << "scheduled, not run by the writer";
    EXPECT_EQ(tmdbBox().length(), 5501);
    // The prune runs later, so the test waits until the flag clears before it counts. Going from
    // 5501 to 4500 removes 1001 entries: broken, ahead and movie:1 to movie:999, which makes
    // movie:1000 the oldest survivor.
    ASSERT_TRUE(waitUntil([] { return !DerivedResultCaches::tmdbEnrichmentPruneScheduled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(tmdbBox().length(), 4500);
    EXPECT_FALSE(tmdbBox().contains(QStringLiteral("broken"))) << "an unparsable time counts as oldest";
    EXPECT_FALSE(tmdbBox().contains(QStringLiteral("ahead"))) << "so does a time ahead of now";
    EXPECT_FALSE(tmdbBox().contains(QStringLiteral("movie:999")));
    EXPECT_TRUE(tmdbBox().contains(QStringLiteral("movie:1000")));
    EXPECT_TRUE(tmdbBox().contains(QStringLiteral("movie:5499")));
}

TEST_F(DerivedCaches, RecommendationsAreServedForThirtyDaysInclusive)
{
    caches.saveCachedTmdbRawRecs("movie", 42, {{{"id", 1}}, {{"id", 2}}});
    // An id of 0 is refused on write, so no row appears under its key, and a negative id finds
    // nothing on read.
    caches.saveCachedTmdbRawRecs("movie", 0, {{{"id", 3}}});
    EXPECT_FALSE(tmdbBox().contains(QStringLiteral("rawrecs:movie:0")));
    EXPECT_FALSE(caches.getCachedTmdbRawRecs("movie", -1));
    // At an age of exactly the limit the list is still served; the single extra millisecond
    // further down is what expires it.
    clock->advance(std::chrono::milliseconds(DerivedResultCaches::kRawRecsMaxAgeMs));
    const auto served = caches.getCachedTmdbRawRecs("movie", 42);
    ASSERT_TRUE(served);
    ASSERT_EQ(served->size(), 2);
    EXPECT_EQ(served->at(1).value("id").toInt(), 2);
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(caches.getCachedTmdbRawRecs("movie", 42));

    // Media type, genre and language are all part of the key, so each combination has a row of its
    // own.
    caches.saveCachedTmdbGenrePopularity("show", "drama", "de", {{{"id", 9}}});
    EXPECT_TRUE(tmdbBox().contains(QStringLiteral("genrepop:v2:show:drama:de")));
    clock->advance(std::chrono::milliseconds(DerivedResultCaches::kGenrePopularityMaxAgeMs + 1));
    EXPECT_FALSE(caches.getCachedTmdbGenrePopularity("show", "drama", "de"));

    // a list saved while the wall clock ran a day ahead is not served once it is set right
    caches.saveCachedTmdbRawRecs("movie", 43, {{{"id", 4}}});
    EXPECT_TRUE(caches.getCachedTmdbRawRecs("movie", 43));
    // The row now carries a time one day ahead of the clock. Its age is negative, which would pass
    // a plain "not older than the limit" test, so the getter has to reject it separately.
    clock->setNow(clock->now().addDays(-1));
    EXPECT_FALSE(caches.getCachedTmdbRawRecs("movie", 43));
}

// One signature goes to the active profile and one to p2, to show that this clear reaches across
// profiles. Genre rows survive here, whereas clearHistoryDerivedHomeRows drops them for its
// profile.
TEST_F(DerivedCaches, ClearingRegenerableCachesDropsEverySignatureAndKeepsGenreRows)
{
    caches.setHomeComputeSignature("home_trending_movies_v4", "s1");
    caches.setHomeComputeSignature("home_because_you_watched", "s2", QStringLiteral("p2"));
    runTask(caches.saveCachedHomeBecauseYouWatched({QJsonObject{{"id", 1}}}));
    runTask(caches.saveCachedHomeGenreRows({QJsonObject{{"genre", "Drama"}}}));
    caches.setTmdbEnrichment("movie:1", {{"_cachedAt", isoAt(5)}});
    EXPECT_EQ(caches.getHomeComputeSignature("home_trending_movies_v4"), QStringLiteral("s1"));

    runTask(caches.clearRegenerableCaches());
    EXPECT_FALSE(caches.getHomeComputeSignature("home_trending_movies_v4"));
    EXPECT_FALSE(caches.getHomeComputeSignature("home_because_you_watched", QStringLiteral("p2")));
    EXPECT_EQ(tmdbBox().length(), 0);
    EXPECT_TRUE(runTask(caches.getCachedHomeBecauseYouWatched()).isEmpty());
    EXPECT_EQ(runTask(caches.getCachedHomeGenreRows()).size(), 1);
}

TEST_F(DerivedCaches, ClearingHistoryRowsTouchesOnlyThatProfile)
{
    // An empty profile id must be accepted and complete without error, even with nothing stored
    // yet.
    runTask(caches.clearHistoryDerivedHomeRows(QString()));
    caches.setHomeComputeSignature("home_because_you_watched", "a");
    caches.setHomeComputeSignature("home_trending_shows_v2", "b");
    runTask(caches.saveCachedHomeGenreRows({QJsonObject{{"genre", "Drama"}}}));
    runTask(caches.saveCachedHomeGenreRows({QJsonObject{{"genre", "War"}}}, QStringLiteral("p2")));
    // Passing p1 by name hits the rows saved above without a profile. The signature of the
    // history-based row goes while the trending one stays, and the genre rows of p2 are untouched.
    runTask(caches.clearHistoryDerivedHomeRows(QStringLiteral("p1")));
    EXPECT_FALSE(caches.getHomeComputeSignature("home_because_you_watched"));
    EXPECT_EQ(caches.getHomeComputeSignature("home_trending_shows_v2"), QStringLiteral("b"));
    EXPECT_TRUE(runTask(caches.getCachedHomeGenreRows()).isEmpty());
    EXPECT_EQ(runTask(caches.getCachedHomeGenreRows(QStringLiteral("p2"))).size(), 1);
}

TEST_F(DerivedCaches, ClosedEnrichmentBoxReadsNothing)
{
    BoxStore::instance().closeBox(storagebox::tmdbEnrichmentCache);
    // Writing to a closed box must not throw; the value is simply not there afterwards, and the
    // getters report no result instead of failing.
    caches.setTmdbEnrichment("movie:1", {{"_cachedAt", isoAt(5)}});
    EXPECT_FALSE(caches.getTmdbEnrichment("movie:1"));
    EXPECT_FALSE(caches.getCachedTmdbRawRecs("movie", 1));
}

} // namespace

#include "core/caches/poster_disk_cache.h"
#include "core/caches/startup_cache_housekeeping.h"
#include "framework/worker_pool.h"

#include <QFile>

namespace {

TEST_F(DerivedCaches, StartupHousekeepingPrunesEnrichmentsThenPosters)
{
    std::vector<std::pair<BoxKey, BoxValue>> entries;
    // 5001 entries is below the 5501 at which a write schedules a prune, yet housekeeping still
    // trims the box to 4500.
    for (int i = 0; i < 5001; ++i)
        entries.emplace_back(QStringLiteral("k%1").arg(i), BoxValue::map({{"_cachedAt", isoAt(qint64(i) * 1000)}}));
    tmdbBox().putAll(entries);
    fw::WorkerPool pool(1);
    // The cap is 10 bytes, so the single 64-byte file written below is already too much and has to
    // go.
    PosterDiskCache posters({dir.path(), qint64(10), &pool});
    const QString oldPoster = QDir(dir.path()).filePath("poster_cache/tmdb/old");
    QDir().mkpath(QFileInfo(oldPoster).path());
    QFile f(oldPoster);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64, 'x'));
    // Closing flushes the bytes to disk, so the prune sees the full 64 bytes when it adds up
    // sizes.
    f.close();

    runTask(pruneStartupCaches(storage, catalogCache, posters));
    EXPECT_EQ(tmdbBox().length(), 4500);
    EXPECT_FALSE(QFileInfo::exists(oldPoster)) << "over the cap of this cache";
}

} // namespace
