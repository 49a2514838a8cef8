// Player timings. A zap decision at 20,000 channels (aim: under 1 ms; the neighbour index is
// built once per catalogue version, not per zap). Opening a live MPEG-TS channel served by the
// loopback panel until its first shown video frame (libmpv's playback restart, which waits for
// the video output to show the first picture), through the player, through a bare libmpv engine
// and through the mpv command line (`mpv --no-config`, to its "first video frame after restart
// shown"), in paired rounds (aim: the player within 1.1x of the command line). Zapping to the
// next channel until its first frame (aim: within 1.2x of a fresh open), with the threads and
// file descriptors of the process counted before and after (aim: the previous engine leaves
// nothing behind). The first open in the process is reported apart from the later ones (aim: no
// slower; libmpv is opened on a thread at start, as the app opens it after its first frame).
// The film bar fed by an engine that reports its position every 50 ms (aim: at most one redraw
// per visible change).
#include "core/api/xtream_providers.h"
#include "core/catalog/variant_order.h"
#include "core/libmpv/libmpv_loader.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "fake_xtream_panel.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/live_zap.h"
#include "features/player/player_notifier.h"

#include "features/player/player_chrome.h"
#include "features/player/player_view_model.h"
#include "features/player/vod_bar_model.h"
#ifdef TAVORO_BENCH_FAKE_ENGINE
#include "fake_playback_engine.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace tavoro;

namespace {

QList<StreamItem> benchChannels(int count)
{
    QList<StreamItem> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        StreamItem c;
        c.streamId = 100000 + qint64(i) * 7 % 99991;
        c.name = QStringLiteral("FR: Chaîne %1 HD").arg(i);
        c.categoryId = QString::number(i % 40);
        out << c;
    }
    return out;
}

void BM_LiveZapDecisionAt20000Channels(benchmark::State &state)
{
    const QList<StreamItem> channels = benchChannels(int(state.range(0)));
    LiveZapOrderCache cache;
    cache.orderFor(1, [&] { return channels; });
    int i = 0;
    for (auto _ : state) {
        const auto order = cache.orderFor(1, [&] { return channels; });
        const int step = (i % 2) ? 1 : -1;
        const auto next = order->neighbor(channels[i % channels.size()], step);
        ++i;
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_LiveZapDecisionAt20000Channels)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_LiveZapIndexBuildAt20000Channels(benchmark::State &state)
{
    const QList<StreamItem> channels = benchChannels(int(state.range(0)));
    quint64 version = 0;
    LiveZapOrderCache cache;
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.orderFor(++version, [&] { return channels; }));
}
BENCHMARK(BM_LiveZapIndexBuildAt20000Channels)->Arg(20000)->Unit(benchmark::kMillisecond);

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The sources of one channel as the player lists them before opening it (a loaded catalogue),
// from the whole live list: keyed for each open (the full scan), and looked up in the list keyed
// on the first open of that list (what each later open and zap pays).
void BM_LiveSourceListFullScan(benchmark::State &state)
{
    const QList<StreamItem> channels = benchChannels(int(state.range(0)));
    const CatalogProfilePreferences prefs;
    const DevicePlaybackCaps caps;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sortedLiveVariantsForPlayback(channels, channels[(i++ * 7919) % channels.size()].streamId, prefs, caps));
}
BENCHMARK(BM_LiveSourceListFullScan)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_LiveSourceListLookup(benchmark::State &state)
{
    const QList<StreamItem> channels = benchChannels(int(state.range(0)));
    const CatalogProfilePreferences prefs;
    const DevicePlaybackCaps caps;
    LiveVariantLookup lookup;
    QElapsedTimer first;
    first.start();
    benchmark::DoNotOptimize(lookup.sortedForPlayback(channels, channels.front().streamId, prefs, caps));
    state.counters["first_lookup_ms"] = msSince(first);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup.sortedForPlayback(channels, channels[(i++ * 7919) % channels.size()].streamId, prefs, caps));
}
BENCHMARK(BM_LiveSourceListLookup)->Arg(20000)->Arg(60000)->Unit(benchmark::kMicrosecond);

bool spinUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return done();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// TAVORO_BENCH_AS_BEFORE=1: libmpv opened on its thread without the warm-up, and players with
// libmpv's built-in scripts, as before both were changed; for before/after rounds in the same
// minutes.
bool benchAsBefore()
{
    return qEnvironmentVariableIsSet("TAVORO_BENCH_AS_BEFORE");
}

// An engine as the player makes one, decoding video into a null output as it would into a
// view (without a view libmpv leaves video off and the first "frame" would be the sound).
std::unique_ptr<PlaybackEngine> createBenchEngine(AudioPreset preset, SubtitleSize size, const PlaybackEngineOptions &options)
{
    auto engine = std::make_unique<MpvPlaybackEngine>(preset, options.bufferBytes, options.live, subtitleFontSizeFor(size));
    engine->useNullVideoOutput();
    return engine;
}

struct PanelFixture {
    PanelFixture()
    {
        std::vector<std::pair<QByteArray, QByteArray>> overrides{{"ao", "null"}, {"vo", "null"}};
        if (benchAsBefore())
            overrides.insert(overrides.end(), {{"load-scripts", "yes"},
                                               {"ytdl", "yes"},
                                               {"load-stats-overlay", "yes"},
                                               {"load-osd-console", "yes"},
                                               {"load-auto-profiles", "auto"}});
        // TAVORO_BENCH_MPV_LOG=v: libmpv's own log with its clock, on the terminal
        if (const QByteArray level = qgetenv("TAVORO_BENCH_MPV_LOG"); !level.isEmpty())
            overrides.insert(overrides.end(), {{"terminal", "yes"}, {"msg-time", "yes"}, {"msg-level", "all=" + level}});
        MpvPlaybackEngine::setOptionOverrides(std::move(overrides));
        media = fakes::FakeXtreamPanel::makeSampleTransportStream(dir.path(), 4);
        panel.setMediaFile(media);
    }
    QString liveUrl(int channel) const
    {
        return panel.url(QStringLiteral("/live/%1/%2/%3.ts").arg(panel.username(), panel.password()).arg(channel)).toString();
    }
    QTemporaryDir dir;
    QString media;
    fakes::FakeXtreamPanel panel;
};

PanelFixture &panelFixture()
{
    static PanelFixture fixture;
    return fixture;
}

// What one open took: to the first shown frame and, for comparison with the earlier measure, to
// the first position report while playing. Engine creation (mpv_create, mpv_initialize) counts.
struct OpenTiming {
    double firstFrameMs{0};
    double positionMs{0};
    double disposeMs{0};
};

std::optional<OpenTiming> openBareEngine(const QString &url)
{
    QElapsedTimer clock;
    clock.start();
    auto owned = createBenchEngine(AudioPreset::original, SubtitleSize::medium, {.live = true});
    auto &engine = *owned;
    OpenTiming timing;
    QObject::connect(&engine, &PlaybackEngine::firstFrameShown, [&] { timing.firstFrameMs = msSince(clock); });
    QObject::connect(&engine, &PlaybackEngine::positionChanged, [&](PlaybackDuration position) {
        if (timing.positionMs == 0 && engine.playing() && position > PlaybackDuration::zero())
            timing.positionMs = msSince(clock);
    });
    [](PlaybackEngine &e, QString u) -> QCoro::Task<> {
        try {
            co_await e.open(u);
        } catch (...) {
        }
    }(engine, url);
    const bool shown = spinUntil([&] { return timing.firstFrameMs > 0; });
    spinUntil([&] { return timing.positionMs > 0; }, 2000);
    QElapsedTimer disposing;
    disposing.start();
    bool disposed = false;
    [](PlaybackEngine &e, bool &done) -> QCoro::Task<> {
        co_await e.dispose();
        done = true;
    }(engine, disposed);
    spinUntil([&] { return disposed; });
    timing.disposeMs = msSince(disposing);
    return shown ? std::optional(timing) : std::nullopt;
}

// The player of one app session, its engines decoding video as with a view.
struct BenchPlayer {
    BenchPlayer()
        : container({localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>()),
                     playbackEngineFactoryProvider.overrideWithValue(&createBenchEngine)})
    {
        auto &f = panelFixture();
        container.read(credentialProvider.notifier())
            .set(Credential::fromXtreamInput(f.panel.baseUrl(), f.panel.username(), f.panel.password()));
    }
    PlayerNotifier &player() { return container.read(playerProvider.notifier()); }

    // Opens a channel (after whatever plays now) until its first frame shows: ms, or nothing.
    std::optional<double> open(const QString &channel)
    {
        auto &p = player();
        QElapsedTimer clock;
        clock.start();
        bool opened = false;
        [](PlayerNotifier &p, QString id, bool &done) -> QCoro::Task<> {
            try {
                co_await p.openStream("live", id, "Bench", "ts", std::nullopt, 0);
            } catch (...) {
            }
            done = true;
        }(p, channel, opened);
        double shownMs = 0;
        const bool shown = spinUntil([&] {
            if (shownMs == 0 && p.engine() && p.engine()->hasShownFirstFrame())
                shownMs = msSince(clock);
            return opened && shownMs > 0;
        });
        return shown ? std::optional(shownMs) : std::nullopt;
    }
    void close()
    {
        bool disposed = false;
        [](PlayerNotifier &p, bool &done) -> QCoro::Task<> {
            co_await p.disposePlayer();
            done = true;
        }(player(), disposed);
        spinUntil([&] { return disposed; });
    }

    fw::ProviderContainer container;
};

// `mpv --no-config` with the engine's outputs, to the moment it reports its first video frame
// shown (libmpv's own "first video frame after restart shown"): from the process start, and by
// mpv's own clock, which starts as it creates its player (so without the process start and
// dynamic linking, which the app pays once, on a thread). The process is ended there, before it
// plays out its buffered sound.
struct MpvTiming {
    double wallMs{0};
    double ownMs{0};
};

std::optional<MpvTiming> openMpvCommandLine(const QString &mpv, const QString &url)
{
    static const QByteArray kShown = "[cplayer] first video frame after restart shown";
    QElapsedTimer clock;
    QProcess process;
    MpvTiming timing;
    QByteArray out;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf(kShown);
        if (timing.wallMs > 0 || at < 0)
            return;
        timing.wallMs = msSince(clock);
        // "[  0.222481] [cplayer] ..."
        const qsizetype lineStart = out.lastIndexOf('\n', at) + 1;
        const QByteArray stamp = out.mid(lineStart, at - lineStart).trimmed();
        if (stamp.startsWith('[') && stamp.endsWith(']'))
            timing.ownMs = stamp.mid(1, stamp.size() - 2).trimmed().toDouble() * 1000;
    });
    clock.start();
    process.start(mpv, {"--no-config", "--vo=null", "--ao=null", "--frames=1", "--msg-time", "--msg-level=all=no,cplayer=v", url});
    // the process reports through this thread's event loop
    spinUntil([&] { return timing.wallMs > 0 || process.state() == QProcess::NotRunning; });
    process.kill();
    process.waitForFinished(5000);
    return timing.wallMs > 0 && timing.ownMs > 0 ? std::optional(timing) : std::nullopt;
}

QString mpvCommandLine()
{
    return QStandardPaths::findExecutable(QStringLiteral("mpv"));
}

// With TAVORO_BENCH_WARM_LIBMPV=1, libmpv opened and warmed up on its thread before anyone can
// pick a channel, as the app once did from its first frame; by default, as the app does now, the
// first open opens it.
void awaitLibmpvLoaded()
{
    if (qEnvironmentVariableIsSet("TAVORO_BENCH_WARM_LIBMPV"))
        spinUntil([] { return libmpv::loaded() && (benchAsBefore() || libmpv::warmedUp()); }, 5000);
}

// Paired rounds, the three in turn in a rotating order: mpv's command line, a bare engine and
// the player. Each includes its own player creation: the command line its process start and
// libmpv initialisation, the engine and the player mpv_create and mpv_initialize. The first
// round starts with the player: the first open in the process (aim: no slower than the later
// ones; the player within 1.1x of mpv).
void BM_OpenLiveToFirstFramePaired(benchmark::State &state)
{
    const QString mpv = mpvCommandLine();
    if (mpv.isEmpty()) {
        state.SkipWithError("mpv is not installed");
        return;
    }
    auto &f = panelFixture();
    awaitLibmpvLoaded();
    const double loadBefore = loadAverage();
    BenchPlayer bench;
    std::vector<double> mpvMs, mpvOwnMs, engineMs, playerMs, engineRatio, playerRatio, playerOwnRatio, enginePositionMs;
    double firstPlayerOpen = 0;
    int round = 0;
    for (auto _ : state) {
        double m = 0, mOwn = 0, e = 0, p = 0;
        for (int k = 0; k < 3; ++k) {
            const int which = (k + 2 * round) % 3; // round 0: player, mpv, engine
            if (which == 0) {
                const auto t = openMpvCommandLine(mpv, f.liveUrl(5));
                m = t ? t->wallMs : 0;
                mOwn = t ? t->ownMs : 0;
            } else if (which == 1) {
                const auto t = openBareEngine(f.liveUrl(5));
                e = t ? t->firstFrameMs : 0;
                if (t)
                    enginePositionMs.push_back(t->positionMs);
            } else {
                const auto t = bench.open(QStringLiteral("5"));
                bench.close();
                p = t.value_or(0);
            }
        }
        if (m <= 0 || e <= 0 || p <= 0) {
            state.SkipWithError("no first frame");
            return;
        }
        if (qEnvironmentVariableIsSet("TAVORO_BENCH_ROUNDS"))
            qInfo("round %d: mpv %.1f ms (own clock %.1f), engine %.1f, player %.1f", round, m, mOwn, e, p);
        if (round == 0)
            firstPlayerOpen = p;
        else
            playerMs.push_back(p);
        mpvMs.push_back(m);
        mpvOwnMs.push_back(mOwn);
        engineMs.push_back(e);
        engineRatio.push_back(e / mOwn);
        if (round > 0) {
            playerRatio.push_back(p / m);
            playerOwnRatio.push_back(p / mOwn);
        }
        ++round;
    }
    state.counters["mpv_ms"] = median(mpvMs);
    state.counters["mpv_own_clock_ms"] = median(mpvOwnMs);
    state.counters["engine_ms"] = median(engineMs);
    state.counters["engine_position_ms"] = median(enginePositionMs);
    state.counters["player_ms"] = median(playerMs);
    state.counters["player_first_open_ms"] = firstPlayerOpen;
    // per round, then the median: against mpv's own clock, and against its process start
    state.counters["engine_vs_mpv_own"] = median(engineRatio);
    state.counters["player_vs_mpv_own"] = median(playerOwnRatio);
    state.counters["player_vs_mpv"] = median(playerRatio);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}
BENCHMARK(BM_OpenLiveToFirstFramePaired)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();

void BM_OpenLiveToFirstFrameBareEngine(benchmark::State &state)
{
    auto &f = panelFixture();
    awaitLibmpvLoaded();
    std::vector<double> opens, positions, disposals;
    for (auto _ : state) {
        const auto t = openBareEngine(f.liveUrl(5));
        if (!t) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(t->firstFrameMs / 1000);
        if (qEnvironmentVariableIsSet("TAVORO_BENCH_ROUNDS"))
            qInfo("open %zu: first frame %.1f ms, position %.1f ms", opens.size(), t->firstFrameMs, t->positionMs);
        opens.push_back(t->firstFrameMs);
        positions.push_back(t->positionMs);
        disposals.push_back(t->disposeMs);
    }
    if (opens.size() > 1) {
        state.counters["first_open_ms"] = opens.front();
        state.counters["later_open_median_ms"] = median({opens.begin() + 1, opens.end()});
        state.counters["position_median_ms"] = median(positions);
        state.counters["dispose_median_ms"] = median(disposals);
    }
}
BENCHMARK(BM_OpenLiveToFirstFrameBareEngine)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

void BM_OpenLiveToFirstFrameThroughPlayer(benchmark::State &state)
{
    awaitLibmpvLoaded();
    BenchPlayer bench;
    std::vector<double> opens;
    for (auto _ : state) {
        const auto t = bench.open(QStringLiteral("5"));
        bench.close();
        if (!t) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(*t / 1000);
        opens.push_back(*t);
    }
    if (opens.size() > 1) {
        state.counters["first_open_ms"] = opens.front();
        state.counters["later_open_median_ms"] = median({opens.begin() + 1, opens.end()});
    }
}
BENCHMARK(BM_OpenLiveToFirstFrameThroughPlayer)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

void BM_OpenLiveToFirstFrameMpvCommandLine(benchmark::State &state)
{
    const QString mpv = mpvCommandLine();
    if (mpv.isEmpty()) {
        state.SkipWithError("mpv is not installed");
        return;
    }
    auto &f = panelFixture();
    std::vector<double> own;
    for (auto _ : state) {
        const auto t = openMpvCommandLine(mpv, f.liveUrl(5));
        if (!t) {
            state.SkipWithError("mpv did not play the stream");
            break;
        }
        state.SetIterationTime(t->wallMs / 1000);
        own.push_back(t->ownMs);
    }
    state.counters["own_clock_median_ms"] = median(own);
}
BENCHMARK(BM_OpenLiveToFirstFrameMpvCommandLine)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

int entriesIn(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

void BM_ZapToNextChannelThroughPlayer(benchmark::State &state)
{
    BenchPlayer bench;
    if (!bench.open(QStringLiteral("5"))) {
        state.SkipWithError("no first frame");
        return;
    }
    // settle the first engine's threads before counting
    spinUntil([] { return false; }, 300);
    const int threadsBefore = entriesIn("/proc/self/task");
    const int fdsBefore = entriesIn("/proc/self/fd");
    int channel = 5;
    for (auto _ : state) {
        channel = channel == 5 ? 6 : 5;
        const auto t = bench.open(QString::number(channel));
        if (!t) {
            state.SkipWithError("no first frame after the zap");
            break;
        }
        state.SetIterationTime(*t / 1000);
    }
    spinUntil([] { return false; }, 300);
    state.counters["threadGrowth"] = entriesIn("/proc/self/task") - threadsBefore;
    state.counters["fdGrowth"] = entriesIn("/proc/self/fd") - fdsBefore;
    bench.close();
}
BENCHMARK(BM_ZapToNextChannelThroughPlayer)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

#ifdef TAVORO_BENCH_FAKE_ENGINE
void BM_VodBarRedrawsPerVisibleChange(benchmark::State &state)
{
    QPointer<FakePlaybackEngine> engine;
    fw::ProviderContainer container({
        localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>()),
        playbackEngineFactoryProvider.overrideWithValue([&](AudioPreset, SubtitleSize, const PlaybackEngineOptions &) {
            auto e = std::make_unique<FakePlaybackEngine>();
            engine = e.get();
            return std::unique_ptr<PlaybackEngine>(std::move(e));
        }),
    });
    container.read(credentialProvider.notifier()).set(Credential::fromXtreamInput("http://127.0.0.1:9", "anna", "pw"));
    PlayerViewModel vm(container);
    PlayerChrome chrome;
    VodBarModel bar;
    bar.setChrome(&chrome);
    bar.setViewModel(&vm);
    PlayerRouteArguments route;
    route.type = QStringLiteral("movie");
    route.id = QStringLiteral("7");
    route.extension = QStringLiteral("mp4");
    vm.open(route);
    if (!spinUntil([&] { return !vm.opening() && engine; })) {
        state.SkipWithError("the film did not open");
        return;
    }
    engine->setDuration(std::chrono::hours(2));
    using namespace std::chrono_literals;
    constexpr int kReports = 1200; // a minute of playback, reported every 50 ms
    qint64 redraws = 0;
    qint64 visibleChanges = 0;
    PlaybackDuration at = 600s;
    for (auto _ : state) {
        const int before = bar.redraws();
        // what the bar shows: both times and the drawn parts to the 1/4000 of its length
        const auto shown = [&] {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(bar.elapsedText(), bar.remainingText())
                .arg(std::lround(bar.fillFraction() * 4000))
                .arg(std::lround(bar.bufferedFraction() * 4000));
        };
        QString last = shown();
        for (int i = 0; i < kReports; ++i) {
            at += 50ms;
            engine->setPosition(at);
            if (const QString now = shown(); now != last) {
                last = now;
                ++visibleChanges;
            }
        }
        redraws += bar.redraws() - before;
    }
    state.counters["redrawsPerVisibleChange"] = visibleChanges > 0 ? double(redraws) / double(visibleChanges) : 0;
    state.counters["reportsPerRedraw"] = redraws > 0 ? double(kReports) * double(state.iterations()) / double(redraws) : 0;
    if (redraws > visibleChanges)
        state.SkipWithError("the bar redrew more often than what it shows changed");
}
BENCHMARK(BM_VodBarRedrawsPerVisibleChange)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The app leaves libmpv to the first open; TAVORO_BENCH_WARM_LIBMPV=1 opens and warms it up
    // first, as the app once did after its first frame.
    if (qEnvironmentVariableIsSet("TAVORO_BENCH_WARM_LIBMPV")) {
        if (benchAsBefore())
            std::thread([] { libmpv::load(); }).detach();
        else
            libmpv::loadInBackground();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
