// Live channel grouping at catalogue scale.
// Aim: 100,000 provider streams grouped in under 1 s on one core, cost growing no faster than
// n log n from 25,000 to 100,000 (a tenth of them under catch-all guide ids such as "none").
// Channels come in one to four variants, each listed under one to three categories.
// The playlist's market ranking reads 26,000 titles on a worker when there is no search index yet;
// aim: well under 30 ms on one core, so the live screen's first open does not wait behind it.

#include "core/models/catalog_profile_preferences.h"
#include "core/catalog/channel_brand_match.h"
#include "core/catalog/live_channel_grouping.h"
#include "core/catalog/live_channel_title.h"
#include "core/models/stream_item.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using tavoro::StreamItem;

QList<StreamItem> generateLiveStreams(int count)
{
    static const char *brands[] = {"TF1", "France", "M6", "Canal+", "beIN Sports", "Sky Sports", "RMC Sport",
                                   "Eurosport", "BBC", "ITV", "Sky News", "CNN", "Rai", "Mediaset", "ZDF", "ARD",
                                   "TVE", "Antena", "DAZN", "Movistar", "Fox", "Discovery", "National Geographic",
                                   "Disney", "Cartoon", "Nickelodeon", "MTV", "TLC", "Paramount", "Cinema",
                                   "Ciné+", "OCS", "Arte", "LCI", "BFM TV", "CNews", "Al Jazeera", "TRT", "Star",
                                   "Premier", "Sport TV", "ESPN", "TSN", "Sportsnet", "Viaplay", "SuperSport"};
    static const char *themes[] = {"", "", "", " Sport", " Cinema", " News", " Kids", " Max", " Premium",
                                   " Action", " Family", " Comedy", " Series", " Info", " Music", " Docs"};
    static const char *prefixes[] = {"", "", "FR: ", "FR | ", "|UK| ", "UK: ", "DE| ", "US: ", "IT - ",
                                     "ES: ", "|AR| ", "BE: ", "CA | ", "PT: "};
    static const char *scopes[] = {"", "", "", "", " (FR)", " [UK]", " (BE)", " [DE]"};
    static const char *qualities[] = {"", "", " HD", " FHD", " 4K", " SD", " UHD HEVC", " FHD H264", " HD 720p"};
    static const char *backups[] = {"", "", "", "", "", " (BACKUP)", " Backup", " ALT", " [Server 2]", " BKP"};
    static const char *catchAll[] = {"none", "0", "", "NULL", " none "};

    // A provider lists each channel in a few qualities and backups (the variants), and each
    // variant again under every category it sits in, with the same name.
    std::mt19937 rng(7);
    QList<StreamItem> out;
    out.reserve(count);
    qint64 nextId = 100000;
    for (int channel = 0; out.size() < count; ++channel) {
        QString base = QString::fromUtf8(prefixes[rng() % std::size(prefixes)]);
        base += QString::fromUtf8(brands[rng() % std::size(brands)]);
        base += QString::fromUtf8(themes[rng() % std::size(themes)]);
        if (rng() % 3 == 0)
            base += u' ' + QString::number(1 + rng() % 12);
        if (rng() % 4 == 0)
            base += u' ' + QString::number(channel % 997);
        base += QString::fromUtf8(scopes[rng() % std::size(scopes)]);

        std::optional<QString> guide;
        const unsigned guideKind = rng() % 10;
        if (guideKind < 6)
            guide = QStringLiteral("ch%1.tv").arg(channel);
        else if (guideKind == 6)
            guide = QString::fromUtf8(catchAll[rng() % std::size(catchAll)]);

        const int variants = 1 + int(rng() % 4);
        for (int v = 0; v < variants && out.size() < count; ++v) {
            QString name = base;
            name += QString::fromUtf8(qualities[rng() % std::size(qualities)]);
            name += QString::fromUtf8(backups[rng() % std::size(backups)]);
            const int listings = 1 + int(rng() % 3);
            for (int l = 0; l < listings && out.size() < count; ++l) {
                StreamItem s;
                s.streamId = nextId++;
                s.name = name;
                s.epgChannelId = guide;
                out.append(std::move(s));
            }
        }
    }
    return out;
}

void BM_CanonicalLiveGroups(benchmark::State &state)
{
    const QList<StreamItem> streams = generateLiveStreams(int(state.range(0)));
    tavoro::CatalogProfilePreferences prefs;
    prefs.preferredLanguages = {QStringLiteral("fr-FR"), QStringLiteral("en-US")};
    for (auto _ : state) {
        const auto groups = tavoro::canonicalLiveGroups(streams, prefs);
        benchmark::DoNotOptimize(groups.size());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * streams.size());
}
BENCHMARK(BM_CanonicalLiveGroups)
    ->RangeMultiplier(2)
    ->Range(25000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oNLogN);

// Every stream under one catch-all guide id: the title clustering must stay near-linear.
void BM_LiveKeysSingleCatchAllGuide(benchmark::State &state)
{
    QList<StreamItem> streams = generateLiveStreams(int(state.range(0)));
    for (StreamItem &s : streams)
        s.epgChannelId = QStringLiteral("none");
    for (auto _ : state) {
        const auto keys = tavoro::canonicalLiveChannelKeys(streams);
        benchmark::DoNotOptimize(keys.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LiveKeysSingleCatchAllGuide)
    ->RangeMultiplier(2)
    ->Range(25000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oNLogN);

// A large live category grouped with the catalogue's name facts read beforehand, as the live
// screen groups it on opening: the bench screen's 20,000 lone channels (range 0), or the
// generated variants and listings (range 1).
QList<StreamItem> loneLiveChannels(int count)
{
    static const QStringList words{"News", "Sport", "Cinema", "Kids", "Music", "Docs", "Series", "Weather", "Food", "Travel"};
    QList<StreamItem> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        StreamItem s;
        s.streamId = 10000 + i;
        s.name = QStringLiteral("%1 %2 %3").arg(words[i % words.size()], words[(i / 10) % words.size()]).arg(i);
        s.categoryId = QStringLiteral("big");
        s.added = 1700000000 + i;
        out.append(s);
    }
    return out;
}

void BM_CanonicalLiveChannelsWithFacts(benchmark::State &state)
{
    const QList<StreamItem> streams = state.range(0) == 0 ? loneLiveChannels(20000) : generateLiveStreams(20000);
    QStringList names;
    for (const StreamItem &s : streams)
        names.append(s.name);
    const tavoro::LiveChannelNameFactsIndex known = tavoro::liveChannelNameFacts(names);
    tavoro::CatalogProfilePreferences prefs;
    prefs.preferredLanguages = {QStringLiteral("fr-FR"), QStringLiteral("en-US")};
    for (auto _ : state) {
        const auto channels = tavoro::canonicalLiveChannels(streams, prefs, &known);
        benchmark::DoNotOptimize(channels.size());
    }
}
BENCHMARK(BM_CanonicalLiveChannelsWithFacts)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// One search keystroke over 100,000 channels once the brand keys are cached.
void BM_ThematicMatchCachedKeys(benchmark::State &state)
{
    const QList<StreamItem> streams = generateLiveStreams(100000);
    tavoro::ChannelBrandKeyCache cache;
    const auto id = [](const StreamItem &s) { return s.streamId; };
    const auto name = [](const StreamItem &s) { return s.name; };
    tavoro::matchThematicChannels(QStringList{QStringLiteral("warm up")}, streams, id, 12, name, cache,
                                  QStringLiteral("v1"));
    for (auto _ : state) {
        const auto hits = tavoro::matchThematicChannels(QStringList{QStringLiteral("sky sports news")}, streams, id,
                                                        12, name, cache, QStringLiteral("v1"));
        benchmark::DoNotOptimize(hits.size());
    }
}
BENCHMARK(BM_ThematicMatchCachedKeys)->Unit(benchmark::kMillisecond);

// The live bench's playlist titles (0) and provider titles with market prefixes, flags and brackets (1).
QStringList rankingTitles(int kind)
{
    static const QStringList words{"News", "Sport", "Cinema", "Kids", "Music", "Docs", "Series", "Weather", "Food", "Travel"};
    static const QStringList prefixed{"UK: BBC One HD", "|FR| TF1", QString::fromUtf8("\U0001F1E9\U0001F1EA Das Erste"),
                                      "BE - VRT 1", "FR: Canal+ Sport FHD", "DE| Sky Bundesliga 3", "Rai 1 IT",
                                      "TF1 (FR)", "[POR] SPORT TV 1", QString::fromUtf8("Télé Belgique"),
                                      "ESPN 2 HD", "PPV 12: Arsenal v Chelsea 20:45"};
    constexpr int kTitles = 26000;
    QStringList out;
    out.reserve(kTitles);
    for (int i = 0; i < kTitles; ++i) {
        if (kind == 0)
            out.append(QStringLiteral("%1 %2 %3").arg(words[i % words.size()], words[(i / 10) % words.size()]).arg(i));
        else
            out.append(QStringLiteral("%1 %2").arg(prefixed[i % prefixed.size()]).arg(i % 7));
    }
    return out;
}

void BM_RankLiveChannelCountries(benchmark::State &state)
{
    const QStringList titles = rankingTitles(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tavoro::rankLiveChannelCountries(titles));
    state.SetItemsProcessed(state.iterations() * titles.size());
}
BENCHMARK(BM_RankLiveChannelCountries)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Every title's whole tag list, as the ranking read it before it stopped at the first tag.
void BM_LiveChannelCountryTagsAll(benchmark::State &state)
{
    const QStringList titles = rankingTitles(int(state.range(0)));
    for (auto _ : state) {
        qsizetype tags = 0;
        for (const QString &title : titles)
            tags += tavoro::liveChannelCountryTags(title).size();
        benchmark::DoNotOptimize(tags);
    }
    state.SetItemsProcessed(state.iterations() * titles.size());
}
BENCHMARK(BM_LiveChannelCountryTagsAll)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
