// The movie library over 200,000 films. Aims: the discovery rows computed in under 500 ms on
// one worker; the stored discovery result read back in under 50 ms; a category switch (the
// films of one category of the raw list) and a sort change under 100 ms; the grid's model
// opened on the whole list, with its first screen of tiles, in under 200 ms.
#include "catalog_bench_data.h"
#include "core/catalog/catalog_sort.h"
#include "core/library/discovery_result_file.h"
#include "core/library/discovery_rows.h"
#include "core/library/library_slices.h"
#include "core/tmdb/enrichment_cells.h"
#include "shared/library/library_tile_model.h"
#include "features/vod/movie_tile_source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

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
void BM_LibraryDiscoveryRows200k(benchmark::State &state)
{
    const QList<Movie> &list = films();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        LibraryDiscoveryInput input;
        input.items.reserve(list.size());
        for (const Movie &m : list)
            input.items.append(libraryDiscoveryItem(m));
        input.preferredLanguages = {QStringLiteral("en-US")};
        input.week = 2900;
        benchmark::DoNotOptimize(computeLibraryDiscoveryPicks(input));
    }
    report(state, timer, 500);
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

// A sort change over the whole list: the keys, then the order (a worker's part for 3,000 or more).
void BM_LibrarySortChange200k(benchmark::State &state)
{
    const QList<Movie> &list = films();
    const CatalogSortMode mode = CatalogSortMode(state.range(0));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QList<catalogsort::SortKey> keys;
        keys.reserve(list.size());
        for (const Movie &m : list)
            keys.append(mode == CatalogSortMode::title ? catalogsort::titleKey(m.name)
                        : mode == CatalogSortMode::rating ? catalogsort::ratingKey(m.rating)
                                                          : catalogsort::addedKey(m.added));
        benchmark::DoNotOptimize(catalogsort::_sortedOrder(keys, mode));
    }
    report(state, timer, 100);
}
BENCHMARK(BM_LibrarySortChange200k)
    ->Arg(int(CatalogSortMode::newest))
    ->Arg(int(CatalogSortMode::rating))
    ->Arg(int(CatalogSortMode::title))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The grid's model on the whole list and the 48 tiles of a first screen.
void BM_LibraryGridModelOpen200k(benchmark::State &state)
{
    fw::ProviderContainer cells({enrichmentServiceProvider.overrideWithValue(nullptr)});
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        LibraryTileModel model;
        model.setSource(std::make_shared<MovieTileSource>(films(), cells, true));
        for (int row = 0; row < 48; ++row)
            benchmark::DoNotOptimize(model.data(model.index(row), LibraryTileModel::posterUrlRole));
    }
    report(state, timer, 200);
}
BENCHMARK(BM_LibraryGridModelOpen200k)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    films();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
