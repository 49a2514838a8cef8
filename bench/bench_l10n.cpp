// Catalogue costs: creating one per call (download notifications do), a constant message
// (no allocation), and messages that fill placeholders or choose a plural form.
#include "l10n/app_localizations_lookup.h"

#include <benchmark/benchmark.h>

using namespace tavoro;

static void BM_LookupCatalogue(benchmark::State &state)
{
    // The region form of the locale is looked up anew on each pass; the returned handle is a
    // temporary, so letting it go is timed as well.
    const QString locale = QStringLiteral("pt_BR");
    for (auto _ : state)
        benchmark::DoNotOptimize(lookupAppLocalizations(locale));
}
BENCHMARK(BM_LookupCatalogue);

static void BM_ConstantMessage(benchmark::State &state)
{
    // Made before the loop, so the cost of creating the catalogue stays out of the message's time.
    const auto catalogue = lookupAppLocalizations(QStringLiteral("fr"));
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue->liveViewGrid());
}
BENCHMARK(BM_ConstantMessage);

static void BM_PlaceholderMessage(benchmark::State &state)
{
    const auto catalogue = lookupAppLocalizations(QStringLiteral("tr"));
    const QString free = QStringLiteral("12.5"), total = QStringLiteral("64.0");
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue->downloadStorageFreeOfTotal(free, total));
}
BENCHMARK(BM_PlaceholderMessage);

static void BM_PluralMessage(benchmark::State &state)
{
    // Arabic has six plural forms; 0, 1, 2, 3, 11 and 100 each take a different one.
    const auto catalogue = lookupAppLocalizations(QStringLiteral("ar"));
    qint64 n = 0;
    // Counts run from 0 to 199 and start over, so the timing mixes all the forms instead of
    // repeating one.
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue->detailSeasonCount(n++ % 200));
}
BENCHMARK(BM_PluralMessage);

static void BM_MessageByKey(benchmark::State &state)
{
    const auto catalogue = lookupAppLocalizations(QStringLiteral("ru"));
    // The count is passed as text; in Russian 21 takes the same form as 1.
    const QStringList args{QStringLiteral("21")};
    // keyIndex stays inside the loop, so finding the key by its name is timed together with
    // building the message.
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue->messageAt(AppLocalizations::keyIndex(u"seasonEpisodeCount"), args));
}
BENCHMARK(BM_MessageByKey);

// This main creates no QCoreApplication, so a benchmark added here can't rely on an event loop.
BENCHMARK_MAIN();
