/*
 * Covers the genre rows from parsing and filtering up to the cells that publish them. The first
 * tests call the conversion, signature and history functions directly with hand-written values.
 * The popularity tests drive the paging coroutines through a fake source that can fail, run dry or
 * be slow. The last group uses a container over real storage and files, and checks that hiding
 * categories, deleting the disk file and clearing the history rows reach both the stored data and
 * the values already read.
 */
#include "catalog_state_fixture.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/home/home_genre_rows.h"
#include "core/home/home_genre_signature.h"
#include "core/home/history_derived_rows.h"
#include "core/prefs/refresh_preferences.h"
#include "core/sync_port/tavoro_remote_sync_service.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <qcoro/qcorotimer.h>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

// Text that does not parse gives an empty object, so a typo in a test's JSON shows up as missing
// values rather than as a parse error.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

Movie film(qint64 id, const QString &category = QStringLiteral("1"))
{
    Movie m;
    m.streamId = id;
    m.name = QStringLiteral("Film %1").arg(id);
    m.categoryId = category;
    return m;
}

TEST(HomeGenreDiskResult, MalformedPartsAreSkippedOneByOne)
{
    // Each list mixes usable entries with one or more broken ones. A broken entry must cost itself
    // alone, and a broken list such as "nope" must not affect its neighbours.
    const QJsonObject raw = parse(R"({
        "signature": "abc", "hidden": "#",
        "movieScores": [{"familyKey": "action", "score": 7.9}, {"familyKey": "", "score": 3}, 5, {"familyKey": "drama", "score": "4"}],
        "seriesScores": "nope",
        "watchedMovieIds": [1, "2", -3, 0, 4.7],
        "rows": [
            {"kind": "movie", "familyKey": "action", "score": 7, "items": [{"stream_id": 1, "name": "A"}, 3]},
            {"kind": "series", "familyKey": "drama", "score": 2, "items": [{"series_id": 9, "name": "S"}]},
            {"kind": "movie", "familyKey": "", "items": [{"stream_id": 2}]},
            {"kind": "movie", "familyKey": "comedy", "items": {}},
            {"kind": "movie", "familyKey": "horror", "items": []}
        ]})");
    const _HomeGenreDiskResult r = _diskResultFromRaw(raw, "en-US");
    // The entry with the empty family and the bare 5 are dropped; the size is asserted first
    // because the lines below index into the list.
    ASSERT_EQ(r.preferences.movieScores.size(), 2);
    // Fractions are cut off, not rounded: 7.9 becomes 7. The text "4" of the next entry is read as
    // a number.
    EXPECT_EQ(r.preferences.movieScores[0].score, 7);
    EXPECT_EQ(r.preferences.movieScores[1].score, 4);
    EXPECT_TRUE(r.preferences.seriesScores.isEmpty());
    // "2" is read as 2 and 4.7 is cut to 4, while -3 and 0 are no valid ids.
    EXPECT_EQ(r.preferences.watchedMovieIds, (QSet<qint64>{1, 2, 4}));
    // Of five rows two remain: those with an empty family, with an object for items and with no
    // items go. Inside the first row the stray 3 is skipped and its film kept.
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].movies.size(), 1);
    EXPECT_EQ(r.rows[1].kind, HomeGenreRecommendationKind::series);
    EXPECT_EQ(r.rows[1].series.first().seriesId, 9);
}

TEST(HomeGenreCachedRows, RoundTripAndRowsWithoutTitlesGiveNothing)
{
    // A cached row keeps its titles under "movies" or "series", unlike the disk result above,
    // which uses "items" for both kinds.
    const HomeGenreRecommendationRow row{HomeGenreRecommendationKind::movie, {"action", "Action", 5}, {film(1)}, {}};
    const QJsonObject json = _genreRowToJson(row);
    EXPECT_EQ(json.value("kind").toString(), "movie");
    EXPECT_TRUE(json.value("series").toArray().isEmpty());
    EXPECT_EQ(_genreRowFromJson(json, "en-US"), row);
    EXPECT_EQ(_genreRowFromJson(parse(R"({"kind":"movie","familyKey":"","movies":[{"stream_id":1}]})"), "en"), std::nullopt);
    // The kind decides which list is read: a series row that has just movies counts as a row
    // without titles and gives nothing.
    EXPECT_EQ(_genreRowFromJson(parse(R"({"kind":"series","familyKey":"drama","movies":[{"stream_id":1}]})"), "en"),
              std::nullopt);
    EXPECT_EQ(toString(HomeGenreRecommendationKind::series), "HomeGenreRecommendationKind.series");
}

TEST(HomeGenreCachedRows, HiddenCategoriesEmptyOnlyTheirOwnKind)
{
    Series show;
    show.seriesId = 3;
    show.categoryId = QStringLiteral("9");
    const QList<HomeGenreRecommendationRow> rows{
        {HomeGenreRecommendationKind::movie, {"action", "", 1}, {film(1, "9"), film(2, "9")}, {}},
        {HomeGenreRecommendationKind::movie, {"drama", "", 1}, {film(3, "9"), film(4, "1")}, {}},
        {HomeGenreRecommendationKind::series, {"drama", "", 1}, {}, {show}}};
    // "9" is hidden for films and nothing is hidden for series. The first row loses both films and
    // disappears, the second keeps film 4, and the series row stays although its show is in
    // category "9" too.
    const auto kept = withoutHiddenGenreTitles(rows, {"9"}, {});
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].movies.size(), 1);
    EXPECT_EQ(kept[0].movies[0].streamId, 4);
    EXPECT_EQ(kept[1].kind, HomeGenreRecommendationKind::series);
}

TEST(HomeGenreRowsOfIds, MissingTitlesAreLeftOutAndEmptyRowsDropped)
{
    const QList<_HomeGenreRowIds> ids{{HomeGenreRecommendationKind::movie, {"action", "", 3}, {5, 6}},
                                      {HomeGenreRecommendationKind::movie, {"drama", "", 2}, {7, 1}}};
    // Titles 5, 6 and 7 are not in the map. The action row is left with nothing and is dropped,
    // while the drama row keeps its score and film 1.
    const auto rows = _rowsOfTitles(ids, {{1, film(1)}}, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].score.familyKey, "drama");
    EXPECT_EQ(rows[0].movies, QList<Movie>{film(1)});
}

TEST(HomeGenreHistoryPayload, OldNegativeAndUnknownEntriesAreLeftOut)
{
    // A fixed time makes the age check independent of the day the test runs.
    const qint64 now = 1'800'000'000'000;
    const qint64 day = 86'400'000;
    const WatchHistoryEntries history{
        {{"type", "movie"}, {"id", 1}, {"progress", 0.5}, {"timestamp", now - 400 * day}},
        {{"type", "movie"}, {"id", 2}, {"progress", 0.5}},
        {{"type", "movie"}, {"id", 3}, {"progress", -0.1}, {"timestamp", now}},
        {{"type", "series"}, {"id", 4}, {"seriesId", 9}, {"name", "S"}, {"progress", "0.3"}, {"timestamp", now}},
        {{"type", "live"}, {"id", 5}, {"progress", 0.5}},
        {{"type", "movie"}, {"id", 0}, {"progress", 0.5}},
    };
    const QList<QVariantMap> payload = _homeGenreHistoryPayload(history, now);
    // Film 2 stays because a missing timestamp does not count as old. Film 1 is 400 days old, film
    // 3 has negative progress, entry 5 is of an unknown type and the last has id 0.
    ASSERT_EQ(payload.size(), 2);
    EXPECT_EQ(payload[0].value("id").toLongLong(), 2);
    // Fields the entry lacks are filled with neutral values, here 0 and an empty name.
    EXPECT_EQ(payload[0].value("seriesId").toLongLong(), 0);
    EXPECT_EQ(payload[0].value("name").toString(), "");
    EXPECT_EQ(payload[1].value("seriesId").toLongLong(), 9);
    EXPECT_DOUBLE_EQ(payload[1].value("progress").toDouble(), 0.3);
    // The timestamp helps decide whether an entry stays but is not passed on.
    EXPECT_EQ(payload[1].keys(), (QStringList{"id", "name", "progress", "seriesId", "type"}));
}

TEST(HomeGenreSignature, RotationPeriodAndStableSignatures)
{
    EXPECT_EQ(currentGenreRotationPeriod(0), 0);
    EXPECT_EQ(currentGenreRotationPeriod(kGenreRotationPeriodMs), 1);
    // The period is a whole division of the time: one millisecond before the boundary still
    // belongs to period 0.
    EXPECT_EQ(currentGenreRotationPeriod(kGenreRotationPeriodMs - 1), 0);

    QHash<QString, QString> names{{"1", "Action"}, {"2", "Drame"}, {"3", "Kids"}};
    // Same pairs, inserted in another order. QHash promises no iteration order, so a signature
    // that simply walked the hash could differ for equal names and cause needless recomputation.
    QHash<QString, QString> reordered;
    for (const QString &k : {"3", "1", "2"})
        reordered.insert(k, names.value(k));
    const QString a = _homeGenreDiskSignature("1#", "h", "fr-FR", names, std::nullopt, 3, "p", {}, std::nullopt);
    EXPECT_EQ(a, _homeGenreDiskSignature("1#", "h", "fr-FR", reordered, std::nullopt, 3, "p", {}, std::nullopt));
    EXPECT_NE(a, _homeGenreDiskSignature("1#", "h", "fr-FR", names, std::nullopt, 4, "p", {}, std::nullopt));
    // "1#" and "#1" hold the same characters, so the side of the separator an id stands on has to
    // count.
    EXPECT_NE(a, _homeGenreDiskSignature("#1", "h", "fr-FR", names, std::nullopt, 3, "p", {}, std::nullopt));

    TempDir dir;
    const QString path = dir.file("movies_canonical.jsonl");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}\n");
    f.close();
    const QString withFile = _homeGenreDiskSignature("", "h", "en", {}, path, 0, "", {}, std::nullopt);
    EXPECT_NE(withFile, _homeGenreDiskSignature("", "h", "en", {}, std::nullopt, 0, "", {}, std::nullopt));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Appending three bytes changes the file's size, so the signature can differ even when the
    // modification time does not move.
    f.write("{}\n");
    f.close();
    EXPECT_NE(withFile, _homeGenreDiskSignature("", "h", "en", {}, path, 0, "", {}, std::nullopt));
    // A path that cannot be examined mixes a single 0, like no path at all.
    EXPECT_EQ(_homeGenreDiskSignature("", "h", "en", {}, dir.file("gone"), 0, "", {}, std::nullopt),
              _homeGenreDiskSignature("", "h", "en", {}, std::nullopt, 0, "", {}, std::nullopt));
}

TEST(HomeGenreSignature, PopularitySignatureIsSortedPerFamily)
{
    const GenrePopularity movies{{"action", {QVariantMap{{"title", "Heat"}}, QVariantMap{{"title", "Alien"}}}},
                                 {"comedy", {}}};
    const GenrePopularity series{{"drama", {QVariantMap{{"title", "Lost"}}}}};
    // Each part is the family, its number of titles and the first title. "Alien" shows up in the
    // count of 2 alone, and a family without titles leaves its last field empty.
    EXPECT_EQ(_popularitySignature(movies, series), "action:2:Heat|comedy:0:|drama:1:Lost");
}

// Pages of one title each; page `failAt` throws, pages from `emptyFrom` on are empty.
struct FakePopularity {
    // Pages are numbered from 1, so the default 0 makes no page fail.
    int failAt{0};
    // The default lies beyond the four pages that are asked for at most, so no page is empty.
    int emptyFrom{99};
    std::chrono::milliseconds delay{0};
    QHash<QString, QList<QVariantMap>> cache;
    int pagesAsked{0};
    // The callbacks hold a pointer to this object, so it must outlive the source and any fetch
    // still running.
    GenrePopularitySource source()
    {
        // The family "none" maps to no genre ids, which is how a test gets a family with nothing
        // to ask for.
        return {[](const QString &family) { return family == "none" ? QList<int>{} : QList<int>{28}; },
                [this](const QString &family) -> std::optional<QList<QVariantMap>> {
                    if (cache.contains(family))
                        return cache.value(family);
                    // No value means "not cached", which is different from a cached empty list.
                    return std::nullopt;
                },
                [this](const QString &family, const QList<QVariantMap> &items) { cache.insert(family, items); },
                [this](QList<int>, int page) { return fetch(page); }};
    }
    QCoro::Task<QList<QVariantMap>> fetch(int page)
    {
        // Counted before the wait and the throw, so a page that fails still counts as asked.
        ++pagesAsked;
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        if (page == failAt)
            throw std::runtime_error("TMDB down");
        if (page >= emptyFrom)
            co_return QList<QVariantMap>{};
        co_return QList<QVariantMap>{QVariantMap{{"title", QString::number(page)}}};
    }
};

TEST(HomeGenrePopularity, FourPagesAtMostAndAnEmptyOrFailedPageEndsThePaging)
{
    struct Case {
        int failAt;
        int emptyFrom;
        qsizetype items;
        int asked;
    };
    // Columns are failing page, first empty page, titles expected and pages asked. With {3, 99, 2,
    // 3}, pages 1 and 2 give a title each and page 3 throws: the two titles are kept and page 4 is
    // not asked for. With {0, 2, 1, 2}, the empty page 2 ends the paging.
    const Case cases[] = {{0, 99, 4, 4}, {3, 99, 2, 3}, {0, 1, 0, 1}, {0, 2, 1, 2}};
    for (const Case &c : cases) {
        FakePopularity fake;
        fake.failAt = c.failAt;
        fake.emptyFrom = c.emptyFrom;
        EXPECT_EQ(runTask(_fetchOneGenrePopularity(fake.source(), "action")).size(), c.items);
        EXPECT_EQ(fake.pagesAsked, c.asked);
    }
    FakePopularity fake;
    EXPECT_TRUE(runTask(_fetchOneGenrePopularity(fake.source(), "none")).isEmpty());
    EXPECT_EQ(fake.pagesAsked, 0);
}

TEST(HomeGenrePopularity, FamiliesThatFinishInTimeAreKeptAndLateOnesAreCachedForNextTime)
{
    FakePopularity fake;
    fake.cache.insert("comedy", {QVariantMap{{"title", "cached"}}});
    // Even page 1 is empty now, so "action" finishes with no titles, while "comedy" is answered
    // from the cache.
    fake.emptyFrom = 1;
    const GenrePopularity first = runTask(_fetchGenrePopularity(fake.source(), {"action", "comedy", "none"}));
    // An empty list is neither returned nor stored.
    EXPECT_EQ(first.keys(), QStringList{"comedy"});
    EXPECT_FALSE(fake.cache.contains("action"));

    fake.emptyFrom = 99;
    const GenrePopularity fetched = runTask(_fetchGenrePopularity(fake.source(), {"action", "comedy"}));
    // Since the empty result was not stored, "action" is asked for again and now gets its four
    // pages.
    EXPECT_EQ(fetched.value("action").size(), 4);
    EXPECT_TRUE(fake.cache.contains("action"));

    // Too slow for the overall wait: left out now, in the cache once it ends.
    fake.delay = std::chrono::milliseconds(60);
    // Four pages of 60 ms take about 240 ms, well past the overall wait of 100 ms. The cached
    // "comedy" does not have to wait for them.
    const GenrePopularity partial =
        runTask(_fetchGenrePopularity(fake.source(), {"late", "comedy"}, std::chrono::milliseconds(100)));
    EXPECT_EQ(partial.keys(), QStringList{"comedy"});
    // Besides checking the late store, this wait keeps `fake` alive until the fetch that uses it
    // has finished.
    EXPECT_TRUE(waitUntil([&] { return fake.cache.contains("late"); }));
}

class HomeGenreCells : public CatalogStateFixture {};

// Stands in for the remote sync and counts the pushes, without sending anything.
class CountingSync : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override
    {
        ++pushes;
        co_return;
    }
    int pushes{0};
};

TEST_F(HomeGenreCells, AffinityIsStoredAndPushedOnlyWhenItChanged)
{
    auto sync = std::make_shared<CountingSync>();
    // `_persistGenreAffinity` needs a Ref, which a provider's build supplies. The 0 it returns has
    // no meaning; reading the probe is just the way to run the call.
    const auto probe = fw::Provider<int>([](fw::Ref &ref) {
        _persistGenreAffinity(ref, {{"action", "", 3}}, {});
        return 0;
    });
    // The fixture owns `storage`, so the shared pointer gets a deleter that does nothing; a normal
    // one would destroy the member a second time.
    cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
        tavoroRemoteSyncServiceProvider.overrideWithValue(std::shared_ptr<TavoroRemoteSyncService>(sync))});
    activate(kCatalogProfile);
    cells->read(probe);
    EXPECT_TRUE(waitUntil([&] { return sync->pushes == 1; }));
    EXPECT_EQ(getGenreAffinity(storage), R"({"movieScores":[{"familyKey":"action","score":3}],"seriesScores":[]})");
    // Without this the second read would return the remembered 0 and the function would not run
    // again with the same scores.
    cells->invalidate(probe);
    cells->read(probe);
    // The condition is never true, so this waits the full 50 ms and gives an unwanted second push
    // time to happen. Its result is ignored on purpose.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(sync->pushes, 1);
    EXPECT_EQ(_seededGenrePreferenceScores(storage, "en").movieScores.first().familyKey, "action");
}

TEST_F(HomeGenreCells, CachedRowsFollowHiddenCategoriesWithoutTouchingTheStore)
{
    // Film 1 is in category "9", film 2 in the default "1".
    const HomeGenreRecommendationRow row{HomeGenreRecommendationKind::movie, {"action", "", 5}, {film(1, "9"), film(2)}, {}};
    runTask(DerivedResultCaches(storage, *cells->read(playlistCatalogCacheProvider))
                .saveCachedHomeGenreRows({_genreRowToJson(row)}, kCatalogProfile));
    EXPECT_EQ(settle(cachedHomeGenreRowsProvider).first().movies.size(), 2);
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden(QSet<QString>{"9"});
    EXPECT_EQ(settle(cachedHomeGenreRowsProvider).first().movies.size(), 1);
    cells->read(hiddenVodCategoryIdsProvider.notifier()).setHidden(QSet<QString>{});
    // Film 1 comes back without anything being saved again: hiding filters what is read and leaves
    // the stored rows whole.
    EXPECT_EQ(settle(cachedHomeGenreRowsProvider).first().movies.size(), 2);
}

TEST_F(HomeGenreCells, DeletingTheDiskFileStopsARunningComputationFromPublishing)
{
    const QString path = homeGenreDiskPath(store(), kCatalogProfile);
    // A computation takes a generation number when it starts and can compare it later to learn
    // whether its result is still wanted.
    const int running = takeHomeGenreCacheGeneration(path);
    writeLines(path, {"{}"});
    runTask(deleteHomeGenreDiskCache(store(), kCatalogProfile));
    EXPECT_FALSE(QFile::exists(path));
    // Removing the file alone would not be enough, since a computation already under way could
    // write it again. The changed number marks that computation as outdated.
    EXPECT_NE(homeGenreCacheGeneration(path), running);
    EXPECT_EQ(_readHomeGenreCacheFile(path), std::nullopt);
    // Without a store there is no file to delete; the call just has to finish.
    runTask(deleteHomeGenreDiskCache(std::nullopt, kCatalogProfile));
}

TEST_F(HomeGenreCells, ClearingHistoryRowsForgetsTheCacheTheSignaturesAndTheFile)
{
    // Built on the same storage and catalogue cache as the cells, so what is saved here is what
    // the provider reads.
    DerivedResultCaches caches(storage, *cells->read(playlistCatalogCacheProvider));
    const HomeGenreRecommendationRow row{HomeGenreRecommendationKind::movie, {"action", "", 5}, {film(1)}, {}};
    runTask(caches.saveCachedHomeGenreRows({_genreRowToJson(row)}, kCatalogProfile));
    caches.setHomeComputeSignature(homerowkind::genreRows, "s1", kCatalogProfile);
    caches.setHomeComputeSignature(homerowkind::becauseYouWatched, "s2", kCatalogProfile);
    const QString path = homeGenreDiskPath(store(), kCatalogProfile);
    writeLines(path, {"{}"});
    // This read matters for the check after clearing: it makes the provider hold a value that
    // clearing the storage does not touch.
    EXPECT_EQ(settle(cachedHomeGenreRowsProvider).size(), 1);

    runTask(clearHistoryDerivedHomeRows(*cells, kCatalogProfile));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(caches.getHomeComputeSignature(homerowkind::genreRows, kCatalogProfile), std::nullopt);
    EXPECT_EQ(caches.getHomeComputeSignature(homerowkind::becauseYouWatched, kCatalogProfile), std::nullopt);
    EXPECT_EQ(settle(cachedHomeGenreRowsProvider).size(), 1); // still the value read before
    // Clearing and reloading are separate steps. Clearing empties what is stored, and the rows on
    // display change once the cells are told to read again.
    reloadHistoryDerivedHomeRows(*cells);
    EXPECT_TRUE(settle(cachedHomeGenreRowsProvider).isEmpty());
}

} // namespace
