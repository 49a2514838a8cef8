// Xtream catalogue download and decode against the loopback panel. Aims, on one core:
// - while a 50 MB live list is received and decoded, the event-loop thread is never blocked for
//   more than 16 ms; the same list decoded to records in under 250 ms of worker time;
// - a whole film list of 300,000 entries (about 150 MB) split into per-category lines in under
//   1 s of worker time, the event-loop thread never blocked for more than 16 ms, peak memory under
//   twice the result;
// - a category list just under the 32 MB in-memory answer cap, received and decoded to records,
//   adds under 100 MB at its peak.
#include "core/api/xtream_service.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "fake_xtream_panel.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <time.h>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

// TAVORO_BENCH_SCALE (0 < s <= 1) shrinks every input, so the whole program can be repeated
// quickly under the sanitizer; the aims are for the full size only.
double benchXtreamScale()
{
    static const double scale = [] {
        bool ok = false;
        const double s = qEnvironmentVariable("TAVORO_BENCH_SCALE").toDouble(&ok);
        return ok && s > 0 && s <= 1 ? s : 1.0;
    }();
    return scale;
}

qsizetype benchXtreamScaled(qsizetype n)
{
    return std::max<qsizetype>(1, qsizetype(double(n) * benchXtreamScale()));
}

fakes::FakeCatalogShape benchXtreamFilmShape()
{
    const int films = int(benchXtreamScaled(300000));
    return {"vod", films, std::min(600, films)};
}

// A live list of about `bytes` bytes, with the value kinds panels send.
QByteArray benchXtreamLiveList(qsizetype bytes)
{
    QByteArray out = "[";
    for (int i = 0; out.size() < bytes; ++i) {
        if (i > 0)
            out += ',';
        out += QJsonDocument(QJsonObject{{"num", i + 1},
                                         {"name", QStringLiteral("FR: Chaîne numéro %1 HD").arg(i)},
                                         {"stream_type", "live"},
                                         {"stream_id", i % 2 ? QJsonValue(i + 1000) : QJsonValue(QString::number(i + 1000))},
                                         {"stream_icon", QStringLiteral("http://logos.example/c%1.png").arg(i)},
                                         {"epg_channel_id", QStringLiteral("chan%1.fr").arg(i)},
                                         {"added", "1688000000"},
                                         {"is_adult", "0"},
                                         {"category_id", QString::number(i % 40)},
                                         {"custom_sid", ""},
                                         {"tv_archive", i % 3 ? 0 : 1},
                                         {"direct_source", ""},
                                         {"tv_archive_duration", "7"}})
                   .toJson(QJsonDocument::Compact);
    }
    out += ']';
    return out;
}

// The loopback panel's account, asked through the production client.
XtreamService benchXtreamServiceOf(const fakes::FakeXtreamPanel &panel)
{
    Credential credential;
    credential.serverUrl = panel.baseUrl();
    credential.username = panel.username();
    credential.password = panel.password();
    return XtreamService(std::make_shared<XtreamClient>(credential.baseUrl()), credential);
}

} // namespace

// Peak resident memory since the last reset, in MB (Linux: VmHWM, reset through clear_refs).
void benchXtreamResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double benchXtreamPeakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double benchXtreamRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Busy time of the calling thread; unlike wall time it does not grow while a loaded machine
// keeps the thread waiting for a processor.
qint64 benchXtreamThreadCpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The event-loop thread ticks every millisecond while the list downloads and decodes; the longest
// stretch between two ticks is how long the interface would have been frozen.
// worst_ui_busy_ms: the thread's own work in that stretch (the aim: at most 16 ms, under a frame);
// worst_ui_gap_ms: wall time, which on a loaded machine also holds time spent waiting for a processor.
static void BM_LiveListOf50MbKeepsEventLoopResponsive(benchmark::State &state)
{
    fakes::FakeXtreamPanel panel;
    panel.setRawAnswer(QStringLiteral("get_live_streams"), benchXtreamLiveList(benchXtreamScaled(state.range(0) * 1024 * 1024)));
    XtreamService service = benchXtreamServiceOf(panel);

    qint64 worstBusyUs = 0;
    qint64 worstGapMs = 0;
    qsizetype records = 0;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer wall;
        qint64 lastCpu = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (done)
                return;
            const qint64 cpu = benchXtreamThreadCpuUs();
            worstBusyUs = std::max(worstBusyUs, cpu - lastCpu);
            worstGapMs = std::max(worstGapMs, wall.restart());
            lastCpu = cpu;
        });
        QList<StreamItem> kept;
        auto run = [&]() -> QCoro::Task<> {
            auto request = service.getLiveStreams();
            kept = co_await request;
            done = true;
        };
        wall.start();
        lastCpu = benchXtreamThreadCpuUs();
        ticker.start();
        auto task = run();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        records = kept.size();
        state.PauseTiming();
        kept.clear();
        state.ResumeTiming();
    }
    state.counters["records"] = double(records);
    state.counters["worst_ui_busy_ms"] = double(worstBusyUs) / 1000.0;
    state.counters["worst_ui_gap_ms"] = double(worstGapMs);
    if (worstBusyUs > 16 * 1000)
        state.SkipWithError("the event-loop thread was busy for more than 16 ms at a stretch");
}
BENCHMARK(BM_LiveListOf50MbKeepsEventLoopResponsive)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(50);

// The 50 MB live list's body decoded to records on the calling thread (the worker's part).
static void BM_LiveList50MbDecodedToRecords(benchmark::State &state)
{
    const QByteArray body = benchXtreamLiveList(benchXtreamScaled(50 * 1024 * 1024));
    qsizetype records = 0;
    for (auto _ : state) {
        QList<StreamItem> items = decodeXtreamRecordList<StreamItem>(body);
        records = items.size();
        benchmark::DoNotOptimize(items.constData());
        state.PauseTiming();
        items = {};
        state.ResumeTiming();
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_LiveList50MbDecodedToRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole film list split and grouped on the calling thread (the worker's part).
static void BM_WholeFilmList300kSplit(benchmark::State &state)
{
    const fakes::FakeCatalogShape shape = benchXtreamFilmShape();
    const QByteArray body = fakes::fakeCatalogAnswer(shape, {});
    QSet<QString> ids;
    for (int c = 0; c < shape.categories; ++c)
        ids.insert(QString::number(shape.firstCategoryId + c));
    double resultMb = 0;
    double peakAboveInputMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = benchXtreamRssMb();
        benchXtreamResetPeak();
        state.ResumeTiming();
        auto whole = splitXtreamWholeListBytes(body, &xtreamRecordLine<Movie>, ids);
        state.PauseTiming();
        qint64 bytes = 0;
        for (const auto &lines : whole->byCategory)
            for (const XtreamWholeListLines::Place &place : lines.places)
                bytes += place.size + 1;
        resultMb = double(bytes) / (1024 * 1024);
        peakAboveInputMb = benchXtreamPeakMb() - before;
        whole.reset();
        state.ResumeTiming();
    }
    state.counters["input_MB"] = double(body.size()) / (1024 * 1024);
    state.counters["result_MB"] = resultMb;
    state.counters["peak_above_start_MB"] = peakAboveInputMb;
}
BENCHMARK(BM_WholeFilmList300kSplit)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same list downloaded from the loopback panel and split on a worker while it arrives.
static void BM_WholeFilmList300kFromThePanel(benchmark::State &state)
{
    CatalogComputeGate::instance().setLogSink([](const QString &) {});
    fakes::FakeXtreamPanel panel;
    const fakes::FakeCatalogShape shape = benchXtreamFilmShape();
    panel.setGeneratedCatalog(shape);
    XtreamService service = benchXtreamServiceOf(panel);
    QSet<QString> ids;
    for (int c = 0; c < shape.categories; ++c)
        ids.insert(QString::number(shape.firstCategoryId + c));

    qint64 worstBusyUs = 0;
    qint64 rows = 0;
    double peakMb = 0;
    for (auto _ : state) {
        const double before = benchXtreamRssMb();
        benchXtreamResetPeak();
        bool done = false;
        qint64 lastCpu = benchXtreamThreadCpuUs();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 cpu = benchXtreamThreadCpuUs();
            if (!done)
                worstBusyUs = std::max(worstBusyUs, cpu - lastCpu);
            lastCpu = cpu;
        });
        std::optional<XtreamWholeList> whole;
        auto run = [&]() -> QCoro::Task<> {
            auto request = service.getVodStreamsWhole(ids, 512 << 20);
            whole = co_await request;
            done = true;
        };
        ticker.start();
        auto task = run();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        rows = whole ? whole->totalRows : 0;
        peakMb = benchXtreamPeakMb() - before;
    }
    state.counters["rows"] = double(rows);
    state.counters["worst_ui_busy_ms"] = double(worstBusyUs) / 1000.0;
    state.counters["peak_above_start_MB"] = peakMb;
    if (worstBusyUs > 16 * 1000) {
        std::fprintf(stderr, "worst stretch on the event-loop thread: %.1f ms\n", double(worstBusyUs) / 1000.0);
        state.SkipWithError("the event-loop thread was busy for more than 16 ms at a stretch");
    }
}
BENCHMARK(BM_WholeFilmList300kFromThePanel)->Unit(benchmark::kMillisecond)->Iterations(1);

// A category list of about 30 MB, just under the cap of answers held in memory (the fake panel
// holds its own copy from before the peak's start).
static void BM_CategoryListNearTheCap(benchmark::State &state)
{
    fakes::FakeXtreamPanel panel;
    QByteArray list = "[";
    for (int i = 0; list.size() < benchXtreamScaled(30 << 20); ++i)
        list += (i ? "," : "") + QJsonDocument(QJsonObject{{"category_id", QString::number(i + 1)},
                                                            {"category_name", QStringLiteral("Catégorie %1").arg(i)},
                                                            {"parent_id", 0}})
                                      .toJson(QJsonDocument::Compact);
    list += ']';
    panel.setRawAnswer(QStringLiteral("get_live_categories"), list);
    XtreamService service = benchXtreamServiceOf(panel);
    qsizetype count = 0;
    double peakMb = 0;
    for (auto _ : state) {
        const double before = benchXtreamRssMb();
        benchXtreamResetPeak();
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            auto request = service.getLiveCategories();
            count = (co_await request).size();
            done = true;
        };
        auto task = run();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        peakMb = benchXtreamPeakMb() - before;
    }
    state.counters["answer_MB"] = double(list.size()) / (1 << 20);
    state.counters["categories"] = double(count);
    state.counters["peak_above_start_MB"] = peakMb;
}
BENCHMARK(BM_CategoryListNearTheCap)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
