// The catalogue's JSON-lines files at provider scale: 100,000 movies.
// Aims: writing at least 100 MB/s of JSON lines; 500 records read by id in under 50 ms.

#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/models/movie.h"

#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A multiple of 500, so the by-id benchmarks can step through the file evenly, 200 records at a
// time.
constexpr int kMovieCount = 100000;

// Built once, on first use, and kept as encoded text. Each benchmark first reaches it before its
// timed loop, so generating the records is never measured.
const QList<QByteArray> &movieLines()
{
    static const QList<QByteArray> lines = [] {
        QList<QByteArray> out;
        out.reserve(kMovieCount);
        std::mt19937 rng(7);
        // Accented and Cyrillic words put multi-byte UTF-8 in the names, so the text is not plain
        // ASCII throughout.
        static const char *words[] = {"The", "Dark", "Knight", "Amélie", "Москва", "Señor", "Dune", "Part", "Two",
                                      "Heat", "Alien", "Story", "Night", "Blade", "Runner", "Évadés"};
        for (int i = 0; i < kMovieCount; ++i) {
            tavoro::Movie m;
            // Ids rise with the line number, from 100000 to 199999; the by-id benchmarks compute
            // the ids they ask for from this rule.
            m.streamId = 100000 + i;
            m.name = QStringLiteral("FR - %1 %2 (%3)")
                         .arg(QString::fromUtf8(words[rng() % std::size(words)]),
                              QString::fromUtf8(words[rng() % std::size(words)]))
                         .arg(1970 + int(rng() % 55));
            m.streamIcon = QStringLiteral("http://panel.example/images/%1.jpg").arg(i);
            // From 5.0 to 9.9 in steps of 0.1: a remainder of 37 gives 8.7.
            m.rating = 5.0 + (rng() % 50) / 10.0;
            m.categoryId = QString::number(rng() % 300);
            m.containerExtension = QStringLiteral("mkv");
            m.added = QStringLiteral("1700000000");
            m.year = QString::number(1970 + int(rng() % 55));
            out.append(m.toJsonText());
        }
        return out;
    }();
    return lines;
}

// store is initialised from dir.path(), so dir must stay declared before it. Each benchmark makes
// its own instance and so works in its own temporary folder.
struct BenchCatalog {
    QTemporaryDir dir;
    tavoro::CatalogDiskStore store{dir.path()};
    // The profile and kind must be the ones write() opens, or the readers would look for another
    // file.
    QString path() const { return store._path("p1", "movies"); }
    void write()
    {
        auto writer = store.openWriter("p1", "movies");
        for (const QByteArray &line : movieLines())
            writer->addLine(QByteArrayView(line));
        writer->commit();
    }
};

void BM_WriteMovieFile100k(benchmark::State &state)
{
    BenchCatalog catalog;
    qint64 bytes = 0;
    // The extra byte stands for the newline that ends each record.
    for (const QByteArray &line : movieLines())
        bytes += line.size() + 1;
    for (auto _ : state)
        catalog.write();
    // The library divides this total by the measured time, which gives the rate to hold against
    // the 100 MB/s aim.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteMovieFile100k)->Unit(benchmark::kMillisecond);

// The refresh's path: records encoded to JSON text and written in one pass.
void BM_EncodeAndWriteMovieFile100k(benchmark::State &state)
{
    // Parsed back into records before the timing starts, so the loop covers encoding and writing
    // but no parsing.
    QList<tavoro::Movie> movies;
    movies.reserve(kMovieCount);
    qint64 bytes = 0;
    for (const QByteArray &line : movieLines()) {
        movies.append(tavoro::Movie::fromJson(QJsonDocument::fromJson(line).object()));
        bytes += line.size() + 1;
    }
    BenchCatalog catalog;
    for (auto _ : state) {
        auto writer = catalog.store.openWriter("p1", "movies");
        writer->addAll(movies);
        writer->commit();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_EncodeAndWriteMovieFile100k)->Unit(benchmark::kMillisecond);

void BM_ReadMovieFile500ById(benchmark::State &state)
{
    BenchCatalog catalog;
    catalog.write();
    // Spread over the whole file so the read runs to the end.
    QSet<qint64> ids;
    // Gives 100007, 100207 and so on up to 199807.
    for (int i = 0; i < 500; ++i)
        ids.insert(100000 + i * (kMovieCount / 500) + 7);
    // The very last record, id 199999, makes 501 ids: even a reader that stops once it has them
    // all must reach the final line.
    ids.insert(100000 + kMovieCount - 1);
    for (auto _ : state) {
        const auto found = tavoro::readCatalogJsonlByIds(catalog.path(), QStringLiteral("stream_id"), ids);
        // A read that misses records is reported as an error, so it can't pass for a fast one.
        if (found.size() != ids.size())
            state.SkipWithError("ids missing");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReadMovieFile500ById)->Unit(benchmark::kMillisecond);

void BM_IndexMovieFile100k(benchmark::State &state)
{
    BenchCatalog catalog;
    catalog.write();
    for (auto _ : state) {
        const auto index = tavoro::indexCatalogJsonlLines(catalog.path());
        benchmark::DoNotOptimize(index.ids.data());
    }
}
BENCHMARK(BM_IndexMovieFile100k)->Unit(benchmark::kMillisecond);

void BM_ReadMovieFile500ByIndexedRanges(benchmark::State &state)
{
    BenchCatalog catalog;
    catalog.write();
    // Indexed once outside the loop: the time covers looking up the ranges and reading them, while
    // BM_IndexMovieFile100k measures the indexing itself.
    const auto index = tavoro::indexCatalogJsonlLines(catalog.path());
    QList<qint64> ids;
    for (int i = 0; i < 500; ++i)
        ids.append(100000 + i * (kMovieCount / 500) + 7);
    for (auto _ : state) {
        const QStringList texts = tavoro::readCatalogJsonlRanges(catalog.path(), index.rangesOf(ids));
        benchmark::DoNotOptimize(texts.size());
    }
}
BENCHMARK(BM_ReadMovieFile500ByIndexedRanges)->Unit(benchmark::kMillisecond);

void BM_ReadMovieFileBatches100k(benchmark::State &state)
{
    BenchCatalog catalog;
    catalog.write();
    for (auto _ : state) {
        qsizetype n = 0;
        // Batches are counted and dropped, so the benchmark itself doesn't gather the whole file
        // in memory.
        tavoro::readCatalogJsonlBatches(catalog.path(), [&n](QList<QJsonObject> batch) {
            n += batch.size();
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadMovieFileBatches100k)->Unit(benchmark::kMillisecond);

} // namespace

// No benchmark here runs an event loop, so the library's own main is enough.
BENCHMARK_MAIN();
