// M3U parsing and movie/series grouping at catalogue scale.
// Aim: a 100,000-entry playlist (about 30 MB) parsed in under 0.3 s; on one core 200,000 movies
// grouped in about 1.5 s and 50,000 series in 0.3 s, so the whole catalogue build stays inside 5 s.
// A playlist repeating one address 40,000 times (placeholder streams) parses in under 50 ms.

#include "catalog_bench_data.h"
#include "core/catalog/m3u_parser.h"
#include "core/catalog/movie_grouping.h"
#include "core/catalog/series_grouping.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray generatePlaylist(int entries)
{
    // The fixed seed gives the same random sequence on every run, which keeps timings comparable.
    std::mt19937 rng(5);
    QByteArray out = "#EXTM3U url-tvg=\"http://epg.example.net/guide.xml.gz\" x-tvg-url=\"http://epg.example.net/g2.xml\"\r\n";
    // Room for about 310 bytes an entry, 31 MB for 100,000, spares repeated regrowth while
    // appending. The cast comes before the multiplication because an int product would overflow
    // near 7 million entries.
    out.reserve(qsizetype(entries) * 310);
    for (int i = 0; i < entries; ++i) {
        // Of the ten values, 0 to 5 make live channels, 6 to 8 movies and 9 series episodes,
        // roughly 60, 30 and 10 percent.
        const int kind = int(rng() % 10);
        const QByteArray title = catalogbench::decoratedTitle(catalogbench::randomTitle(rng), rng).toUtf8();
        const QByteArray group = "Group " + QByteArray::number(int(rng() % 400));
        out += "#EXTINF:-1 tvg-id=\"ch" + QByteArray::number(i) + ".example\" tvg-name=\"" + title +
               "\" tvg-logo=\"http://logos.example-provider.net/images/channels/large/" + QByteArray::number(i) +
               ".png\" group-title=\"" + group + "\"," + title;
        // Only the display name after the comma gets the episode tag; tvg-name keeps the bare
        // title. Seasons run from 1 to 5 and episodes from 10 to 29, so the numbers need no
        // further padding.
        if (kind == 9)
            out += " S0" + QByteArray::number(1 + rng() % 5) + "E" + QByteArray::number(10 + rng() % 20);
        out += "\r\n";
        const QByteArray base = "http://provider.example-streams.net:8080/";
        const QByteArray creds = "username1234/password5678/";
        // Adding i makes every address distinct, unlike in repeatedAddressPlaylist. Up to 100,000
        // entries the three kinds also keep to separate number ranges, such as 100000 to 199999
        // for live.
        if (kind < 6)
            out += base + "live/" + creds + QByteArray::number(100000 + i) + ".ts\r\n";
        else if (kind < 9)
            out += base + "movie/" + creds + QByteArray::number(200000 + i) + ".mkv\r\n";
        else
            out += base + "series/" + creds + QByteArray::number(300000 + i) + ".mkv\r\n";
    }
    return out;
}

void BM_ParseM3u100k(benchmark::State &state)
{
    const QByteArray playlist = generatePlaylist(100000);
    for (auto _ : state) {
        // The catalogue is local to the loop body, so freeing it counts towards the measured time
        // as well as parsing.
        const tavoro::M3uCatalog catalog = tavoro::parseM3uPlaylistUtf8(playlist);
        benchmark::DoNotOptimize(catalog.live.size());
    }
    // Bytes are summed over all iterations, which passes the int range after about 70 rounds of 30
    // MB, hence the 64-bit product.
    state.SetBytesProcessed(int64_t(state.iterations()) * playlist.size());
    state.counters["MB"] = double(playlist.size()) / 1e6;
}
BENCHMARK(BM_ParseM3u100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every entry the same address: live channels, or episodes of one show.
QByteArray repeatedAddressPlaylist(int entries, bool episodes)
{
    QByteArray out = "#EXTM3U\n";
    for (int i = 0; i < entries; ++i) {
        // Episode numbers wrap after 999, so entry 999 is E1 again and 40,000 entries use each
        // number about 40 times. The live entries are identical in name as well as address.
        if (episodes)
            out += "#EXTINF:-1,Show S01E" + QByteArray::number(1 + i % 999) + "\nhttp://h.example/series/u/p/play.mkv\n";
        else
            out += "#EXTINF:-1,Placeholder\nhttp://h.example/live/u/p/placeholder.ts\n";
    }
    return out;
}

void BM_ParseM3uRepeatedAddress(benchmark::State &state)
{
    const QByteArray playlist = repeatedAddressPlaylist(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        const tavoro::M3uCatalog catalog = tavoro::parseM3uPlaylistUtf8(playlist);
        benchmark::DoNotOptimize(catalog.resolvedIdCollisions);
    }
    state.SetComplexityN(state.range(0));
}
// Sizes double from step to step, for live entries (0) and episodes (1). Time that doubles with
// them points to linear cost, while time that quadruples points to quadratic cost.
BENCHMARK(BM_ParseM3uRepeatedAddress)
    ->ArgsProduct({{10000, 20000, 40000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_GroupMovies(benchmark::State &state)
{
    const QList<tavoro::Movie> movies = catalogbench::generateMovies(int(state.range(0)));
    for (auto _ : state) {
        const auto groups = tavoro::canonicalMovieGroups(movies, {});
        benchmark::DoNotOptimize(groups.size());
        state.counters["groups"] = double(groups.size());
    }
}
// Each size is timed by a single pass, so the figure is one sample and not an average.
BENCHMARK(BM_GroupMovies)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GroupSeries(benchmark::State &state)
{
    const QList<tavoro::Series> series = catalogbench::generateSeries(int(state.range(0)));
    for (auto _ : state) {
        const auto groups = tavoro::canonicalSeriesGroups(series, {});
        benchmark::DoNotOptimize(groups.size());
        state.counters["groups"] = double(groups.size());
    }
}
BENCHMARK(BM_GroupSeries)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The standard main applies no time limits, so the aims at the top have to be compared with the
// printed figures by hand.
BENCHMARK_MAIN();
