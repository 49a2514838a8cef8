// Scanning a provider's full XMLTV guide. Aim, on one core: a guide of about 90 MB with 2,000
// channels and 300,000 programmes, with a filter that keeps about 2 % of them, in under 0.5 s of
// scanning, and peak memory under 64 MB above the guide's chunks in flight.
#include "core/epg/xmltv_programme_scanner.h"
#include "core/sports/sports_guide_filter.h"
#include "fake_catalog_generator.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

// The football programmes of the sports channels (one channel in 25) and every programme of one
// channel in 50, as the sports guide asks: about 2 % of the programmes are kept.
class BenchFootball : public XmltvProgrammeFilter {
public:
    bool wants(const QString &channel, const QDateTime &, const QDateTime &) const override
    {
        // "c<number>.fr"
        const int number = QStringView(channel).sliced(1, channel.size() - 4).toInt();
        return number % 25 == 0;
    }
    std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                       const QString &text) const override
    {
        const int number = QStringView(channel).sliced(1, channel.size() - 4).toInt();
        if (number % 50 != 0 && !text.startsWith(QLatin1String("Football")))
            return std::nullopt;
        return XmltvProgramme{channel, start, stop, text};
    }
};

double benchEpgStatusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

// The guide is made up front in 64 KB pieces; the scan takes them one by one as from the network.
static void BM_XmltvGuide90MbFilterKeeps2Percent(benchmark::State &state)
{
    fakes::FakeGuideShape shape;
    shape.channels = 2000;
    shape.programmesPerChannel = 150;
    shape.footballEvery = 50; // 3 of 150 per channel
    QList<QByteArray> pieces;
    qint64 bytes = 0;
    auto make = fakes::fakeGuidePieces(shape, false, 64 * 1024);
    for (qint64 i = 0;; ++i) {
        auto piece = make(i);
        if (!piece)
            break;
        bytes += piece->size();
        pieces.append(std::move(*piece));
    }
    qsizetype kept = 0;
    double peakAboveMb = 0;
    auto filter = std::make_shared<BenchFootball>();
    for (auto _ : state) {
        state.PauseTiming();
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const double before = benchEpgStatusMb("VmRSS:");
        state.ResumeTiming();
        XmltvProgrammeScanner scanner(filter);
        for (const QByteArray &piece : pieces)
            scanner.add(piece);
        const XmltvGuideRead read = scanner.finish();
        kept = read.programmes.size();
        state.PauseTiming();
        peakAboveMb = benchEpgStatusMb("VmHWM:") - before;
        state.ResumeTiming();
    }
    state.counters["guide_MB"] = double(bytes) / (1024 * 1024);
    state.counters["programmes"] = double(shape.channels) * shape.programmesPerChannel;
    state.counters["kept"] = double(kept);
    state.counters["peak_above_start_MB"] = peakAboveMb;
}
BENCHMARK(BM_XmltvGuide90MbFilterKeeps2Percent)->Unit(benchmark::kMillisecond)->Iterations(3);

// Cutting the sports guide: the same 90 MB guide scanned once for 30 requests of ten fixtures
// each (the most one pass serves), every channel a playlist channel and one in 25 a feed of the
// matches. Aim: under 0.5 s including the scan. The channel and time test is one lookup and one
// walk of merged intervals per programme, whatever the number of requests.
static void BM_SportsGuideCut90Mb30Requests(benchmark::State &state)
{
    fakes::FakeGuideShape shape;
    shape.channels = 2000;
    shape.programmesPerChannel = 150;
    QList<QByteArray> pieces;
    auto make = fakes::fakeGuidePieces(shape, false, 64 * 1024);
    for (qint64 i = 0;; ++i) {
        auto piece = make(i);
        if (!piece)
            break;
        pieces.append(std::move(*piece));
    }
    QSet<QString> guideIds;
    QSet<QString> feedIds;
    for (int c = 0; c < shape.channels; ++c) {
        guideIds.insert(QStringLiteral("c%1.fr").arg(c));
        if (c % 25 == 0)
            feedIds.insert(QStringLiteral("c%1.fr").arg(c));
    }
    const QDateTime first = QDateTime::fromSecsSinceEpoch(shape.firstStartUtc, Qt::UTC);
    QList<std::shared_ptr<const SportsGuideFilter>> filters;
    for (int r = 0; r < 30; ++r) {
        QList<SportsFixture> fixtures;
        for (int f = 0; f < 10; ++f) {
            SportsFixture fixture;
            fixture.id = QStringLiteral("%1-%2").arg(r).arg(f);
            fixture.competition = QStringLiteral("Ligue 1");
            fixture.home = QStringLiteral("Ligue %1").arg(r * 10 + f);
            fixture.away = QStringLiteral("Olympique %1").arg(f);
            fixture.kickoff = first.addSecs(qint64(r * 5 + f * 11) * 3600);
            fixtures.append(fixture);
        }
        filters.append(std::make_shared<const SportsGuideFilter>(fixtures, guideIds, first, footballGuideRule(), feedIds));
    }
    qsizetype kept = 0;
    for (auto _ : state) {
        auto set = std::make_shared<const SportsGuideFilterSet>(filters);
        XmltvProgrammeScanner scanner(set);
        for (const QByteArray &piece : pieces)
            scanner.add(piece);
        const XmltvGuideRead read = scanner.finish();
        const auto slices = set->split(read.programmes);
        kept = read.programmes.size();
        benchmark::DoNotOptimize(slices);
    }
    state.counters["programmes"] = double(shape.channels) * shape.programmesPerChannel;
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_SportsGuideCut90Mb30Requests)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

class BenchKeepAll : public XmltvProgrammeFilter {
public:
    bool wants(const QString &, const QDateTime &, const QDateTime &) const override { return true; }
    std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                       const QString &text) const override
    {
        return XmltvProgramme{channel, start, stop, text};
    }
};

// The guide of the benchmarks above, written once to `path` (bench/xmltv-vs-xmllint hands the
// same file to xmllint).
bool writeBenchGuide(const QString &path)
{
    if (QFile::exists(path))
        return true;
    fakes::FakeGuideShape shape;
    shape.channels = 2000;
    shape.programmesPerChannel = 150;
    shape.footballEvery = 50;
    QFile out(path + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    auto make = fakes::fakeGuidePieces(shape, false, 64 * 1024);
    for (qint64 i = 0;; ++i) {
        auto piece = make(i);
        if (!piece)
            break;
        out.write(*piece);
    }
    out.close();
    return QFile::rename(out.fileName(), path);
}

} // namespace

// Every programme kept (aim: no slower than `xmllint --stream` on the same file, which
// bench/xmltv-vs-xmllint runs alternately with this). The guide is read from its file in 64 KB
// pieces inside the timing, as xmllint reads it; TAVORO_XMLTV_GUIDE names the file.
static void BM_XmltvGuide90MbKeepsAll(benchmark::State &state)
{
    const QByteArray env = qgetenv("TAVORO_XMLTV_GUIDE");
    const QString path = env.isEmpty() ? QStringLiteral("/tmp/tavoro-bench-guide.xml") : QString::fromLocal8Bit(env);
    if (!writeBenchGuide(path)) {
        state.SkipWithError("cannot write the guide");
        return;
    }
    auto filter = std::make_shared<BenchKeepAll>();
    qsizetype kept = 0;
    size_t digest = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the guide");
            return;
        }
        XmltvProgrammeScanner scanner(filter);
        QByteArray piece(64 * 1024, Qt::Uninitialized);
        for (qint64 n; (n = file.read(piece.data(), piece.size())) > 0;)
            scanner.add(QByteArrayView(piece.constData(), n));
        XmltvGuideRead read = scanner.finish();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        kept = read.programmes.size();
        digest = 0;
        for (const XmltvProgramme &p : read.programmes)
            digest = qHashMulti(digest, p.channel, p.start.toMSecsSinceEpoch(), p.stop.toMSecsSinceEpoch(), p.text);
        read = {}; // freeing the list is the caller's, after the scan
        state.ResumeTiming();
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["kept"] = double(kept);
    state.counters["median_s"] = seconds.empty() ? 0 : seconds[seconds.size() / 2];
    // the programmes kept, hashed outside the timing: a faster scan must keep the same ones
    state.counters["digest"] = double(digest & 0xffffffffu);
}
BENCHMARK(BM_XmltvGuide90MbKeepsAll)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
