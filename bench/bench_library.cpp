// The movie library over 200,000 films. Aims: the discovery rows computed in under 500 ms on
// one worker; the stored discovery result read back in under 50 ms; a category switch (the
// films of one category of the raw list) and a sort change under 100 ms, also the first sort by
// title once the library's background job has keyed the catalogue's titles; the grid's model
// opened on the whole list, with its first screen of tiles, in under 200 ms.
// The series library over 50,000 shows. Aims: the grid's model opened on the whole list, with
// its first screen of tiles, in under 200 ms; the discovery rows in under 300 ms on a worker; a
// category of 10,000 shows merged without holding the main thread (its longest stall while the
// slice is made stays under 50 ms).
#include "catalog_bench_data.h"
#include "core/catalog/catalog_sort.h"
#include "core/models/json_line_text_blocks.h"
#include "core/library/discovery_result_file.h"
#include "core/library/discovery_rows.h"
#include "core/library/library_slices.h"
#include "core/tmdb/enrichment_cells.h"
#include "shared/library/library_tile_model.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/library/series_info_cells.h"
#include "core/offline/offline_download_record.h"
#include "core/library/series_library_cells.h"
#include "features/series/series_tile_source.h"
#include "features/vod/movie_tile_source.h"
#include "framework/cells.h"
#include "framework/huge_pages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

constexpr int kFilms = 200000;

const QList<Movie> &films()
{
    static const QList<Movie> list = [] {
        QList<Movie> out = catalogbench::generateMovies(kFilms);
        static const char *genres[] = {"Action", "Comedy", "Drama", "Horror", "Science Fiction", "Family",
                                       "Documentary", "Crime, Thriller", "Animation", "Romance"};
        for (qsizetype i = 0; i < out.size(); ++i) {
            out[i].genre = QString::fromLatin1(genres[i % 10]);
            out[i].rating = 4 + double(i % 60) / 10;
        }
        return out;
    }();
    return list;
}

void report(benchmark::State &state, QElapsedTimer &timer, double targetMs)
{
    state.counters["ms"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    state.counters["target_ms"] = targetMs;
}

// What the discovery worker does with the merged list: the light items, then the three rows.
template<typename Record>
void discoveryRows(benchmark::State &state, const QList<Record> &list, DiscoveryContentKind kind, double targetMs)
{
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        LibraryDiscoveryInput input;
        input.kind = kind;
        input.items.reserve(list.size());
        fw::adviseHugePagesForReserve(input.items);
        for (const Record &r : list)
            input.items.append(libraryDiscoveryItem(r));
        input.preferredLanguages = {QStringLiteral("en-US")};
        input.week = 2900;
        benchmark::DoNotOptimize(computeLibraryDiscoveryPicks(input));
    }
    report(state, timer, targetMs);
}

void BM_LibraryDiscoveryRows200k(benchmark::State &state)
{
    discoveryRows(state, films(), DiscoveryContentKind::movie, 500);
}
BENCHMARK(BM_LibraryDiscoveryRows200k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The next start: the stored rows (219 full records) read and decoded.
void BM_LibraryStoredDiscoveryResult(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p__vod_discovery.json"));
    LibraryDiscoveryRows<Movie> rows;
    rows.mustWatch = films().mid(0, 45);
    rows.newArrivals = films().mid(45, 30);
    for (int r = 0; r < 8; ++r)
        rows.rails.append({QStringLiteral("Genre %1").arg(r), films().mid(75 + r * 18, 18)});
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(libraryDiscoveryResultJson(QStringLiteral("sig"), QString(), QStringLiteral("v6|en-US"), rows))
                   .toJson(QJsonDocument::Compact));
    file.close();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const std::optional<QJsonObject> stored = readLibraryDiscoveryResultFile(path);
        benchmark::DoNotOptimize(libraryDiscoveryRowsFromJson<Movie>(*stored));
    }
    report(state, timer, 50);
}
BENCHMARK(BM_LibraryStoredDiscoveryResult)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LibraryCategorySwitch200k(benchmark::State &state)
{
    const QList<Movie> &list = films();
    QElapsedTimer timer;
    timer.start();
    int category = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            recordsOfCategory(list, QString::number(category++ % 300), [](const Movie &m) { return m.categoryId; }));
    report(state, timer, 100);
}
BENCHMARK(BM_LibraryCategorySwitch200k)->Unit(benchmark::kMillisecond)->Iterations(10);

// A sort change over the whole list: the keys, then the order (the worker's part for 3,000 or
// more). Title keys come from the memo, as in the app once the catalogue's titles have been keyed.
void BM_LibrarySortChange200k(benchmark::State &state)
{
    const QList<Movie> &list = films();
    const CatalogSortMode mode = CatalogSortMode(state.range(0));
    if (mode == CatalogSortMode::title)
        for (const Movie &m : list)
            catalogsort::memoTitleKey(m.name);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogsort::sortedRows(
            list, mode, [](const Movie &m) { return m.added; }, [](const Movie &m) { return m.name; },
            [](const Movie &m) { return m.rating; }));
    report(state, timer, 100);
}
BENCHMARK(BM_LibrarySortChange200k)
    ->Arg(int(CatalogSortMode::newest))
    ->Arg(int(CatalogSortMode::rating))
    ->Arg(int(CatalogSortMode::title))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A sort change as the library runs it (sortCatalogOrder over the category's list, which the
// cell it came from still holds, the worker's part included), with the main thread's longest
// stall meanwhile; title keys made ahead. Range 1: the sorted copy live channels still get
// (sortCatalog), for comparison.
void BM_LibrarySortChangeAsRun200k(benchmark::State &state)
{
    const QList<Movie> &list = films();
    const CatalogSortMode mode = CatalogSortMode(state.range(0));
    const bool copied = state.range(1) == 1;
    if (mode == CatalogSortMode::title)
        for (const Movie &m : list)
            catalogsort::memoTitleKey(m.name);
    qint64 total = 0;
    qint64 longestStall = 0;
    OrderedList<Movie> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        sorted = {};
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer tick;
        tick.start();
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { longestStall = std::max(longestStall, tick.restart()); });
        beat.start(2);
        bool done = false;
        [](QList<Movie> list, CatalogSortMode mode, bool copied, OrderedList<Movie> *out, bool *done) -> QCoro::Task<> {
            const auto addedOf = [](const Movie &m) { return m.added; };
            const auto titleOf = [](const Movie &m) { return m.name; };
            const auto ratingOf = [](const Movie &m) { return m.rating; };
            if (copied)
                *out = co_await sortCatalog(std::move(list), mode, addedOf, titleOf, ratingOf);
            else
                *out = co_await sortCatalogOrder(std::move(list), mode, addedOf, titleOf, ratingOf);
            *done = true;
        }(list, mode, copied, &sorted, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        total += timer.nsecsElapsed();
        longestStall = std::max(longestStall, tick.elapsed());
        benchmark::DoNotOptimize(sorted);
    }
    state.counters["ms"] = double(total) / 1e6 / double(std::max<qint64>(1, state.iterations()));
    state.counters["longest_stall_ms"] = double(longestStall);
    if (!copied)
        state.counters["target_ms"] = 100;
}
BENCHMARK(BM_LibrarySortChangeAsRun200k)
    ->Args({int(CatalogSortMode::newest), 0})
    ->Args({int(CatalogSortMode::rating), 0})
    ->Args({int(CatalogSortMode::title), 0})
    ->Args({int(CatalogSortMode::title), 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The first title sort of titles never keyed: every title normalised (no target; reported so a
// slower normalisation shows).
void BM_LibraryTitleKeysFirstSort200k(benchmark::State &state)
{
    const QList<Movie> &list = films();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QList<catalogsort::SortKey> keys;
        keys.reserve(list.size());
        for (const Movie &m : list)
            keys.append(catalogsort::titleKey(m.name));
        benchmark::DoNotOptimize(catalogsort::_sortedOrder(keys, CatalogSortMode::title));
    }
    state.counters["ms"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
}
BENCHMARK(BM_LibraryTitleKeysFirstSort200k)->Unit(benchmark::kMillisecond)->Iterations(2);

// The first title sort as the library runs it (sortCatalogOrder: titles keyed and ordered on a
// worker), with the main thread's longest stall; warmed: after the library's
// background job keyed the catalogue's titles (the case the 100 ms aim is for), else over titles
// never keyed.
void firstTitleSort(benchmark::State &state, bool warmed)
{
    qint64 total = 0;
    qint64 warming = 0;
    qint64 longestStall = 0;
    // a sort's list is let go while the next one's timing is paused (ms counts up to the sorted list)
    OrderedList<Movie> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        sorted = {};
        catalogsort::_forgetTitleKeys();
        // fresh text buffers, as a category read from its file has
        QList<Movie> list = films();
        for (Movie &m : list)
            m.name = QString(m.name.constData(), m.name.size());
        if (warmed) {
            QList<QString> titles;
            for (const Movie &m : films())
                titles.append(m.name);
            QElapsedTimer warm;
            warm.start();
            catalogsort::warmTitleKeys(titles);
            warming += warm.nsecsElapsed();
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer tick;
        tick.start();
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { longestStall = std::max(longestStall, tick.restart()); });
        beat.start(2);
        bool done = false;
        [](QList<Movie> list, OrderedList<Movie> *out, bool *done) -> QCoro::Task<> {
            *out = co_await sortCatalogOrder(std::move(list), CatalogSortMode::title, [](const Movie &m) { return m.added; },
                                        [](const Movie &m) { return m.name; }, [](const Movie &m) { return m.rating; });
            *done = true;
        }(std::move(list), &sorted, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        total += timer.nsecsElapsed();
        benchmark::DoNotOptimize(sorted);
    }
    const double iterations = double(std::max<qint64>(1, state.iterations()));
    state.counters["ms"] = double(total) / 1e6 / iterations;
    state.counters["longest_stall_ms"] = double(longestStall);
    if (warmed) {
        state.counters["target_ms"] = 100;
        state.counters["warm_up_ms"] = double(warming) / 1e6 / iterations;
    }
}

void BM_LibraryFirstTitleSortCatalog200k(benchmark::State &state)
{
    firstTitleSort(state, false);
}
BENCHMARK(BM_LibraryFirstTitleSortCatalog200k)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LibraryFirstTitleSortAfterWarmUp200k(benchmark::State &state)
{
    firstTitleSort(state, true);
}
BENCHMARK(BM_LibraryFirstTitleSortAfterWarmUp200k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The films as a read of their file gives them: with sharedTexts, the texts of many records in
// one allocation (as the panel's lists are read), else each text in its own.
QList<Movie> filmsAsRead(bool sharedTexts)
{
    QByteArray file;
    for (const Movie &m : films()) {
        m.appendJsonText(file);
        file += '\n';
    }
    QList<Movie> out;
    out.reserve(films().size());
    JsonLineTextBlocks texts(file);
    for (QByteArrayView rest(file); !rest.isEmpty();) {
        qsizetype used = 0;
        std::optional<Movie> m = Movie::fromJsonLine(rest, &used, sharedTexts ? &texts : nullptr);
        if (!m)
            break;
        out.append(std::move(*m));
        rest = rest.sliced(std::min(rest.size(), used + 1));
    }
    return out;
}

// Where a warmed first title sort spends its time: the keys read from the memo, the order, and
// the sorted copy of the records (no target; the parts of the sort above), for records whose
// texts are each allocated on their own (range 0) or share blocks (1).
void BM_LibraryTitleSortParts200k(benchmark::State &state)
{
    catalogsort::_forgetTitleKeys();
    QList<QString> titles;
    for (const Movie &m : films())
        titles.append(m.name);
    catalogsort::warmTitleKeys(titles);
    const QList<Movie> list = filmsAsRead(state.range(0) == 1);
    if (list.size() != films().size())
        state.SkipWithError("the films were not read back");
    qint64 keying = 0, ordering = 0, copying = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QList<catalogsort::SortKey> keys;
        keys.reserve(list.size());
        for (const Movie &m : list)
            keys.append(catalogsort::memoTitleKey(m.name));
        keying += timer.nsecsElapsed();
        timer.restart();
        const QList<int> order = catalogsort::_sortedOrder(keys, CatalogSortMode::title);
        ordering += timer.nsecsElapsed();
        timer.restart();
        const QList<Movie> sorted = catalogsort::_inOrder(list, order);
        copying += timer.nsecsElapsed();
        benchmark::DoNotOptimize(sorted);
    }
    const double n = double(std::max<qint64>(1, state.iterations())) * 1e6;
    state.counters["keys_ms"] = double(keying) / n;
    state.counters["order_ms"] = double(ordering) / n;
    state.counters["copy_ms"] = double(copying) / n;
}
BENCHMARK(BM_LibraryTitleSortParts200k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The grid's model on the whole list and the 48 tiles of a first screen.
template<typename Tiles, typename Record>
void gridModelOpen(benchmark::State &state, const QList<Record> &list)
{
    fw::ProviderContainer cells({enrichmentServiceProvider.overrideWithValue(nullptr)});
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        LibraryTileModel model;
        model.setSource(std::make_shared<Tiles>(list, cells, true));
        for (int row = 0; row < 48; ++row)
            benchmark::DoNotOptimize(model.data(model.index(row), LibraryTileModel::posterUrlRole));
    }
    report(state, timer, 200);
}

void BM_LibraryGridModelOpen200k(benchmark::State &state)
{
    gridModelOpen<MovieTileSource>(state, films());
}
BENCHMARK(BM_LibraryGridModelOpen200k)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int kShows = 50000;

const QList<Series> &shows()
{
    static const QList<Series> list = [] {
        QList<Series> out = catalogbench::generateSeries(kShows);
        static const char *genres[] = {"Drama", "Comedy", "Crime, Mystery", "Sci-Fi & Fantasy", "Kids", "Documentary"};
        for (qsizetype i = 0; i < out.size(); ++i) {
            out[i].genre = QString::fromLatin1(genres[i % 6]);
            out[i].rating = QString::number(4 + double(i % 60) / 10, 'f', 1);
            out[i].year = QString::number(1990 + i % 36);
        }
        return out;
    }();
    return list;
}

void BM_SeriesGridModelOpen50k(benchmark::State &state)
{
    gridModelOpen<SeriesTileSource>(state, shows());
}
BENCHMARK(BM_SeriesGridModelOpen50k)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SeriesDiscoveryRows50k(benchmark::State &state)
{
    discoveryRows(state, shows(), DiscoveryContentKind::series, 300);
}
BENCHMARK(BM_SeriesDiscoveryRows50k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The slice of one category of 10,000 shows as the screen asks for it; counters: the time to
// the slice and the longest the main thread went without running its event loop meanwhile.
void BM_SeriesLargeCategorySlice10k(benchmark::State &state)
{
    QList<Series> raw = shows();
    for (qsizetype i = 0; i < 10000; ++i)
        raw[i].categoryId = QStringLiteral("big");
    qint64 longestStall = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        fw::ProviderContainer cells({vodSeriesCatalogRawProvider.overrideWithValue(raw),
                                     vodSeriesCatalogProvider.overrideWithValue(raw),
                                     libraryDownloadRecordsProvider.overrideWithValue(QList<OfflineDownloadRecord>{})});
        cells.read(selectedSeriesCategoryProvider.notifier()).select(QStringLiteral("big"));
        QElapsedTimer tick;
        tick.start();
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, tick.restart());
        });
        beat.start(2);
        bool done = false;
        auto keep = cells.listen(seriesListProvider, [&](const fw::AsyncValue<QList<Series>> &v) {
            if (v.hasValue() || v.hasError())
                done = true;
        }, true);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longestStall = std::max(longestStall, tick.elapsed());
    }
    state.counters["ms"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    state.counters["longest_stall_ms"] = double(longestStall);
    state.counters["stall_target_ms"] = 50;
}
BENCHMARK(BM_SeriesLargeCategorySlice10k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    films();
    shows();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
