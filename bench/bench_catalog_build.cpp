// The whole catalogue build over a large profile: 200,000 movies, 50,000 series and 60,000 live
// channels read from raw files, grouped and written as derived files, movies on one thread and
// series then live on another. The process is held to two cores, so helper threads of a build
// share them too.
// Aim: under 2 s on 2 cores, the build's peak memory under 400 MB ("build_peak_rss_MB").

#include "catalog_bench_data.h"
#include "core/catalog_build/catalog_disk_pipeline.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/models/stream_item.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

#include <thread>

namespace {

using namespace tavoro;

const QString kBenchProfile = QStringLiteral("bench");

QList<StreamItem> generateLive(int count)
{
    std::mt19937 rng(3);
    static const char *qualities[] = {"", " HD", " FHD", " 4K", " SD", " (Backup)"};
    QList<StreamItem> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        StreamItem s;
        s.streamId = i + 1;
        const int channel = int(rng() % (count / 3));
        s.name = QStringLiteral("FR: Channel %1").arg(channel) + QString::fromUtf8(qualities[rng() % 6]);
        s.categoryId = QString::number(rng() % 200);
        if (rng() % 2)
            s.epgChannelId = QStringLiteral("ch%1.fr").arg(channel);
        out.append(std::move(s));
    }
    return out;
}

// The first two cores this process may use.
void holdToTwoCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof(two), &two);
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// User and system time of the whole process so far.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// VmHWM, or VmRSS: the peak resident memory since resetPeakRss, or the resident memory now.
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_FullCatalogBuildTwoCores(benchmark::State &state)
{
    // TAVORO_CATALOG_BUILD_OUT keeps the files in that folder, to compare builds byte for byte;
    // with TAVORO_CATALOG_BUILD_REUSE set, raw files already there are built again as they are
    // (a profile of the build alone)
    QTemporaryDir dir;
    const QString out = qEnvironmentVariable("TAVORO_CATALOG_BUILD_OUT");
    CatalogDiskStore store(out.isEmpty() ? dir.path() : out);
    QDir().mkpath(store.catalogDir());
    const bool reuse = !out.isEmpty() && qEnvironmentVariableIsSet("TAVORO_CATALOG_BUILD_REUSE");
    const auto write = [&](const QString &kind, const auto &generate) {
        const QString path = store._path(kBenchProfile, kind);
        if (!reuse || !QFileInfo::exists(path))
            catalogbench::writeJsonlRecords(path, generate());
    };
    write(catalogkind::movies, [] { return catalogbench::generateMovies(200000); });
    write(catalogkind::series, [] { return catalogbench::generateSeries(50000); });
    write(catalogkind::live, [] { return generateLive(60000); });
    CatalogDiskPipeline pipeline(store);
    const auto argsOf = [&](const QString &kind) { return pipeline.buildArgs(kind, {}, {}, kBenchProfile); };

    // the generated lists are gone: what is resident now is the process before the build
    malloc_trim(0);
    const double residentBeforeMb = statusMb("VmRSS:");
    resetPeakRss();
    const double cpuBefore = cpuSeconds();
    for (auto _ : state) {
        int movies = 0;
        int series = 0;
        int live = 0;
        std::thread first([&] { movies = runCanonicalMoviesBuild(argsOf(catalogkind::movies)); });
        std::thread second([&] {
            series = runCanonicalSeriesBuild(argsOf(catalogkind::series));
            live = runCanonicalLiveBuild(argsOf(catalogkind::live));
        });
        first.join();
        second.join();
        state.counters["movies"] = movies;
        state.counters["series"] = series;
        state.counters["live"] = live;
    }
    // the process's peak including making the raw files, and the build's own peak (aim: under
    // 400 MB), counted from the memory the process held before it
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["build_peak_rss_MB"] = statusMb("VmHWM:");
    state.counters["resident_before_MB"] = residentBeforeMb;
    // the processor time the build took on both threads, which a busy machine changes less than
    // the wall time
    state.counters["build_cpu_s"] = cpuSeconds() - cpuBefore;
}
BENCHMARK(BM_FullCatalogBuildTwoCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    holdToTwoCores();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
