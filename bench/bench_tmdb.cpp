// TMDB matching and enrichment. Aims: scoring one title against 20 search results under 50 us;
// enriching 10,000 titles through the two-task gate never has more than 2 requests in flight
// and runs at 2 / latency titles per second (within 10 %); 10,000 titles served from the disk
// cache in under 150 ms. The round-trip and plain-client runs tell what part of a request's
// time is the fake's and the machine's, and what part is the transport's.
#include "core/storage/box_store.h"
#include "core/storage/local_storage.h"
#include "core/tmdb/enrichment_service.h"
#include "core/tmdb/tmdb_match.h"
#include "fake_tls_identity.h"
#include "fake_tmdb.h"
#include "framework/http_network_client.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <httplib.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>

using namespace tavoro;

namespace {

// The fakes are told to accept this key and the clients send it, so both sides must use the same
// constant.
const QString kBenchKey = QStringLiteral("bench-key-0123456789");

// Counts processor time of the calling thread, so waiting and the work of other threads are left
// out. A reading of 1 s and 500,000,000 ns gives 1.5; the difference of two readings is what has
// meaning.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs a coroutine to its end from ordinary code: a small wrapper awaits the task and stores its
// result in out, while this function turns the event loop until out is filled. T cannot be void,
// which is why callers wrap such tasks to return a bool.
template<typename T>
T benchRun(QCoro::Task<T> task)
{
    // Declared ahead of the running wrapper, which holds a reference to it. When T is itself an
    // optional, the loop tests the outer one, so an empty answer also ends the wait.
    std::optional<T> out;
    auto wrap = [](QCoro::Task<T> t, std::optional<T> &o) -> QCoro::Task<> { o = co_await std::move(t); };
    auto running = wrap(std::move(task), out);
    // Sleeps until an event comes instead of spinning, which would swell the loop thread's
    // processor time measured by the gate run.
    while (!out)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*out);
}

// Hands all the titles to the gate first and awaits them afterwards, so the gate alone decides how
// many run side by side. Returns how many titles gave a result. The service is held by reference
// and must outlive the returned task; the callers see to that by waiting in benchRun.
QCoro::Task<int> benchEnrichAll(const EnrichmentService &service, int count)
{
    std::vector<QCoro::Task<std::optional<EnrichedContent>>> tasks;
    tasks.reserve(count);
    auto &gate = EnrichmentConcurrency::instance();
    for (int i = 0; i < count; ++i) {
        // Made anew for each title and copied into the closure, because the gate may call it after
        // this pass of the loop is over. The wording and the year 2020 must agree with the films
        // and cache entries the benchmarks prepare.
        const QString title = QStringLiteral("Bench Film %1").arg(i);
        tasks.push_back(gate.run<std::optional<EnrichedContent>>(
            [&service, title]() { return service.enrichMovie(title, QStringLiteral("2020")); }));
    }
    int found = 0;
    // Awaiting in list order does not put the work in a row: the tasks were already handed to the
    // gate, and one that finished early just yields its result at once.
    for (auto &t : tasks)
        if (co_await std::move(t))
            ++found;
    co_return found;
}

// The fake over https (as TMDB is served), its certificate trusted while the object lives.
struct TrustedFakeTls {
    // Taken before the constructor's body runs, so the destructor has a valid configuration to put
    // back even when the object was made with false.
    QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    explicit TrustedFakeTls(bool on)
    {
        if (!on)
            return;
        QSslConfiguration trusting = previous;
        trusting.addCaCertificates(QSslCertificate::fromData(fakes::fakeTlsCertificatePem()));
        // The default holds for the whole process, so this object is declared ahead of the network
        // client in each benchmark that uses it, and is destroyed after it.
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedFakeTls() { QSslConfiguration::setDefaultConfiguration(previous); }
};

fakes::FakeServer::Options fakeTmdbOptions(bool tls)
{
    auto options = fakes::FakeTmdb::defaultOptions();
    options.tls = tls;
    return options;
}

} // namespace

static void BM_MatchOneTitleAgainstTwentyResults(benchmark::State &state)
{
    // Twenty near-identical titles dated 2010 to 2029. Result 7 is "The Stone Valley Chronicles
    // Part 7" of 2017, the one that agrees with the query in both part number and year.
    QList<TmdbMovie> results;
    for (int i = 0; i < 20; ++i) {
        TmdbMovie m;
        m.id = i + 1;
        m.title = QStringLiteral("The Stone Valley Chronicles Part %1").arg(i);
        m.originalTitle = QString::fromUtf8("La Vallée de pierre %1").arg(i);
        m.releaseDate = QStringLiteral("20%1-05-01").arg(10 + i);
        m.voteAverage = 6.5;
        m.voteCount = 100 * i;
        m.posterPath = QStringLiteral("/p.jpg");
        results.append(m);
    }
    for (auto _ : state) {
        // Normalizing the query is inside the timed loop, so the figure covers the whole cost of
        // matching one title.
        const QString query = _normalizeForMatch(QStringLiteral("Stone Valley Chronicles: Part 7"));
        double best = 0;
        for (const TmdbMovie &m : results)
            best = std::max(best, _scoreMovieMatch(m, query, 2017));
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_MatchOneTitleAgainstTwentyResults)->Unit(benchmark::kMicrosecond);

// titles_per_s against the aim 2 / latency; peak_in_flight at most 2.
static void BM_EnrichThroughTheGate(benchmark::State &state)
{
    // The arguments come in the order of ArgNames below: titles, latency in ms, https as 0 or 1.
    const int count = int(state.range(0));
    const int latencyMs = int(state.range(1));
    const bool tls = state.range(2) != 0;
    const TrustedFakeTls trust(tls);
    QTemporaryDir dir;
    fw::MemorySecretStore secrets;
    // The registered pointer leads to a local object, so it is set back to null at the end, before
    // that object goes away.
    fw::SecretStore::setInstance(&secrets);
    // The lambda gives benchRun a value to wait for. The path is a by-value parameter, so it lives
    // in the coroutine's own frame.
    benchRun([](QString path) -> QCoro::Task<bool> {
        co_await LocalStorage::init(path);
        co_return true;
    }(dir.path()));
    fakes::FakeTmdb fake(fakeTmdbOptions(tls));
    fake.addApiKey(kBenchKey);
    for (int i = 0; i < count; ++i) {
        // Film i bears the title that benchEnrichAll asks for at index i, with a date in the year
        // it asks for; ids start at 1.
        fakes::FakeTmdbTitle t;
        t.id = i + 1;
        t.title = QStringLiteral("Bench Film %1").arg(i);
        t.date = QStringLiteral("2020-01-01");
        fake.addMovie(t);
    }
    fake.setResponseDelay(std::chrono::milliseconds(latencyMs));
    auto storage = std::make_shared<LocalStorage>();
    TmdbServiceOptions options;
    options.apiBase = fake.apiBase();
    auto tmdb = std::make_shared<const TmdbService>(std::make_shared<fw::HttpNetworkClient>(), kBenchKey, QStringLiteral("en-US"),
                                                    TmdbKeyRejected{}, options);
    const EnrichmentService service(tmdb, storage, std::nullopt);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // benchRun turns the event loop on this same thread, so the difference between the two
        // readings is the loop's work for the whole pass.
        const double cpuBefore = threadCpuSeconds();
        const int found = benchRun(benchEnrichAll(service, count));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // the event-loop thread's own work per title: part of every request's round trip
        state.counters["loop_thread_cpu_us_per_title"] = (threadCpuSeconds() - cpuBefore) * 1e6 / double(count);
        state.counters["titles_per_s"] = double(count) / seconds;
        // Each slot can finish one title per latency: two slots at 5 ms give 400 titles a second,
        // at 50 ms 40. This counts one request per title, so read it beside requests_per_title.
        state.counters["aim_titles_per_s"] = enrichment::concurrency * 1000.0 / double(latencyMs);
        state.counters["found"] = found;
    }
    state.counters["peak_in_flight"] = fake.peakInFlight();
    state.counters["requests_per_title"] = double(fake.requestCount()) / double(count);
    // Storage is shut down while its temporary folder still exists, since the folder is removed
    // when the function returns.
    LocalStorage::shutdown();
    fw::SecretStore::setInstance(nullptr);
}
// One pass each, because the storage stays open between passes and a second could find titles
// already cached. At the aimed rate 10,000 titles at 5 ms take 25 s and 400 at 50 ms take 10 s.
// The two runs of 1,000 differ in https alone, which shows its cost.
BENCHMARK(BM_EnrichThroughTheGate)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgNames({"titles", "latency_ms", "https"})->Args({10000, 5, 0})->Args({1000, 5, 0})->Args({1000, 5, 1})->Args({400, 50, 0});

// Every title's entry is in the box (written straight in, as a long-lived cache would hold them).
static void BM_EnrichFromTheDiskCache(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    fw::MemorySecretStore secrets;
    fw::SecretStore::setInstance(&secrets);
    benchRun([](QString path) -> QCoro::Task<bool> {
        co_await LocalStorage::init(path);
        co_return true;
    }(dir.path()));
    fakes::FakeTmdb fake; // answers nothing: any request would be a miss
    fake.addApiKey(kBenchKey);
    auto storage = std::make_shared<LocalStorage>();
    TmdbServiceOptions options;
    options.apiBase = fake.apiBase();
    auto tmdb = std::make_shared<const TmdbService>(std::make_shared<fw::HttpNetworkClient>(), kBenchKey, QStringLiteral("en-US"),
                                                    TmdbKeyRejected{}, options);
    const EnrichmentService service(tmdb, storage, std::nullopt);
    std::vector<std::pair<BoxKey, BoxValue>> entries;
    // One present-time stamp serves all entries, so none of them is old when it is read.
    const QString cachedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("Bench Film %1").arg(i);
        EnrichedContent c{title, QStringLiteral("https://image.example/t/p/w500/p.jpg"), std::nullopt, QStringLiteral("Synopsis"),
                          7.1, i + 1, QStringLiteral("2020"), QStringLiteral("2020-01-01")};
        QVariantMap payload = c.toJson();
        payload.insert(QStringLiteral("_cacheVersion"), QStringLiteral("v4"));
        payload.insert(QStringLiteral("_cachedAt"), cachedAt);
        // The service makes the key itself, from the same title and year that benchEnrichAll asks
        // for; a key built in another way would turn every lookup into a miss.
        entries.emplace_back(service._cacheKey(ContentType::movie, title, QStringLiteral("2020")), BoxValue::fromVariant(payload));
    }
    // One batch, written ahead of the loop, so the filling is not in the measured time.
    BoxStore::instance().box(storagebox::tmdbEnrichmentCache).putAll(entries);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const int found = benchRun(benchEnrichAll(service, count));
        // With UseManualTime this value is what the benchmark reports as its time.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["found"] = found;
    }
    // Zero shows that each title came from the cache; a request here means that some entry was
    // missed.
    state.counters["requests"] = fake.requestCount();
    LocalStorage::shutdown();
    fw::SecretStore::setInstance(nullptr);
}
BENCHMARK(BM_EnrichFromTheDiskCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Arg(10000);

// One request at a time and no answer delay: what a round trip costs in each layer, the floor
// under the gate's throughput. A plain blocking client against the fake (the fake's own cost and
// loopback), then Qt's network transport, then a whole TMDB title search.
namespace {

// Shared setup of the round-trip runs. The destructor's body runs before the members are
// destroyed, so the global pointer to secrets is cleared while secrets still exists.
struct RoundTripFixture {
    fw::MemorySecretStore secrets;
    fakes::FakeTmdb fake;
    explicit RoundTripFixture(bool tls = false) : fake(fakeTmdbOptions(tls))
    {
        fw::SecretStore::setInstance(&secrets);
        fake.addApiKey(kBenchKey);
        // A hundred films are enough for any number of requests, since the callers wrap their
        // counter: request 137 asks for "Bench Film 37", which has id 38.
        for (int i = 0; i < 100; ++i) {
            fakes::FakeTmdbTitle t;
            t.id = i + 1;
            t.title = QStringLiteral("Bench Film %1").arg(i);
            t.date = QStringLiteral("2020-01-01");
            fake.addMovie(t);
        }
    }
    ~RoundTripFixture() { fw::SecretStore::setInstance(nullptr); }
    QString searchPath(int i) const
    {
        // Each arg() fills the lowest-numbered marker left, so the key goes to %1 and the number
        // to %2. The encoded spaces read as marker 20 and stay as they are, but a third arg()
        // would replace them.
        return QStringLiteral("/3/search/movie?api_key=%1&query=Bench%20Film%20%2&language=en-US").arg(kBenchKey).arg(i % 100);
    }
};

} // namespace

static void BM_RoundTripPlainClient(benchmark::State &state)
{
    RoundTripFixture f;
    // One client for all requests with keep-alive on, so the cost of connecting is not paid on
    // each trip; the connections counter shows whether that held.
    httplib::Client client("127.0.0.1", f.fake.port());
    client.set_keep_alive(true);
    // Sends small requests at once instead of holding them back to be joined with later data.
    client.set_tcp_nodelay(true);
    int i = 0;
    for (auto _ : state) {
        const auto result = client.Get(f.searchPath(i++).toStdString());
        // The result is false when no answer came at all, so it is tested before the status is
        // read.
        if (!result || result->status != 200)
            state.SkipWithError("request failed");
    }
    state.counters["connections"] = double(f.fake.connectionCount());
}
BENCHMARK(BM_RoundTripPlainClient)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The gate's aim with no Qt in the way: as many blocking clients as the gate has slots, each
// asking in turn, against the same fake and delay. What this misses of limit / latency is the
// fake's and the machine's; what the gate run misses beyond it is the transport's.
static void BM_PlainClientsAtTheLimit(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int latencyMs = int(state.range(1));
    RoundTripFixture f;
    f.fake.setResponseDelay(std::chrono::milliseconds(latencyMs));
    for (auto _ : state) {
        // Made inside the loop, so each pass hands out the indexes from 0 again.
        std::atomic<int> next{0};
        std::atomic<int> failed{0};
        QElapsedTimer timer;
        timer.start();
        std::vector<std::thread> clients;
        for (int c = 0; c < enrichment::concurrency; ++c)
            clients.emplace_back([&] {
                // Each thread has a client of its own, so a blocking call in one does not hold up
                // the other.
                httplib::Client client("127.0.0.1", f.fake.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                // The atomic step gives each index to one thread, and a thread stops at its first
                // index past the end. With 1,000 titles and two threads, next ends at 1002.
                for (int i = next++; i < count; i = next++) {
                    const auto result = client.Get(f.searchPath(i).toStdString());
                    // Threads only count failures; the benchmark state is touched by the main
                    // thread after the joins.
                    if (!result || result->status != 200)
                        ++failed;
                }
            });
        // The threads use next, failed and f by reference, so they must be joined before the pass
        // ends. The time read afterwards includes starting them and connecting.
        for (auto &c : clients)
            c.join();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.counters["titles_per_s"] = double(count) / seconds;
        state.counters["aim_titles_per_s"] = enrichment::concurrency * 1000.0 / double(latencyMs);
        if (failed > 0)
            state.SkipWithError("requests failed");
    }
    state.counters["peak_in_flight"] = f.fake.peakInFlight();
}
// The same titles and latency as the gate's http run of 1,000, so the two titles_per_s can be
// compared directly. The aim of 400 a second means 2.5 s.
BENCHMARK(BM_PlainClientsAtTheLimit)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({1000, 5});

static void BM_RoundTripQtTransport(benchmark::State &state)
{
    const bool tls = state.range(0) != 0;
    const TrustedFakeTls trust(tls);
    RoundTripFixture f(tls);
    fw::HttpNetworkClient http;
    int i = 0;
    for (auto _ : state) {
        // The request's coroutine is driven through benchRun, so the event loop's share is part of
        // the measured trip.
        const fw::HttpResponse response = benchRun(http.get(f.fake.url(f.searchPath(i++))));
        if (response.statusCode != 200)
            state.SkipWithError("request failed");
    }
    state.counters["connections"] = double(f.fake.connectionCount());
}
// 0 is http and 1 is https; the difference between them is what encryption adds per request.
BENCHMARK(BM_RoundTripQtTransport)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->ArgName("https")->Arg(0)->Arg(1);

static void BM_RoundTripTmdbSearch(benchmark::State &state)
{
    RoundTripFixture f;
    TmdbServiceOptions options;
    options.apiBase = f.fake.apiBase();
    // The service is called directly, without the enrichment service, its storage or the gate, so
    // what it adds over the plain transport run is its own work on a search.
    const TmdbService tmdb(std::make_shared<fw::HttpNetworkClient>(), kBenchKey, QStringLiteral("en-US"), TmdbKeyRejected{}, options);
    int i = 0;
    for (auto _ : state) {
        // The year agrees with the fixture's date of 2020-01-01 and the number wraps at its 100
        // films, so an empty result counts as an error.
        const auto movie = benchRun(tmdb.searchMovie(QStringLiteral("Bench Film %1").arg(i++ % 100), QStringLiteral("2020")));
        if (!movie)
            state.SkipWithError("no match");
    }
    state.counters["connections"] = double(f.fake.connectionCount());
}
BENCHMARK(BM_RoundTripTmdbSearch)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Has its own main because the application object must exist before any benchmark runs: benchRun
// turns its event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
