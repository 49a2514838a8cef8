// The live discovery rails and the catch-up list on a worker's budget: the brand rails of
// 100,000 channels resolved from scratch (every channel's brand key computed once) and read back
// from their cache record, and the catch-up days of one channel's 7-day archive read from the
// panel's answer. A run over a target prints it and exits with 1.
#include "core/catchup/catchup_days.h"
#include "core/discovery/live_brand_rails.h"
#include "features/live/live_discovery_cells.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace tavoro;

// The labels given to checkTarget spell this count out as text, so changing it means changing them
// too.
constexpr int kChannels = 100000;
constexpr double kRailsTargetMs = 300;
constexpr double kCatchupTargetMs = 50;
// Set by checkTarget and never cleared, so one slow benchmark is enough to make main return 1
// whatever runs after it.
bool g_overTarget = false;

void checkTarget(const char *what, double ms, double target)
{
    // A time exactly on the target still passes.
    if (ms > target) {
        std::fprintf(stderr, "%s took %.1f ms, over the %.0f ms target\n", what, ms, target);
        g_overTarget = true;
    }
}

// A large panel: country packages of the well-known brands in several spellings among many
// small channels no table names.
const QList<StreamItem> &bigChannelList()
{
    // Built once, on the first call, and shared by both rails benchmarks. Each fetches it before
    // starting its timer, so the cost of building stays out of the measured times.
    static const QList<StreamItem> channels = [] {
        const QStringList prefixes{"FR: ", "FR | ", "UK: ", "DE: ", "IT: ", "ES: ", "US: ", "NL: ", "PT: ", "|BE| ", ""};
        const QStringList suffixes{"", " HD", " FHD", " 4K", " (backup)", " SD"};
        QStringList brands;
        for (const QString &market : liveBrandMarkets()) {
            brands += livePopularBrands(market);
            for (const LiveChannelTheme theme : kLiveChannelThemes)
                brands += liveThemeBrands(market, theme);
        }
        QList<StreamItem> out;
        out.reserve(kChannels);
        for (int i = 0; i < kChannels; ++i) {
            StreamItem s;
            s.streamId = 100000 + i;
            const QString prefix = prefixes[i % prefixes.size()];
            const QString suffix = suffixes[(i / 7) % suffixes.size()];
            // Every fifth channel is a branded one, 20,000 in all, and i / 5 steps through the
            // brands in turn. For i = 10 the prefix is entry 10 (empty), the suffix entry 10 / 7 =
            // 1 (" HD") and the brand entry 2. The modulo needs at least one brand in the list.
            s.name = i % 5 == 0 ? prefix + brands[(i / 5) % brands.size()] + suffix
                                : prefix + QStringLiteral("Local Channel %1").arg(i) + suffix;
            out.append(s);
        }
        return out;
    }();
    return channels;
}

void BM_LiveBrandRailsResolved(benchmark::State &state)
{
    const QList<StreamItem> &channels = bigChannelList();
    // The slowest iteration is checked, not the mean, so a single slow pass fails the target.
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const LiveBrandRails rails = loadOrResolveLiveBrandRails({channels, {"fr", "be"}, {}, {}});
        worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
        // Written after the elapsed time is read, so the target check leaves it out, though the
        // library's own timing of the loop includes it.
        state.counters["popular"] = rails.popular.size();
        state.counters["themes"] = rails.themes.size();
    }
    checkTarget("brand rails of 100,000 channels", worst, kRailsTargetMs);
}
BENCHMARK(BM_LiveBrandRailsResolved)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LiveBrandRailsFromCache(benchmark::State &state)
{
    const QList<StreamItem> &channels = bigChannelList();
    // Must outlive the loop, because its destructor deletes the directory and the record in it. A
    // new directory for each run means no older record can be read.
    QTemporaryDir dir;
    const LiveBrandRailsJob job{channels, {"fr", "be"}, dir.filePath("p1__live_brand_rails.json"), "2.4+57"};
    // The same job object serves the write and the reads, so path and version string cannot differ
    // between them.
    loadOrResolveLiveBrandRails(job); // writes the record
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(loadOrResolveLiveBrandRails(job));
        worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
    }
    checkTarget("brand rails of 100,000 channels from the cache", worst, kRailsTargetMs);
}
BENCHMARK(BM_LiveBrandRailsFromCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// 7 days of half-hour and hour programmes as get_simple_data_table lists them.
QJsonArray weekOfListings(const QDateTime &now)
{
    QJsonArray out;
    qint64 start = now.toSecsSinceEpoch() - 7 * 86400;
    int n = 0;
    // Runs three hours past now, so the list also holds programmes not yet finished, whose
    // has_archive is 0.
    while (start < now.toSecsSinceEpoch() + 3 * 3600) {
        // Lengths repeat as 60, 30 and 30 minutes, two hours per three programmes. The 171 hours
        // covered give 256 programmes, of which the first 252 end by now and carry has_archive 1.
        const qint64 length = n % 3 == 0 ? 3600 : 1800;
        out.append(QJsonObject{{"title", QString::fromLatin1(QStringLiteral("Programme %1").arg(n).toUtf8().toBase64())},
                               {"description", QString::fromLatin1(QByteArray("Un programme.").toBase64())},
                               {"start_timestamp", QString::number(start)},
                               {"stop_timestamp", QString::number(start + length)},
                               {"has_archive", start + length <= now.toSecsSinceEpoch() ? 1 : 0}});
        start += length;
        ++n;
    }
    return out;
}

void BM_CatchupWeekDays(benchmark::State &state)
{
    // Read once and passed to the listings, the guide and the day list, so all three agree even if
    // midnight passes during the run.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QJsonArray listings = weekOfListings(now);
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Starts empty in each iteration, so reading the JSON is part of the timed work. Entries
        // for which fromJson returns nothing are skipped and missing from the programmes counter.
        QList<CatchupProgramme> programmes;
        for (const QJsonValue &v : listings)
            if (auto p = CatchupProgramme::fromJson(v.toObject()))
                programmes.append(*p);
        const auto days = catchupDays(buildCatchupGuide(programmes, 7, now), now);
        worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
        state.counters["programmes"] = programmes.size();
        state.counters["days"] = days.size();
    }
    checkTarget("catch-up days of a 7-day archive", worst, kCatchupTargetMs);
}
BENCHMARK(BM_CatchupWeekDays)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a command-line filter checks no target, so 0 speaks only for those
    // that ran.
    return g_overTarget ? 1 : 0;
}
