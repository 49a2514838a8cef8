// The live TV screen in a real window over 20,000 channels in one category (and 3,000 in
// another, and 3,000 with logos in a third): how long the logo grid and the guide take to open and to switch category, the frame
// time of a smooth scroll with the delegates reused, the guide requests while scrolling (never
// more than four at once, none for a channel that was never on screen), and one keystroke of the
// live search; over the channels with logos, the frame at rest and while scrolling. A run over a target prints it and exits with 1.
#include "app/app_entry.h"
#include "bench_folder.h"
#include "bench_wait.h"
#include "core/api/xtream_providers.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/models/fuzzy_search.h"
#include "core/search/search_query_state.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "fake_xtream_panel.h"
#include "screen_frames.h"
#include "features/live/live_channel_cells.h"
#include "features/live/short_epg_cells.h"
#include "frame_monitor.h"
#include "perf_control.h"
#include "framework/cell_list_model.h"
#include "framework/secret_store.h"
#include "shared/app_theme.h"
#include "window_bench_main.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSurfaceFormat>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

// Qt's object hooks (the table debuggers use): the bench counts the objects made while scrolling.
extern quintptr qtHookData[];

namespace {
// Called by Qt's xcb GL integration for every frame's present: the bench takes the time on each
// side, so what Qt hands to the GL driver after the scene's commands are recorded (the GL
// submission) reads apart from the software rasteriser's work, which Mesa does in this call
// when LP_NUM_THREADS=0 (and waits for otherwise), and the copy of the frame to the X server.
std::function<void(bool)> g_swapHook;
}

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(void *display, unsigned long drawable)
{
    using Swap = void (*)(void *, unsigned long);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (g_swapHook)
        g_swapHook(true);
    real(display, drawable);
    if (g_swapHook)
        g_swapHook(false);
}

namespace {

using namespace tavoro;

constexpr int kBig = 20000;
constexpr int kSmall = 3000;
constexpr int kLogos = 3000;
// distinct pictures the panel serves for the logos (each channel has its own address)
constexpr int kLogoPictures = 16;
constexpr double kOpenTargetMs = 150;
constexpr double kSwitchTargetMs = 100;
constexpr double kKeystrokeTargetMs = 8;

const char *const kWindowQml = R"(
import QtQuick
import QtQuick.Window
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

Window {
    width: 1920; height: 1080; visible: true
    color: Theme.background
    property alias page: page
    LiveScreen {
        id: page
        anchors.fill: parent
        focus: true
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
    }
}
)";

QList<StreamItem> channels(const QString &baseUrl)
{
    static const QStringList words{"News", "Sport", "Cinema", "Kids", "Music", "Docs", "Series", "Weather", "Food", "Travel"};
    QList<StreamItem> out;
    out.reserve(kBig + kSmall + kLogos);
    for (int i = 0; i < kBig + kSmall + kLogos; ++i) {
        StreamItem s;
        s.streamId = 10000 + i;
        s.name = QStringLiteral("%1 %2 %3").arg(words[i % words.size()], words[(i / 10) % words.size()]).arg(i);
        s.categoryId = i < kBig ? QStringLiteral("big") : i < kBig + kSmall ? QStringLiteral("small") : QStringLiteral("logos");
        if (i >= kBig + kSmall)
            s.streamIcon = QStringLiteral("%1/bench-logos/%2.png").arg(baseUrl).arg(s.streamId);
        s.added = 1700000000 + i;
        out.append(s);
    }
    return out;
}

// The GUI thread's CPU time: the app's work and the software renderer's (the basic render loop
// draws on this thread), without the waits a loaded machine adds to the wall time.
// A channel logo as panels serve them: a coloured plate with the channel's initials, one of a few
// colours, so the tiles take different tints.
QByteArray logoPng(int picture)
{
    QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(picture * 360 / kLogoPictures, 190, 210));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(8, 8, 224, 144), 28, 28);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(58);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(QChar(u'A' + picture)) + QChar(u'Z' - picture));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Asks the window for a frame and runs the event loop until it is on screen.
void drawOneFrame(QQuickWindow *window)
{
    bool swapped = false;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->update();
    // what was handed to deleteLater goes as in the app's loop (processEvents alone never deletes it)
    while (!swapped) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QObject::disconnect(c);
}

bool g_failed = false;
void over(const char *what, double value, double target)
{
    if (value <= target)
        return;
    std::fprintf(stderr, "bench_live: %s took %.1f ms (target %.0f ms)\n", what, value, target);
    g_failed = true;
}

// Objects made on any thread, counted through Qt's object hook.
std::atomic<long> g_objectsMade{0};
quintptr g_nextObjectHook = 0;
// With BENCH_LIVE_OBJECT_CLASSES set, the scroll benches say where the objects made on the GUI
// thread come from: the constructors and callers above QObject's, as an object under
// construction has no class of its own yet.
std::atomic<bool> g_tallyClasses{false};
std::thread::id g_guiThread;
std::atomic<long> g_madeElsewhere{0};
using MadeAt = std::array<void *, 7>;
std::vector<MadeAt> g_madeAt;
void countObject(QObject *object)
{
    g_objectsMade.fetch_add(1, std::memory_order_relaxed);
    if (g_tallyClasses) {
        if (std::this_thread::get_id() == g_guiThread) {
            MadeAt frames{};
            backtrace(frames.data(), int(frames.size()));
            g_madeAt.push_back(frames);
        } else {
            ++g_madeElsewhere;
        }
    }
    if (g_nextObjectHook)
        reinterpret_cast<void (*)(QObject *)>(g_nextObjectHook)(object);
}
QByteArray symbolAt(void *address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname)
        return QByteArray::number(quintptr(address), 16);
    int status = 0;
    char *readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    QByteArray name = status == 0 && readable ? QByteArray(readable) : QByteArray(info.dli_sname);
    std::free(readable);
    const int paren = name.indexOf('(');
    return paren > 0 ? name.left(paren) : name;
}
void printTally(const char *bench, int frames)
{
    QHash<QByteArray, long> tally;
    QHash<void *, QByteArray> names;
    for (const MadeAt &at : g_madeAt) {
        QByteArray key;
        // 0: this hook, 1: QObject's constructor
        for (std::size_t i = 2; i < at.size() && at[i]; ++i) {
            auto it = names.find(at[i]);
            if (it == names.end())
                it = names.insert(at[i], symbolAt(at[i]));
            key += (i > 2 ? " < " : "") + *it;
        }
        tally[key] += 1;
    }
    std::vector<std::pair<long, QByteArray>> rows;
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        rows.emplace_back(it.value(), it.key());
    std::sort(rows.rbegin(), rows.rend());
    std::fprintf(stderr, "%s: objects made on the GUI thread past the first screen, a frame (%d frames); elsewhere %.2f\n",
                 bench, frames, double(g_madeElsewhere.load()) / std::max(1, frames));
    for (const auto &[n, name] : rows)
        std::fprintf(stderr, "  %7.2f %s\n", double(n) / std::max(1, frames), name.constData());
    g_madeAt.clear();
    g_madeElsewhere.store(0);
}
// Qt's index of the hook called from every QObject's constructor
constexpr int kAddObjectHook = 3;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
double percentile90(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 9 / 10)];
}

// One frame's time on the GUI thread (the basic render loop makes the whole frame there), step
// by step, in wall and the thread's CPU time:
// - move: the view follows a new contentY (delegates pooled, reused and bound to their rows);
// - polish: from the window's update request to afterAnimating (events, the items' polish, the
//   view's layout);
// - sync: to afterSynchronizing (the items' nodes take their new state);
// - prepare: to afterRendering (the renderer's batches, its uploads and the layers it renders,
//   recorded as commands, none sent to GL yet);
// - submit: to glXSwapBuffers (Qt's RHI sends the recorded commands to GL: the driver's state
//   checks, vertex work and binning, which a GPU's driver pays in part);
// - present: inside glXSwapBuffers (llvmpipe rasterises there, or waits for its threads, and the
//   frame is copied to the X server).
// - between: the GUI thread's CPU time from the last frame's swap to this frame's move or update
//   (deferred deletes of the delegates a view let go, timers, replies), CPU time only; taken on
//   scroll frames, as a resting frame's wait for its update request is the bench polling.
// move..prepare and between are what Qt and the app pay whatever draws the pixels; no glFinish is
// added, so the rasteriser's work stays in present.
class FrameSteps : public QObject
{
public:
    enum Step { Move, Polish, Sync, Prepare, Submit, Present, Between, Steps };
    struct Frame {
        std::array<double, Steps> wall{};
        std::array<double, Steps> cpu{};
        double ours() const { return wall[Move] + wall[Polish] + wall[Sync] + wall[Prepare]; }
        // the frame's work without the wait for its update request (the platform's timer, about 5 ms,
        // which a display-paced window does not wait)
        double busy() const { return ours() + wall[Submit] + wall[Present]; }
        double oursCpu() const { return cpu[Move] + cpu[Polish] + cpu[Sync] + cpu[Prepare] + cpu[Between]; }
    };

    void follow(QQuickWindow *window)
    {
        window->installEventFilter(this);
        QObject::connect(window, &QQuickWindow::afterAnimating, this, [this] { mark(Polish); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterSynchronizing, this, [this] { mark(Sync); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterRendering, this, [this] { mark(Prepare); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, this, [this] { frameDone(); }, Qt::DirectConnection);
        g_swapHook = [this](bool entering) {
            m_presentSeen = true;
            mark(entering ? Submit : Present);
        };
        m_clock.start();
    }
    // The next frame's move: the time until moved() is its own step.
    void moving() { restart(true); }
    void moved() { mark(Move); }

    void startRecording()
    {
        m_frames.clear();
        m_recording = true;
    }
    std::vector<Frame> stopRecording()
    {
        m_recording = false;
        return std::move(m_frames);
    }
    // the last frame recorded, or none
    const Frame *lastFrame() const { return m_frames.empty() ? nullptr : &m_frames.back(); }
    // the frame swapped last, recorded or not
    const Frame &swappedFrame() const { return m_swapped; }
    // false when the GL integration never called the hooked present (then submit holds it)
    bool presentSeen() const { return m_presentSeen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            restart(false);
        return QObject::eventFilter(watched, event);
    }

private:
    void restart(bool sinceSwap)
    {
        m_lastWall = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuMs();
        if (sinceSwap && m_swappedCpu >= 0)
            m_current.cpu[Between] += m_lastCpu - m_swappedCpu;
        m_swappedCpu = -1;
    }
    void mark(Step step)
    {
        const qint64 wall = m_clock.nsecsElapsed();
        const double cpu = threadCpuMs();
        m_current.wall[step] += double(wall - m_lastWall) / 1e6;
        m_current.cpu[step] += cpu - m_lastCpu;
        m_lastWall = wall;
        m_lastCpu = cpu;
    }
    void frameDone()
    {
        if (m_recording)
            m_frames.push_back(m_current);
        m_swapped = m_current;
        m_current = Frame{};
        m_swappedCpu = threadCpuMs();
    }

    QElapsedTimer m_clock;
    qint64 m_lastWall{0};
    double m_lastCpu{0};
    double m_swappedCpu{-1};
    Frame m_current;
    Frame m_swapped;
    std::vector<Frame> m_frames;
    bool m_recording{false};
    bool m_presentSeen{false};
};

// The steps' medians as the bench's counters.
void reportSteps(benchmark::State &state, const std::vector<FrameSteps::Frame> &frames, bool presentSeen)
{
    const auto column = [&](auto pick) {
        std::vector<double> values;
        values.reserve(frames.size());
        for (const FrameSteps::Frame &f : frames)
            values.push_back(pick(f));
        return values;
    };
    const auto ours = column([](const FrameSteps::Frame &f) { return f.ours(); });
    state.counters["qt_app_ms"] = median(ours);
    const auto busy = column([](const FrameSteps::Frame &f) { return f.busy(); });
    state.counters["busy_ms_per_frame"] = median(busy);
    state.counters["busy_p90_ms"] = percentile90(busy);
    // Whether the frames' work fits the display's refresh (the rasterising is this machine's
    // software renderer, spread over LP_NUM_THREADS; a GPU does that part): a share, not a pass
    // or fail, as it follows the cores the run is given.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double interval = 1000.0 / (screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0);
    state.counters["display_interval_ms"] = interval;
    state.counters["frames_within_interval"] =
        busy.empty() ? 0 : double(std::count_if(busy.begin(), busy.end(), [interval](double ms) { return ms <= interval; })) / double(busy.size());
    state.counters["qt_app_p90_ms"] = percentile90(ours);
    // with the CPU time between frames
    state.counters["qt_app_cpu_ms"] = median(column([](const FrameSteps::Frame &f) { return f.oursCpu(); }));
    state.counters["between_frames_cpu_ms"] = median(column([](const FrameSteps::Frame &f) { return f.cpu[FrameSteps::Between]; }));
    state.counters["move_ms"] = median(column([](const FrameSteps::Frame &f) { return f.wall[FrameSteps::Move]; }));
    state.counters["polish_ms"] = median(column([](const FrameSteps::Frame &f) { return f.wall[FrameSteps::Polish]; }));
    state.counters["sync_ms"] = median(column([](const FrameSteps::Frame &f) { return f.wall[FrameSteps::Sync]; }));
    state.counters["prepare_ms"] = median(column([](const FrameSteps::Frame &f) { return f.wall[FrameSteps::Prepare]; }));
    state.counters["gl_submit_ms"] = median(column([](const FrameSteps::Frame &f) { return f.wall[FrameSteps::Submit]; }));
    state.counters["gl_submit_cpu_ms"] = median(column([](const FrameSteps::Frame &f) { return f.cpu[FrameSteps::Submit]; }));
    if (presentSeen) {
        state.counters["raster_present_ms"] = median(column([](const FrameSteps::Frame &f) { return f.wall[FrameSteps::Present]; }));
        state.counters["raster_present_cpu_ms"] = median(column([](const FrameSteps::Frame &f) { return f.cpu[FrameSteps::Present]; }));
    }
    state.counters["frames_timed"] = double(frames.size());
    // llvmpipe's rasteriser threads (0: it rasterises on the GUI thread in the present)
    state.counters["lp_threads"] = qEnvironmentVariableIsSet("LP_NUM_THREADS") ? qEnvironmentVariableIntValue("LP_NUM_THREADS") : -1;
}

// Puts the view y below its origin and waits for the frame that shows it.
void scrollAndShow(QQuickWindow *window, FrameSteps &steps, QQuickItem *view, qreal y)
{
    bool swapped = false;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    steps.moving();
    view->setProperty("contentY", y + view->property("originY").toReal());
    steps.moved();
    window->update();
    // what was handed to deleteLater goes as in the app's loop (processEvents alone never deletes it)
    while (!swapped) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QObject::disconnect(c);
}

struct LiveBench {
    BenchFolder dir;
    fw::MemorySecretStore secrets;
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    fakes::FakeXtreamPanel panel;
    std::unique_ptr<fw::ProviderContainer> cells;
    QQmlApplicationEngine engine;
    QQuickWindow *window{nullptr};
    QQuickItem *page{nullptr};
    QObject *vm{nullptr};
    FrameSteps steps;

    LiveBench()
    {
        fw::SecretStore::setInstance(&secrets);
        benchWait(LocalStorage::init(dir.path()));
        storage->setActiveProfileScope(QStringLiteral("bench"));
        panel.useDemoLiveCatalogue();
        servePictures();
        const QList<StreamItem> list = channels(panel.baseUrl());
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(storage),
            liveStreamsCatalogRawProvider.overrideWithValue(list),
            liveStreamsCatalogProvider.overrideWithValue(list),
            liveCategoriesProvider.overrideWithValue({Category{QStringLiteral("big"), QStringLiteral("Big"), {}},
                                                      Category{QStringLiteral("small"), QStringLiteral("Small"), {}},
                                                      Category{QStringLiteral("logos"), QStringLiteral("Logos"), {}}}),
        });
        Credential credential;
        credential.serverUrl = panel.baseUrl();
        credential.username = panel.username();
        credential.password = panel.password();
        cells->read(credentialProvider.notifier()).set(credential);
        // as the app's engine is made
        prepareEngine(engine, *cells);
        QQmlComponent component(&engine);
        component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/bench/LiveWindow.qml")));
        window = qobject_cast<QQuickWindow *>(component.create());
        if (!window) {
            std::fprintf(stderr, "bench_live: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        if (!QTest::qWaitForWindowExposed(window))
            std::exit(2);
        page = window->property("page").value<QQuickItem *>();
        vm = page->property("vm").value<QObject *>();
        followRendering();
        steps.follow(window);
        g_nextObjectHook = qtHookData[kAddObjectHook];
        qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&countObject);
        g_guiThread = std::this_thread::get_id();
    }

    void servePictures()
    {
        std::vector<QByteArray> pictures;
        for (int i = 0; i < kLogoPictures; ++i)
            pictures.push_back(logoPng(i));
        panel.routeRegex("GET", QRegularExpression(QStringLiteral("^/bench-logos/(\\d+)\\.png$")),
                         [pictures](const fakes::FakeRequest &request) {
                             return fakes::FakeReply::bytes(pictures[request.captures.value(1).toInt() % kLogoPictures], "image/png");
                         });
    }

    // The renderer's share of the wall time: from the start of each frame's rendering to its
    // swap (under Xvfb's software GL most of a frame). Wall time less this is the app's own work:
    // cells, rows, the view's layout and delegates, and the sync of their nodes.
    QElapsedTimer clock;
    qint64 renderingSince{-1};
    qint64 renderedNs{0};
    // While a select waits for its rows: the row list, how many it waits for, how many the
    // frame being drawn has (its tiles are made in that frame's polish, before the sync), and
    // when a frame with all of them first went on screen.
    QObject *awaitedRows{nullptr};
    int awaitedCount{-1};
    int syncedCount{-1};
    qint64 shownWithRowsNs{-1};
    void followRendering()
    {
        clock.start();
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [this] {
            syncedCount = awaitedRows ? awaitedRows->property("count").toInt() : -1;
        }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::beforeRendering, window, [this] { renderingSince = clock.nsecsElapsed(); },
                         Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            if (renderingSince >= 0 && qEnvironmentVariableIsSet("BENCH_LIVE_FRAMES"))
                std::fprintf(stderr, "  frame at %.1f ms, rendered in %.1f ms\n", double(renderingSince) / 1e6,
                             double(clock.nsecsElapsed() - renderingSince) / 1e6);
            if (renderingSince >= 0)
                renderedNs += clock.nsecsElapsed() - renderingSince;
            renderingSince = -1;
            if (awaitedRows && syncedCount == awaitedCount && shownWithRowsNs < 0)
                shownWithRowsNs = clock.nsecsElapsed();
        }, Qt::DirectConnection);
    }

    QQuickItem *view() const
    {
        auto *content = page->findChild<QObject *>(QStringLiteral("liveContent"));
        auto *loaded = content ? content->property("item").value<QQuickItem *>() : nullptr;
        return loaded ? loaded->property("view").value<QQuickItem *>() : nullptr;
    }
    // The tiles the logo grid has made, on its cells or spare; -1 without a grid.
    int tilesMade() const
    {
        auto *content = page->findChild<QObject *>(QStringLiteral("liveContent"));
        auto *loaded = content ? content->property("item").value<QQuickItem *>() : nullptr;
        const QVariant made = loaded ? loaded->property("tilesMade") : QVariant();
        return made.isValid() ? made.toInt() : -1;
    }
    // Waits for a frame on screen after which the view lists `count` rows.
    void frameWith(int count)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QQuickItem *v = view();
            if (v && v->property("count").toInt() == count)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waited.elapsed() > 20000) {
                std::fprintf(stderr, "bench_live: no view of %d rows (view %s, rows %d, loading %d)\n", count,
                             v ? qPrintable(v->objectName()) : "none", v ? v->property("count").toInt() : -1,
                             vm->property("loading").toBool());
                std::fprintf(stderr, "bench_live: rows %d\n", vm->property("channels").value<QObject *>()->property("count").toInt());
                std::exit(2);
            }
        }
        drawOneFrame(window);
    }
    // Waits until the window draws no frame by itself for a while (the logos and their tints have
    // come and their fades have ended), at most 20 s.
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            int frames = 0;
            const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
            QTest::qWait(500);
            QObject::disconnect(c);
            if (frames == 0 || waited.elapsed() > 20000)
                return;
        }
    }
    double rowsMs{0};
    // when the last select's list took its rows (-1: not seen)
    double rowsInMs{-1};
    // the last select's wall time less its frames' rendering
    double appMs{0};
    // the last select's CPU time on the GUI thread
    double cpuMs{0};
    double select(const QString &category, int count)
    {
        QElapsedTimer timer;
        timer.start();
        const qint64 startNs = clock.nsecsElapsed();
        const double cpuBefore = threadCpuMs();
        const qint64 renderedBefore = renderedNs;
        awaitedRows = vm->property("channels").value<QObject *>();
        awaitedCount = count;
        shownWithRowsNs = -1;
        if (qEnvironmentVariableIsSet("BENCH_LIVE_FRAMES"))
            std::fprintf(stderr, "select %s at %.1f ms\n", qPrintable(category), double(clock.nsecsElapsed()) / 1e6);
        cells->read(selectedLiveCategoryProvider.notifier()).select(category);
        if (qEnvironmentVariableIsSet("BENCH_LIVE_FRAMES"))
            std::fprintf(stderr, "  selected at %.1f ms\n", double(clock.nsecsElapsed()) / 1e6);
        QObject *rows = vm->property("channels").value<QObject *>();
        // when the model took the rows: an event pass that brings them may go on to draw them
        qint64 rowsCameNs = rows->property("count").toInt() == count ? timer.nsecsElapsed() : -1;
        int tilesAtRows = tilesMade();
        QObject watcher;
        QObject::connect(qobject_cast<fw::CellListModel *>(rows), &fw::CellListModel::countChanged, &watcher, [&] {
            if (rowsCameNs < 0 && rows->property("count").toInt() == count) {
                rowsCameNs = timer.nsecsElapsed();
                tilesAtRows = tilesMade();
            }
        });
        while (rows->property("count").toInt() != count)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        rowsMs = double(timer.nsecsElapsed()) / 1e6;
        rowsInMs = rowsCameNs >= 0 ? double(rowsCameNs) / 1e6 : -1;
        // the rows may have come within an event pass that also drew their first frame: that
        // frame is the open's end, not one more asked for after it
        if (shownWithRowsNs < 0)
            frameWith(count);
        const double ms = shownWithRowsNs >= 0 ? double(shownWithRowsNs - startNs) / 1e6 : double(timer.nsecsElapsed()) / 1e6;
        awaitedRows = nullptr;
        awaitedCount = -1;
        appMs = ms - double(renderedNs - renderedBefore) / 1e6;
        cpuMs = threadCpuMs() - cpuBefore;
        if (qEnvironmentVariableIsSet("BENCH_LIVE_VERBOSE")) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            const double endMono = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
            // the monotonic clock's span picks the open out of a profile taken with `perf record -k CLOCK_MONOTONIC`
            std::fprintf(stderr, "select %s: rows %.1f ms, frame %.1f ms (app %.1f ms, cpu %.1f ms), rows came at %.1f ms, tiles %d at the rows, %d after, "
                         "last frame polish %.1f sync %.1f render %.1f ms, monotonic %.6f..%.6f\n",
                         qPrintable(category), rowsMs, ms, appMs, cpuMs, double(rowsCameNs) / 1e6, tilesAtRows, tilesMade(), steps.swappedFrame().wall[FrameSteps::Polish], steps.swappedFrame().wall[FrameSteps::Sync],
                         steps.swappedFrame().wall[FrameSteps::Prepare] + steps.swappedFrame().wall[FrameSteps::Submit]
                             + steps.swappedFrame().wall[FrameSteps::Present],
                         endMono - double(timer.nsecsElapsed()) / 1e9, endMono);
        }
        return ms;
    }
    // Tiles or rows on screen now, by stream id.
    QSet<qint64> onScreen() const
    {
        QSet<qint64> ids;
        QQuickItem *v = view();
        if (!v)
            return ids;
        const QRectF viewport(0, 0, v->width(), v->height());
        static const QRegularExpression name(QStringLiteral("^live(Tile|Row)-(\\d+)$"));
        auto *content = v->property("contentItem").value<QQuickItem *>();
        const auto items = content ? content->childItems() : QList<QQuickItem *>();
        for (QQuickItem *item : items) {
            const auto m = name.match(item->objectName());
            if (!m.hasMatch() || !item->isVisible())
                continue;
            const QRectF box = item->mapRectToItem(v, QRectF(0, 0, item->width(), item->height()));
            if (box.intersects(viewport))
                ids.insert(m.captured(2).toLongLong());
        }
        return ids;
    }
    int delegatesAlive() const
    {
        QQuickItem *v = view();
        int n = 0;
        static const QRegularExpression name(QStringLiteral("^live(Tile|Row)-"));
        if (auto *content = v ? v->property("contentItem").value<QQuickItem *>() : nullptr)
            for (QQuickItem *item : content->childItems())
                n += name.match(item->objectName()).hasMatch() && item->isVisible() ? 1 : 0;
        return n;
    }
    // The view's delegates (its content item's children) and the channel tiles or rows (a delegate
    // or inside one) that were not there before; pooled ones count too, and a deleted one is
    // forgotten, so one made again counts again.
    QSet<QObject *> delegatesSeen;
    QSet<QObject *> tilesSeen;
    // whether each item seen is a tile: the count runs between a frame and the next step of the
    // scroll, inside the UI-thread stretch measured, so each item's type is looked up once
    QHash<const QObject *, bool> tileKind;
    bool isTile(const QObject *item)
    {
        auto known = tileKind.constFind(item);
        if (known != tileKind.cend())
            return *known;
        bool tile = false;
        for (const QMetaObject *m = item->metaObject(); m && !tile; m = m->superClass())
            tile = qstrncmp(m->className(), "LiveGlassTile", 13) == 0 || qstrncmp(m->className(), "LiveGuideRow", 12) == 0;
        tileKind.insert(item, tile);
        QObject::connect(item, &QObject::destroyed, window, [this, item] { tileKind.remove(item); });
        return tile;
    }
    bool seeNew(QSet<QObject *> &seen, QObject *item)
    {
        if (seen.contains(item))
            return false;
        seen.insert(item);
        QObject::connect(item, &QObject::destroyed, window, [&seen, item] { seen.remove(item); });
        return true;
    }
    // how many delegates and tiles are new
    std::pair<int, int> newDelegates()
    {
        QQuickItem *v = view();
        auto *content = v ? v->property("contentItem").value<QQuickItem *>() : nullptr;
        int delegates = 0, tiles = 0;
        for (QQuickItem *item : content ? content->childItems() : QList<QQuickItem *>()) {
            delegates += seeNew(delegatesSeen, item) ? 1 : 0;
            if (isTile(item)) {
                tiles += seeNew(tilesSeen, item) ? 1 : 0;
                continue;
            }
            for (QQuickItem *inner : item->childItems())
                tiles += isTile(inner) && seeNew(tilesSeen, inner) ? 1 : 0;
        }
        return {delegates, tiles};
    }
    void scrollTo(qreal y) { scrollAndShow(window, steps, view(), y); }
};

LiveBench &bench()
{
    static LiveBench *b = new LiveBench;
    return *b;
}

// The channel cells alone for a category seen for the first time: filter, merge, arrange, sort.
void BM_LiveCategoryCellsCold(benchmark::State &state)
{
    LiveBench &b = bench();
    int n = 0;
    // the catalogue is read for the category lists once, on a worker, when the screen starts
    QElapsedTimer indexed;
    indexed.start();
    const auto index = benchWait(b.cells->readAsync(liveCatalogueIndexProvider));
    state.counters["index_wait_ms"] = double(indexed.nsecsElapsed()) / 1e6;
    state.counters["indexed_names"] = index ? double(index->names.size()) : 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("big");
        b.cells->invalidate(liveCategoryCanonicalChannelsProvider(key));
        QElapsedTimer timer;
        timer.start();
        benchWait(b.cells->readAsync(liveCategoryCanonicalChannelsProvider(key)));
        state.counters["canonical_ms"] = double(timer.nsecsElapsed()) / 1e6;
        n = benchWait(b.cells->readAsync(liveStreamsProvider(key))).size();
        state.counters["all_cells_ms"] = double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["channels"] = n;
}
BENCHMARK(BM_LiveCategoryCellsCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LiveGridOpensAndSwitchesCategory(benchmark::State &state)
{
    LiveBench &b = bench();
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    double first = 0, firstApp = 0, firstCpu = 0, switchMs = 0, switchApp = 0, switchCpu = 0;
    int switches = 0;
    for (auto _ : state) {
        first = b.select(QStringLiteral("big"), kBig);
        firstApp = b.appMs;
        firstCpu = b.cpuMs;
        state.counters["first_rows_ms"] = b.rowsMs;
        state.counters["first_rows_taken_ms"] = b.rowsInMs;
        for (int i = 0; i < 4; ++i) {
            for (const auto &[category, count] : {std::pair(QStringLiteral("small"), kSmall), std::pair(QStringLiteral("big"), kBig)}) {
                switchMs = std::max(switchMs, b.select(category, count));
                switchApp = std::max(switchApp, b.appMs);
                switchCpu = std::max(switchCpu, b.cpuMs);
            }
            state.counters["switch_rows_ms"] = b.rowsMs;
            switches += 2;
        }
    }
    state.counters["first_open_ms"] = first;
    state.counters["first_open_app_ms"] = firstApp;
    state.counters["first_open_cpu_ms"] = firstCpu;
    state.counters["slowest_switch_cpu_ms"] = switchCpu;
    state.counters["slowest_switch_ms"] = switchMs;
    state.counters["slowest_switch_app_ms"] = switchApp;
    over("opening the grid of 20,000 channels", first, kOpenTargetMs);
    over("switching category", switchMs, kSwitchTargetMs);
}
BENCHMARK(BM_LiveGridOpensAndSwitchesCategory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The guide rows as the first view of the 20,000 channels: run alone (its own filter), the
// category's cells are cold, as when the app was left in the guide; after the others, warm.
void BM_LiveGuideFirstOpen(benchmark::State &state)
{
    LiveBench &b = bench();
    b.vm->setProperty("viewMode", QStringLiteral("guide"));
    double ms = 0;
    for (auto _ : state) {
        ms = b.select(QStringLiteral("big"), kBig);
        state.counters["rows_ms"] = b.rowsMs;
        state.counters["rows_taken_ms"] = b.rowsInMs;
        state.counters["open_app_ms"] = b.appMs;
        state.counters["open_cpu_ms"] = b.cpuMs;
    }
    state.counters["first_open_ms"] = ms;
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    b.frameWith(kBig);
    over("opening the guide of 20,000 channels first", ms, kOpenTargetMs);
}
BENCHMARK(BM_LiveGuideFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LiveGuideOpens(benchmark::State &state)
{
    LiveBench &b = bench();
    double ms = 0, app = 0, cpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const qint64 renderedBefore = b.renderedNs;
        const double cpuBefore = threadCpuMs();
        b.vm->setProperty("viewMode", QStringLiteral("guide"));
        b.frameWith(kBig);
        ms = double(timer.nsecsElapsed()) / 1e6;
        cpu = threadCpuMs() - cpuBefore;
        app = ms - double(b.renderedNs - renderedBefore) / 1e6;
        b.vm->setProperty("viewMode", QStringLiteral("logos"));
        b.frameWith(kBig);
    }
    state.counters["open_ms"] = ms;
    state.counters["open_app_ms"] = app;
    state.counters["open_cpu_ms"] = cpu;
    over("opening the guide of 20,000 channels", ms, kOpenTargetMs);
}
BENCHMARK(BM_LiveGuideOpens)->Unit(benchmark::kMillisecond)->Iterations(3);

// The software rasteriser's threads' CPU time so far (llvmpipe's, by their names), in ms: what
// the frames cost it, which the UI thread waits on at the frame's end.
double lpCpuMs()
{
    double total = 0;
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(t + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("llvmpipe"))
            continue;
        QFile stat(tasks.filePath(t + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // after the name: state, ppid, ... utime (12th), stime (13th), in clock ticks
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 12)
            total += (f[11].toDouble() + f[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }
    return total;
}
// Scrolls 40 px a frame. Past the first screen the view has all the tiles it needs: it should
// make none (a delegate reused, or a grid cell taking a spare tile), and few other objects.
void measureScroll(benchmark::State &state, LiveBench &b, const QString &subject)
{
    const double lp0 = lpCpuMs();
    tavoro::testing::ScreenFrames frames(b.window);
    qreal y = 0;
    int most = 0;
    const qreal screen = b.view()->height();
    b.newDelegates();
    int delegatesFirstScreen = 0, delegatesAfter = 0, tilesAfter = 0;
    long objectsAfter = 0;
    int framesAfter = 0;
    // Qt's and the app's part of the frames past the first screen that made delegates, and of those that did not
    std::vector<double> making, reusing;
    // TAVORO_BENCH_GAPS=<ms>: each UI-thread stretch longer, and each frame whose steps took
    // longer, with the frame's number and steps
    const int gapsFrom = qEnvironmentVariableIntValue("TAVORO_BENCH_GAPS");
    int frameNumber = 0;
    if (gapsFrom > 0)
        frames.monitor().logGaps(gapsFrom, [&frameNumber, &frames](double gapMs) {
            // t: the steady clock's milliseconds at the stretch's end, as a profiler's samples carry
            const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
            std::fprintf(stderr, "[GAP] frame=%d t=%.1fms ui_thread_gap=%.1fms (cpu %.1fms)\n", frameNumber, t, gapMs, frames.monitor().gapCpuMs());
        });
    b.steps.startRecording();
    QElapsedTimer timer;
    timer.start();
    frames.begin(subject + QStringLiteral(": scroll"));
    std::optional<tavoro::testing::PerfWindow> counted(std::in_place);
    for (auto _ : state) {
        ++frameNumber;
        y += 40;
        const long objectsBefore = g_objectsMade.load();
        g_tallyClasses = y > screen && qEnvironmentVariableIsSet("BENCH_LIVE_OBJECT_CLASSES");
        b.scrollTo(y);
        g_tallyClasses = false;
        const auto [made, tiles] = b.newDelegates();
        if (y <= screen) {
            delegatesFirstScreen += made;
        } else {
            delegatesAfter += made;
            tilesAfter += tiles;
            objectsAfter += g_objectsMade.load() - objectsBefore;
            ++framesAfter;
            if (const FrameSteps::Frame *frame = b.steps.lastFrame())
                (tiles > 0 ? making : reusing).push_back(frame->ours());
        }
        if (const FrameSteps::Frame *frame = b.steps.lastFrame(); frame && gapsFrom > 0 && frame->busy() > gapsFrom)
            std::fprintf(stderr, "[FRAME] frame=%d busy=%.1fms move=%.1f polish=%.1f sync=%.1f prepare=%.1f submit=%.1f present=%.1f\n",
                         frameNumber, frame->busy(), frame->wall[FrameSteps::Move], frame->wall[FrameSteps::Polish],
                         frame->wall[FrameSteps::Sync], frame->wall[FrameSteps::Prepare], frame->wall[FrameSteps::Submit],
                         frame->wall[FrameSteps::Present]);
        most = std::max(most, b.delegatesAlive());
    }
    counted.reset();
    frames.end();
    frames.report(state);
    state.counters["ms_per_frame"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    reportSteps(state, b.steps.stopRecording(), b.steps.presentSeen());
    state.counters["delegates_alive_at_most"] = most;
    state.counters["lp_cpu_ms_per_frame"] = (lpCpuMs() - lp0) / std::max<qint64>(1, state.iterations());
    state.counters["delegates_made_first_screen"] = delegatesFirstScreen;
    state.counters["delegates_made_after_first_screen"] = delegatesAfter;
    // the grid's delegates are light cells that take a spare tile: no tile should be made
    state.counters["tiles_made_after_first_screen"] = tilesAfter;
    state.counters["objects_made_per_frame_after_first_screen"] = double(objectsAfter) / std::max(1, framesAfter);
    if (qEnvironmentVariableIsSet("BENCH_LIVE_OBJECT_CLASSES"))
        printTally("scroll", framesAfter);
    state.counters["frames_making_tiles"] = double(making.size());
    state.counters["qt_app_making_tiles_ms"] = median(making);
    state.counters["qt_app_not_making_tiles_ms"] = median(reusing);
    b.scrollTo(0);
}

template<int Mode>
void BM_LiveSmoothScroll(benchmark::State &state)
{
    LiveBench &b = bench();
    b.select(QStringLiteral("big"), kBig);
    b.vm->setProperty("viewMode", Mode == 0 ? QStringLiteral("logos") : QStringLiteral("guide"));
    b.frameWith(kBig);
    // scrolled from a screen at rest, as a viewer scrolls it: what the screen makes after its
    // first frame (the tiles' handles, the tiles a scroll takes) is not the first step's work
    b.settle();
    measureScroll(state, b, Mode == 0 ? QStringLiteral("live grid 20k") : QStringLiteral("live guide 20k"));
}
BENCHMARK(BM_LiveSmoothScroll<0>)->Name("BM_LiveGridSmoothScroll")->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LiveSmoothScroll<1>)->Name("BM_LiveGuideSmoothScroll")->Unit(benchmark::kMillisecond)->Iterations(300);

// Frames asked for with nothing changed, each waited for until swapped.
void measureIdleFrames(benchmark::State &state, LiveBench &b)
{
    const double lp0 = lpCpuMs();
    QElapsedTimer timer;
    timer.start();
    const qint64 renderedBefore = b.renderedNs;
    b.steps.startRecording();
    for (auto _ : state) {
        drawOneFrame(b.window);
    }
    state.counters["ms_per_frame"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    state.counters["rendering_ms_per_frame"] = double(b.renderedNs - renderedBefore) / 1e6 / std::max<qint64>(1, state.iterations());
    state.counters["lp_cpu_ms_per_frame"] = (lpCpuMs() - lp0) / std::max<qint64>(1, state.iterations());
    reportSteps(state, b.steps.stopRecording(), b.steps.presentSeen());
}

// A frame with nothing changed over the grid: the renderer's own floor, against which the
// scroll frames read (under Xvfb's software renderer it is most of their time).
void measureIdleFramesOverBig(benchmark::State &state, const QString &viewMode)
{
    LiveBench &b = bench();
    b.select(QStringLiteral("big"), kBig);
    b.vm->setProperty("viewMode", viewMode);
    b.frameWith(kBig);
    measureIdleFrames(state, b);
    if (viewMode != QLatin1String("logos")) {
        b.vm->setProperty("viewMode", QStringLiteral("logos"));
        b.frameWith(kBig);
    }
}

void BM_LiveGridIdleFrame(benchmark::State &state)
{
    measureIdleFramesOverBig(state, QStringLiteral("logos"));
}
BENCHMARK(BM_LiveGridIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

// The same over the guide rows.
void BM_LiveGuideIdleFrame(benchmark::State &state)
{
    measureIdleFramesOverBig(state, QStringLiteral("guide"));
}
BENCHMARK(BM_LiveGuideIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

// The same over channels with logos, once the screen's logos have come and the tiles have taken
// their tints (the window draws nothing by itself any more): a resting logo tile should cost what a tile without one does.
void BM_LiveLogoGridIdleFrame(benchmark::State &state)
{
    LiveBench &b = bench();
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    b.select(QStringLiteral("logos"), kLogos);
    b.settle();
    b.frameWith(kLogos);
    measureIdleFrames(state, b);
}
BENCHMARK(BM_LiveLogoGridIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_LiveLogoGridSmoothScroll(benchmark::State &state)
{
    LiveBench &b = bench();
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    b.select(QStringLiteral("logos"), kLogos);
    b.settle();
    b.frameWith(kLogos);
    measureScroll(state, b, QStringLiteral("live logo grid"));
}
BENCHMARK(BM_LiveLogoGridSmoothScroll)->Unit(benchmark::kMillisecond)->Iterations(300);

// The floor the logo grid's scroll reads against: the same screen of tiles (cell sizes, logos,
// halo, glass, caption band, two lines of words, progress and hairline, no shadow) drawn with
// Qt's plainest items in a GridView of the same rows, nothing shared or held back, in a window of
// its own. What the software renderer and Qt's view cost for that look, whatever the app does.
const char *const kFloorQml = R"(
import QtQuick
import QtQuick.Window

Window {
    id: win
    property real cellWidth
    property real cellHeight
    property real tileWidth
    property real tileHeight
    property real margin
    property real topInset
    property string logoBase
    property int pictures
    property int count
    property alias view: view
    width: 1920; height: 1080; visible: true
    color: "#07080a"
    GridView {
        id: view
        anchors.fill: parent
        model: win.count
        cacheBuffer: 0
        reuseItems: true
        cellWidth: win.cellWidth
        cellHeight: win.cellHeight
        topMargin: win.topInset
        leftMargin: win.margin
        rightMargin: win.margin - (win.cellWidth - win.tileWidth)
        delegate: Item {
            id: tile
            required property int index
            readonly property color tint: Qt.hsva((index % win.pictures) / win.pictures, 190 / 255, 210 / 255, 1)
            width: win.tileWidth
            height: win.tileHeight
            Rectangle { anchors.fill: parent; radius: 14; color: Qt.rgba(0.03, 0.03, 0.04, 0.46) }
            Rectangle {
                anchors.fill: parent
                radius: 14
                opacity: 0.72
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.62) }
                    GradientStop { position: 0.48; color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.24) }
                    GradientStop { position: 1.0; color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0) }
                }
            }
            Image {
                x: parent.width * 0.17
                y: (caption.y - height) / 2
                width: parent.width * 0.66
                height: caption.y * 0.64
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                sourceSize: Qt.size(width, height)
                source: win.logoBase + (10000 + tile.index) + ".png"
            }
            Rectangle {
                id: caption
                y: parent.height - height
                width: parent.width
                height: 52
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.26)
                Text {
                    id: name
                    x: 10; y: 7; width: parent.width - 20
                    horizontalAlignment: Text.AlignHCenter
                    text: "Channel " + tile.index
                    font.pixelSize: 13; font.weight: Font.DemiBold
                    color: "white"
                    elide: Text.ElideRight
                }
                Text {
                    x: 10; y: 25; width: parent.width - 20
                    horizontalAlignment: Text.AlignHCenter
                    text: "Programme"
                    font.pixelSize: 11
                    color: "#b0b4bc"
                    elide: Text.ElideRight
                }
                Rectangle { x: 10; y: 42; width: parent.width - 20; height: 2; radius: 2; color: Qt.rgba(1, 1, 1, 0.12) }
                Rectangle { x: 10; y: 42; width: (parent.width - 20) * ((tile.index % 7) / 7); height: 2; radius: 2; color: "#4f8cff" }
            }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: "transparent"
                border.width: 1.2
                border.color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.4)
            }
        }
    }
}
)";

// A plain Qt window of the bench's own in place of the app's, shown and exposed.
std::unique_ptr<QObject> openPlainWindow(QQmlEngine &engine, const QByteArray &qml, const QString &name, const QVariantMap &properties)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/") + name));
    std::unique_ptr<QObject> made(component.isReady() ? component.createWithInitialProperties(properties) : nullptr);
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    if (!window) {
        std::fprintf(stderr, "bench_live: %s\n", qPrintable(component.errorString()));
        std::exit(2);
    }
    bench().window->hide();
    if (!QTest::qWaitForWindowExposed(window))
        std::exit(2);
    return made;
}

void BM_LiveLogoGridFloorScroll(benchmark::State &state)
{
    LiveBench &b = bench();
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    b.select(QStringLiteral("logos"), kLogos);
    b.frameWith(kLogos);
    QQuickItem *grid = b.view();
    const qreal cellWidth = grid->property("cellWidth").toReal(), cellHeight = grid->property("cellHeight").toReal();
    // the tiles as the live grid's: a cell less its spacing
    const qreal spacing = grid->property("leftMargin").toReal() - grid->property("rightMargin").toReal();
    QQmlEngine engine;
    std::unique_ptr<QObject> made = openPlainWindow(engine, kFloorQml, QStringLiteral("LiveFloor.qml"), {
        {QStringLiteral("cellWidth"), cellWidth},
        {QStringLiteral("cellHeight"), cellHeight},
        {QStringLiteral("tileWidth"), cellWidth - spacing},
        {QStringLiteral("tileHeight"), cellHeight - spacing},
        {QStringLiteral("margin"), grid->property("leftMargin")},
        {QStringLiteral("topInset"), grid->property("topMargin")},
        {QStringLiteral("logoBase"), b.panel.baseUrl() + QStringLiteral("/bench-logos/")},
        {QStringLiteral("pictures"), kLogoPictures},
        {QStringLiteral("count"), kLogos},
    });
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    QTest::qWait(2000);
    const std::function<void(bool)> appHook = g_swapHook;
    FrameSteps steps;
    steps.follow(window);
    auto *view = window->property("view").value<QQuickItem *>();
    scrollAndShow(window, steps, view, 0);
    if (const QString folder = qEnvironmentVariable("BENCH_LIVE_SHOTS"); !folder.isEmpty())
        window->grabWindow().save(folder + QStringLiteral("/floor-logo-grid.png"));
    steps.startRecording();
    qreal y = 0;
    QElapsedTimer timer;
    timer.start();
    // the same monitor as the app's grid, for its figures side by side
    tavoro::testing::ScreenFrames frames(window);
    frames.begin(QStringLiteral("plain logo grid: scroll"));
    for (auto _ : state) {
        y += 40;
        scrollAndShow(window, steps, view, y);
    }
    frames.end();
    frames.report(state);
    state.counters["ms_per_frame"] = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    reportSteps(state, steps.stopRecording(), steps.presentSeen());
    g_swapHook = appHook;
    made.reset();
    b.window->show();
    QTest::qWaitForWindowExposed(b.window);
}
BENCHMARK(BM_LiveLogoGridFloorScroll)->Unit(benchmark::kMillisecond)->Iterations(300);

// Page by page down the grid, a frame each, then the requests the panel saw are compared with
// the tiles that were on screen.
void BM_LiveGuideRequestsWhileScrolling(benchmark::State &state)
{
    LiveBench &b = bench();
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    b.select(QStringLiteral("small"), kSmall);
    // what earlier benches asked has gone out before this one counts
    const auto queue = b.cells->read(epgRequestQueueProvider);
    while (queue->running() > 0 || queue->waiting() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const std::size_t before = b.panel.requestsTo(QStringLiteral("/player_api.php")).size();
    QSet<qint64> shown = b.onScreen();
    int pages = 0;
    for (auto _ : state) {
        QQuickItem *v = b.view();
        const qreal page = v->height();
        for (int i = 0; i < 40; ++i) {
            b.scrollTo(page * i);
            shown.unite(b.onScreen());
            ++pages;
        }
        QTest::qWait(3000);
    }
    int asked = 0, never = 0;
    const auto requests = b.panel.requestsTo(QStringLiteral("/player_api.php"));
    for (std::size_t i = before; i < requests.size(); ++i) {
        const fakes::FakeRequest &request = requests[i];
        if (request.param(QStringLiteral("action")) != QLatin1String("get_short_epg"))
            continue;
        ++asked;
        if (!shown.contains(request.param(QStringLiteral("stream_id")).toLongLong()))
            ++never;
    }
    state.counters["tiles_shown"] = shown.size();
    state.counters["guide_requests"] = asked;
    state.counters["requests_for_tiles_never_shown"] = never;
    state.counters["most_at_once"] = queue->peakRunning();
    if (queue->peakRunning() > epgqueue::kMaxRunning || never > 0) {
        std::fprintf(stderr, "bench_live: %d guide requests at once, %d for channels never on screen\n", queue->peakRunning(), never);
        g_failed = true;
    }
}
BENCHMARK(BM_LiveGuideRequestsWhileScrolling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LiveSearchKeystroke(benchmark::State &state)
{
    LiveBench &b = bench();
    b.select(QStringLiteral("big"), kBig);
    // typed into a screen at rest: what the last screen left to finish (its tiles' surfaces
    // dropped for a category without logos) is not the first letter's work
    b.settle();
    auto &query = b.cells->read(appSearchQueryProvider.notifier());
    auto &debounced = b.cells->read(debouncedCatalogSearchQueryProvider.notifier());
    QObject *rows = b.vm->property("channels").value<QObject *>();
    const QString typed = QStringLiteral("cinema travel 1234");
    // BENCH_LIVE_TYPE_AHEAD=1: the letters come faster than the window draws (no frame between)
    const bool framesBetween = !qEnvironmentVariableIsSet("BENCH_LIVE_TYPE_AHEAD");
    std::vector<double> times;
    std::vector<double> frames;
    // the UI thread's gaps and the frames while typing and when the field is cleared
    tavoro::testing::ScreenFrames monitor(b.window);
    // BENCH_LIVE_VERBOSE (the gaps over half a frame) or TAVORO_BENCH_GAPS=<ms>: the UI thread's
    // long gaps with its CPU time within them, on the same clock as the keystrokes', to tell which
    // one they hold; the keystrokes with their frames' steps
    const int gapsFrom = qEnvironmentVariableIntValue("TAVORO_BENCH_GAPS");
    const bool verbose = qEnvironmentVariableIsSet("BENCH_LIVE_VERBOSE") || gapsFrom > 0;
    if (verbose)
        monitor.monitor().logGaps(gapsFrom > 0 ? gapsFrom : 8, [&monitor](double gapMs) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::fprintf(stderr, "gap %.1f ms (UI thread's cpu %.1f ms) ending at monotonic %.6f\n", gapMs, monitor.monitor().gapCpuMs(),
                         double(t.tv_sec) + double(t.tv_nsec) / 1e9);
        });
    std::optional<tavoro::testing::PerfWindow> counted(std::in_place);
    for (auto _ : state) {
        monitor.begin(QStringLiteral("live search: typing"));
        for (int n = 1; n <= typed.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            const double keystrokeCpuBefore = threadCpuMs();
            query.set(typed.left(n));
            debounced.flushNow();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            const double keystrokeCpuMs = threadCpuMs() - keystrokeCpuBefore;
            times.push_back(ms);
            double frameMs = 0;
            if (framesBetween) {
                // the debounce lets the window draw between the letters: the keystroke's frame
                // (the GUI thread's CPU time less the rendering) is timed apart from the keystroke
                const qint64 renderedBefore = b.renderedNs;
                const double cpuBefore = threadCpuMs();
                timer.restart();
                b.frameWith(rows->property("count").toInt());
                frameMs = threadCpuMs() - cpuBefore - double(b.renderedNs - renderedBefore) / 1e6;
                frames.push_back(frameMs);
            }
            if (verbose) {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                const double endMono = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
                std::fprintf(stderr, "keystroke %d: %.1f ms (cpu %.2f ms), its frame %.1f ms, monotonic %.6f..%.6f\n", n, ms, keystrokeCpuMs, frameMs,
                             endMono - ms / 1e3 - double(timer.nsecsElapsed()) / 1e9, endMono);
                const FrameSteps::Frame &f = b.steps.swappedFrame();
                std::fprintf(stderr, "  its frame's steps, wall/cpu ms: polish %.1f/%.1f sync %.1f/%.1f prepare %.1f/%.1f submit %.1f/%.1f present %.1f/%.1f\n",
                             f.wall[FrameSteps::Polish], f.cpu[FrameSteps::Polish], f.wall[FrameSteps::Sync], f.cpu[FrameSteps::Sync],
                             f.wall[FrameSteps::Prepare], f.cpu[FrameSteps::Prepare], f.wall[FrameSteps::Submit], f.cpu[FrameSteps::Submit],
                             f.wall[FrameSteps::Present], f.cpu[FrameSteps::Present]);
            }
        }
        monitor.end();
        monitor.begin(QStringLiteral("live search: cleared"));
        query.set(QString());
        debounced.flushNow();
        b.frameWith(kBig);
        monitor.end();
    }
    counted.reset();
    monitor.report(state);
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_keystroke_ms"] = median;
    state.counters["slowest_keystroke_ms"] = times.back();
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["median_keystroke_frame_cpu_ms"] = frames[frames.size() / 2];
        state.counters["slowest_keystroke_frame_cpu_ms"] = frames.back();
    }
    over("a keystroke of the live search (median)", median, kKeystrokeTargetMs);
    // the first letter after an empty field puts the matches in the places of the whole grid
    over("a keystroke of the live search (slowest)", times.back(), kKeystrokeTargetMs);
}
BENCHMARK(BM_LiveSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same typing over a plain GridView of the big category's names (a Rectangle and a Text a
// tile, no logos, guide lines or shared components), its rows swapped for each letter's matches as
// the live grid's are: the floor for the frames and the UI thread's gaps of the live search.
const QByteArray kSearchFloorQml = R"(
import QtQuick
Window {
    id: win
    property real cellWidth
    property real cellHeight
    property var rows
    width: 1920; height: 1080; visible: true
    color: "#07080a"
    GridView {
        anchors.fill: parent
        model: win.rows
        reuseItems: true
        cellWidth: win.cellWidth
        cellHeight: win.cellHeight
        delegate: Rectangle {
            required property string name
            width: win.cellWidth - 12
            height: win.cellHeight - 12
            radius: 14
            color: "#1b1d22"
            Text { anchors.centerIn: parent; width: parent.width - 20; text: parent.name; color: "white"; elide: Text.ElideRight }
        }
    }
}
)";

// The rows the live view shows now, by place and name, as a plain view's model.
struct ShownRows {
    struct Row {
        int at;
        QString name;
    };
    QList<Row> all;
    QStringList names;
    fw::CellListModel model;
    explicit ShownRows(LiveBench &b)
    {
        auto *shown = qobject_cast<QAbstractItemModel *>(b.vm->property("channels").value<QObject *>());
        const int nameRole = shown->roleNames().key("name");
        for (int i = 0; i < shown->rowCount(); ++i) {
            names.append(shown->data(shown->index(i, 0), nameRole).toString());
            all.append({i, names.last()});
        }
        model.keyRows<QList<Row>>([](const Row &r) { return r.at; }, {{"name", [](const Row &r) { return QVariant(r.name); }}});
        model.setRows(all);
    }
};

void BM_LiveSearchKeystrokeFloor(benchmark::State &state)
{
    LiveBench &b = bench();
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    b.select(QStringLiteral("big"), kBig);
    b.frameWith(kBig);
    ShownRows shownRows(b);
    using Row = ShownRows::Row;
    const QList<Row> &all = shownRows.all;
    fw::CellListModel &rows = shownRows.model;
    const FuzzySearchIndex index = FuzzySearchIndex::fromRawTexts(shownRows.names);
    QQuickItem *grid = b.view();
    QQmlEngine engine;
    std::unique_ptr<QObject> made = openPlainWindow(engine, kSearchFloorQml, QStringLiteral("LiveSearchFloor.qml"), {
        {QStringLiteral("cellWidth"), grid->property("cellWidth")},
        {QStringLiteral("cellHeight"), grid->property("cellHeight")},
        {QStringLiteral("rows"), QVariant::fromValue(static_cast<QObject *>(&rows))},
    });
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    QTest::qWait(1000);
    const auto frame = [window] { drawOneFrame(window); };
    const QString typed = QStringLiteral("cinema travel 1234");
    tavoro::testing::ScreenFrames monitor(window);
    for (auto _ : state) {
        monitor.begin(QStringLiteral("plain grid search: typing"));
        for (int n = 1; n <= typed.size(); ++n) {
            QList<Row> matches;
            for (const FuzzyScanHit &hit : index.search(typed.left(n), 600))
                matches.append(all.at(hit.index));
            rows.swapRows(matches);
            frame();
        }
        monitor.end();
        monitor.begin(QStringLiteral("plain grid search: cleared"));
        rows.swapRows(all);
        frame();
        monitor.end();
    }
    monitor.report(state);
    made.reset();
    b.window->show();
    QTest::qWaitForWindowExposed(b.window);
}
BENCHMARK(BM_LiveSearchKeystrokeFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

// The guide's floor: a ListView of the same rows, each the channel's name and four programme
// blocks as Qt's plainest items.
const QByteArray kGuideFloorQml = R"(
import QtQuick
Window {
    id: win
    property real rowHeight
    property var rows
    property alias view: view
    width: 1920; height: 1080; visible: true
    color: "#07080a"
    ListView {
        id: view
        anchors.fill: parent
        model: win.rows
        reuseItems: true
        delegate: Item {
            required property string name
            required property int index
            width: ListView.view.width
            height: win.rowHeight
            Rectangle {
                width: 260; height: parent.height - 6; radius: 10; color: "#1b1d22"
                Text { x: 16; anchors.verticalCenter: parent.verticalCenter; width: parent.width - 32; text: name; color: "white"; elide: Text.ElideRight }
            }
            Row {
                x: 272; spacing: 6
                Repeater {
                    model: 4
                    Rectangle {
                        width: 380 - (index * 37 + modelData * 53) % 120; height: win.rowHeight - 6; radius: 10; color: "#15171b"
                        Text { x: 12; y: 10; width: parent.width - 24; text: "Programme " + modelData; color: "#d0d3d8"; elide: Text.ElideRight }
                        Text { x: 12; y: 32; text: "20:00 - 21:00"; color: "#8b9099"; font.pixelSize: 11 }
                    }
                }
            }
        }
    }
}
)";

// The big category scrolled 40 px a frame as the grid and guide benchmarks do, in a plain Qt
// GridView (0) or ListView (1) of the same rows: the floor for their frames.
template<int Mode>
void BM_LivePlainScroll(benchmark::State &state)
{
    LiveBench &b = bench();
    b.select(QStringLiteral("big"), kBig);
    b.vm->setProperty("viewMode", Mode == 0 ? QStringLiteral("logos") : QStringLiteral("guide"));
    b.frameWith(kBig);
    ShownRows shownRows(b);
    QQuickItem *live = b.view();
    const QVariant model = QVariant::fromValue(static_cast<QObject *>(&shownRows.model));
    QQmlEngine engine;
    std::unique_ptr<QObject> made = Mode == 0
        ? openPlainWindow(engine, kSearchFloorQml, QStringLiteral("LiveGridFloor.qml"), {
              {QStringLiteral("cellWidth"), live->property("cellWidth")},
              {QStringLiteral("cellHeight"), live->property("cellHeight")},
              {QStringLiteral("rows"), model},
          })
        : openPlainWindow(engine, kGuideFloorQml, QStringLiteral("LiveGuideFloor.qml"), {
              {QStringLiteral("rowHeight"), live->property("contentHeight").toReal() / std::max(1, live->property("count").toInt())},
              {QStringLiteral("rows"), model},
          });
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    QTest::qWait(1000);
    // the window's one view
    QQuickItem *view = window->contentItem()->childItems().value(0);
    tavoro::testing::ScreenFrames frames(window);
    qreal y = 0;
    frames.begin(Mode == 0 ? QStringLiteral("plain grid 20k: scroll") : QStringLiteral("plain guide 20k: scroll"));
    for (auto _ : state) {
        y += 40;
        view->setProperty("contentY", y);
        tavoro::testing::drawFrame(window);
    }
    frames.end();
    frames.report(state);
    made.reset();
    b.window->show();
    QTest::qWaitForWindowExposed(b.window);
    if (Mode == 1) {
        b.vm->setProperty("viewMode", QStringLiteral("logos"));
        b.frameWith(kBig);
    }
}
BENCHMARK(BM_LivePlainScroll<0>)->Name("BM_LiveGridPlainScroll")->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LivePlainScroll<1>)->Name("BM_LiveGuidePlainScroll")->Unit(benchmark::kMillisecond)->Iterations(300);

// With BENCH_LIVE_SHOTS=<folder>: the grid of the last category and the guide rows in both
// appearances, English and Arabic, and the grid in two window sizes, to compare the look before
// and after a change.
void shootGrid()
{
    const QString folder = qEnvironmentVariable("BENCH_LIVE_SHOTS");
    if (folder.isEmpty())
        return;
    LiveBench &b = bench();
    QObject *language = b.engine.singletonInstance<QObject *>(qmlTypeId("TavoroTV.L10n", 1, 0, "LanguageController"));
    const auto shoot = [&](const QString &name, bool light) {
        AppTheme::instance()->setIsLight(light);
        // the tiles' guide lines and logos come in and settle
        QTest::qWait(1500);
        b.frameWith(b.view()->property("count").toInt());
        b.window->grabWindow().save(QStringLiteral("%1/%2-%3.png").arg(folder, name, light ? "light" : "dark"));
    };
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
    for (const QString &prefix : {QStringLiteral("grid"), QStringLiteral("logo-grid")}) {
        if (prefix == QLatin1String("grid"))
            b.select(QStringLiteral("big"), kBig);
        else
            b.select(QStringLiteral("logos"), kLogos);
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
            b.window->resize(size);
            for (const bool light : {false, true})
                shoot(QStringLiteral("%1-%2x%3").arg(prefix).arg(size.width()).arg(size.height()), light);
        }
        // mirrored: the tiles run from the right
        b.window->resize(QSize(1920, 1080));
        if (language) {
            language->setProperty("languageMode", QStringLiteral("arabic"));
            for (const bool light : {false, true})
                shoot(QStringLiteral("%1-ar").arg(prefix), light);
            language->setProperty("languageMode", QStringLiteral("english"));
        }
    }
    b.window->resize(QSize(1920, 1080));
    for (const QString &category : {QStringLiteral("small"), QStringLiteral("logos")}) {
        b.select(category, category == QLatin1String("small") ? kSmall : kLogos);
        b.vm->setProperty("viewMode", QStringLiteral("guide"));
        for (const char *mode : {"english", "arabic"}) {
            if (language)
                language->setProperty("languageMode", QString::fromLatin1(mode));
            for (const bool light : {false, true})
                shoot(QStringLiteral("guide-%1-%2").arg(category, QString::fromLatin1(mode).left(2)), light);
        }
        if (language)
            language->setProperty("languageMode", QStringLiteral("english"));
        b.vm->setProperty("viewMode", QStringLiteral("logos"));
    }
    // a small window, and one narrow enough that a row stacks its programme blocks
    b.select(QStringLiteral("small"), kSmall);
    b.vm->setProperty("viewMode", QStringLiteral("guide"));
    for (const QSize size : {QSize(1024, 640), QSize(720, 640)}) {
        b.window->resize(size);
        shoot(QStringLiteral("guide-small-en-%1x%2").arg(size.width()).arg(size.height()), false);
    }
    b.window->resize(QSize(1920, 1080));
    b.vm->setProperty("viewMode", QStringLiteral("logos"));
}

} // namespace

int main(int argc, char **argv)
{
    runWindowBenchmarks(argc, argv, shootGrid);
    return g_failed ? 1 : 0;
}
