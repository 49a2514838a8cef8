// Title normalisation and fuzzy search at catalogue scale.
// Aims: 200,000 provider titles normalised in under 1 s; each keystroke of a query over
// 100,000 titles answered in under 16 ms on one core; a 1 MB title of any shape normalised in
// under 100 ms, in time linear in its length (BM_NormalizeLongTitle: the fitted complexity is
// O(N) and its RMS stays small).

#include "core/models/fuzzy_search.h"
#include "core/models/movie.h"
#include "core/models/title_normalization.h"

#include <QJsonDocument>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

namespace {

// The generator is seeded with a constant and drawn from in a fixed order, so a given count yields
// the same list on every run and a shorter list is the start of a longer one: the 100,000 titles
// searched below are the first 100,000 of the 200,000 normalised. Changing a table or the order of
// draws changes the data of every benchmark here, so earlier timings stop being comparable.
QStringList generateProviderTitles(int count)
{
    static const char *prefixes[] = {"", "", "FR - ", "|EN| ", "(VOSTFR) ", "4K | FR | ", "DE: ", "EN • ",
                                     "🇫🇷 ", "| FR HEVC | ", "IT - ", "▎ES▎ "};
    static const char *words[] = {"The", "Dark", "Knight", "Matrix", "Return", "of", "the", "King", "Amélie",
                                  "Spider-Man", "Dune", "Part", "Two", "Les", "Évadés", "Lord", "Rings", "Heat",
                                  "Inception", "Paddington", "Москва", "Señor", "Blade", "Runner", "Alien",
                                  "Titanic", "Joker", "Parasite", "Interstellar", "Godfather", "Story", "Night"};
    static const char *suffixes[] = {"", "", " (1999)", " 2010", " [MULTI] 1080p", " | 2001 |", " FR", "-FR",
                                     " HDRip x264", " (Tamil + English)", " sub ita", " [VOSTFR]", " MULTI 4K",
                                     " (2024) HEVC"};
    std::mt19937 rng(42);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString t = QString::fromUtf8(prefixes[rng() % std::size(prefixes)]);
        // One to four words, drawn with replacement, so a title may repeat a word and the list
        // holds duplicate titles.
        const int n = 1 + int(rng() % 4);
        for (int w = 0; w < n; ++w) {
            // Spaces go between words only; prefixes and suffixes bring their own, so that "-FR"
            // stays glued to the last word while " FR" does not.
            if (w)
                t += u' ';
            t += QString::fromUtf8(words[rng() % std::size(words)]);
        }
        t += QString::fromUtf8(suffixes[rng() % std::size(suffixes)]);
        out << t;
    }
    return out;
}

void BM_NormalizeVodTitle200k(benchmark::State &state)
{
    const QStringList titles = generateProviderTitles(200000);
    for (auto _ : state) {
        // The summed sizes give each result a use; without it the compiler could drop work whose
        // outcome nobody reads.
        qsizetype total = 0;
        for (const QString &t : titles)
            total += tavoro::normalizeVodTitle(t).title.size();
        benchmark::DoNotOptimize(total);
    }
    // Three iterations over 200,000 titles count as 600,000 items, which turns the report's rate
    // into titles per second.
    state.SetItemsProcessed(state.iterations() * titles.size());
}
BENCHMARK(BM_NormalizeVodTitle200k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NormalizeForComparison200k(benchmark::State &state)
{
    // The input is what normalizeVodTitle returns, prepared before the timed loop, so only the
    // second normalisation is measured.
    QStringList clean;
    for (const QString &t : generateProviderTitles(200000))
        clean << tavoro::normalizeVodTitle(t).title;
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &t : clean)
            total += tavoro::normalizeForComparison(t).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_NormalizeForComparison200k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FuzzyIndexBuild100k(benchmark::State &state)
{
    const QStringList titles = generateProviderTitles(100000);
    // The index is a temporary, so each iteration times its destruction as well as its
    // construction.
    for (auto _ : state)
        benchmark::DoNotOptimize(tavoro::FuzzySearchIndex::fromRawTexts(titles));
}
BENCHMARK(BM_FuzzyIndexBuild100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Hostile or broken provider titles: one part repeated to the requested length.
struct LongTitleShape {
    const char *name;
    const char16_t *head;
    // Must not be empty: longTitle repeats it until the text is long enough and would never finish
    // otherwise.
    const char16_t *unit;
    const char16_t *tail;
};

// Parts that look like prefixes stand before the real title and parts that look like suffixes
// after it, so the repetition sits at the end of the text where such a part normally occurs.
constexpr LongTitleShape kLongTitleShapes[] = {
    {"PipePrefixes", u"", u"|FR| ", u"The Matrix"},
    {"DashPrefixes", u"", u"FR - ", u"The Matrix"},
    {"BracketPrefixes", u"", u"(VOSTFR) ", u"The Matrix"},
    {"ShortPipePrefixes", u"", u"AB|", u"The Matrix"},
    {"SpacedSuffixes", u"The Matrix", u" FR", u""},
    {"GluedSuffixes", u"The Matrix", u"-FR", u""},
    {"UnderscoreSuffixes", u"The_Matrix", u"_FR", u""},
    {"DistinctQualityTags", u"The Matrix", u" server", u""},
    {"SubtitleMarkers", u"The Matrix", u" sub ita", u""},
    {"SourceGroups", u"The Matrix", u" (Tamil + English)", u""},
    {"UnclosedBrackets", u"The Matrix ", u"[", u""},
    {"DashRuns", u"The Matrix", u" -", u"x -"},
    {"PipeSegments", u"The Matrix", u" | Night", u""},
    {"Words", u"", u"Dark Knight ", u"1999"},
    {"Years", u"The Matrix", u" 1999", u""},
};

// The length is a minimum in UTF-16 units, passed by less than one repeated part plus the tail.
// For "PipePrefixes" at 65,536, 13,108 parts of 5 make 65,540, and "The Matrix" brings it to
// 65,550.
QString longTitle(const LongTitleShape &shape, qsizetype length)
{
    QString text = QString::fromUtf16(shape.head);
    const QString unit = QString::fromUtf16(shape.unit);
    // The spare room covers the overshoot of the last part, so the loop appends without
    // reallocating.
    text.reserve(length + 64);
    for (int i = 0; text.size() < length; ++i) {
        text += unit;
        // quality tags that differ from each other ("server 1", "server 2", ...)
        if (unit == u" server")
            text += QString::number(i);
    }
    return text + QString::fromUtf16(shape.tail);
}

void BM_NormalizeLongTitle(benchmark::State &state, const LongTitleShape &shape)
{
    const QString title = longTitle(shape, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tavoro::normalizeVodTitle(title));
    // The fit uses the requested length; the few extra characters are negligible against 65,536 or
    // more.
    state.SetComplexityN(state.range(0));
}

// Initialising this constant runs the registrations before main, which is when the library must
// know them; the value itself carries nothing.
const bool kLongTitlesRegistered = [] {
    for (const LongTitleShape &shape : kLongTitleShapes) {
        // RangeMultiplier has to precede Range, which uses it at once to pick the sizes: 65,536,
        // 262,144 and 1,048,576. Each shape is a benchmark of its own name, so each gets its own
        // complexity fit.
        benchmark::RegisterBenchmark((std::string("BM_NormalizeLongTitle/") + shape.name).c_str(), BM_NormalizeLongTitle, shape)
            ->RangeMultiplier(4)
            ->Range(64 << 10, 1 << 20)
            ->Unit(benchmark::kMillisecond)
            ->Complexity(benchmark::oN);
    }
    return true;
}();

// One iteration = one keystroke; the reported time is the mean per keystroke, and the
// "worst_ms" counter the slowest keystroke.
void runTypedQuery(benchmark::State &state, const QString &query, qsizetype limit)
{
    const auto index = tavoro::FuzzySearchIndex::fromRawTexts(generateProviderTitles(100000));
    double worstMs = 0;
    for (auto _ : state) {
        // Every prefix is searched afresh, from one character to the whole query: 23 searches per
        // pass for "the dark knight returns".
        for (qsizetype n = 1; n <= query.size(); ++n) {
            const auto start = std::chrono::steady_clock::now();
            auto hits = index.search(QStringView(query).left(n), limit);
            // Keeps the search inside the measured interval. The hits are freed at the end of the
            // loop body, after the clock is read, so worst_ms leaves that out.
            benchmark::DoNotOptimize(hits);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
        }
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["keystrokes"] = double(query.size());
}

void BM_FuzzyTypedQuery100k_InPage(benchmark::State &state)
{
    runTypedQuery(state, QStringLiteral("the dark knight returns"), 600);
}
BENCHMARK(BM_FuzzyTypedQuery100k_InPage)->Unit(benchmark::kMillisecond);

void BM_FuzzyTypedQuery100k_Typo(benchmark::State &state)
{
    // Each word lacks one letter. From the tenth keystroke, "interstela", no generated title
    // contains the typed text literally, so later searches depend on approximate matching.
    runTypedQuery(state, QStringLiteral("interstelar paddingtn"), 80);
}
BENCHMARK(BM_FuzzyTypedQuery100k_Typo)->Unit(benchmark::kMillisecond);

// The slowest keystroke of a misspelt query typed letter by letter, at 100,000 and 200,000
// titles (aim: under 8 ms at 200,000, growing no worse than linearly with the list).
// "worst_ms" is the median over rounds of each round's slowest keystroke, so one stall
// of a loaded machine does not decide it.
void BM_FuzzyWorstKeystroke(benchmark::State &state)
{
    static const QString query = QStringLiteral("interstelar paddingtn");
    const auto index = tavoro::FuzzySearchIndex::fromRawTexts(generateProviderTitles(int(state.range(0))));
    // One entry per round, not per search.
    std::vector<double> worst;
    for (auto _ : state) {
        double roundWorst = 0;
        for (qsizetype n = 1; n <= query.size(); ++n) {
            const auto start = std::chrono::steady_clock::now();
            auto hits = index.search(QStringView(query).left(n), 80);
            benchmark::DoNotOptimize(hits);
            roundWorst = std::max(roundWorst, std::chrono::duration<double, std::milli>(
                                                  std::chrono::steady_clock::now() - start).count());
        }
        worst.push_back(roundWorst);
    }
    // Only the middle element needs its final place, so a full sort is unnecessary. With an even
    // count it is the upper middle: of four rounds, the third smallest. An empty vector is valid
    // here, but reading the element below needs the check.
    std::nth_element(worst.begin(), worst.begin() + worst.size() / 2, worst.end());
    state.counters["worst_ms"] = worst.empty() ? 0 : worst[worst.size() / 2];
}
BENCHMARK(BM_FuzzyWorstKeystroke)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Catalogue files hold one movie per line; reading and writing 100,000 of them.
void BM_MovieJsonLines100k(benchmark::State &state)
{
    QList<QByteArray> lines;
    qint64 id = 1;
    for (const QString &title : generateProviderTitles(100000)) {
        tavoro::Movie m;
        m.streamId = id++;
        m.name = title;
        m.rating = 7.5;
        m.categoryId = QStringLiteral("12");
        m.containerExtension = QStringLiteral("mkv");
        m.streamIcon = QStringLiteral("http://panel.example/images/%1.jpg").arg(id);
        m.added = QStringLiteral("1700000000");
        m.year = QStringLiteral("2021");
        // The lines come from the app's own writer, so parsing is measured on the form it
        // produces.
        lines.append(m.toJsonText());
    }
    const bool write = state.range(0) == 1;
    for (auto _ : state) {
        if (write) {
            qsizetype bytes = 0;
            // Parses exactly as the other branch does, so the difference between the two runs is
            // the cost of writing.
            for (const QByteArray &line : lines)
                bytes += tavoro::Movie::fromJson(QJsonDocument::fromJson(line).object()).toJsonText().size();
            benchmark::DoNotOptimize(bytes);
        } else {
            // Ids 1 to 100,000 add up to 5,000,050,000, more than 32 bits hold.
            qint64 sum = 0;
            for (const QByteArray &line : lines)
                sum += tavoro::Movie::fromJson(QJsonDocument::fromJson(line).object()).streamId;
            benchmark::DoNotOptimize(sum);
        }
    }
}
// 0: parse and read; 1: parse, read and write back
BENCHMARK(BM_MovieJsonLines100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
