// A catalogue grid of 200,000 content cards scrolled from the top to the bottom in a real
// window: delegates are reused, the decoded posters stay within the memory cache's byte limit,
// and no poster is loaded for a card that never was on screen. Reports the frame time of a
// smooth scroll, the growth of the resident memory, and the posters loaded against the cards
// shown (decodes count again a poster that left the cache and came back on screen).
#include "app/app_entry.h"
#include "poster_fetches.h"
#include "window_bench_main.h"
#include "core/caches/poster_disk_cache.h"
#include "fake_server.h"
#include "framework/worker_pool.h"
#include "shared/poster_image_provider.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kCards = 200000;
constexpr int kColumns = 8;
constexpr qreal kCellHeight = 290;
constexpr qint64 kDecodedLimit = 24 * 1024 * 1024;

const char *const kGridQml = R"(
import QtQuick
import QtQuick.Window
import TavoroTV.Shared

Window {
    width: 1280; height: 800; visible: true
    color: Theme.background
    property string posterBase
    property alias grid: grid
    GridView {
        id: grid
        x: 16; width: 8 * 156; height: parent.height
        cellWidth: 156; cellHeight: 290
        // only cards on screen load their posters
        cacheBuffer: 0
        reuseItems: true
        model: 200000
        delegate: ContentCard {
            required property int index
            cardWidth: 140
            posterHeight: 210
            posterUrl: posterBase + "/p/" + index + ".png"
            title: "Title " + index
            subtitle: "2024 · ★ 7." + (index % 10)
            target: ({ kind: "movie", id: index + 1 })
        }
    }
}
)";

QByteArray benchPosterPng()
{
    QImage image(300, 450, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0x2b, 0x5d, 0x8c));
    painter.fillRect(QRect(30, 330, 200, 20), Qt::white);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

struct CardGrid {
    QTemporaryDir dir;
    tavoro::fakes::FakeServer server;
    tavoro::fw::WorkerPool pool{2};
    std::unique_ptr<tavoro::PosterDiskCache> cache;
    tavoro::PosterImageProvider *provider{nullptr}; // owned by the engine
    QQmlApplicationEngine engine;
    QQuickWindow *window{nullptr};
    QQuickItem *grid{nullptr};
    QSet<int> shown; // cards that were on screen

    qreal range() const { return grid->property("contentHeight").toReal() - grid->height(); }
    void noteShown()
    {
        const qreal y = grid->property("contentY").toReal() - grid->property("originY").toReal();
        const int first = int(std::floor(y / kCellHeight));
        const int last = int(std::floor((y + grid->height() - 0.5) / kCellHeight));
        for (int row = std::max(0, first); row <= last; ++row)
            for (int c = 0; c < kColumns && row * kColumns + c < kCards; ++c)
                shown.insert(row * kColumns + c);
    }
    // Moves to y and returns when the frame is on screen and its posters have loaded.
    void showAt(qreal y, int settleMs)
    {
        bool swapped = false;
        const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        grid->setProperty("contentY", y + grid->property("originY").toReal());
        window->update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(connection);
        noteShown();
        if (settleMs > 0)
            QTest::qWait(settleMs);
    }
};

CardGrid &cardGrid()
{
    static CardGrid *g = [] {
        auto *p = new CardGrid;
        const QByteArray png = benchPosterPng();
        p->server.routeRegex("GET", QRegularExpression(QStringLiteral("/p/\\d+\\.png")),
                             [png](const tavoro::fakes::FakeRequest &) { return tavoro::fakes::FakeReply::bytes(png, "image/png"); });
        p->cache = std::make_unique<tavoro::PosterDiskCache>(
            tavoro::PosterDiskCache::Options{p->dir.path(), std::nullopt, &p->pool});
        tavoro::prepareViews();
        p->provider = new tavoro::PosterImageProvider(p->cache.get());
        p->provider->setByteLimit(kDecodedLimit);
        p->engine.addImageProvider(QStringLiteral("poster"), p->provider);
        p->engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&p->engine);
        component.setData(kGridQml, QUrl(QStringLiteral("qrc:/bench/CardGrid.qml")));
        p->window = qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("posterBase"), p->server.baseUrl()}}));
        if (!p->window) {
            std::fprintf(stderr, "bench_card_grid: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        if (!QTest::qWaitForWindowExposed(p->window))
            std::exit(2);
        p->grid = p->window->property("grid").value<QQuickItem *>();
        p->showAt(0, 300);
        return p;
    }();
    return *g;
}

bool g_failed = false;

// One smooth scroll step per iteration (40 px), over the first pages of the grid.
void BM_CardGridSmoothScroll(benchmark::State &state)
{
    CardGrid &g = cardGrid();
    qreal y = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        y = std::fmod(y + 40, 40 * kCellHeight);
        g.showAt(y, 0);
    }
    state.counters["ms_per_frame"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
}
BENCHMARK(BM_CardGridSmoothScroll)->Unit(benchmark::kMillisecond)->Iterations(300);

// Top to bottom in 60 stops (each waits for its posters), then memory and decodes are compared.
void BM_CardGridTopToBottom(benchmark::State &state)
{
    CardGrid &g = cardGrid();
    const qint64 before = residentBytes();
    constexpr int kStops = 60;
    for (auto _ : state) {
        for (int i = 0; i <= kStops; ++i)
            g.showAt(g.range() * i / kStops, 250);
    }
    const qint64 grown = residentBytes() - before;
    // Every poster fetched (and so decoded) belongs to a card that was on screen, or to the one
    // row the grid lays out beyond the edge of the view; none to the rows scrolled over.
    static const QRegularExpression posterPath(QStringLiteral("^/p/(\\d+)\\.png$"));
    const PosterFetches posters = posterFetches(g.server.requests(), posterPath, g.shown, kColumns);
    const int offScreen = posters.offScreen;
    state.counters["rss_growth_mb"] = double(grown) / (1024 * 1024);
    state.counters["decodes"] = g.provider->decodeCount();
    state.counters["posters_fetched"] = posters.fetched.size();
    state.counters["cards_shown"] = g.shown.size();
    state.counters["posters_in_lookahead_row"] = posters.lookahead;
    state.counters["decoded_limit_mb"] = double(kDecodedLimit) / (1024 * 1024);
    if (offScreen > 0) {
        std::fprintf(stderr, "bench_card_grid: %d posters loaded for cards never on screen\n", offScreen);
        g_failed = true;
    }
    // decoded images are bounded by the cache limit; allow the app's own growth beside it
    if (grown > 2 * kDecodedLimit + 64 * 1024 * 1024) {
        std::fprintf(stderr, "bench_card_grid: resident memory grew by %lld MiB\n", qlonglong(grown >> 20));
        g_failed = true;
    }
}
BENCHMARK(BM_CardGridTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    runWindowBenchmarks(argc, argv);
    return g_failed ? 1 : 0;
}
