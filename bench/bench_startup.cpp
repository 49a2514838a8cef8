// Cold start: from exec of the TavoroTV binary to its first painted frame (the "[COLD] first
// frame" line), with a 100,000-title catalogue on disk that start-up must not read first.
// Aim: under 1 s on the reference machine. Runs under Xvfb (make bench).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTitles = 100000;

void writeCatalogue(const QString &dataHome)
{
    const QString folder = dataHome + QStringLiteral("/TavoroTV/TavoroTV/catalog/bench-profile");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/vod.jsonl"));
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < kTitles; ++i)
        file.write(QStringLiteral(R"({"stream_id":%1,"name":"Some movie title %1","category_id":"%2","container_extension":"mkv"})"
                                  "\n")
                       .arg(i)
                       .arg(i % 40)
                       .toUtf8());
}

} // namespace

static void BM_ColdStartToFirstFrame(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    QTemporaryDir home;
    writeCatalogue(home.path() + QStringLiteral("/data"));
    static const QRegularExpression firstFrame(QStringLiteral(R"(\[COLD\] first frame after (\d+) ms)"));
    double reported = 0;
    for (auto _ : state) {
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
        env.insert(QStringLiteral("TAVORO_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9"));
        env.insert(QStringLiteral("TAVORO_AUDIO_OUTPUT"), QStringLiteral("null"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(TAVORO_APP_EXE), {});
        QByteArray seen;
        bool found = false;
        while (!found && clock.elapsed() < 20000 && app.state() != QProcess::NotRunning) {
            app.waitForReadyRead(50);
            seen += app.readAll();
            const auto m = firstFrame.match(QString::fromUtf8(seen));
            if (m.hasMatch()) {
                found = true;
                reported = m.captured(1).toDouble();
            }
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        app.kill();
        app.waitForFinished(5000);
        if (!found) {
            state.SkipWithError("no first frame reported");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["reported_ms"] = reported;
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
