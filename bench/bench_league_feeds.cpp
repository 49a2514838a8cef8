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
        switch (i % 20) {
        case 0:
            name = QStringLiteral("NBA %1: %2 vs %3 %4:%5")
                       .arg(pick(rng) % 99)
                       .arg(QString::fromLatin1(kBenchTeams[pick(rng) % std::size(kBenchTeams)]),
                            QString::fromLatin1(kBenchTeams[pick(rng) % std::size(kBenchTeams)]))
                       .arg(pick(rng) % 24)
                       .arg(pick(rng) % 60, 2, 10, QLatin1Char('0'));
            break;
        case 1: name = QStringLiteral("%1| %2 %3 HD").arg(market, QString::fromLatin1(kBenchBrands[pick(rng) % std::size(kBenchBrands)])).arg(pick(rng) % 9); break;
        case 2: name = QStringLiteral("US| %1 NBA").arg(QString::fromLatin1(kBenchTeams[pick(rng) % std::size(kBenchTeams)])); break;
        case 3: name = QStringLiteral("NBA League Pass %1").arg(pick(rng) % 40); break;
        case 4: name = QStringLiteral("PPV %1: Boxing Night %2:00").arg(pick(rng) % 60).arg(pick(rng) % 24); break;
        default: name = QStringLiteral("%1: Channel %2 %3").arg(market).arg(pick(rng) % 5000).arg(i % 3 ? QStringLiteral("FHD") : QStringLiteral("SD"));
        }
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
                                     benchFixtures(300), std::nullopt};
    qsizetype served = 0;
    for (auto _ : state) {
        const LeagueFeedsByFixture feeds = computeLeagueFeeds(request);
        served = feeds.size();
        benchmark::DoNotOptimize(served);
    }
    state.counters["served_fixtures"] = double(served);
}
BENCHMARK(BM_LeagueFeedsWorker)->Arg(100000)->Unit(benchmark::kMillisecond);

// A request through the gate, as the league cells make it: the wall time until the feeds are
// back, and the longest gap between two 1 ms ticks of the main thread meanwhile.
void BM_LeagueFeedsRequestMainThreadGap(benchmark::State &state)
{
    const LeagueMatcherSpec spec = *leagueMatcherSpec(SportKind::nba);
    const SportsCategoryNames names = benchCategories();
    const QList<StreamItem> live = benchLiveList(100000);
    const QList<SportsFixture> fixtures = benchFixtures(300);
    qint64 worstGapMs = 0;
    for (auto _ : state) {
        leaguefeeds::forgetCatalogs();
        bool done = false;
        QElapsedTimer sinceTick;
        qint64 worst = 0;
        QTimer ticker;
        ticker.setInterval(1);
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] { worst = std::max(worst, sinceTick.restart()); });
        ticker.start();
        sinceTick.start();
        auto run = [](const LeagueMatcherSpec &s, const SportsCategoryNames &n, const QList<StreamItem> &l, const QList<SportsFixture> &f,
                      bool &finished) -> QCoro::Task<> {
            benchmark::DoNotOptimize((co_await resolveLeagueFeedsInBackground(s, n, l, f, std::nullopt)).size());
            finished = true;
        }(spec, names, live, fixtures, done);
        // the gap of the call itself counts too: it runs on this thread up to its first wait
        worst = std::max(worst, sinceTick.restart());
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        worstGapMs = std::max(worstGapMs, worst);
    }
    state.counters["worst_main_gap_ms"] = double(worstGapMs);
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
