// The player in the app's own window under the frame monitor, on libmpv decoding the fake
// panel's clips (a film of 320x180 in MP4, a live MPEG-TS channel of 160x90, both with sound
// into no device): a film opened from the home page until its picture has played a second, a
// live channel the same, and a zap to the next channel of the demo guide until its picture has
// played a second; then back home, each time, the leaving measured too (the page goes first and
// its player after it, as when the user leaves by another route than the player's own back).
// The first film open is the process's first playback, which loads libmpv. Beside it, the floor:
// a plain window showing the same streams through the same engine's bare video view (no page, no
// chrome), opened and switched the same.
#include "app_bench_stage.h"
#include "bench_folder.h"
#include "screen_frames.h"
#include "window_bench_main.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/engine/playback_engine.h"
#include "features/player/player_cells.h"
#include "features/player/player_notifier.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include <time.h>

namespace {

using namespace tavoro;

// frames drawn after the first picture: a second of playback at 60 Hz
constexpr int kPlayedFrames = 60;
constexpr int kFirstPictureLimitMs = 30000;
constexpr int kFilmId = 7001;
// the demo guide's first channel (France 2) and the next one after it
const QString kChannel = QStringLiteral("101");

struct PlayerStage : benchstage::AppStage {
    BenchFolder media;
    PlayerStage()
    {
        // no sound card under Xvfb
        MpvPlaybackEngine::setOptionOverrides({{QByteArrayLiteral("ao"), QByteArrayLiteral("null")}});
        panel.useDemoLiveCatalogue();
        panel.setMediaFile(fakes::FakeXtreamPanel::makeSampleTransportStream(media.path(), 30));
        panel.setFilmMediaFile(fakes::FakeXtreamPanel::makeSampleFilm(media.path(), 30));
        if (open())
            benchWaitUntil([] { return false; }, 2000);
    }
    PlayerNotifier &player() { return cells().read(playerProvider.notifier()); }
    PlaybackEngine *engine() { return player().engine(); }
    bool pictureShown()
    {
        PlaybackEngine *e = engine();
        return e && e->hasShownFirstFrame();
    }
    QObject *viewModel()
    {
        QQuickItem *screen = shown(QStringLiteral("playerScreen"));
        return screen ? screen->property("vm").value<QObject *>() : nullptr;
    }
    // Back home, the engine gone.
    void leave()
    {
        router->go(QStringLiteral("/"));
        benchWaitUntil([&] { return !engine() && !shown(QStringLiteral("playerScreen")); }, 15000);
        benchWaitUntil([] { return false; }, 500);
    }
};

// TAVORO_BENCH_GAPS=<ms>: each UI-thread stretch longer (with the UI thread's own CPU time in it, apart
// from what a loaded machine adds), and each action's start, on one clock
const int g_gapsFrom = qEnvironmentVariableIntValue("TAVORO_BENCH_GAPS");

double steadyMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double g_actionCpuMs = 0;

void beginAction(tavoro::testing::ScreenFrames &frames, const QString &action)
{
    if (g_gapsFrom > 0)
        std::fprintf(stderr, "[ACTION] t=%.1fms %s\n", steadyMs(), qPrintable(action));
    g_actionCpuMs = threadCpuMs();
    frames.begin(action);
}

// With the gaps, the UI thread's CPU time over the whole action and per frame: what a loaded
// machine's waits leave out of the frames' times.
void endAction(tavoro::testing::ScreenFrames &frames)
{
    const tavoro::testing::FrameReport r = frames.end();
    const double cpu = threadCpuMs() - g_actionCpuMs;
    if (g_gapsFrom > 0)
        std::fprintf(stderr, "[CPU] %s ui_thread_cpu=%.1fms frames=%d per_frame=%.2fms\n", qPrintable(r.action), cpu, r.frames,
                     r.frames > 0 ? cpu / r.frames : 0.0);
}

PlayerStage &stage()
{
    static auto *s = new PlayerStage;
    return *s;
}

// Frames, under the monitor, from start() until shown() holds and then kPlayedFrames more;
// false when the picture did not come.
bool frameUntilPlayed(tavoro::testing::ScreenFrames &frames, QQuickWindow *window, const QString &action,
                      const std::function<void()> &start, const std::function<bool()> &shown)
{
    beginAction(frames, action);
    start();
    QElapsedTimer clock;
    clock.start();
    while (!shown() && clock.elapsed() < kFirstPictureLimitMs)
        tavoro::testing::drawFrame(window);
    const bool played = shown();
    for (int i = 0; played && i < kPlayedFrames; ++i)
        tavoro::testing::drawFrame(window);
    endAction(frames);
    return played;
}

void BM_PlayerFrames(benchmark::State &state)
{
    PlayerStage &s = stage();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    tavoro::testing::ScreenFrames frames(s.window);
    if (g_gapsFrom > 0)
        frames.monitor().logGaps(g_gapsFrom, [&frames](double gapMs) {
            std::fprintf(stderr, "[GAP] t=%.1fms ui_thread_gap=%.1fms cpu=%.1fms\n", steadyMs(), gapMs, frames.monitor().gapCpuMs());
        });
    for (auto _ : state) {
        const QString film = playerLocation(u"movie", QString::number(kFilmId)) + QStringLiteral("?ext=mp4&title=Bench%20film");
        if (!frameUntilPlayed(frames, s.window, QStringLiteral("player: open film"), [&] { s.router->go(film); },
                              [&] { return s.pictureShown(); })) {
            state.SkipWithError("the film showed no picture");
            return;
        }
        beginAction(frames, QStringLiteral("player: leave film"));
        s.leave();
        endAction(frames);
        const QString live = playerLocation(u"live", kChannel) + QStringLiteral("?title=France%202");
        if (!frameUntilPlayed(frames, s.window, QStringLiteral("player: open live"), [&] { s.router->go(live); },
                              [&] { return s.pictureShown(); })) {
            state.SkipWithError("the live channel showed no picture");
            return;
        }
        QPointer<PlaybackEngine> before = s.engine();
        if (!frameUntilPlayed(frames, s.window, QStringLiteral("player: zap"),
                              [&] { QMetaObject::invokeMethod(s.viewModel(), "zap", Q_ARG(int, 1)); },
                              [&] { return s.engine() != before && s.router->path() != QStringLiteral("/player/live/") + kChannel && s.pictureShown(); })) {
            state.SkipWithError("the next channel showed no picture");
            return;
        }
        beginAction(frames, QStringLiteral("player: leave live"));
        s.leave();
        endAction(frames);
    }
    if (!frames.report(state))
        std::fprintf(stderr, "bench_player_frames: not every frame on time\n");
}
BENCHMARK(BM_PlayerFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The floor: the same streams on the same engine, its bare video view filling a plain window.
struct PlainPlayer {
    QQmlApplicationEngine qml;
    std::unique_ptr<QObject> made;
    QQuickWindow *window{nullptr};
    std::unique_ptr<PlaybackEngine> engine;
    QQuickItem *view{nullptr};

    PlainPlayer()
    {
        QQmlComponent component(&qml);
        component.setData("import QtQuick\nimport QtQuick.Window\nWindow { width: 1280; height: 800; visible: true; color: 'black' }",
                          QUrl(QStringLiteral("qrc:/bench/PlainPlayer.qml")));
        made.reset(component.create());
        window = qobject_cast<QQuickWindow *>(made.get());
        if (window && !QTest::qWaitForWindowExposed(window))
            window = nullptr;
    }
    ~PlainPlayer() { stop(); }
    void play(const QString &url, bool live)
    {
        stop();
        engine = createPlaybackEngine(AudioPreset::original, SubtitleSize::medium, {.live = live});
        view = engine->createVideoView();
        view->setParentItem(window->contentItem());
        view->setSize(window->size());
        [](PlaybackEngine &e, QString u) -> QCoro::Task<> {
            try {
                co_await e.open(u);
            } catch (...) {
            }
        }(*engine, url);
    }
    // as a player stops: the engine disposed, then its view
    void stop()
    {
        if (engine)
            benchWait(engine->dispose());
        delete view;
        view = nullptr;
        engine.reset();
    }
    bool shown() const { return engine && engine->hasShownFirstFrame(); }
};

void BM_PlainPlayerFrames(benchmark::State &state)
{
    PlayerStage &s = stage();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    s.window->hide();
    {
        PlainPlayer plain;
        if (!plain.window) {
            state.SkipWithError("no plain window");
            return;
        }
        const auto url = [&](const char *kind, const QString &id, const char *ext) {
            return QStringLiteral("%1/%2/%3/%4/%5.%6")
                .arg(s.panel.baseUrl(), QLatin1String(kind), s.panel.username(), s.panel.password(), id, QLatin1String(ext));
        };
        tavoro::testing::ScreenFrames frames(plain.window);
        for (auto _ : state) {
            const bool film = frameUntilPlayed(frames, plain.window, QStringLiteral("plain player: open film"),
                                               [&] { plain.play(url("movie", QString::number(kFilmId), "mp4"), false); },
                                               [&] { return plain.shown(); });
            plain.stop();
            const bool live = film && frameUntilPlayed(frames, plain.window, QStringLiteral("plain player: open live"),
                                                       [&] { plain.play(url("live", kChannel, "ts"), true); },
                                                       [&] { return plain.shown(); });
            const bool zap = live && frameUntilPlayed(frames, plain.window, QStringLiteral("plain player: zap"),
                                                      [&] { plain.play(url("live", QStringLiteral("102"), "ts"), true); },
                                                      [&] { return plain.shown(); });
            plain.stop();
            if (!zap) {
                state.SkipWithError("the plain window showed no picture");
                break;
            }
        }
        frames.report(state);
    }
    s.window->show();
    if (!QTest::qWaitForWindowExposed(s.window))
        std::fprintf(stderr, "bench_player_frames: the app's window did not show again\n");
}
BENCHMARK(BM_PlainPlayerFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // the app closes while the application object is there, its views before its cells
    return runWindowBenchmarks(argc, argv, [] { stage().close(); });
}
