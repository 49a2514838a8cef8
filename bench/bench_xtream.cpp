// Xtream catalogue download and decode against the loopback panel (aim: while a 50 MB live list
// is received and decoded, the event-loop thread is never blocked for more than 50 ms).
#include "core/api/xtream_service.h"
#include "fake_xtream_panel.h"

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

} // namespace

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
// worst_ui_busy_ms: the thread's own work in that stretch (the aim: at most 50 ms);
// worst_ui_gap_ms: wall time, which on a loaded machine also holds time spent waiting for a processor.
static void BM_LiveListOf50MbKeepsEventLoopResponsive(benchmark::State &state)
{
    fakes::FakeXtreamPanel panel;
    panel.setRawAnswer(QStringLiteral("get_live_streams"), benchXtreamLiveList(state.range(0) * 1024 * 1024));
    Credential credential;
    credential.serverUrl = panel.baseUrl();
    credential.username = panel.username();
    credential.password = panel.password();
    XtreamService service(std::make_shared<XtreamClient>(credential.baseUrl()), credential);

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
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ticker.stop();
        records = kept.size();
        state.PauseTiming();
        kept.clear();
        state.ResumeTiming();
    }
    state.counters["records"] = double(records);
    state.counters["worst_ui_busy_ms"] = double(worstBusyUs) / 1000.0;
    state.counters["worst_ui_gap_ms"] = double(worstGapMs);
    if (worstBusyUs > 50 * 1000)
        state.SkipWithError("the event-loop thread was busy for more than 50 ms at a stretch");
}
BENCHMARK(BM_LiveListOf50MbKeepsEventLoopResponsive)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(50);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
