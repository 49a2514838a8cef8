/*
 * Runs the home search over small JSONL index files, mostly through HomeSearchService, whose
 * coroutines answer from a worker, and at the end on HomeSearchWorkerState directly. A config
 * names the index files, the hidden categories and a signature; catalogues loaded under one
 * signature stay resident until another one comes. Tests that overlap requests log the outcomes as
 * they come in, so the order of the log shows which request ended first, was superseded or failed.
 */
#include "core/search/home_search_service.h"
#include "core/search/home_search_worker_state.h"

#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Replaces the whole file. The QFile closes in its destructor, so the bytes are written out
    // when the function returns; tests rely on this to change an index between two queries.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Holds one index file for each kind, made anew with each fixture, so that rewriting a file or
// changing the signature in one test does not reach another. The movies file has a line that is
// not JSON and a record in the hidden category 9 whose name also matches matrix.
struct SearchIndexFixture {
    tavoro::testing::TempDir dir;
    SearchIndexConfig config;

    SearchIndexFixture()
    {
        config.signature = QStringLiteral("p1|v1");
        config.moviesIndexPath = dir.file(QStringLiteral("movies.jsonl"));
        config.seriesIndexPath = dir.file(QStringLiteral("series.jsonl"));
        config.liveIndexPath = dir.file(QStringLiteral("live.jsonl"));
        writeFile(*config.moviesIndexPath, "{\"stream_id\":1,\"name\":\"The Matrix\",\"category_id\":\"1\"}\n"
                                           "not json\n"
                                           "{\"stream_id\":2,\"name\":\"Matrix Hidden Cut\",\"category_id\":\"9\"}\n"
                                           "{\"stream_id\":3,\"name\":\"Heat\",\"category_id\":\"1\"}\n");
        writeFile(*config.seriesIndexPath, "{\"series_id\":7,\"name\":\"Dark\",\"category_id\":\"2\"}\n");
        writeFile(*config.liveIndexPath, "{\"stream_id\":70,\"name\":\"FR: TF1 HD\",\"category_id\":\"3\"}\n"
                                         "{\"stream_id\":71,\"name\":\"FR: France 2\",\"category_id\":\"3\"}\n"
                                         "{\"stream_id\":72,\"name\":\"DE: ZDF\",\"category_id\":\"3\"}\n");
        config.hiddenMovieCategoryIds = {QStringLiteral("9")};
    }
};

// Keeps the order of the hits. A record without the key gives 0, as a missing JSON value converts
// to 0, so series have to be read with series_id.
QList<qint64> idsOf(const QList<HomeSearchHit> &hits, const char *key = "stream_id")
{
    QList<qint64> ids;
    for (const HomeSearchHit &hit : hits)
        ids.append(qint64(hit.record.value(QLatin1String(key)).toDouble()));
    return ids;
}

// Runs a request to its end and records its outcome under a label.
QCoro::Task<> record(QCoro::Task<QList<HomeSearchHit>> task, QString label, QStringList &log)
{
    // The entry is added when the request ends, so the log is in order of completion. label is
    // held by value in the coroutine frame, but log is a reference and has to outlive the task.
    try {
        const auto hits = co_await std::move(task);
        log.append(label + QStringLiteral(":") + QString::number(hits.size()));
    } catch (const HomeSearchError &e) {
        log.append(label + (e.kind() == HomeSearchError::Kind::superseded ? QStringLiteral(":superseded") : QStringLiteral(":error")));
    }
}

QCoro::Task<> recordWarm(QCoro::Task<> task, QString label, QStringList &log)
{
    // Nothing is caught here: a warm-up that throws adds no entry, and a test waiting for a number
    // of entries then fails.
    co_await std::move(task);
    log.append(label);
}

} // namespace

TEST(HomeSearchService, QueryFindsRecordsOutsideHiddenCategoriesDespiteABadLine)
{
    SearchIndexFixture f;
    HomeSearchService service;
    EXPECT_EQ(idsOf(runTask(service.query(f.config, searchkind::movies, QStringLiteral("matrix"), 10))), QList<qint64>{1});
    EXPECT_EQ(idsOf(runTask(service.query(f.config, searchkind::series, QStringLiteral("dark"), 10)), "series_id"), QList<qint64>{7});
    EXPECT_TRUE(runTask(service.query(f.config, searchkind::movies, QStringLiteral("  ?! "), 10)).isEmpty())
        << "a query with nothing left after normalising finds nothing";
}

TEST(HomeSearchService, MissingIndexIsEmptyAndAnUnreadableOneIsAnErrorThatARetryGetsPast)
{
    SearchIndexFixture f;
    f.config.seriesIndexPath = f.dir.file(QStringLiteral("gone.jsonl"));
    HomeSearchService service;
    EXPECT_TRUE(runTask(service.query(f.config, searchkind::series, QStringLiteral("dark"), 10)).isEmpty());

    const QString broken = f.dir.file(QStringLiteral("broken"));
    QDir().mkpath(broken);
    f.config.liveIndexPath = broken;
    // The signature changes together with the path, since resident catalogues are kept for as long
    // as the signature stays the same.
    f.config.signature = QStringLiteral("p1|v2");
    try {
        runTask(service.query(f.config, searchkind::live, QStringLiteral("tf1"), 10));
        FAIL() << "an index that cannot be read is not an empty result";
    } catch (const HomeSearchError &e) {
        EXPECT_EQ(e.kind(), HomeSearchError::Kind::failed);
    }
    EXPECT_FALSE(service.isDisposed()) << "the worker keeps running";

    QDir(broken).removeRecursively();
    writeFile(broken, "{\"stream_id\":70,\"name\":\"TF1\"}\n");
    EXPECT_EQ(idsOf(runTask(service.query(f.config, searchkind::live, QStringLiteral("tf1"), 10))), QList<qint64>{70})
        << "a failed load is not kept: the retry reads the file again";
}

TEST(HomeSearchService, AnotherSignatureDropsTheResidentCatalogues)
{
    SearchIndexFixture f;
    HomeSearchService service;
    EXPECT_EQ(runTask(service.query(f.config, searchkind::movies, QStringLiteral("heat"), 10)).size(), 1);
    // The file now holds two matching records, but the answer stays at one until the signature
    // becomes p1|v2: the signature, not the content of the file, decides on a reload.
    writeFile(*f.config.moviesIndexPath, "{\"stream_id\":3,\"name\":\"Heat\"}\n{\"stream_id\":4,\"name\":\"Heat 2\"}\n");
    EXPECT_EQ(runTask(service.query(f.config, searchkind::movies, QStringLiteral("heat"), 10)).size(), 1)
        << "the same signature keeps the resident catalogue";
    f.config.signature = QStringLiteral("p1|v2");
    EXPECT_EQ(runTask(service.query(f.config, searchkind::movies, QStringLiteral("heat"), 10)).size(), 2);
}

TEST(HomeSearchService, QueriesOvertakeQueuedWarmUps)
{
    SearchIndexFixture f;
    HomeSearchService service;
    QStringList log;
    // QCoro tasks start running when they are called, so both warm-ups have been asked for before
    // the query comes. The wait below then lets all three finish.
    auto w1 = recordWarm(service.warm(f.config), QStringLiteral("warm1"), log);
    auto w2 = recordWarm(service.warm(f.config), QStringLiteral("warm2"), log);
    auto q = record(service.query(f.config, searchkind::live, QStringLiteral("zdf"), 5), QStringLiteral("query"), log);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log.first(), QStringLiteral("query:1"));
}

TEST(HomeSearchService, ANewerQueryUnderTheSameKeySupersedesTheOlderOnes)
{
    SearchIndexFixture f;
    HomeSearchService service;
    QStringList log;
    const QString key = QStringLiteral("home");
    // a is already in hand when b arrives, so its answer can only be discarded later; b is still
    // queued when c arrives and therefore ends first. The unsent b takes a request id as well,
    // hence the 4 at the end.
    auto a = record(service.query(f.config, searchkind::movies, QStringLiteral("m"), 5, key), QStringLiteral("a"), log);
    auto b = record(service.query(f.config, searchkind::movies, QStringLiteral("ma"), 5, key), QStringLiteral("b"), log);
    auto other = record(service.query(f.config, searchkind::movies, QStringLiteral("heat"), 5, QStringLiteral("vod")),
                        QStringLiteral("other"), log);
    auto c = record(service.query(f.config, searchkind::movies, QStringLiteral("matrix"), 5, key), QStringLiteral("c"), log);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return log.size() == 4; }));
    EXPECT_EQ(log.indexOf(QStringLiteral("b:superseded")), 0) << "a queued query is dropped at once, unsent";
    EXPECT_TRUE(log.contains(QStringLiteral("a:superseded"))) << "the one in hand has its answer discarded";
    EXPECT_TRUE(log.contains(QStringLiteral("other:1"))) << "another key is not touched";
    EXPECT_EQ(log.last(), QStringLiteral("c:1"));
    EXPECT_EQ(service.lastRequestId(), 4u);
}

TEST(HomeSearchService, TimeOutStopsTheServiceAndTheSharedOneStartsAfresh)
{
    // Made before the service, so that the service's time limit runs on the fake clock, and the
    // clock is destroyed after everything that uses it.
    fw::ScopedFakeClock clock;
    SearchIndexFixture f;
    HomeSearchService::resetShared();
    auto service = HomeSearchService::instance();
    QStringList log;
    auto q1 = record(service->query(f.config, searchkind::movies, QStringLiteral("heat"), 5), QStringLiteral("q1"), log);
    auto q2 = record(service->query(f.config, searchkind::movies, QStringLiteral("dark"), 5), QStringLiteral("q2"), log);
    // the first answer may already be there; the limit then ends the second's wait
    clock->advance(homesearch::kRequestLimit);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return log.size() == 2; }));
    // q2 looks for dark among the movies, where no name matches, so a proper answer has 0 hits.
    // Both outcomes are accepted because the answers can come before the limit or be cut off by
    // it; the checks on a new instance apply only when the service has stopped.
    EXPECT_TRUE(service->isDisposed() || log == (QStringList{QStringLiteral("q1:1"), QStringLiteral("q2:0")}));
    if (service->isDisposed()) {
        EXPECT_TRUE(log.contains(QStringLiteral("q2:error")));
        auto next = HomeSearchService::instance();
        EXPECT_NE(next, service);
        EXPECT_EQ(runTask(next->query(f.config, searchkind::movies, QStringLiteral("heat"), 5)).size(), 1);
        EXPECT_EQ(next->lastRequestId(), 1u);
    }
    // A stopped service refuses further queries with closed, even once a new shared instance
    // exists, while one that did not stop still answers.
    try {
        runTask(service->query(f.config, searchkind::movies, QStringLiteral("heat"), 5));
        EXPECT_FALSE(service->isDisposed());
    } catch (const HomeSearchError &e) {
        EXPECT_EQ(e.kind(), HomeSearchError::Kind::closed);
    }
    HomeSearchService::resetShared();
}

TEST(HomeSearchService, LanguageScopeAndThemeAnswerFromTheResidentCatalogues)
{
    SearchIndexFixture f;
    HomeSearchService service;
    // Two FR channels against one DE put fr first.
    EXPECT_EQ(runTask(service.marketRanking(f.config)), (QStringList{QStringLiteral("fr"), QStringLiteral("de")}));
    EXPECT_EQ(runTask(service.dominantLabelLanguage(f.config, {})), std::nullopt);
    const auto channels = runTask(service.thematicChannels(f.config, {QStringLiteral("zdf")}));
    ASSERT_EQ(channels.size(), 1);
    EXPECT_EQ(channels.first().value(QLatin1String("stream_id")).toInt(), 72);
}

TEST(HomeSearchWorkerState, ChannelBrandKeysAreMadeOncePerLiveCatalogue)
{
    SearchIndexFixture f;
    HomeSearchWorkerState worker;
    // Reads f.config at the time of the call, so the new signature set further down reaches the
    // last request.
    const auto themed = [&](QStringList phrases) {
        HomeSearchRequest request{.config = f.config, .operation = HomeSearchOperation::thematic, .kind = searchkind::live,
                                  .maxResults = 12, .phrases = std::move(phrases)};
        QList<qint64> ids;
        for (const QJsonObject &record : worker.handle(request).records)
            ids.append(qint64(record.value(QLatin1String("stream_id")).toDouble()));
        return ids;
    };
    EXPECT_EQ(themed({QStringLiteral("zdf")}), QList<qint64>{72});
    EXPECT_EQ(themed({QStringLiteral("tf1"), QStringLiteral("france 2")}), (QList<qint64>{70, 71}));
    EXPECT_EQ(worker.brandIndexBuilds(), 1);
    writeFile(*f.config.liveIndexPath, "{\"stream_id\":80,\"name\":\"DE: ZDF neo\"}\n{\"stream_id\":81,\"name\":\"DE: ZDF\"}\n");
    f.config.signature = QStringLiteral("p1|v2");
    // DE: ZDF neo is not a hit for the phrase zdf: the brand has to agree as a whole, not just
    // begin with it.
    EXPECT_EQ(themed({QStringLiteral("zdf")}), QList<qint64>{81}) << "a new catalogue gets its own keys";
    EXPECT_EQ(worker.brandIndexBuilds(), 2);
}
