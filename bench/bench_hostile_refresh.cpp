// Peak memory of a refresh against a misbehaving provider, one run per hostile mode for an Xtream
// panel and for an M3U playlist (tools/fakes/fake_hostile_server.h), with the production size
// caps. Aim: every run ends with its failure and the process peaks under ~150 MB ("peak_MB",
// measured from a peak reset just before the run); an answer held in memory (the category lists)
// adds under 100 MB to what the process held before ("added_MB"). The pace window and silence limit are
// shortened so the trickling and silent modes end in seconds; they do not change what is held.
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/playlist_refresh/m3u_playlist_refresh.h"
#include "core/playlist_refresh/xtream_playlist_refresh.h"
#include "core/storage/local_storage.h"
#include "fake_hostile_server.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

constexpr fw::HttpMinimumRate kBenchRate{64 * 1024, 2000ms};

template<typename T>
std::exception_ptr benchFailureOf(QCoro::Task<T> task)
{
    std::exception_ptr error;
    bool done = false;
    auto wrap = [](QCoro::Task<T> t, std::exception_ptr &err, bool &finished) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            err = std::current_exception();
        }
        finished = true;
    };
    auto running = wrap(std::move(task), error, done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return error;
}

double benchStatusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The kernel starts the process's peak afresh from its present size.
void benchResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct BenchHostileWorld {
    QTemporaryDir dir;
    QTemporaryDir downloads;
    fw::MemorySecretStore secrets;
    fakes::FakeHostileServer server;
    LocalStorage storage;
    std::unique_ptr<PlaylistCatalogCache> cache;
    std::unique_ptr<PlaylistRefreshState> state;
    QString profile;

    BenchHostileWorld()
    {
        fw::SecretStore::setInstance(&secrets);
        benchFailureOf([](QString path) -> QCoro::Task<bool> {
            co_await LocalStorage::init(path);
            co_return true;
        }(dir.path()));
        profile = storage.getViewerProfiles().first().id;
        storage.setActiveProfileScope(profile);
        cache = std::make_unique<PlaylistCatalogCache>(storage);
        state = std::make_unique<PlaylistRefreshState>(storage, *cache);
        server.setTricklePause(200ms);
        CatalogComputeGate::instance().setLogSink([](const QString &) {});
    }
    ~BenchHostileWorld()
    {
        server.stop();
        LocalStorage::shutdown();
        fw::SecretStore::setInstance(nullptr);
    }

    std::exception_ptr xtream()
    {
        RateLimitPacing pacing([] { return std::optional<QDateTime>(); }, {}, {});
        XtreamRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.store = cache->_catalogDiskStore();
        Credential credential;
        credential.serverUrl = server.baseUrl();
        credential.username = QStringLiteral("bench");
        credential.password = QStringLiteral("bench");
        in.profileId = profile;
        XtreamClientOptions options;
        options.receiveTimeout = 2s;
        options.minimumRate = kBenchRate;
        in.service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credential.baseUrl(), options),
                                                     credential);
        in.cache = cache.get();
        in.refreshState = state.get();
        in.credentialFingerprint = playlistCredentialFingerprint(credential);
        XtreamPlaylistRefresh run(std::move(in), pacing);
        return benchFailureOf(run.run());
    }

    std::exception_ptr m3u()
    {
        M3uRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.credentialFingerprint = QStringLiteral("bench");
        in.store = cache->_catalogDiskStore();
        in.playlistUrl = server.url(QStringLiteral("/playlist.m3u")).toString();
        in.profileId = profile;
        in.cache = cache.get();
        in.refreshState = state.get();
        in.downloadDir = downloads.path();
        in.inactivityTimeout = 2s;
        in.minimumRate = kBenchRate;
        return benchFailureOf(refreshM3uPlaylistCache(std::move(in)));
    }
};

void BM_HostileRefresh(benchmark::State &state, bool xtream, fakes::HostileMode mode, int categories,
                       bool hostileCategories)
{
    BenchHostileWorld world;
    world.server.setMode(mode);
    world.server.setCategoryCount(categories);
    world.server.setHostileCategories(hostileCategories);
    // a file bomb of 10 GB; the encoded one never ends
    world.server.setBombBytes(mode == fakes::HostileMode::gzipBombFile ? std::optional<qint64>(qint64(10) << 30)
                                                                       : std::nullopt);
    std::exception_ptr failure;
    const double before = benchStatusMb("VmRSS:");
    benchResetPeak();
    for (auto _ : state)
        failure = xtream ? world.xtream() : world.m3u();
    state.counters["start_MB"] = before;
    state.counters["peak_MB"] = benchStatusMb("VmHWM:");
    state.counters["added_MB"] = state.counters["peak_MB"] - before;
    if (!failure)
        state.SkipWithError("the refresh did not fail");
    else
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            state.SetLabel(e.what());
        }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using fakes::HostileMode;
    for (const HostileMode mode : {HostileMode::endless, HostileMode::trickle, HostileMode::gzipBombFile,
                                   HostileMode::gzipBombEncoding, HostileMode::truncated, HostileMode::silent}) {
        for (const bool xtream : {true, false}) {
            // a gzip file means nothing to a panel
            if (xtream && mode == HostileMode::gzipBombFile)
                continue;
            const std::string name = std::string("BM_HostileRefresh/") + (xtream ? "xtream/" : "m3u/") +
                                     fakes::hostileModeName(mode);
            benchmark::RegisterBenchmark(name.c_str(), BM_HostileRefresh, xtream, mode, 3, false)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
        }
    }
    // enough categories that the panel is asked for each kind's whole list at once first
    benchmark::RegisterBenchmark("BM_HostileRefresh/xtream/endlessWholeList", BM_HostileRefresh, true,
                                 HostileMode::endless, 24, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    // the category lists are held in memory whole, under the in-memory answer cap
    for (const HostileMode mode : {HostileMode::endless, HostileMode::gzipBombEncoding}) {
        const std::string name = std::string("BM_HostileRefresh/xtream/categories/") + fakes::hostileModeName(mode);
        benchmark::RegisterBenchmark(name.c_str(), BM_HostileRefresh, true, mode, 3, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
