// The league games' feeds for a day: 300 fixtures (NBA-like games with per-match and national
// broadcasters) over a live list of 100,000 channels, as the worker of the catalogue gate runs
// them. Aims: under 150 ms of worker time for the narrowing and the matcher, and no stretch of
// more than 8 ms in which the main thread's event loop cannot run while a request is answered
// (the request key, the hand-over to the gate and the result; the cache is cleared each round).

#include "core/sports/league_feeds_background.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <random>

namespace {

using namespace tavoro;

const char *kBenchTeams[] = {"Springfield Comets", "Shelbyville Hawks", "Capital City Goofballs", "Ogdenville Otters", "North Haverbrook Monorails",
                             "Brockway Bears",     "Cypress Creek Cobras", "Waverly Hills Wolves", "Rock Ridge Rattlers", "Sunnydale Slayers",
                             "Twin Peaks Owls",    "Hill Valley Hornets", "Gotham Knights", "Metropolis Meteors", "Star City Archers",
                             "Central City Flash", "Coast City Jets", "Smallville Crows", "Riverdale Bulldogs", "Pawnee Raccoons"};
const char *kBenchBrands[] = {"Arena+", "Court TV Sports", "Hoop Network", "Prime Hoops", "Sideline 1", "Fullcourt"};
const char *kBenchMarkets[] = {"US", "UK", "FR", "DE", "ES", "IT", "CA", "AU"};

QList<StreamItem> benchLiveList(int count)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    QList<StreamItem> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString market = QString::fromLatin1(kBenchMarkets[pick(rng) % std::size(kBenchMarkets)]);
        QString name;
        // a large playlist's sports corner: event channels with a clock time (NBA games and other
        // sports), the broadcasters' numbered feeds, team channels and the league pass, in a
        // long tail of general channels
        if (i % 50 == 0)
            name = QStringLiteral("NBA %1: %2 vs %3 %4:%5")
                       .arg(pick(rng) % 99)
                       .arg(QString::fromLatin1(kBenchTeams[pick(rng) % std::size(kBenchTeams)]),
                            QString::fromLatin1(kBenchTeams[pick(rng) % std::size(kBenchTeams)]))
                       .arg(pick(rng) % 24)
                       .arg(pick(rng) % 60, 2, 10, QLatin1Char('0'));
        else if (i % 50 == 1)
            name = QStringLiteral("PPV %1: Fight Night %2:00").arg(pick(rng) % 60).arg(pick(rng) % 24);
        else if (i % 100 == 2)
            name = QStringLiteral("%1| %2 %3 HD").arg(market, QString::fromLatin1(kBenchBrands[pick(rng) % std::size(kBenchBrands)])).arg(pick(rng) % 9);
        else if (i % 250 == 3)
            name = QStringLiteral("US| %1 NBA").arg(QString::fromLatin1(kBenchTeams[pick(rng) % std::size(kBenchTeams)]));
        else if (i % 1000 == 4)
            name = QStringLiteral("NBA League Pass %1").arg(pick(rng) % 40);
        else
            name = QStringLiteral("%1: Channel %2 %3").arg(market).arg(pick(rng) % 5000).arg(i % 3 ? QStringLiteral("FHD") : QStringLiteral("SD"));
        StreamItem s;
        s.streamId = i + 1;
        s.name = name;
        s.categoryId = QString::number(i % 400);
        s.tvArchive = i % 4 == 0;
        out.append(std::move(s));
    }
    return out;
}

QList<SportsFixture> benchFixtures(int count)
{
    QList<SportsFixture> out;
    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        SportsFixture f;
        f.id = QStringLiteral("nba-%1").arg(i);
        f.competition = QStringLiteral("NBA");
        f.home = QString::fromLatin1(kBenchTeams[i % std::size(kBenchTeams)]);
        f.away = QString::fromLatin1(kBenchTeams[(i * 7 + 3) % std::size(kBenchTeams)]);
        f.kickoff = first.addSecs(3600 * (i % 24) + 60 * (i / 24));
        f.broadcasters = {SportsBroadcaster{QString::fromLatin1(kBenchBrands[i % std::size(kBenchBrands)]), QStringLiteral("us"), true},
                          SportsBroadcaster{QString::fromLatin1(kBenchBrands[(i + 2) % std::size(kBenchBrands)]), std::nullopt, false}};
        out.append(std::move(f));
    }
    return out;
}

SportsCategoryNames benchCategories()
{
    SportsCategoryNames names;
    for (int i = 0; i < 400; ++i)
        names.insert(QString::number(i), QStringLiteral("%1 | SPORTS %2").arg(QString::fromLatin1(kBenchMarkets[i % std::size(kBenchMarkets)])).arg(i));
    return names;
}

// The worker's whole job: narrowing 100,000 names and matching 300 games.
void BM_LeagueFeedsWorker(benchmark::State &state)
{
    const LeagueFeedsRequest request{*leagueMatcherSpec(SportKind::nba), benchCategories(), benchLiveList(int(state.range(0))),
                                     benchFixtures(int(state.range(1))), std::nullopt};
    qsizetype served = 0;
    for (auto _ : state) {
        const LeagueFeedsByFixture feeds = computeLeagueFeeds(request);
        served = feeds.size();
        benchmark::DoNotOptimize(served);
    }
    state.counters["served_fixtures"] = double(served);
}
BENCHMARK(BM_LeagueFeedsWorker)->Args({100000, 300})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// The narrowing alone: what the worker reads of the 100,000 names before matching.
void BM_LeagueFeedsNarrowing(benchmark::State &state)
{
    const QList<StreamItem> live = benchLiveList(100000);
    const QList<SportsFixture> fixtures = benchFixtures(300);
    const LeagueMatcherSpec spec = *leagueMatcherSpec(SportKind::nba);
    qsizetype kept = 0;
    for (auto _ : state) {
        kept = leagueSearchChannels(spec, live, fixtures).size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_LeagueFeedsNarrowing)->Unit(benchmark::kMillisecond);

// The request's key, made on the main thread before the cache is asked.
void BM_LeagueFeedsRequestKey(benchmark::State &state)
{
    const LeagueMatcherSpec spec = *leagueMatcherSpec(SportKind::nba);
    const SportsCategoryNames names = benchCategories();
    const QList<SportsFixture> fixtures = benchFixtures(300);
    for (auto _ : state)
        benchmark::DoNotOptimize(leagueFeedsRequestKey(spec, names, fixtures, std::nullopt).size());
}
BENCHMARK(BM_LeagueFeedsRequestKey)->Unit(benchmark::kMillisecond);

// How long the calling thread has waited for a core while runnable: a gap on a loaded machine is
// partly the scheduler's, not ours.
qint64 benchRunQueueMs()
{
    FILE *f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f)
        return 0;
    unsigned long long run = 0, delay = 0;
    const int read = std::fscanf(f, "%llu %llu", &run, &delay);
    std::fclose(f);
    return read == 2 ? qint64(delay / 1000000) : 0;
}

// A request through the gate, as the league cells make it: the wall time until the feeds are
// back, and the longest gap between two 1 ms ticks of the main thread meanwhile.
void BM_LeagueFeedsRequestMainThreadGap(benchmark::State &state)
{
    const LeagueMatcherSpec spec = *leagueMatcherSpec(SportKind::nba);
    const SportsCategoryNames names = benchCategories();
    const QList<StreamItem> live = benchLiveList(100000);
    const QList<SportsFixture> fixtures = benchFixtures(300);
    qint64 worstGapMs = 0;
    qint64 worstBlockedMs = 0;
    for (auto _ : state) {
        leaguefeeds::forgetCatalogs();
        bool done = false;
        QElapsedTimer sinceTick;
        qint64 worst = 0;
        qint64 worstBlocked = 0;
        qint64 delayAtTick = benchRunQueueMs();
        QTimer ticker;
        ticker.setInterval(1);
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 gap = sinceTick.restart();
            const qint64 delayNow = benchRunQueueMs();
            worst = std::max(worst, gap);
            worstBlocked = std::max(worstBlocked, gap - (delayNow - delayAtTick));
            delayAtTick = delayNow;
        });
        ticker.start();
        sinceTick.start();
        auto run = [](const LeagueMatcherSpec &s, const SportsCategoryNames &n, const QList<StreamItem> &l, const QList<SportsFixture> &f,
                      bool &finished) -> QCoro::Task<> {
            benchmark::DoNotOptimize((co_await resolveLeagueFeedsInBackground(s, n, l, f, std::nullopt)).size());
            finished = true;
        }(spec, names, live, fixtures, done);
        // the gap of the call itself counts too: it runs on this thread up to its first wait
        {
            const qint64 gap = sinceTick.restart();
            const qint64 delayNow = benchRunQueueMs();
            worst = std::max(worst, gap);
            worstBlocked = std::max(worstBlocked, gap - (delayNow - delayAtTick));
            delayAtTick = delayNow;
        }
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        worstGapMs = std::max(worstGapMs, worst);
        worstBlockedMs = std::max(worstBlockedMs, worstBlocked);
    }
    // worst_main_gap_ms: the longest wall-clock stretch between two ticks; worst_main_blocked_ms:
    // the same less the time the thread waited for a core
    state.counters["worst_main_gap_ms"] = double(worstGapMs);
    state.counters["worst_main_blocked_ms"] = double(worstBlockedMs);
}
BENCHMARK(BM_LeagueFeedsRequestMainThreadGap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
