// A film's detail over a catalogue of 100,000 films. Aim: the other entries of the same film
// found by title (its own title, two TMDB titles and five translations) in under 20 ms, on the
// title index built once per catalogue.
#include "catalog_bench_data.h"
#include "core/library/movie_detail_cells.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

constexpr int kFilms = 100000;

std::shared_ptr<const MovieTitleIndex> &titleIndex()
{
    static std::shared_ptr<const MovieTitleIndex> index;
    return index;
}

void BM_SameFilmByTitle100k(benchmark::State &state)
{
    const MovieTitleIndex &index = *titleIndex();
    const Movie &target = index.movies().at(kFilms / 2);
    const QList<MovieTranslationInfo> translations{
        {QStringLiteral("fr"), QStringLiteral("FR"), QStringLiteral("La Grande Aventure")},
        {QStringLiteral("de"), QStringLiteral("DE"), QStringLiteral("Das Grosse Abenteuer")},
        {QStringLiteral("es"), QStringLiteral("ES"), QStringLiteral("La Gran Aventura")},
        {QStringLiteral("it"), QStringLiteral("IT"), QStringLiteral("La Grande Avventura")},
        {QStringLiteral("pt"), QStringLiteral("BR"), QStringLiteral("A Grande Aventura")}};
    const QStringList identity{target.name, QStringLiteral("The Great Adventure")};
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(index.sameFilm(target.streamId, target.name, target.year, identity, translations));
    state.counters["ms"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    state.counters["target_ms"] = 20;
}
BENCHMARK(BM_SameFilmByTitle100k)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QCoro::Task<std::shared_ptr<const MovieTitleIndex>> building = MovieTitleIndex::build(catalogbench::generateMovies(kFilms));
    titleIndex() = QCoro::waitFor(std::move(building));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
