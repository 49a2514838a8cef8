// Matching a day of fixtures to the playlist's live channels on the feeds worker.
// Aim: 300 fixtures (about 45 broadcasters in several markets, 20 competitions, every matchup's
// event channels) against 100,000 live channels in under 300 ms of worker time. The titles'
// normalised texts are made once per catalogue by their own job (measured apart); a day's job
// reads them. The playlist mixes market prefixes, sports brands with numbered feeds,
// competition channels, one-match event channels and a long tail of general channels.

#include "core/sports/sports_feeds.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tavoro;

const char *kBenchBrands[] = {"beIN Sports", "Canal+", "DAZN", "Sky Sports", "Sky Sport", "TNT Sports", "Movistar Plus+", "ESPN",
                              "Eurosport", "RMC Sport", "Premier Sports", "Amazon Prime Video", "CBS Sports", "Peacock", "SporTV"};
const char *kBenchMarkets[] = {"FR", "UK", "DE", "ES", "IT", "US", "PT", "NL", "AR", "TR"};
const char *kBenchCompetitions[] = {"Ligue 1", "Premier League", "LaLiga", "Bundesliga", "Serie A", "UEFA Champions League",
                                    "Europa League", "Conference League", "Eredivisie", "Liga Portugal", "Süper Lig", "Copa Libertadores",
                                    "MLS", "Championship", "2. Bundesliga", "Serie B", "Ligue 2", "Copa del Rey", "FA Cup", "Coupe de France"};
const char *kBenchClubs[] = {"Arsenal", "Chelsea", "Liverpool", "Everton", "Lyon", "Marseille", "Nantes", "Rennes", "Sevilla", "Valencia",
                             "Girona", "Betis", "Juventus", "Napoli", "Atalanta", "Bologna", "Leverkusen", "Dortmund", "Freiburg",
                             "Stuttgart", "Benfica", "Porto", "Ajax", "Feyenoord", "Galatasaray", "Besiktas", "Boca Juniors", "River Plate"};

SportsChannelsPayload benchSportsChannels(int count)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    SportsChannelsPayload p;
    for (int i = 0; i < count; ++i) {
        const QString market = QString::fromLatin1(kBenchMarkets[pick(rng) % std::size(kBenchMarkets)]);
        QString name;
        switch (i % 10) {
        case 0:
        case 1:
            name = QStringLiteral("%1: %2 %3 HD").arg(market, QString::fromUtf8(kBenchBrands[pick(rng) % std::size(kBenchBrands)])).arg(pick(rng) % 12);
            break;
        case 2:
            name = QStringLiteral("%1| %2 %3").arg(market, QString::fromUtf8(kBenchCompetitions[pick(rng) % std::size(kBenchCompetitions)])).arg(pick(rng) % 8);
            break;
        case 3:
            name = QStringLiteral("PPV %1: %2 v %3 %4:%5")
                       .arg(pick(rng) % 60)
                       .arg(QString::fromLatin1(kBenchClubs[pick(rng) % std::size(kBenchClubs)]),
                            QString::fromLatin1(kBenchClubs[pick(rng) % std::size(kBenchClubs)]))
                       .arg(pick(rng) % 24)
                       .arg(pick(rng) % 60, 2, 10, QLatin1Char('0'));
            break;
        default:
            name = QStringLiteral("%1: Channel %2 %3").arg(market).arg(pick(rng) % 5000).arg(i % 3 ? QStringLiteral("FHD") : QStringLiteral("SD"));
        }
        p.ids << (i + 1);
        p.names << name;
        p.categories << QString::number(i % 400);
        p.archives << qint64(i % 4 == 0);
    }
    return p;
}

SportsFeedsJob benchSportsJob(int channels, int fixtures)
{
    SportsFeedsJob job;
    job.channels = benchSportsChannels(channels);
    for (int i = 0; i < 400; ++i)
        job.categoryNames.insert(QString::number(i), QStringLiteral("%1 | SPORTS %2").arg(QString::fromLatin1(kBenchMarkets[i % std::size(kBenchMarkets)])).arg(i));
    QSet<QString> brandKeys;
    for (int f = 0; f < fixtures; ++f) {
        const QString brand = QString::fromUtf8(kBenchBrands[f % std::size(kBenchBrands)]);
        const QString scope = QString::fromLatin1(kBenchMarkets[(f / 3) % 3]).toLower();
        if (!brandKeys.contains(brand + scope)) {
            brandKeys.insert(brand + scope);
            job.brands.append({brand, scope == QLatin1String("uk") ? QStringLiteral("gb") : scope});
        }
        const QString competition = QString::fromUtf8(kBenchCompetitions[f % std::size(kBenchCompetitions)]);
        if (!job.competitions.contains(competition))
            job.competitions << competition;
        job.matchups.append({QStringLiteral("fx-%1").arg(f), QString::fromLatin1(kBenchClubs[f % std::size(kBenchClubs)]),
                             QString::fromLatin1(kBenchClubs[(f * 7 + 3) % std::size(kBenchClubs)])});
    }
    return job;
}

// Once per catalogue, on its own worker job: every title's normalised texts.
void BM_SportsChannelTexts(benchmark::State &state)
{
    const SportsChannelsPayload payload = benchSportsChannels(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(computeSportsChannelTexts(payload.names).matchKeys.size());
}
BENCHMARK(BM_SportsChannelTexts)->Arg(100000)->Unit(benchmark::kMillisecond);

// The day's job with the catalogue's texts at hand, as every job after the catalogue's first gets them.
void BM_SportsFeedsDay(benchmark::State &state)
{
    SportsFeedsJob job = benchSportsJob(int(state.range(0)), 300);
    job.channels.texts = computeSportsChannelTexts(job.channels.names);
    for (auto _ : state) {
        const SportsFeedsResult result = computeSportsFeeds(job);
        benchmark::DoNotOptimize(result.brandFeeds.size());
    }
    state.counters["brands"] = double(job.brands.size());
}
BENCHMARK(BM_SportsFeedsDay)->Arg(100000)->Unit(benchmark::kMillisecond);

// The parts: broadcasters only, and broadcasters with competitions but no event channels.
void BM_SportsFeedsParts(benchmark::State &state)
{
    SportsFeedsJob job = benchSportsJob(100000, 300);
    job.channels.texts = computeSportsChannelTexts(job.channels.names);
    job.matchups.clear();
    if (state.range(0) == 0)
        job.competitions.clear();
    for (auto _ : state) {
        const SportsFeedsResult result = computeSportsFeeds(job);
        benchmark::DoNotOptimize(result.brandFeeds.size());
    }
}
BENCHMARK(BM_SportsFeedsParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
