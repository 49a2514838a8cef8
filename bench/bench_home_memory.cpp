// The app's memory with a 100,000-film catalogue open on the home page, opened as the app opens
// it: sign in against the fake backend, pick the profile whose playlist is on a fake panel
// serving the films (with the panel's sample shows and channels), the catalogue downloaded and
// built, the home page shown. The fakes (with the fake TMDB) run as their own processes, so only
// the app is counted.
// Aims: peak resident memory under 380 MB ("peak_rss_MB"), under 340 MB once the page has
// settled ("settled_rss_MB"), the home page within 4 s ("home_s"). Needs a display: `make bench` runs it under Xvfb.
// TAVORO_BENCH_SHOTS=<folder> saves the settled page light and dark, in English and Arabic.
// TAVORO_BENCH_GAPS=<ms> prints each UI-thread stretch longer than that while the catalogue
// comes in and the page settles.
// TAVORO_BENCH_SMAPS=<file> saves the settled app's /proc/self/smaps there.
// TAVORO_BENCH_TRACE=1 prints each new peak with malloc's in-use and held heap, to tell what the
// app holds from what the allocator keeps, and the same once settled, and when each step of the
// start was reached. To list what the settled
// app holds, run it under heaptrack with TAVORO_BENCH_SETTLE_MS=45000 (the slowed app's jobs need
// the time) and TAVORO_BENCH_EXIT_SETTLED=1 (what is held then shows as never freed).
#include "app/app_entry.h"
#include "app/app_session.h"
#include "core/backend/backend_session_notifier.h"
#include "core/models/tmdb_image_host.h"
#include "core/storage/local_storage.h"
#include "features/intro/intro_sound.h"
#include "framework/router.h"
#include "framework/secret_store.h"
#include "frame_monitor.h"
#include "own_cache_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <thread>

namespace {

using namespace tavoro;

constexpr int kFilms = 100000;

double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Samples the resident size every 20 ms; with TAVORO_BENCH_TRACE set, prints each new peak
// with the heap in use and held by malloc at that moment.
class RssSampler {
public:
    RssSampler()
        : m_trace(qEnvironmentVariableIsSet("TAVORO_BENCH_TRACE"))
    {
        m_clock.start();
        m_thread = std::thread([this] {
            double peak = 0;
            while (!m_stop.load()) {
                const double rss = statusMb("VmRSS:");
                if (m_trace && rss > peak + 8) {
                    peak = rss;
                    const struct mallinfo2 mi = mallinfo2();
                    std::fprintf(stderr, "[RSS] t=%.2fs rss=%.0fMB anon=%.0fMB heap_in_use=%.0fMB heap_held=%.0fMB mmapped=%.0fMB\n",
                                 double(m_clock.elapsed()) / 1000.0, rss, statusMb("RssAnon:"),
                                 double(mi.uordblks + mi.hblkhd) / 1048576.0, double(mi.arena) / 1048576.0,
                                 double(mi.hblkhd) / 1048576.0);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~RssSampler()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    bool m_trace;
    QElapsedTimer m_clock;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Runs the event loop until `done` or the timeout.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return true;
}

QQuickItem *findVisibleItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findVisibleItem(child, name))
            return found;
    return nullptr;
}

// A fake from tools/ as a process; its first line carries "url=<address> port=".
class FakeProcess {
public:
    bool start(const QString &program, const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(program, args);
        return waitFor([&] {
            m_out += m_process.readAllStandardOutput();
            return m_out.contains(" port=") || m_process.state() == QProcess::NotRunning;
        }, 120000) && m_process.state() == QProcess::Running;
    }
    QString field(const QString &pattern) const
    {
        return QRegularExpression(pattern).match(QString::fromUtf8(m_out)).captured(1);
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    ~FakeProcess() { stop(); }

private:
    QProcess m_process;
    QByteArray m_out;
};

// Saves the settled home page light and dark, in English and Arabic, with the hero held on its
// first slide once its zoom has ended, so two builds' pictures can be compared.
void saveHomeShots(QQmlApplicationEngine &engine, QQuickWindow *window, const QString &folder)
{
    if (QObject *autoplay = window->contentItem()->findChild<QObject *>(QStringLiteral("heroAutoplay"))) {
        autoplay->setProperty("running", false);
        autoplay->parent()->setProperty("index", 0);
    }
    QDir().mkpath(folder);
    for (const char *language : {"en", "ar"}) {
        for (const bool light : {true, false}) {
            QQmlComponent set(&engine);
            set.setData(QStringLiteral("import QtQml\nimport TavoroTV.Shared\nimport TavoroTV.L10n\n"
                                       "QtObject { Component.onCompleted: { AppTheme.isLight = %1; "
                                       "LanguageController.languageMode = \"%2\" } }")
                            .arg(light ? QStringLiteral("true") : QStringLiteral("false"), QString::fromLatin1(language))
                            .toUtf8(),
                        QUrl());
            std::unique_ptr<QObject> done(set.create());
            if (!done)
                std::fprintf(stderr, "%s\n", qPrintable(set.errorString()));
            waitFor([] { return false; }, 14000);
            window->grabWindow().save(folder + QStringLiteral("/home-%1-%2.png")
                                                   .arg(QString::fromLatin1(language),
                                                        light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
    }
}

void BM_HomeWithCatalogue100kMemory(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    const QString tools = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    // the panel's sample clip is made once with ffmpeg and kept
    const QString media = QDir::tempPath() + QStringLiteral("/tavoro-bench-media");
    FakeProcess panel;
    if (!panel.start(tools + QStringLiteral("/tavoro_fake_panel"),
                     {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--media-dir"), media,
                      QStringLiteral("--films"), QString::number(kFilms)})) {
        state.SkipWithError("the fake panel did not start (build tavoro_fake_panel)");
        return;
    }
    const QString panelUrl = panel.field(QStringLiteral("url=(\\S+)"));
    FakeProcess backend;
    if (!backend.start(tools + QStringLiteral("/tavoro_fake_backend"),
                       {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--demo"),
                        QStringLiteral("--panel-url"), panelUrl})) {
        state.SkipWithError("the fake backend did not start (build tavoro_fake_backend)");
        return;
    }
    FakeProcess tmdb;
    if (!tmdb.start(tools + QStringLiteral("/tavoro_fake_tmdb"), {QStringLiteral("--port"), QStringLiteral("0")})) {
        state.SkipWithError("the fake TMDB did not start (build tavoro_fake_tmdb)");
        return;
    }
    QTemporaryDir home;
    // the metadata and its artwork from the fake, never from the internet
    qputenv("TAVORO_TMDB_URL", tmdb.field(QStringLiteral("url=(\\S+)")).toUtf8());
    setTmdbImageBaseUrl(tmdb.field(QStringLiteral("url=(\\S+)")));
    qputenv("TAVORO_BACKEND_URL", backend.field(QStringLiteral("url=(\\S+)")).toUtf8());
    qputenv("TAVORO_AUDIO_OUTPUT", "null");
    // the intro's sound plays through its player program, as built beside the fakes
    IntroSound::setPlayerProgram(tools + QStringLiteral("/tavoro-intro-sound"));
    fw::MemorySecretStore secrets;
    fw::SecretStore::setInstance(&secrets);

    double peakMb = 0, settledMb = 0, homeSeconds = 0, catalogueSeconds = 0, longestGapMs = 0;
    RssSampler sampler;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<tavoro::AppSession> session = tavoro::openAppSession(home.path());
        QQmlApplicationEngine engine;
        if (!tavoro::loadRoot(engine, *session)) {
            state.SkipWithError("the root window did not load");
            break;
        }
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QTest::qWaitForWindowExposed(window);
        tavoro::AppBootstrap &bootstrap = session->bootstrap();
        bootstrap.start();
        fw::Router *router = nullptr;
        const auto step = [&clock](const char *what) {
            if (qEnvironmentVariableIsSet("TAVORO_BENCH_TRACE"))
                std::fprintf(stderr, "[STEP] t=%.3fs %s\n", double(clock.elapsed()) / 1000.0, what);
        };
        if (!waitFor([&] { return bootstrap.introFinished() && (router = bootstrap.router()); }, 20000)) {
            state.SkipWithError("the intro did not finish");
            break;
        }
        // signs in through the backend client, as the sign-in screen does
        bool signedIn = false;
        auto login = [](tavoro::AppSession *s, QString email, QString password, bool *ok) -> QCoro::Task<> {
            co_await s->container().read(tavoro::backendSessionProvider.notifier()).login(email, password);
            *ok = true;
        };
        auto task = login(session.get(), backend.field(QStringLiteral("email=(\\S+)")),
                          backend.field(QStringLiteral("password=(\\S+)")), &signedIn);
        if (!waitFor([&] { return signedIn && router->path() == QStringLiteral("/select-profile"); }, 20000)) {
            state.SkipWithError("sign-in did not reach the profile picker");
            break;
        }
        // the demo playlist is on the account's first profile
        QQuickItem *circle = nullptr;
        const auto findCircle = [&] {
            const auto profiles = session->storage().getViewerProfiles();
            circle = profiles.isEmpty() ? nullptr
                                        : findVisibleItem(window->contentItem(), QStringLiteral("profileCircle-") + profiles.first().id);
            return circle != nullptr;
        };
        step("intro ended, signed in");
        waitFor(findCircle, 20000);
        step("profile circle found");
        // new circles are placed at the window's next polish; until then they sit where the row
        // starts, under the add circle, and a click there adds a profile instead of opening one
        std::atomic<int> frames{0};
        const auto counted = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; },
                                              Qt::DirectConnection);
        // a still window draws one frame per request: each poll asks for one (asked once, the
        // second frame came only when something else moved, and half the starts waited 5 s)
        waitFor([&] {
            window->update();
            return frames.load() >= 2;
        }, 5000);
        QObject::disconnect(counted);
        step("two frames drawn");
        findCircle();
        if (!circle) {
            state.SkipWithError("no profile to open");
            break;
        }
        QTest::mouseClick(window, Qt::LeftButton, {},
                          circle->mapToScene(QPointF(circle->width() / 2, circle->height() / 2)).toPoint());
        if (!waitFor([&] { return router->path() == QStringLiteral("/"); }, 60000)) {
            state.SkipWithError("the home page did not open");
            break;
        }
        homeSeconds = double(clock.elapsed()) / 1000.0;
        // the UI thread's stretches while the catalogue comes in and the page takes it
        // (TAVORO_BENCH_GAPS=<ms>: each one longer, with its time, beside the app's log)
        tavoro::testing::FrameMonitor monitor(window);
        if (const int gapsFrom = qEnvironmentVariableIntValue("TAVORO_BENCH_GAPS"); gapsFrom > 0)
            monitor.logGaps(gapsFrom, [&clock](double gapMs) {
                std::fprintf(stderr, "[GAP] t=%.3fs ui_thread_gap=%.1fms\n", double(clock.elapsed()) / 1000.0, gapMs);
            });
        monitor.begin(QStringLiteral("home: catalogue in and settled"));
        // the catalogue is in when the films' derived files are written
        const auto built = [&] {
            QDirIterator it(home.path(), {QStringLiteral("*movies_canonical.jsonl")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                if (QFileInfo(it.next()).size() > 0)
                    return true;
            return false;
        };
        if (!waitFor(built, 180000)) {
            state.SkipWithError("the catalogue was not built");
            break;
        }
        catalogueSeconds = double(clock.elapsed()) / 1000.0;
        // the home page takes the new catalogue (its rails, search and recommendations are made
        // on workers) and settles: at least five seconds, then until the peak has held for three
        // (TAVORO_BENCH_SETTLE_MS waits longer, for a run slowed by a profiler)
        waitFor([] { return false; }, qEnvironmentVariableIntValue("TAVORO_BENCH_SETTLE_MS") > 0
                                          ? qEnvironmentVariableIntValue("TAVORO_BENCH_SETTLE_MS")
                                          : 5000);
        QElapsedTimer held;
        held.start();
        double lastPeak = statusMb("VmHWM:");
        waitFor([&] {
            if (const double now = statusMb("VmHWM:"); now > lastPeak + 1) {
                lastPeak = now;
                held.restart();
            }
            return held.elapsed() > 3000;
        }, 60000);
        const tavoro::testing::FrameReport settling = monitor.end();
        std::fprintf(stderr, "%s\n", qPrintable(settling.line()));
        longestGapMs = settling.longestGapMs;
        peakMb = statusMb("VmHWM:");
        settledMb = statusMb("VmRSS:");
        if (qEnvironmentVariableIsSet("TAVORO_BENCH_TRACE")) {
            const struct mallinfo2 mi = mallinfo2();
            std::fprintf(stderr, "[SETTLED] rss=%.0fMB anon=%.0fMB files=%.0fMB heap_in_use=%.0fMB heap_held=%.0fMB mmapped=%.0fMB\n",
                         settledMb, statusMb("RssAnon:"), statusMb("RssFile:"),
                         double(mi.uordblks + mi.hblkhd) / 1048576.0, double(mi.arena) / 1048576.0,
                         double(mi.hblkhd) / 1048576.0);
        }
        // TAVORO_BENCH_SMAPS=<file> keeps the settled app's mappings, to tell which libraries it holds
        if (const QString smaps = qEnvironmentVariable("TAVORO_BENCH_SMAPS"); !smaps.isEmpty()) {
            QFile in(QStringLiteral("/proc/self/smaps")), out(smaps);
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(in.readAll());
        }
        // TAVORO_BENCH_SHOTS=<folder> saves pictures of the settled page there (after measuring)
        if (const QString shots = qEnvironmentVariable("TAVORO_BENCH_SHOTS"); !shots.isEmpty())
            saveHomeShots(engine, window, shots);
        // TAVORO_BENCH_EXIT_SETTLED=1 ends the process here, so a heap profiler (heaptrack) lists
        // what the settled app holds as never freed
        if (qEnvironmentVariableIsSet("TAVORO_BENCH_EXIT_SETTLED")) {
            std::fprintf(stderr, "peak_rss_MB=%.0f settled_rss_MB=%.0f\n", peakMb, settledMb);
            for (FakeProcess *fake : {&panel, &backend, &tmdb})
                fake->stop();
            std::exit(0);
        }
        window->hide();
        QCoreApplication::sendPostedEvents();
    }
    fw::SecretStore::setInstance(nullptr);
    state.counters["peak_rss_MB"] = peakMb;
    state.counters["settled_rss_MB"] = settledMb;
    state.counters["home_s"] = homeSeconds;
    state.counters["catalogue_s"] = catalogueSeconds;
    state.counters["longest_ui_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_HomeWithCatalogue100kMemory)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    const OwnCacheHome cacheHome;
    tavoro::prepareProcess();
    cacheHome.shareCompiledShaders();
    QGuiApplication app(argc, argv);
    tavoro::prepareViews();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
