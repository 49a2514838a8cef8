// Cold start: from exec of the TavoroTV binary to its first painted frame (the "[COLD] first
// frame" line), with a 100,000-title catalogue on disk that start-up must not read first.
// Aim: under 1 s on the reference machine. Runs under Xvfb (make bench).
// Two page-cache states: as the previous start left it, and with every file the app maps (its
// binary, libApp, Qt, libmpv, fonts...) and its data evicted first, as after a reboot. Eviction
// asks the kernel to drop the files' cached pages; pages another running process maps stay, so
// on a busy machine the second case is cold only for what nobody else uses.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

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

struct Start {
    bool found{false};
    double seconds{0};
    double reportedMs{0};
    double cpuMs{0};
    QStringList mappedFiles;
};

// User and system time of every thread of the process so far: on a busy machine it moves far
// less than the wall time.
double cpuMsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // the fields after the command name, which may hold spaces, start past its ")"
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// The files a running process maps (libraries, fonts, caches).
QStringList mappedFilesOf(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.indexOf(" /");
        if (slash > 0)
            files.insert(QString::fromUtf8(line.mid(slash + 1).trimmed()));
    }
    return files.values();
}

void evict(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void evictTree(const QString &root)
{
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        evict(it.next());
}

Start startApp(const QString &home, bool collectMaps)
{
    static const QRegularExpression firstFrame(QStringLiteral(R"(\[COLD\] first frame after (\d+) ms)"));
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("TAVORO_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9"));
    env.insert(QStringLiteral("TAVORO_AUDIO_OUTPUT"), QStringLiteral("null"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    app.start(QStringLiteral(TAVORO_APP_EXE), {});
    Start result;
    QByteArray seen;
    while (!result.found && clock.elapsed() < 20000 && app.state() != QProcess::NotRunning) {
        app.waitForReadyRead(50);
        seen += app.readAll();
        const auto m = firstFrame.match(QString::fromUtf8(seen));
        if (m.hasMatch()) {
            result.found = true;
            result.reportedMs = m.captured(1).toDouble();
            result.cpuMs = cpuMsOf(app.processId());
        }
    }
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    if (collectMaps && result.found) {
        // what the later frames and the sound load too
        QThread::msleep(1500);
        result.mappedFiles = mappedFilesOf(app.processId());
    }
    app.kill();
    app.waitForFinished(5000);
    return result;
}

void runStarts(benchmark::State &state, bool evictFirst)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    QTemporaryDir home;
    writeCatalogue(home.path() + QStringLiteral("/data"));
    QStringList mapped;
    if (evictFirst) {
        const Start probe = startApp(home.path(), true);
        if (!probe.found) {
            state.SkipWithError("no first frame reported");
            return;
        }
        mapped = probe.mappedFiles;
        mapped << QStringLiteral(TAVORO_APP_EXE);
    }
    double reported = 0;
    double cpu = 0;
    for (auto _ : state) {
        if (evictFirst) {
            for (const QString &file : mapped)
                evict(file);
            evictTree(home.path());
        }
        const Start start = startApp(home.path(), false);
        if (!start.found) {
            state.SkipWithError("no first frame reported");
            return;
        }
        reported = start.reportedMs;
        cpu += start.cpuMs;
        state.SetIterationTime(start.seconds);
    }
    state.counters["reported_ms"] = reported;
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    if (evictFirst)
        state.counters["evicted_files"] = double(mapped.size());
}

} // namespace

static void BM_ColdStartToFirstFrame(benchmark::State &state)
{
    runStarts(state, false);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ColdStartToFirstFrameEvictedCache(benchmark::State &state)
{
    runStarts(state, true);
}
BENCHMARK(BM_ColdStartToFirstFrameEvictedCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
