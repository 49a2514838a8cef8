// Player timings. A zap decision at 20,000 channels (aim: under 1 ms; the neighbour index is
// built once per catalogue version, not per zap). Opening a live MPEG-TS channel served by the
// loopback panel until its first frame, through the player, through a bare libmpv engine and
// through the mpv command line (`mpv --no-config`, when installed) side by side (aim: the
// player within 1.2x of the command line). Zapping to the next channel until its first frame
// (aim: within 1.2x of a fresh open), with the threads and file descriptors of the process
// counted before and after (aim: the previous engine leaves nothing behind). The first open in the
// process is reported apart from the later ones (aim: no slower; libmpv is opened on a thread at
// start, as the app opens it after its first frame). The film bar fed
// by an engine that reports its position every 50 ms (aim: at most one redraw per visible
// change).
#include "core/api/xtream_providers.h"
#include "core/libmpv/libmpv_loader.h"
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

bool spinUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return done();
}

// With no picture output, the first frame shows as playback that has started moving.
bool firstFrame(PlaybackEngine &engine)
{
    return engine.playing() && engine.position() > PlaybackDuration::zero();
}

struct PanelFixture {
    PanelFixture()
    {
        MpvPlaybackEngine::setOptionOverrides({{"ao", "null"}, {"vo", "null"}});
        media = fakes::FakeXtreamPanel::makeSampleTransportStream(dir.path(), 4);
        panel.setMediaFile(media);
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

void BM_OpenLiveToFirstFrameBareEngine(benchmark::State &state)
{
    auto &f = panelFixture();
    const QString url = f.panel.url(QStringLiteral("/live/%1/%2/5.ts").arg(f.panel.username(), f.panel.password())).toString();
    // the first open in the process against the later ones (aim: no slower)
    std::vector<double> opens;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        MpvPlaybackEngine engine(AudioPreset::original, std::nullopt, true, 32.0);
        bool opened = false;
        [](MpvPlaybackEngine &e, QString u, bool &done) -> QCoro::Task<> {
            co_await e.open(u);
            done = true;
        }(engine, url, opened);
        if (!spinUntil([&] { return opened && firstFrame(engine); })) {
            state.SkipWithError("no first frame");
            break;
        }
        opens.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        bool disposed = false;
        [](MpvPlaybackEngine &e, bool &done) -> QCoro::Task<> {
            co_await e.dispose();
            done = true;
        }(engine, disposed);
        spinUntil([&] { return disposed; });
        state.ResumeTiming();
    }
    if (opens.size() > 1) {
        state.counters["first_open_ms"] = opens.front();
        std::vector<double> later(opens.begin() + 1, opens.end());
        std::sort(later.begin(), later.end());
        state.counters["later_open_median_ms"] = later[later.size() / 2];
    }
}
BENCHMARK(BM_OpenLiveToFirstFrameBareEngine)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_OpenLiveToFirstFrameThroughPlayer(benchmark::State &state)
{
    auto &f = panelFixture();
    fw::ProviderContainer container({localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>())});
    container.read(credentialProvider.notifier())
        .set(Credential::fromXtreamInput(f.panel.baseUrl(), f.panel.username(), f.panel.password()));
    auto &player = container.read(playerProvider.notifier());
    for (auto _ : state) {
        bool opened = false;
        [](PlayerNotifier &p, bool &done) -> QCoro::Task<> {
            try {
                co_await p.openStream("live", "5", "Bench", "ts", std::nullopt, 0);
            } catch (...) {
            }
            done = true;
        }(player, opened);
        if (!spinUntil([&] { return opened && player.engine() && firstFrame(*player.engine()); })) {
            state.SkipWithError("no first frame");
            break;
        }
        state.PauseTiming();
        bool disposed = false;
        [](PlayerNotifier &p, bool &done) -> QCoro::Task<> {
            co_await p.disposePlayer();
            done = true;
        }(player, disposed);
        spinUntil([&] { return disposed; });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLiveToFirstFrameThroughPlayer)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_OpenLiveToFirstFrameMpvCommandLine(benchmark::State &state)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        state.SkipWithError("mpv is not installed");
        return;
    }
    auto &f = panelFixture();
    const QString url = f.panel.url(QStringLiteral("/live/%1/%2/5.ts").arg(f.panel.username(), f.panel.password())).toString();
    for (auto _ : state) {
        // the same outputs as the engine above; mpv ends after its first frame
        QProcess process;
        process.start(mpv, {"--no-config", "--vo=null", "--ao=null", "--frames=1", "--really-quiet", url});
        // the loopback panel answers from this thread's event loop
        if (!spinUntil([&] { return process.state() == QProcess::NotRunning; }) || process.exitCode() != 0) {
            state.SkipWithError("mpv did not play the stream");
            break;
        }
    }
}
BENCHMARK(BM_OpenLiveToFirstFrameMpvCommandLine)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

int entriesIn(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

void BM_ZapToNextChannelThroughPlayer(benchmark::State &state)
{
    auto &f = panelFixture();
    fw::ProviderContainer container({localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>())});
    container.read(credentialProvider.notifier())
        .set(Credential::fromXtreamInput(f.panel.baseUrl(), f.panel.username(), f.panel.password()));
    auto &player = container.read(playerProvider.notifier());
    const auto openChannel = [&](const QString &id) {
        bool opened = false;
        [](PlayerNotifier &p, QString channel, bool &done) -> QCoro::Task<> {
            try {
                co_await p.openStream("live", channel, "Bench", "ts", std::nullopt, 0);
            } catch (...) {
            }
            done = true;
        }(player, id, opened);
        return spinUntil([&] { return opened && player.engine() && firstFrame(*player.engine()); });
    };
    if (!openChannel(QStringLiteral("5"))) {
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
        if (!openChannel(QString::number(channel))) {
            state.SkipWithError("no first frame after the zap");
            break;
        }
    }
    spinUntil([] { return false; }, 300);
    state.counters["threadGrowth"] = entriesIn("/proc/self/task") - threadsBefore;
    state.counters["fdGrowth"] = entriesIn("/proc/self/fd") - fdsBefore;
    bool disposed = false;
    [](PlayerNotifier &p, bool &done) -> QCoro::Task<> {
        co_await p.disposePlayer();
        done = true;
    }(player, disposed);
    spinUntil([&] { return disposed; });
}
BENCHMARK(BM_ZapToNextChannelThroughPlayer)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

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
    // As the app does after its first frame; TAVORO_BENCH_COLD_LIBMPV=1 leaves libmpv to the
    // first open, as before.
    if (qEnvironmentVariableIsEmpty("TAVORO_BENCH_COLD_LIBMPV"))
        libmpv::loadInBackground();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
