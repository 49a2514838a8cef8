// A whole playlist refresh against the loopback panel: download, split, build, publish. Aims on
// two cores: 20,000 live channels, 100,000 films and 30,000 shows in 600 categories refreshed in
// under 15 s, the event-loop thread never blocked for more than 50 ms, peak memory under 1 GB;
// a refresh that finds nothing changed does no build work. An M3U playlist of 100,000 entries
// (~30 MB) on loopback, download to published catalogue: under 3 s, peak memory under 700 MB.
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/playlist_refresh/m3u_playlist_refresh.h"
#include "core/playlist_refresh/xtream_playlist_refresh.h"
#include "core/storage/local_storage.h"
#include "fake_m3u_playlist.h"
#include "fake_xtream_panel.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

// The progress label when the event-loop thread was blocked longest: where to look.
QString &benchWorstGapLabel()
{
    // A function-local static, so the label outlives each run: the ticker in benchRefreshRun
    // writes it and the benchmark reads it once the run is over.
    static QString label;
    return label;
}
// The newest label handed to a refresh's onProgress. Both kinds of refresh write it, and
// benchRefreshRun copies it when a tick sets a new worst blocked stretch.
QString &benchLastLabel()
{
    static QString label;
    return label;
}

// How long the calling thread has waited for a core while runnable (the kernel's run-queue delay):
// tells a stretch our own code blocked the thread (work, locks, disk) from a stretch it merely
// waited for a core on a loaded machine.
qint64 benchThreadRunQueueMs()
{
    FILE *f = std::fopen("/proc/thread-self/schedstat", "r");
    // Without this kernel file the delay counts as 0, so in benchRefreshRun the blocked time
    // equals the whole gap.
    if (!f)
        return 0;
    unsigned long long run = 0, delay = 0;
    // The first two fields are nanoseconds, time on a core and then time waiting for one. Only the
    // second is used: 12,500,000 gives 12 ms. A line that does not yield both numbers counts as 0.
    const int read = std::fscanf(f, "%llu %llu", &run, &delay);
    std::fclose(f);
    return read == 2 ? qint64(delay / 1000000) : 0;
}

// worstGapMs: the longest wall-clock stretch between two 5 ms ticks; worstBlockedMs: the same
// without the time the thread waited for a core (what "blocked" means).
template<typename T>
T benchRefreshRun(QCoro::Task<T> task, qint64 *worstGapMs = nullptr, qint64 *worstBlockedMs = nullptr)
{
    // The optional lets T go without a default constructor. T cannot be void, which is why the
    // storage set-up below returns a bool.
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    // The lambda captures nothing: its task lives in the coroutine's own frame, and the references
    // point at locals of this function, which does not return before finished is set.
    auto wrap = [](QCoro::Task<T> t, std::optional<T> &out, std::exception_ptr &err, bool &finished) -> QCoro::Task<> {
        try {
            out.emplace(co_await std::move(t));
        } catch (...) {
            err = std::current_exception();
        }
        // Set after a failure as well as a success, or the loop below would never end.
        finished = true;
    };
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 worst = 0;
    qint64 worstBlocked = 0;
    qint64 delayAtTick = benchThreadRunQueueMs();
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The tick's own 5 ms are taken off. Ticks 65 ms apart give a gap of 60; if the run-queue
        // delay grew by 20 ms meanwhile, 40 ms count as blocked. An early tick gives a negative
        // gap, which cannot lower a worst that starts at 0.
        const qint64 gap = sinceTick.restart() - 5;
        const qint64 delayNow = benchThreadRunQueueMs();
        const qint64 blocked = gap - (delayNow - delayAtTick);
        delayAtTick = delayNow;
        worst = std::max(worst, gap);
        if (blocked > worstBlocked) {
            worstBlocked = blocked;
            // The label is the one in force when the late tick finally runs, so a step that began
            // within the stretch is named rather than the one before it.
            benchWorstGapLabel() = benchLastLabel();
        }
    });
    ticker.start();
    // The task starts running in this call, up to its first suspension, so the clock and the
    // ticker are started before it. The returned task is held until the end of the function.
    auto running = wrap(std::move(task), result, error, done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ticker.stop();
    // Both figures are overwritten, not merged with what the caller had, and they are filled in
    // before a failure is rethrown.
    if (worstGapMs)
        *worstGapMs = worst;
    if (worstBlockedMs)
        *worstBlockedMs = worstBlocked;
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// The key must include its colon. For "VmRSS:   204800 kB" the rest is trimmed, its first word is
// 204800, and the result is 200 MB. An unreadable file or an absent key gives 0.
double benchRefreshStatusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// CPU time of every thread of the process: steadier than wall time on a shared machine.
double benchProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Wall time between progress steps of an M3U refresh, by the step's starting progress.
struct BenchM3uStages {
    // Must be started just before the refresh: the steps' times and the endMs given to report are
    // read on this one clock.
    QElapsedTimer clock;
    // Sorted by progress, which report takes as the order in time, so steps must report rising
    // values.
    std::map<double, qint64> startedAt;

    void onProgress(double progress)
    {
        // Only the first report of a value marks the step's start; later labels at the same
        // progress do not move it.
        if (!startedAt.count(progress))
            startedAt[progress] = clock.elapsed();
    }
    void report(benchmark::State &state, qint64 endMs) const
    {
        // the progress each step of refreshM3uPlaylistCache reports as it starts
        static const std::map<double, const char *> names{{0.03, "download_ms"}, {0.35, "parse_write_ms"},
                                                          {0.6, "build_movies_ms"}, {0.75, "build_series_ms"},
                                                          {0.88, "build_live_ms"}, {0.97, "publish_ms"}};
        // A step lasts until the next one starts, the last until endMs. With 0.03 at 10 ms and
        // 0.35 at 900 ms, download_ms is 890.
        for (auto it = startedAt.begin(); it != startedAt.end(); ++it) {
            const auto next = std::next(it);
            const qint64 until = next == startedAt.end() ? endMs : next->second;
            // The lookup needs the very same double, so a changed progress value in the refresh
            // must be changed in the table too. An unlisted step still gets a counter: 0.5 becomes
            // step_0.500000_ms.
            const auto name = names.find(it->first);
            const std::string key = name != names.end() ? name->second : "step_" + std::to_string(it->first) + "_ms";
            state.counters[key] = double(until - it->second);
        }
    }
};

// The storage, cache, state and panel that refreshes run against. Members are destroyed in reverse
// order, so the state goes before the cache it was built on, and both before the storage. Calls to
// refresh on one world share all of these, which is how a second one can find nothing changed.
struct BenchRefreshWorld {
    QTemporaryDir dir;
    fw::MemorySecretStore secrets;
    fakes::FakeXtreamPanel panel;
    LocalStorage storage;
    std::unique_ptr<PlaylistCatalogCache> cache;
    std::unique_ptr<PlaylistRefreshState> state;
    QString profile;

    BenchRefreshWorld()
    {
        // Installed before the storage is initialised, so whatever asks for the store from here on
        // gets the one in memory.
        fw::SecretStore::setInstance(&secrets);
        benchRefreshRun([](QString path) -> QCoro::Task<bool> {
            co_await LocalStorage::init(path);
            co_return true;
        }(dir.path()));
        // Needs the initialised storage, which must hold at least one profile: first() may not be
        // called on an empty list.
        profile = storage.getViewerProfiles().first().id;
        storage.setActiveProfileScope(profile);
        cache = std::make_unique<PlaylistCatalogCache>(storage);
        state = std::make_unique<PlaylistRefreshState>(storage, *cache);
        // The three kinds add up to 150,000 entries, in 200 categories each.
        panel.setGeneratedCatalog(fakes::FakeCatalogShape{"live", 20000, 200, 100});
        panel.setGeneratedCatalog(fakes::FakeCatalogShape{"vod", 100000, 200, 1000});
        panel.setGeneratedCatalog(fakes::FakeCatalogShape{"series", 30000, 200, 5000});
        CatalogComputeGate::instance().setLogSink([](const QString &) {});
    }
    ~BenchRefreshWorld()
    {
        // Runs while all the members are still alive. The secret store is withdrawn last, before
        // the object it points to is destroyed.
        LocalStorage::shutdown();
        fw::SecretStore::setInstance(nullptr);
    }

    // Blocks until the refresh is over, so the locals here outlive the coroutine that uses them.
    // The service and its client are new on each call; the cache and the refresh state carry over.
    XtreamRefreshResult refresh(qint64 *worstGapMs, qint64 *worstBlockedMs = nullptr)
    {
        RateLimitPacing pacing([] { return std::optional<QDateTime>(); }, {}, {});
        XtreamRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.store = cache->_catalogDiskStore();
        Credential credential;
        credential.serverUrl = panel.baseUrl();
        credential.username = panel.username();
        credential.password = panel.password();
        in.profileId = profile;
        in.service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credential.baseUrl()), credential);
        in.cache = cache.get();
        in.refreshState = state.get();
        in.credentialFingerprint = playlistCredentialFingerprint(credential);
        // Fixed at two, as in the aims, whatever the machine has.
        in.processorCount = 2;
        in.onProgress = [](double, const QString &label) { benchLastLabel() = label; };
        XtreamPlaylistRefresh run(std::move(in), pacing);
        return benchRefreshRun(run.run(), worstGapMs, worstBlockedMs);
    }
};

} // namespace

// The world is built outside the timed loop and is new to this benchmark, so the refresh starts
// from an empty cache.
static void BM_PlaylistRefresh150kEntries(benchmark::State &state)
{
    BenchRefreshWorld world;
    qint64 worstGap = 0;
    qint64 worstBlocked = 0;
    std::size_t changed = 0;
    // Read after the world is built, so the generated catalogue's memory is already in the
    // starting figure.
    const double before = benchRefreshStatusMb("VmRSS:");
    for (auto _ : state)
        changed = world.refresh(&worstGap, &worstBlocked).changed.size();
    state.counters["changed_kinds"] = double(changed);
    state.counters["worst_ui_gap_ms"] = double(worstGap);
    state.counters["worst_ui_blocked_ms"] = double(worstBlocked);
    state.counters["peak_above_start_MB"] = benchRefreshStatusMb("VmHWM:") - before;
    // Going over the aim prints a line and does not fail the benchmark. The time blocked is
    // compared, not the raw gap, which a busy machine can stretch.
    if (worstBlocked > 50)
        std::fprintf(stderr, "the event-loop thread was blocked for %lld ms at a stretch (aim: 50), during \"%s\"\n",
                     static_cast<long long>(worstBlocked), qPrintable(benchWorstGapLabel()));
}
// One iteration, since a second on the same world would time a refresh that finds nothing changed.
BENCHMARK(BM_PlaylistRefresh150kEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PlaylistRefreshNothingChanged(benchmark::State &state)
{
    BenchRefreshWorld world;
    qint64 worstGap = 0;
    // Untimed: it fills the cache, so that the timed refresh meets the same catalogue again. Its
    // gap is then overwritten by the timed one.
    world.refresh(&worstGap);
    std::size_t changed = 0;
    for (auto _ : state)
        changed = world.refresh(&worstGap).changed.size();
    state.counters["changed_kinds"] = double(changed);
    if (changed != 0)
        state.SkipWithError("an unchanged playlist was built again");
}
BENCHMARK(BM_PlaylistRefreshNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_M3uRefresh100kEntries(benchmark::State &state)
{
    BenchRefreshWorld world;
    // about 300 bytes an entry, as providers' playlists come: long artwork and stream addresses
    QByteArray playlist = fakes::fakeM3uPlaylist({.live = 20000, .movies = 60000, .episodes = 20000, .groups = 300});
    playlist.replace("http://img.example/", "https://image-cdn.provider-example.net/images/posters/w600_and_h900_bestv2/");
    playlist.replace("http://stream.example/", "http://line.provider-example.net:8080/token/9f86d081884c7d659a2feaa0c55ad015/");
    playlist.replace("#EXTINF:-1 ", "#EXTINF:-1 tvg-country=\"FR\" tvg-language=\"French\" tvg-chno=\"0\" catchup=\"default\" ");
    // The replacements above must come first, as they change the local playlist that the server is
    // given here.
    fakes::FakeM3uPlaylistServer server(playlist);
    state.counters["playlist_MB"] = double(server.playlist().size()) / (1024.0 * 1024.0);
    qint64 worstGap = 0;
    bool changed = false;
    BenchM3uStages stages;
    double cpuMs = 0;
    const double before = benchRefreshStatusMb("VmRSS:");
    for (auto _ : state) {
        M3uRefreshInputs in;
        in.preferences = CatalogProfilePreferences{};
        in.credentialFingerprint = QStringLiteral("bench");
        in.store = world.cache->_catalogDiskStore();
        in.playlistUrl = server.url(QStringLiteral("/plain.m3u")).toString();
        in.profileId = world.profile;
        in.cache = world.cache.get();
        in.refreshState = world.state.get();
        // Captures stages by reference, which holds because benchRefreshRun returns only after the
        // refresh has ended.
        in.onProgress = [&stages](double progress, const QString &label) {
            benchLastLabel() = label;
            stages.onProgress(progress);
        };
        // Taken around the refresh alone. With threads working side by side the figure can exceed
        // the wall time: two threads busy for one second each add 2000 ms.
        const double cpuBefore = benchProcessCpuMs();
        stages.clock.start();
        changed = benchRefreshRun(refreshM3uPlaylistCache(std::move(in)), &worstGap);
        stages.report(state, stages.clock.elapsed());
        cpuMs = benchProcessCpuMs() - cpuBefore;
    }
    state.counters["process_cpu_ms"] = cpuMs;
    state.counters["changed"] = changed ? 1 : 0;
    state.counters["worst_ui_gap_ms"] = double(worstGap);
    // The absolute peak is the figure to hold against the 700 MB aim; the next counter takes off
    // what was resident before the refresh.
    state.counters["peak_MB"] = benchRefreshStatusMb("VmHWM:");
    state.counters["peak_above_start_MB"] = benchRefreshStatusMb("VmHWM:") - before;
}
BENCHMARK(BM_M3uRefresh100kEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // Must exist before any benchmark runs: the timer and the event processing in benchRefreshRun
    // depend on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
