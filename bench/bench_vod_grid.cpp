// The movie library's grid over 200,000 films in a real window: the tiles of the library's tile
// model in the grid's layout (tiles at most 200 wide, kept and handed between cells, posters
// through the poster source, the official lookup after 180 ms on screen). Reports the time from
// handing the grid its model to the first frame with tiles, the frame time of a smooth scroll,
// the growth of the resident memory from top to bottom, and posters fetched for tiles never on
// screen (none).
// Beside it, under the frame monitor: the grid opened, scrolled and paged at 200,000 films and at
// 50,000 shows, and a plain Qt GridView of the same tiles doing the same.
#include "app/app_entry.h"
#include "bench_folder.h"
#include "catalog_bench_data.h"
#include "poster_fetches.h"
#include "screen_frames.h"
#include "window_bench_main.h"
#include "core/caches/poster_disk_cache.h"
#include "core/tmdb/enrichment_cells.h"
#include "fake_film_library.h"
#include "fake_server.h"
#include "shared/library/library_tile_model.h"
#include "features/series/series_tile_source.h"
#include "features/vod/movie_tile_source.h"
#include "framework/worker_pool.h"
#include "shared/poster_image_provider.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSurfaceFormat>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kFilms = 200000;
constexpr int kShows = 50000;
// 24 MiB of decoded posters. It is the provider's byte limit and also a term in the memory check
// of the top-to-bottom run, so changing it moves both.
constexpr qint64 kDecodedLimit = 24 * 1024 * 1024;

// The grid of the library's bodies, as LibraryGrid lays it out at 1280 wide: a light cell per
// row, each holding one of the grid's kept tiles.
const char *const kGridQml = R"(
import QtQuick
import QtQuick.Window
import TavoroTV.Shared
import TavoroTV.Library

Window {
    id: benchWindow
    width: 1280; height: 800; visible: true
    color: Theme.background
    property var tiles: null
    // the shows' better covers come from the panel, which the bench does not fake
    property bool askArtwork: true
    property alias grid: grid
    // the kept tiles are all made (a library screen makes them one an idle pass while it stands)
    readonly property bool tilesMade: !spareTiles.running
    readonly property real innerWidth: width - 56
    readonly property int columns: Math.max(1, Math.ceil(innerWidth / (200 + 14)))
    readonly property real tileWidth: (innerWidth - 14 * (columns - 1)) / columns
    readonly property real tileHeight: tileWidth / 0.56
    ScrollRest { id: scrollRest; view: grid }
    GridView {
        id: grid
        x: 28; width: innerWidth + 14; height: parent.height
        cellWidth: tileWidth + 14; cellHeight: tileHeight + 18
        cacheBuffer: 0
        reuseItems: true
        model: tiles
        delegate: TileCell {
            required property int index
            required property var tileId
            required property string title
            required property string posterUrl
            required property string subtitle
            property bool pooled: false
            width: grid.cellWidth; height: grid.cellHeight
            pool: keptTiles
            GridView.onPooled: pooled = true
            GridView.onReused: pooled = false
        }
    }
    TilePool {
        id: keptTiles
        carried: ["index", "posterUrl", "subtitle", "title", "tileId"]
        tile: LibraryGridTile {
            tiles: benchWindow.askArtwork && benchWindow.tiles ? benchWindow.tiles : null
            tileWidth: benchWindow.tileWidth
            tileHeight: benchWindow.tileHeight
            cardKind: "movie"
            settleMs: 180
            hoverPaused: scrollRest.scrolling
        }
    }
    SpareTileMaker {
        id: spareTiles
        running: keptTiles.made < 2 * columns * (Math.ceil(grid.height / grid.cellHeight) + 1)
        onMakeOne: keptTiles.makeSpare()
    }
}
)";

// The floor: Qt's plainest tile (a Rectangle and the title) in a GridView of the same layout.
const char *const kPlainGridQml = R"(
import QtQuick
import QtQuick.Window

Window {
    width: 1280; height: 800; visible: true
    color: "#07080a"
    property var tiles: null
    property alias grid: grid
    readonly property real innerWidth: width - 56
    readonly property int columns: Math.max(1, Math.ceil(innerWidth / (200 + 14)))
    readonly property real tileWidth: (innerWidth - 14 * (columns - 1)) / columns
    readonly property real tileHeight: tileWidth / 0.56
    GridView {
        id: grid
        x: 28; width: innerWidth + 14; height: parent.height
        cellWidth: tileWidth + 14; cellHeight: tileHeight + 18
        cacheBuffer: 0
        reuseItems: true
        model: tiles
        delegate: Rectangle {
            required property string title
            width: tileWidth; height: tileHeight
            radius: 12
            color: "#1b1d22"
            Text { anchors.centerIn: parent; width: parent.width - 20; text: parent.title; color: "white"; elide: Text.ElideRight }
        }
    }
}
)";

// The second field of statm is the number of resident pages, counted here as 4096 bytes each:
// 50,000 pages give 204,800,000 bytes. Returns 0 when the file cannot be opened or has too few
// fields.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// The one window, its data and its servers, shared by all the benchmarks here. Each of them leaves
// the grid showing films for the next. Members are destroyed in reverse order, so what the engine
// and the cache lean on is declared ahead of them.
struct VodGrid {
    BenchFolder dir;
    tavoro::fakes::FakeServer server;
    tavoro::fw::WorkerPool pool{2};
    std::unique_ptr<tavoro::PosterDiskCache> cache;
    tavoro::PosterImageProvider *provider{nullptr};
    // The enrichment service is overridden with null, so no TMDB service stands behind the tiles.
    tavoro::fw::ProviderContainer cells{tavoro::enrichmentServiceProvider.overrideWithValue(nullptr)};
    QList<tavoro::Movie> films;
    QList<tavoro::Series> shows;
    tavoro::LibraryTileModel *tiles{nullptr};
    QQmlApplicationEngine engine;
    QQuickWindow *window{nullptr};
    QQuickItem *grid{nullptr};
    // Indexes of all tiles that noteShown has found on screen, gathered across benchmarks and
    // later held against the posters fetched.
    QSet<int> shown;

    int columns() const { return window->property("columns").toInt(); }
    qreal cellHeight() const { return grid->property("cellHeight").toReal(); }
    // The greatest scroll offset: the content's height less the visible height.
    qreal range() const { return grid->property("contentHeight").toReal() - grid->height(); }
    // Works out the visible rows from the scroll offset and adds their tiles to shown. At 1280 by
    // 800 there are 6 columns and cells about 361 high, so offset 0 covers rows 0 to 2, tiles 0 to
    // 17.
    void noteShown()
    {
        // A GridView may move its origin while it scrolls, so offsets are measured from originY
        // and not from zero.
        const qreal y = grid->property("contentY").toReal() - grid->property("originY").toReal();
        const int first = int(std::floor(y / cellHeight()));
        // The half pixel leaves out a row that merely touches the bottom edge. With cells 400 high
        // in a view of 800, 799.5 / 400 gives row 1, where 800 / 400 would give row 2.
        const int last = int(std::floor((y + grid->height() - 0.5) / cellHeight()));
        // An offset above the top would give a negative row, hence the max. The inner bound trims
        // the last row: with 6 columns, row 33333 holds just films 199998 and 199999.
        for (int row = std::max(0, first); row <= last; ++row)
            for (int c = 0; c < columns() && row * columns() + c < kFilms; ++c)
                shown.insert(row * columns() + c);
    }
    // Asks for a redraw and turns the event loop until a frame has been swapped. There is no time
    // limit, so the window must be exposed.
    void waitFrame()
    {
        bool swapped = false;
        // Connected before the redraw is asked for, so its swap cannot be missed, and disconnected
        // at the end because the lambda refers to a local variable.
        const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        window->update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(connection);
    }
    // Takes y from the top of the list, draws one frame there and then notes the tiles. A settleMs
    // above the tiles' own 180 ms gives them time to ask for artwork; 0 moves straight on, as in a
    // scroll.
    void showAt(qreal y, int settleMs)
    {
        grid->setProperty("contentY", y + grid->property("originY").toReal());
        waitFrame();
        noteShown();
        if (settleMs > 0)
            QTest::qWait(settleMs);
    }
};

VodGrid &vodGrid()
{
    // Built on the first call and kept until the process ends, so the cost of 200,000 films and a
    // window is paid once.
    static VodGrid *g = [] {
        auto *p = new VodGrid;
        // Any number is answered with a picture made from its path, so no poster files are needed.
        p->server.routeRegex("GET", QRegularExpression(QStringLiteral("^/posters/\\d+\\.bmp$")),
                             [](const tavoro::fakes::FakeRequest &r) {
                                 return tavoro::fakes::FakeReply::bytes(tavoro::fakes::fakePosterImage(r.path), "image/bmp");
                             });
        for (int i = 0; i < kFilms; ++i) {
            tavoro::Movie m;
            // The id equals the place in the list and is also the number in the poster's path,
            // which lets the top-to-bottom run trace a fetch back to its tile.
            m.streamId = i;
            // The year is padded to two digits: film 7 becomes "Film number 7 (2007)" with a
            // rating of 5.7, and film 32 has the same year.
            m.name = QStringLiteral("Film number %1 (20%2)").arg(i).arg(i % 25, 2, 10, QLatin1Char('0'));
            m.rating = 5 + (i % 40) / 10.0;
            m.streamIcon = p->server.baseUrl() + QStringLiteral("/posters/%1.bmp").arg(i);
            p->films.append(m);
        }
        p->shows = catalogbench::generateSeries(kShows);
        for (tavoro::Series &s : p->shows)
            s.cover = p->server.baseUrl() + QStringLiteral("/posters/%1.bmp").arg(s.seriesId);
        p->cache = std::make_unique<tavoro::PosterDiskCache>(tavoro::PosterDiskCache::Options{p->dir.path(), std::nullopt, &p->pool});
        // as the app's engine is made (the tiles tint the shell's ambient colour under the pointer,
        // which reads the cells), its posters read through the benchmark's own cache
        tavoro::prepareEngine(p->engine, p->cells);
        // The engine already has a provider under this name, which must go before the benchmark's
        // own can take its place. The engine owns an added provider, so the member is a plain
        // pointer.
        p->engine.removeImageProvider(QStringLiteral("poster"));
        p->provider = new tavoro::PosterImageProvider(p->cache.get());
        p->provider->setByteLimit(kDecodedLimit);
        p->engine.addImageProvider(QStringLiteral("poster"), p->provider);
        QQmlComponent component(&p->engine);
        // The text is given directly; the address serves as its name in error messages and as the
        // base for relative paths.
        component.setData(kGridQml, QUrl(QStringLiteral("qrc:/bench/VodGrid.qml")));
        p->window = qobject_cast<QQuickWindow *>(component.create());
        // Null when the QML did not compile or its root is not a window. Setup failures leave with
        // code 2, apart from the 1 of a missed limit.
        if (!p->window) {
            std::fprintf(stderr, "bench_vod_grid: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        // A window that is not exposed would draw no frames, and waitFrame would not return.
        if (!QTest::qWaitForWindowExposed(p->window))
            std::exit(2);
        // a user opens a list in a library screen that has stood a while (on its discovery page):
        // the screen's kept tiles are made by then, one an idle pass
        if (!QTest::qWaitFor([p] { return p->window->property("tilesMade").toBool(); }, 20000))
            std::exit(2);
        p->grid = p->window->property("grid").value<QQuickItem *>();
        // The window is the model's parent and deletes it.
        p->tiles = new tavoro::LibraryTileModel(p->window);
        return p;
    }();
    return *g;
}

// Set when a limit is broken and turned into the exit code by main, so the remaining benchmarks
// still run.
bool g_failed = false;

// From handing the grid the model of the whole list to the first frame with its tiles.
void BM_VodGridOpen200k(benchmark::State &state)
{
    VodGrid &g = vodGrid();
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        // Empties the grid and draws it so before the clock starts, so each pass opens from
        // nothing instead of exchanging one model for another.
        g.window->setProperty("tiles", QVariant());
        g.waitFrame();
        // The clock covers making the source, setting it, handing over the model and the first
        // frame. The emptying is left out, so the ms counter is lower than the time the framework
        // prints.
        timer.start();
        g.tiles->setSource(std::make_shared<tavoro::MovieTileSource>(g.films, g.cells, true));
        g.window->setProperty("tiles", QVariant::fromValue(static_cast<QObject *>(g.tiles)));
        g.waitFrame();
        total += timer.nsecsElapsed();
    }
    state.counters["ms"] = double(total) / 1e6 / std::max<qint64>(1, state.iterations());
    // Printed beside the result for comparison; missing it does not fail the run.
    state.counters["target_ms"] = 200;
    // Leaves the grid at the top with its tiles settled, where the scroll run begins.
    g.showAt(0, 300);
}
BENCHMARK(BM_VodGridOpen200k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VodGridSmoothScroll(benchmark::State &state)
{
    VodGrid &g = vodGrid();
    qreal y = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        // Moves 40 pixels a frame and wraps after 40 rows. The 300 frames cover 12,000 pixels,
        // about 33 rows of 361, so this run ends before the wrap.
        y = std::fmod(y + 40, 40 * g.cellHeight());
        g.showAt(y, 0);
    }
    // An average over the whole loop, which includes noting the shown tiles after each frame.
    state.counters["ms_per_frame"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
}
BENCHMARK(BM_VodGridSmoothScroll)->Unit(benchmark::kMillisecond)->Iterations(300);

// Must run before the frame runs below: they scroll without noting tiles in shown, so their
// fetches would count here as posters of tiles not on screen. Benchmarks run in the order they are
// registered.
void BM_VodGridTopToBottom(benchmark::State &state)
{
    VodGrid &g = vodGrid();
    const qint64 before = residentBytes();
    constexpr int kStops = 60;
    // 61 stops from the very top to the very bottom. Each waits 250 ms, longer than the 180 ms the
    // tiles settle for, so the walk takes at least 15 s.
    for (auto _ : state)
        for (int i = 0; i <= kStops; ++i)
            g.showAt(g.range() * i / kStops, 250);
    const qint64 grown = residentBytes() - before;
    static const QRegularExpression posterPath(QStringLiteral("^/posters/(\\d+)\\.bmp$"));
    // The server's request list and shown both go back to the start of the process, so posters
    // fetched by the earlier benchmarks are matched with the tiles those showed.
    const PosterFetches posters = posterFetches(g.server.requests(), posterPath, g.shown, g.columns());
    const int offScreen = posters.offScreen;
    state.counters["rss_growth_mb"] = double(grown) / (1024 * 1024);
    state.counters["posters_fetched"] = posters.fetched.size();
    state.counters["tiles_shown"] = g.shown.size();
    if (offScreen > 0) {
        std::fprintf(stderr, "bench_vod_grid: %d posters loaded for tiles never on screen\n", offScreen);
        g_failed = true;
    }
    // Twice the decoded limit plus 64 MiB, so 2 * 24 + 64 = 112 MiB of growth is allowed.
    if (grown > 2 * kDecodedLimit + 64 * 1024 * 1024) {
        std::fprintf(stderr, "bench_vod_grid: resident memory grew by %lld MiB\n", qlonglong(grown >> 20));
        g_failed = true;
    }
}
BENCHMARK(BM_VodGridTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(1);

// Makes a new source on each call, so every opening pays for building it.
std::shared_ptr<tavoro::LibraryTileSource> sourceOf(VodGrid &g, bool series)
{
    if (series)
        return std::make_shared<tavoro::SeriesTileSource>(g.shows, g.cells, true);
    return std::make_shared<tavoro::MovieTileSource>(g.films, g.cells, true);
}

// Opened (its first frames with tiles), scrolled 40 px a frame, paged a screen a frame, and
// jumped through the whole list.
void driveGrid(benchmark::State &state, QQuickWindow *window, tavoro::LibraryTileModel *tiles, bool series, const QString &subject)
{
    // The lists come from the shared grid, while window and model are the caller's, so the plain
    // window is driven with the same data.
    VodGrid &g = vodGrid();
    auto *grid = window->property("grid").value<QQuickItem *>();
    const auto scrollTo = [grid](qreal y) { grid->setProperty("contentY", y + grid->property("originY").toReal()); };
    tavoro::testing::ScreenFrames frames(window);
    for (auto _ : state) {
        window->setProperty("tiles", QVariant());
        tavoro::testing::drawFrame(window);
        // Ten frames are measured but the model is handed over in the first alone; the others
        // catch work that is put off to later frames.
        frames.drive(subject + QStringLiteral(": open"), 10, [&](int i) {
            if (i > 0)
                return;
            tiles->setSource(sourceOf(g, series));
            window->setProperty("tiles", QVariant::fromValue(static_cast<QObject *>(tiles)));
        });
        frames.scroll(subject, grid, 120, 30);
        // Read after the opening, since the content's height depends on the model just set.
        const qreal range = grid->property("contentHeight").toReal() - grid->height();
        // as a drag of the scroll bar: through the whole list in 30 frames
        frames.drive(subject + QStringLiteral(": jump"), 30, [&](int i) { scrollTo(range * (i + 1) / 30); });
        // The jump ends at the bottom, as its last step is range * 30 / 30, having passed about
        // 1,111 rows of films a frame. Going back to the top gives the next pass the same start.
        scrollTo(0);
        tavoro::testing::drawFrame(window);
    }
    state.counters["tiles"] = double(series ? kShows : kFilms);
    // Late frames are printed but leave g_failed alone, so they do not change the exit code.
    if (!frames.report(state))
        std::fprintf(stderr, "bench_vod_grid: %s: not every frame on time\n", qPrintable(subject));
}

// 0: the films, 1: the shows
void BM_VodGridFrames(benchmark::State &state)
{
    VodGrid &g = vodGrid();
    const bool series = state.range(0) == 1;
    g.window->setProperty("askArtwork", !series);
    driveGrid(state, g.window, g.tiles, series, series ? QStringLiteral("series grid 50k") : QStringLiteral("movie grid 200k"));
    // From here the shared window gets back its artwork switch, the films and the top position, so
    // the next benchmark does not depend on which list was driven last.
    g.window->setProperty("askArtwork", true);
    g.tiles->setSource(sourceOf(g, false));
    g.window->setProperty("tiles", QVariant::fromValue(static_cast<QObject *>(g.tiles)));
    g.showAt(0, 300);
}
BENCHMARK(BM_VodGridFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VodGridPlainFrames(benchmark::State &state)
{
    VodGrid &g = vodGrid();
    const bool series = state.range(0) == 1;
    QQmlComponent component(&g.engine);
    component.setData(kPlainGridQml, QUrl(QStringLiteral("qrc:/bench/PlainVodGrid.qml")));
    // Owns the second window, which must go before the first is shown again.
    std::unique_ptr<QObject> made(component.create());
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    if (!window) {
        std::fprintf(stderr, "bench_vod_grid: %s\n", qPrintable(component.errorString()));
        std::exit(2);
    }
    // Hidden so that the two windows do not compete for frame time while the plain one is
    // measured.
    g.window->hide();
    if (!QTest::qWaitForWindowExposed(window))
        std::exit(2);
    // A model of its own, so the shared one keeps its films. It still exists when the reset below
    // destroys the window that uses it.
    tavoro::LibraryTileModel tiles;
    driveGrid(state, window, &tiles, series, series ? QStringLiteral("plain series grid 50k") : QStringLiteral("plain movie grid 200k"));
    made.reset();
    g.window->show();
    // Later benchmarks wait for frames of this window, so it has to be exposed again first.
    QTest::qWaitForWindowExposed(g.window);
}
BENCHMARK(BM_VodGridPlainFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    runWindowBenchmarks(argc, argv);
    // 1 means that the top-to-bottom run found off-screen posters or too much memory growth.
    return g_failed ? 1 : 0;
}
