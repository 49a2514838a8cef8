// Player timings. A zap decision at 20,000 channels (aim: under 1 ms; the neighbour index is
// built once per catalogue version, not per zap). Opening a live MPEG-TS channel served by the
// loopback panel until its first frame, through the player and through a bare libmpv engine
// side by side (aim: the player within 1.2x of the bare engine).
#include "core/api/xtream_providers.h"
#include "core/storage/local_storage_provider.h"
#include "fake_xtream_panel.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/live_zap.h"
#include "features/player/player_notifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>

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
    for (auto _ : state) {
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
        state.PauseTiming();
        bool disposed = false;
        [](MpvPlaybackEngine &e, bool &done) -> QCoro::Task<> {
            co_await e.dispose();
            done = true;
        }(engine, disposed);
        spinUntil([&] { return disposed; });
        state.ResumeTiming();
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

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
