// Matching outside titles (trending lists, recommendations, credits) to the catalogue.
// Aim: 10,000 outside titles matched against a 200,000-title index in under 0.5 s on one core,
// with the whole-catalogue fallback scan (the trending path) as well as without it (callers that
// match many titles at once). Building the index runs on every catalogue load, so it is measured too,
// and so is the fallback scan on its own (detail recommendations use one over their own rows).
// Catalogue titles draw their words from a skewed vocabulary (a few words are very common), carry
// provider prefixes and tags, and most have a year; a third of the queries name a catalogue title
// exactly, a third a near form (other year, extra word, no year) and a third nothing in it.

#include "core/catalog/title_fallback_scan.h"
#include "core/catalog/title_match_key_index.h"
#include "core/models/title_normalization.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using tavoro::CatalogMovieTitleMatchIndex;
using tavoro::Movie;

struct MatchBenchQuery {
    QString key;
    std::optional<QString> year;
};

QStringList matchBenchVocabulary(std::mt19937 &rng)
{
    static const char *common[] = {"love", "night", "man", "last", "dark", "day", "story", "king", "war", "life",
                                   "house", "girl", "world", "black", "blood", "dead", "time", "city", "return", "lost"};
    QStringList words;
    for (const char *w : common)
        words.append(QString::fromLatin1(w));
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    std::uniform_int_distribution<int> len(3, 9);
    std::uniform_int_distribution<int> letter(0, 25);
    while (words.size() < 30000) {
        QString w;
        for (int i = len(rng); i > 0; --i)
            w.append(letters[letter(rng)]);
        words.append(w);
    }
    return words;
}

struct MatchBenchData {
    QList<Movie> catalogue;
    QList<MatchBenchQuery> queries;
};

const MatchBenchData &matchBenchData()
{
    static const MatchBenchData data = [] {
        std::mt19937 rng(11);
        const QStringList words = matchBenchVocabulary(rng);
        // Zipf-like: the commonest word is in about 1 % of titles, as "love" or "man" are.
        std::vector<double> weights;
        for (qsizetype i = 0; i < words.size(); ++i)
            weights.push_back(1.0 / double(i + 40));
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        std::uniform_int_distribution<int> wordCount(1, 5);
        std::uniform_int_distribution<int> yearOf(1950, 2025);
        std::uniform_int_distribution<int> percent(0, 99);
        static const char *prefixes[] = {"", "", "", "FR: ", "|EN| ", "4K - ", "VOSTFR "};
        static const char *suffixes[] = {"", "", "", " [MULTI]", " 1080p", " VF", " HDR"};

        MatchBenchData d;
        QList<QString> titles;
        QList<int> years;
        for (int i = 0; i < 200000; ++i) {
            QStringList t;
            for (int n = wordCount(rng); n > 0; --n)
                t.append(words[pick(rng)]);
            const QString title = t.join(u' ');
            const int year = yearOf(rng);
            Movie m;
            m.streamId = i + 1;
            QString name = QString::fromLatin1(prefixes[percent(rng) % 7]) + title;
            if (percent(rng) < 85)
                name += QStringLiteral(" (%1)").arg(year);
            name += QString::fromLatin1(suffixes[percent(rng) % 7]);
            m.name = name;
            m.titleMatchKey = tavoro::CatalogTitleMatchKey::build(m.name, std::nullopt);
            d.catalogue.append(m);
            titles.append(title);
            years.append(year);
        }
        std::uniform_int_distribution<int> anyTitle(0, 199999);
        for (int q = 0; q < 10000; ++q) {
            const int kind = q % 3;
            const int i = anyTitle(rng);
            MatchBenchQuery query;
            if (kind == 0) {
                query = {tavoro::normalizeForComparison(titles[i]), QString::number(years[i])};
            } else if (kind == 1) {
                const int variant = percent(rng) % 3;
                QString t = titles[i];
                if (variant == 1)
                    t += u' ' + words[pick(rng)];
                query = {tavoro::normalizeForComparison(t),
                         variant == 2 ? std::nullopt : std::optional<QString>(QString::number(years[i] + (variant == 0 ? 1 : 0)))};
            } else {
                QStringList t;
                for (int n = wordCount(rng); n > 0; --n)
                    t.append(words[pick(rng)]);
                query = {tavoro::normalizeForComparison(t.join(u' ')), QString::number(yearOf(rng))};
            }
            d.queries.append(query);
        }
        return d;
    }();
    return data;
}

void BM_MatchIndexBuild200k(benchmark::State &state)
{
    const MatchBenchData &d = matchBenchData();
    for (auto _ : state) {
        auto index = CatalogMovieTitleMatchIndex::fromMovies(d.catalogue);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_MatchIndexBuild200k)->Unit(benchmark::kMillisecond)->Iterations(3);

void matchBenchQueries(benchmark::State &state, bool scanWholeCatalog)
{
    const MatchBenchData &d = matchBenchData();
    const auto index = CatalogMovieTitleMatchIndex::fromMovies(d.catalogue);
    // the fallback tables are built once per index, on the first scan
    benchmark::DoNotOptimize(index.findMatch(QStringLiteral("warm up the fallback scan tables"), std::nullopt));
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        for (const MatchBenchQuery &q : d.queries)
            found += index.findMatch(q.key, q.year, scanWholeCatalog) ? 1 : 0;
    }
    state.counters["found"] = double(found);
}

void BM_Match10kAgainst200k(benchmark::State &state) { matchBenchQueries(state, true); }
BENCHMARK(BM_Match10kAgainst200k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Match10kAgainst200kNoFallback(benchmark::State &state) { matchBenchQueries(state, false); }
BENCHMARK(BM_Match10kAgainst200kNoFallback)->Unit(benchmark::kMillisecond)->Iterations(3);

// Tables built on the first query, then 10,000 candidate lists.
void BM_FallbackScan10kAgainst200k(benchmark::State &state)
{
    const MatchBenchData &d = matchBenchData();
    QStringList keys;
    keys.reserve(d.catalogue.size());
    for (const Movie &m : d.catalogue)
        keys.append(m.titleMatchKey->key);
    qint64 candidates = 0;
    for (auto _ : state) {
        tavoro::TitleFallbackScan scan(keys);
        candidates = 0;
        for (const MatchBenchQuery &q : d.queries)
            candidates += scan.candidatesFor(q.key).size();
    }
    state.counters["candidates"] = double(candidates);
}
BENCHMARK(BM_FallbackScan10kAgainst200k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
