// The screens' catalogue cells over a large profile on disk: 200,000 films, 50,000 shows and
// 20,000 channels in canonical files.
// Aims: the merged film list ready under 500 ms after a cold start of the cells; the three merged
// lists under 400 MB ("lists_MB"); ten consumers of the film list (cells reading it, a worker
// handed it) cost no more memory than one ("ten_consumers_extra_MB" near 0).

#include "bench_wait.h"
#include "catalog_bench_data.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "framework/background_job.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>

namespace {

using namespace tavoro;

// The files are written under this id and coldCells() activates the same one, which is how the
// cells come to read them.
const QString kBenchProfile = QStringLiteral("bench");

// Ids run from 1 to count and the names are all different. Only the category is random, one of
// 200, and the fixed seed makes it the same on every run.
QList<StreamItem> generateLive(int count)
{
    std::mt19937 rng(5);
    QList<StreamItem> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        StreamItem s;
        s.streamId = i + 1;
        s.name = QStringLiteral("FR: Channel %1 HD").arg(i);
        s.categoryId = QString::number(rng() % 200);
        s.streamIcon = QStringLiteral("http://img.example.net/l/%1.png").arg(i);
        out.append(std::move(s));
    }
    return out;
}

// statm counts in pages, and its second number is the resident set: 25,600 pages of 4,096 bytes
// give 100 MB. Unlike a peak this can fall again, so two readings can be subtracted. If the file
// can't be read the result is 0.
double currentRssMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The destructor's body runs before the members go, so storage is shut down while its folder still
// exists and the secret store is withdrawn before secrets is destroyed.
struct BenchProfile {
    QTemporaryDir dir;
    fw::MemorySecretStore secrets;
    LocalStorage storage;

    BenchProfile()
    {
        fw::SecretStore::setInstance(&secrets);
        benchWait(LocalStorage::init(dir.path()));
        const CatalogDiskStore store(dir.path());
        // Each generated list is a temporary that dies with its statement, so the three are not
        // held in memory together.
        catalogbench::writeJsonlRecords(store.canonicalPath(kBenchProfile, catalogkind::movies), catalogbench::generateMovies(200000));
        catalogbench::writeJsonlRecords(store.canonicalPath(kBenchProfile, catalogkind::series), catalogbench::generateSeries(50000));
        catalogbench::writeJsonlRecords(store.canonicalPath(kBenchProfile, catalogkind::live), generateLive(20000));
    }
    ~BenchProfile()
    {
        LocalStorage::shutdown();
        fw::SecretStore::setInstance(nullptr);
    }
    // Every call makes a new container, so no cell keeps a value from an earlier pass. Only the
    // cells are cold: the files stay as the constructor wrote them.
    std::unique_ptr<fw::ProviderContainer> coldCells()
    {
        // The deleter does nothing because storage belongs to this struct; the container must
        // therefore be gone before the profile is.
        auto cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
        cells->read(activeProfileIdProvider.notifier()).activate(kBenchProfile, storage);
        return cells;
    }
};

// Built by the first benchmark that asks, after main has made the QCoreApplication, then shared,
// so the large files are written once.
BenchProfile &profile()
{
    static BenchProfile p;
    return p;
}

void BM_MergedFilmsAfterColdStart(benchmark::State &state)
{
    // Fetched ahead of the loop so that writing the files is not timed.
    BenchProfile &p = profile();
    qsizetype films = 0;
    for (auto _ : state) {
        auto cells = p.coldCells();
        films = benchWait(cells->readAsync(vodMoviesCanonicalCatalogProvider)).size();
        // Tearing down the cells with their 200,000 films is kept out of the measured time.
        state.PauseTiming();
        cells.reset();
        state.ResumeTiming();
    }
    state.counters["films"] = double(films);
}
BENCHMARK(BM_MergedFilmsAfterColdStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ThreeListsMemoryAndSharedConsumers(benchmark::State &state)
{
    BenchProfile &p = profile();
    for (auto _ : state) {
        // Read after profile() has finished its files but before the container exists, so the
        // cells' own memory counts towards lists_MB.
        const double before = currentRssMb();
        auto cells = p.coldCells();
        const QList<Movie> films = benchWait(cells->readAsync(vodMoviesCanonicalCatalogProvider));
        const QList<Series> shows = benchWait(cells->readAsync(vodSeriesCanonicalCatalogProvider));
        const QList<StreamItem> channels = benchWait(cells->readAsync(liveStreamsCatalogProvider));
        const double lists = currentRssMb() - before;

        // Ten consumers: the screen-facing cells, copies held by screens and a worker's pass.
        const double one = currentRssMb();
        std::vector<QList<Movie>> consumers;
        consumers.push_back(benchWait(cells->readAsync(vodMoviesCatalogProvider)));
        consumers.push_back(benchWait(cells->readAsync(allMoviesProvider)));
        // Two lists came from cells; seven plain copies bring the vector to nine, and the worker
        // below is the tenth consumer.
        while (consumers.size() < 9)
            consumers.push_back(films);
        const qsizetype counted = benchWait(fw::runInBackground(fw::WorkerPool::shared(), films,
                                                              [](const QList<Movie> &l) { return l.size(); }));
        const double ten = currentRssMb();
        // Copies of a QList share one buffer until one is changed, so equal constData() pointers
        // prove that nothing was duplicated. constData() itself never detaches. The worker returns
        // only a size, so its part is checked by count.
        bool shared = counted == films.size();
        for (const QList<Movie> &c : consumers)
            shared = shared && c.constData() == films.constData();

        state.counters["lists_MB"] = lists;
        state.counters["ten_consumers_extra_MB"] = ten - one;
        state.counters["one_snapshot"] = shared ? 1 : 0;
        state.counters["entries"] = double(films.size() + shows.size() + channels.size());
        state.PauseTiming();
        consumers.clear();
        cells.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThreeListsMemoryAndSharedConsumers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// Written out, not left to BENCHMARK_MAIN, so that a QCoreApplication exists before a benchmark
// waits on a cell.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
