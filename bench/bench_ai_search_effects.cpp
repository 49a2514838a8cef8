// Frame cost of the AI search page's looping effects in a real window at 1920×1080: the thinking
// halo at full presence (its wash and 9,000 halftone dots) with the particle field drifting (640
// motes, each a dot over a glow), both or one of them. Each iteration moves their phases by a
// frame's worth and waits for the window to swap; a second benchmark times the geometry alone,
// the GUI thread's share of a frame. Target: a frame under 8 ms with both running.
#include "app/app_entry.h"
#include "features/ai_search/ai_halo_geometry.h"
#include "window_bench_main.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const char *const kEffectsQml = R"(
import QtQuick
import QtQuick.Window
import TavoroTV.Shared
import TavoroTV.AiSearch

Window {
    width: 1920; height: 1080; visible: true
    color: Theme.background
    property alias halo: halo
    property alias motes: motes
    AiMoteField { id: motes; anchors.fill: parent; presence: 1; gather: 0; cornerRadius: 16 }
    AiHaloField { id: halo; anchors.fill: parent; presence: 1; cornerRadius: 16 }
}
)";

struct EffectsPage {
    QQmlApplicationEngine engine;
    QQuickWindow *window{nullptr};
    QQuickItem *halo{nullptr};
    QQuickItem *motes{nullptr};
};

EffectsPage &effectsPage()
{
    static EffectsPage *page = [] {
        auto *p = new EffectsPage;
        p->window = openBenchWindow(p->engine, kEffectsQml, "AiEffects.qml");
        p->halo = p->window->property("halo").value<QQuickItem *>();
        p->motes = p->window->property("motes").value<QQuickItem *>();
        return p;
    }();
    return *page;
}

// One frame at 60 frames a second into both loops; returns when the window has swapped it.
void effectsFrame(EffectsPage &page, int frame)
{
    bool swapped = false;
    const auto connection = QObject::connect(page.window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    page.halo->setProperty("motion", frame / (60.0 * 40));
    page.motes->setProperty("drift", frame / (60.0 * 60));
    page.window->update();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(connection);
}

// 0: halo and motes, 1: the halo alone, 2: the motes alone, 3: neither (the bare window's frame),
// 4: the halo's wash alone (without its dots)
void BM_AiEffectsFrame(benchmark::State &state)
{
    EffectsPage &page = effectsPage();
    const int which = int(state.range(0));
    page.halo->setVisible(which == 0 || which == 1 || which == 4);
    page.motes->setVisible(which == 0 || which == 2);
    for (QQuickItem *dots : page.halo->childItems())
        dots->setVisible(which != 4);
    int frame = 0;
    for (int i = 0; i < 20; ++i)
        effectsFrame(page, ++frame);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        effectsFrame(page, ++frame);
    state.counters["ms_per_frame"] = double(timer.nsecsElapsed()) / 1e6 / double(std::max<qint64>(1, state.iterations()));
    state.counters["halo_dots"] = page.halo->property("dotCount").toDouble();
    state.counters["motes"] = page.motes->property("dotCount").toDouble();
}
BENCHMARK(BM_AiEffectsFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The geometry of one frame of both effects, without drawing: what the GUI thread computes.
void BM_AiEffectsGeometry(benchmark::State &state)
{
    using namespace tavoro;
    const QRectF bounds(0, 0, 1920, 1080);
    const auto rows = aiHaloDotRows(bounds, 16);
    std::vector<float> transforms;
    std::vector<quint32> colors;
    std::vector<AiWashVertex> wash;
    AiMoteBuffers motes;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const AiHaloBand band = AiHaloBand::at(aiHaloBandWidth(bounds.size()), frame / 2400.0);
        const AiHaloPresence presence = AiHaloPresence::of(1, false, true);
        buildAiHaloWash(bounds, 16, band, presence, wash);
        benchmark::DoNotOptimize(buildAiHaloDots(bounds, 16, rows, band, presence, transforms, colors));
        buildAiMoteDots(bounds.size(), 16, frame / 3600.0, 0, 1, motes);
        benchmark::DoNotOptimize(motes.count);
    }
}
BENCHMARK(BM_AiEffectsGeometry)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // TAVORO_BENCH_SOFTWARE=1: Qt's software renderer, as on a machine without OpenGL (it draws no
    // custom geometry, so the effects then cost only what the window costs)
    const bool software = qEnvironmentVariableIntValue("TAVORO_BENCH_SOFTWARE") == 1;
    return runWindowBenchmarks(argc, argv, {}, [software] {
        if (software)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    });
}
