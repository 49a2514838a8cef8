// The sports hub in a real window.
// - Opening: a cricket hub of 300 fixtures whose matches carry feeds from a playlist of 100,000
//   live channels (the matching itself runs on the feeds worker, bench_league_feeds), from the
//   page's creation to its first swapped frame. Aim: under 150 ms.
// - The fabric background's cost per frame: frames of a page with and without it, the fabric's
//   clock moved every frame. Aim: under 2 ms a frame more than without it. Run it also with
//   QT_QUICK_BACKEND=software: that renderer runs no fragment program, so the fabric draws its
//   still wash there.
// - Under the frame monitor: the hub of 300 fixtures opened, scrolled and paged, and a plain Qt
//   ListView of the same fixtures doing the same.
// - One programme line's making, the time per line.
#include "app/app_entry.h"
#include "bench_folder.h"
#include "bench_wait.h"
#include "screen_frames.h"
#include "settled_window.h"
#include "window_bench_main.h"
#include "core/profiles/active_profile.h"
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/sports_data/sports_reminders.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "features/sports/cricket_hub_view_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using namespace tavoro;

const char *const kLeagues[] = {"Indian Premier League", "Big Bash League", "The Hundred", "County Championship",
                                "Pakistan Super League", "SA20", "Caribbean Premier League"};

// 300 fixtures over two days, each with three of the playlist's 100,000 channels.
QList<SportsMatch> benchMatches()
{
    QList<StreamItem> channels;
    channels.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        StreamItem s;
        s.streamId = i + 1;
        s.name = QStringLiteral("UK: Sky Sports Cricket %1 HD").arg(i);
        channels.append(s);
    }
    QList<SportsMatch> matches;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (int f = 0; f < 300; ++f) {
        SportsFixture x;
        x.id = QStringLiteral("fx-%1").arg(f);
        x.home = QStringLiteral("Home Side %1").arg(f);
        x.away = QStringLiteral("Away Side %1").arg(f);
        x.competition = QString::fromLatin1(kLeagues[f % std::size(kLeagues)]);
        x.kickoff = start.addSecs(f * 600);
        QList<BroadcasterFeed> feeds;
        for (int k = 0; k < 3; ++k) {
            const StreamItem &c = channels[(f * 331 + k * 7919) % channels.size()];
            feeds.append(BroadcasterFeed{c.name, QStringLiteral("Sky Sports"), std::nullopt, {c}});
        }
        matches.append(SportsMatch{x, feeds, {}});
    }
    return matches;
}

struct Stage {
    BenchFolder dir;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<fw::ProviderContainer> cells;
    QQmlApplicationEngine engine;
    QQuickWindow *window{nullptr};
};

Stage &stage()
{
    static Stage *s = [] {
        auto *p = new Stage;
        benchWait(LocalStorage::init(p->dir.path()));
        p->storage = std::make_unique<LocalStorage>();
        const QList<SportsMatch> matches = benchMatches();
        QList<SportsFixture> fixtures;
        for (const SportsMatch &m : matches)
            fixtures.append(m.fixture);
        p->cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(p->storage.get(), [](auto *) {})),
            sportsReminderServiceProvider.overrideWith([](fw::Ref &) -> std::shared_ptr<SportsReminderService> {
                return std::make_shared<LocalSportsReminderService>(QString(), nullptr, [](const QString &) {});
            }),
            cricketFixturesProvider.overrideWithValue(CricketFixtures{true, {}, fixtures}),
            cricketMatchesProvider.overrideWithValue(matches),
            cricketScreenMatchesProvider.overrideWithValue(matches)});
        p->cells->read(activeProfileIdProvider.notifier()).activate("p1", *p->storage);
        // as the app's engine is made
        tavoro::prepareEngine(p->engine, *p->cells);
        // the window has Qt's controls, the app's shared views and its theme loaded before any
        // page opens, as the app's window has (its dialog and toast hosts, its shell): no page of
        // the app is the first to load them
        QQmlComponent component(&p->engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Window\nimport TavoroTV.Shared\n"
                          "Window { width: 1280; height: 800; visible: true; color: Theme.background }",
                          QUrl(QStringLiteral("qrc:/bench/HubWindow.qml")));
        p->window = qobject_cast<QQuickWindow *>(component.create());
        if (!p->window || !QTest::qWaitForWindowExposed(p->window)) {
            std::fprintf(stderr, "bench_sports_hub: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        settleLikeTheAppWindow(p->window);
        return p;
    }();
    return *s;
}


QQuickItem *createIn(Stage &s, const QByteArray &qml, QObject *vm)
{
    QQmlComponent component(&s.engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
    QObject *made = component.beginCreate(s.engine.rootContext());
    if (!made) {
        std::fprintf(stderr, "bench_sports_hub: %s\n", qPrintable(component.errorString()));
        std::exit(2);
    }
    if (vm)
        made->setProperty("vm", QVariant::fromValue(vm));
    component.completeCreate();
    auto *item = qobject_cast<QQuickItem *>(made);
    item->setParentItem(s.window->contentItem());
    item->setSize(s.window->size());
    return item;
}

void BM_SportsHubOpenToFirstFrame(benchmark::State &state)
{
    Stage &s = stage();
    for (auto _ : state) {
        state.PauseTiming();
        auto vm = std::make_unique<CricketHubViewModel>(*s.cells);
        // the screen's data is in: the model is built before the page opens
        const bool ready = QTest::qWaitFor([&] { return vm->lines().size() > 0; }, 10000);
        if (!ready) {
            state.SkipWithError("the hub did not fill");
            return;
        }
        state.ResumeTiming();
        QQuickItem *page = createIn(s, "import QtQuick\nimport TavoroTV.Sports\nSportsHubPage { sport: \"cricket\"; sportTitle: \"Cricket\" }",
                                    vm.get());
        tavoro::testing::drawFrame(s.window);
        state.PauseTiming();
        state.counters["lines"] = double(vm->lines().size());
        delete page;
        vm.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SportsHubOpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The objects under an item: its items (through the item tree, which Repeaters and Loaders
// parent) and their other objects (attached objects, animations, components).
int objectsUnder(QQuickItem *item)
{
    int count = 1;
    for (QObject *o : item->children())
        if (!qobject_cast<QQuickItem *>(o))
            count += 1 + int(o->findChildren<QObject *>().size());
    for (QQuickItem *child : item->childItems())
        count += objectsUnder(child);
    return count;
}

// Opened (its first frames), scrolled 40 px a frame, then paged a screen a frame; the page is
// made by open() and its Flickable named scroller.
void driveHub(benchmark::State &state, const QString &subject, const std::function<QQuickItem *()> &open, const char *scroller)
{
    Stage &s = stage();
    tavoro::testing::ScreenFrames frames(s.window);
    for (auto _ : state) {
        QQuickItem *page = nullptr;
        frames.drive(subject + QStringLiteral(": open"), 10, [&](int i) {
            if (i == 0)
                page = open();
        });
        auto *scroll = page->findChild<QQuickItem *>(QString::fromLatin1(scroller));
        if (!scroll && page->objectName() == QLatin1String(scroller))
            scroll = page;
        if (!scroll) {
            state.SkipWithError("no scroller on the page");
            return;
        }
        frames.scroll(subject, scroll, 120, 20);
        state.counters["content_height"] = scroll->property("contentHeight").toReal();
        // what each collection of the script heap marks: an object's wrapper for each
        state.counters["page_objects"] = double(objectsUnder(page));
        delete page;
        QCoreApplication::processEvents();
    }
    if (!frames.report(state))
        std::fprintf(stderr, "bench_sports_hub: %s: not every frame on time\n", qPrintable(subject));
}

void BM_SportsHubFrames(benchmark::State &state)
{
    Stage &s = stage();
    std::unique_ptr<CricketHubViewModel> vm;
    driveHub(state, QStringLiteral("sports hub 300 fixtures"), [&] {
        vm = std::make_unique<CricketHubViewModel>(*s.cells);
        QTest::qWaitFor([&] { return vm->lines().size() > 0; }, 10000);
        return createIn(s, "import QtQuick\nimport TavoroTV.Sports\nSportsHubPage { sport: \"cricket\"; sportTitle: \"Cricket\" }", vm.get());
    }, "sportsHubScroll");
}
BENCHMARK(BM_SportsHubFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The floor: the same fixtures as Qt's plainest rows (a Rectangle and two lines of text).
void BM_SportsHubPlainFrames(benchmark::State &state)
{
    Stage &s = stage();
    QStringList rows;
    for (const SportsMatch &m : benchMatches())
        rows.append(QStringLiteral("%1 v %2|%3 · %4 · %5 channels")
                        .arg(m.fixture.home, m.fixture.away, m.fixture.competition, m.fixture.kickoff.toString(QStringLiteral("ddd HH:mm")))
                        .arg(m.feeds.size()));
    driveHub(state, QStringLiteral("plain list 300 fixtures"), [&] {
        QQuickItem *page = createIn(s,
                                    "import QtQuick\n"
                                    "ListView { objectName: 'plainHub'; property var rows: []; model: rows; reuseItems: true; clip: true\n"
                                    "  delegate: Rectangle { required property string modelData; width: ListView.view.width; height: 72;"
                                    " color: '#1b1d22'; border.color: '#2a2d33'\n"
                                    "    Column { x: 24; anchors.verticalCenter: parent.verticalCenter\n"
                                    "      Text { text: modelData.split('|')[0]; color: 'white'; font.pixelSize: 16 }\n"
                                    "      Text { text: modelData.split('|')[1]; color: '#b0b4bc'; font.pixelSize: 13 } } } }",
                                    nullptr);
        page->setProperty("rows", rows);
        return page;
    }, "plainHub");
}
BENCHMARK(BM_SportsHubPlainFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One programme line's making, what a frame of a page down pays for each line it makes: twenty
// of the hub's lines made in one stretch, the time per line.
void BM_SportsHubLineMade(benchmark::State &state)
{
    Stage &s = stage();
    auto vm = std::make_unique<CricketHubViewModel>(*s.cells);
    if (!QTest::qWaitFor([&] { return vm->lines().size() > 0; }, 10000)) {
        state.SkipWithError("the hub did not fill");
        return;
    }
    const QVariantList lines = vm->linesPart(0, 20);
    QQuickItem *holder = createIn(s, "import QtQuick\nItem {}", nullptr);
    QQmlComponent line(&s.engine);
    line.setData("import QtQuick\nimport TavoroTV.Sports\nSportsHubLineView { width: 1100 }", QUrl(QStringLiteral("qrc:/bench/Line.qml")));
    std::vector<QObject *> made;
    for (auto _ : state) {
        for (const QVariant &l : lines) {
            QObject *o = line.beginCreate(s.engine.rootContext());
            o->setProperty("line", l);
            line.completeCreate();
            auto *item = qobject_cast<QQuickItem *>(o);
            item->setParentItem(holder);
            item->setY(72 * double(made.size()));
            made.push_back(o);
        }
        state.PauseTiming();
        // each object a line holds is a wrapper the script heap marks in every collection
        state.counters["objects_per_line"] = double(made.front()->findChildren<QObject *>().size() + 1);
        tavoro::testing::drawFrame(s.window);
        for (QObject *o : made)
            delete o;
        made.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["per_line"] = benchmark::Counter(double(lines.size()) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    delete holder;
}
BENCHMARK(BM_SportsHubLineMade)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

std::map<int, double> g_msPerFrame;

// 0: a page without the fabric, 1: with it
void BM_SportsFabricFrame(benchmark::State &state)
{
    Stage &s = stage();
    const bool withFabric = state.range(0) == 1;
    QQuickItem *page = createIn(s,
                                withFabric ? "import QtQuick\nimport TavoroTV.Shared\nimport TavoroTV.Sports\n"
                                             "Item { SportsFabricBackground { id: f; objectName: 'fabric'; anchors.fill: parent;"
                                             " tint: SportsMarks.tint('cricket', '', Theme.isLight) }"
                                             " Rectangle { objectName: 'tick'; width: 4; height: 4 } }"
                                           : "import QtQuick\nimport TavoroTV.Shared\n"
                                             "Item { Rectangle { anchors.fill: parent; color: Theme.background }"
                                             " Rectangle { objectName: 'tick'; width: 4; height: 4 } }",
                                nullptr);
    QQuickItem *fabric = page->findChild<QQuickItem *>(QStringLiteral("fabric"));
    QQuickItem *tick = page->findChild<QQuickItem *>(QStringLiteral("tick"));
    for (int i = 0; i < 30; ++i)
        tavoro::testing::drawFrame(s.window);
    if (fabric)
        state.counters["moving"] = fabric->property("moving").toBool() ? 1 : 0;
    int step = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        ++step;
        // every frame the fabric's clock moves, as its 33 ms timer would move it
        if (fabric)
            fabric->setProperty("time", step * 0.033);
        tick->setX(step % 2);
        tavoro::testing::drawFrame(s.window);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / std::max<qint64>(1, state.iterations());
    state.counters["ms_per_frame"] = ms;
    g_msPerFrame[int(state.range(0))] = ms;
    delete page;
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SportsFabricFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // TAVORO_BENCH_SOFTWARE=1: the software renderer, as on a machine without OpenGL
    const bool software = qEnvironmentVariableIntValue("TAVORO_BENCH_SOFTWARE") == 1;
    return runWindowBenchmarks(
        argc, argv,
        [software] {
            if (g_msPerFrame.count(0) && g_msPerFrame.count(1))
                std::printf("fabric (%s renderer): %.3f ms a frame with it, %.3f ms without, %.3f ms its cost (aim: under 2 ms)\n",
                            software ? "software" : "OpenGL", g_msPerFrame[1], g_msPerFrame[0], g_msPerFrame[1] - g_msPerFrame[0]);
        },
        [software] {
            if (software)
                QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        });
}
