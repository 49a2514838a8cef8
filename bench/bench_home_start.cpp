// Cold start to the home page in a real window: a signed-in account whose start-up profile has a
// 100,000-film catalogue (with 20,000 channels and 2,000 series) and the home rows of an earlier
// run on disk. Each start opens the stored data afresh, loads the app's views and lets the
// profile picker open the start-up profile by itself; reported are the time from opening the
// data to the first frame, and to the home page with its hero and every rail of the earlier run
// filled. Aim: under 1 s to the first frame, under 1.5 s to filled rails (make bench, under Xvfb).
// The intro is off (the lighter performance mode): its few seconds are a choice, not a cost.
// Under the frame monitor: the frames from the first until the page is built (the hero, and every
// rail within reach with its cards), then the page with
// every rail scrolled and paged, the first rail brought into view and its cards scrolled
// sideways, and a film's detail opened; beside it a plain Qt view of the same rails doing the
// same.
#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/app_bootstrap.h"
#include "bench_folder.h"
#include "bench_wait.h"
#include "perf_control.h"
#include "screen_frames.h"
#include "window_bench_main.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_sync_service.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/models/tmdb_image_host.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "core/storage/local_storage.h"
#include "fake_film_library.h"
#include "fake_show_library.h"
#include "fake_tavoro_backend.h"
#include "fake_tmdb.h"
#include "fake_xtream_panel.h"
#include "framework/router.h"
#include "framework/secret_store.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace tavoro;

constexpr int kFilms = 100000;
constexpr int kShows = 2000;

// The first visible item under root (itself too) that match takes.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    if (root->isVisible() && match(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, match))
            return found;
    return nullptr;
}

QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    return findItem(root, [&name](QQuickItem *item) { return item->objectName() == name; });
}

// What the home page shows: its rails and whether the hero has settled.
struct HomeShown {
    int rails{-1};
    bool heroSettled{false};
};

HomeShown homeShown(QQuickWindow *window)
{
    QQuickItem *screen = window ? findNamed(window->contentItem(), QStringLiteral("homeScreen")) : nullptr;
    QObject *vm = screen ? screen->property("vm").value<QObject *>() : nullptr;
    if (!vm)
        return {};
    auto *rails = qobject_cast<QAbstractItemModel *>(vm->property("rails").value<QObject *>());
    return {rails ? rails->rowCount() : -1, vm->property("heroState").toString() != QLatin1String("loading")};
}

// ready, looked at no more often than a frame's time: the page's whole tree walked at every turn
// of the loop was a sixth of the UI thread's time while the frames were measured.
std::function<bool()> atMostEachFrame(std::function<bool()> ready)
{
    auto clock = std::make_shared<QElapsedTimer>();
    return [ready = std::move(ready), clock] {
        if (clock->isValid() && clock->elapsed() < 16)
            return false;
        clock->start();
        return ready();
    };
}

// One app start on the stored data: session, views, window; closed again by the destructor.
struct Start {
    std::unique_ptr<AppSession> session;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window{nullptr};
    double firstFrameMs{-1};

    ~Start()
    {
        if (window)
            window->hide();
        QCoreApplication::sendPostedEvents();
        engine.reset();
        session.reset();
        QCoreApplication::processEvents();
    }
    // Until the hero has settled and the page has its rails, at most 30 s.
    bool waitFilled(int rails)
    {
        return benchWaitUntil(atMostEachFrame([&] {
            const HomeShown shown = homeShown(window);
            return shown.heroSettled && shown.rails >= rails;
        }), 30000);
    }
    // Then until the page is built: the hero is made, every rail slot has come due and the rails
    // within reach are made, and no loader on the page is still making its part.
    bool waitBuilt()
    {
        return benchWaitUntil(atMostEachFrame([&] {
            QQuickItem *page = findNamed(window->contentItem(), QStringLiteral("homePage"));
            if (!page || !findNamed(page, QStringLiteral("homeHero")))
                return false;
            const QQuickItem *pending = findItem(page, [](QQuickItem *item) {
                if (item->objectName().startsWith(QLatin1String("homeRailSlot_"))
                    && (!item->property("due").toBool() || (item->property("wanted").toBool() && !item->property("ready").toBool())))
                    return true;
                return item->inherits("QQuickLoader") && item->property("status").toInt() == 2; // Loader.Loading
            });
            return pending == nullptr;
        }), 30000);
    }
    // Opens everything and waits for the first frame; the clock starts before the data opens.
    bool open(const QString &folder, QElapsedTimer &clock)
    {
        session = openAppSession(folder);
        engine = std::make_unique<QQmlApplicationEngine>();
        bool swapped = false;
        if (!loadRoot(*engine, *session) || engine->rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        if (!window)
            return false;
        const auto connection =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; }, Qt::DirectConnection);
        session->bootstrap().start();
        const bool drawn = benchWaitUntil([&] { return swapped; }, 20000);
        QObject::disconnect(connection);
        if (!drawn)
            return false;
        firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
        return true;
    }
};

// Brings item within page to 90 px under the page's top (as the keys do) and draws that, so a
// rail moved sideways is on screen, not paged away above.
void showNearTop(QQuickWindow *window, QQuickItem *page, QQuickItem *item)
{
    auto *content = page->property("contentItem").value<QQuickItem *>();
    const qreal y = content ? item->mapToItem(content, QPointF(0, 0)).y() : 0;
    const qreal range = std::max<qreal>(0, page->property("contentHeight").toReal() - page->height());
    const qreal origin = page->property("originY").toReal();
    page->setProperty("contentY", std::clamp<qreal>(y - 90, origin, origin + range));
    for (int i = 0; i < 3; ++i)
        tavoro::testing::drawFrame(window);
}

struct HomeStart {
    BenchFolder dir;
    fw::MemorySecretStore secrets;
    fakes::FakeXtreamPanel panel;
    fakes::FakeTavoroBackend backend;
    fakes::FakeTmdb tmdb;
    int rails{0};
    QString error;

    HomeStart()
    {
        fw::SecretStore::setInstance(&secrets);
        qputenv("TAVORO_AUDIO_OUTPUT", "null");
        // the demo's films and shows (the first ones known to TMDB, two dozen trending), grown
        // to a large catalogue
        panel.setGeneratedCatalog(fakes::FakeCatalogShape{"live", 20000, 200, 100});
        panel.useFilmLibrary(kFilms);
        panel.useShowLibrary(kShows);
        tmdb.addApiKey(QStringLiteral("fake-tmdb-key"));
        for (const fakes::FakeTmdbTitle &show : fakes::fakeShowTmdbTitles(fakes::fakeShowLibrary(40)))
            tmdb.addShow(show);
        QList<qint64> trending;
        for (const fakes::FakeTmdbTitle &film : fakes::fakeFilmTmdbTitles(fakes::fakeFilmLibrary(300))) {
            tmdb.addMovie(film);
            if (trending.size() < 24)
                trending.append(film.id);
        }
        tmdb.setTrendingMovies(trending);
        const auto demo = backend.seedDemo(panel.baseUrl(), panel.username(), panel.password(), true);
        qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
        qputenv("TAVORO_TMDB_URL", tmdb.baseUrl().toUtf8());
        setTmdbImageBaseUrl(tmdb.baseUrl());
        prepare(demo.email, demo.password);
    }
    ~HomeStart() { fw::SecretStore::setInstance(nullptr); }

    // Signs in, makes the first profile the start-up one, and runs one start that downloads the
    // catalogue and leaves the home rows on disk.
    void prepare(const QString &email, const QString &password)
    {
        {
            std::unique_ptr<AppSession> session = openAppSession(dir.path());
            fw::ProviderContainer &cells = session->container();
            benchWait(cells.read(backendSessionProvider.notifier()).login(email, password));
            const QList<ViewerProfile> profiles = benchWait(accountSyncService(cells)->hydrateRemoteProfiles());
            if (profiles.isEmpty()) {
                error = QStringLiteral("the demo account has no profile");
                return;
            }
            cells.read(startupProfileIdProvider.notifier()).setProfileId(profiles.first().id);
            cells.read(performanceModeProvider.notifier()).setMode(PerformanceMode::animationsAndMemory);
        }
        QElapsedTimer clock;
        clock.start();
        Start first;
        if (!first.open(dir.path(), clock)) {
            error = QStringLiteral("no first frame");
            return;
        }
        // the catalogue comes from the panel this once, all three kinds on disk
        fw::ProviderContainer &cells = first.session->container();
        const auto onDisk = [&](const char *kind) {
            const auto store = cells.read(catalogDiskStoreProvider);
            const auto profile = cells.read(activeProfileIdProvider);
            return store && profile && QFileInfo::exists(store->canonicalPath(*profile, QString::fromLatin1(kind)));
        };
        if (!benchWaitUntil([&] {
                return onDisk("live") && onDisk("movies") && onDisk("series")
                       && !cells.read(playlistBackgroundRefreshProvider.notifier()).isRunning();
            }, 600000)) {
            error = QStringLiteral("the catalogue never reached the disk");
            return;
        }
        // the rows settle when every rail is built
        int last = -1;
        QElapsedTimer unchanged;
        unchanged.start();
        benchWaitUntil([&] {
            const HomeShown shown = homeShown(first.window);
            const int now = shown.heroSettled ? shown.rails : -1;
            if (now != last || now <= 0)
                unchanged.restart();
            last = now;
            return unchanged.elapsed() > 5000;
        }, 240000);
        rails = std::max(0, last);
        if (QQuickItem *screen = findNamed(first.window->contentItem(), QStringLiteral("homeScreen"))) {
            auto *model = qobject_cast<QAbstractItemModel *>(screen->property("vm").value<QObject *>()->property("rails").value<QObject *>());
            const int role = model ? model->roleNames().key("railKey") : -1;
            QStringList keys;
            for (int row = 0; model && row < model->rowCount(); ++row)
                keys << model->index(row, 0).data(role).toString();
            std::fprintf(stderr, "home rails of the earlier run: %s\n", qPrintable(keys.join(QStringLiteral(", "))));
        }
        if (rails == 0)
            error = QStringLiteral("the home page never showed a rail");
        // what is written after a pause (caches, history) reaches the disk
        benchWaitUntil([] { return false; }, 3000);
    }
};

HomeStart &homeStart()
{
    static HomeStart *h = new HomeStart;
    return *h;
}

// The prepared start, or null with the benchmark skipped and why.
HomeStart *preparedHomeStart(benchmark::State &state)
{
    if (!tavoro::graphicalSessionAvailable()) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return nullptr;
    }
    HomeStart &h = homeStart();
    if (!h.error.isEmpty()) {
        state.SkipWithError(h.error.toUtf8().constData());
        return nullptr;
    }
    return &h;
}

void BM_ColdStartToFilledHome(benchmark::State &state)
{
    HomeStart *prepared = preparedHomeStart(state);
    if (!prepared)
        return;
    HomeStart &h = *prepared;
    double firstFrame = 0;
    double filled = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto start = std::make_unique<Start>();
        if (!start->open(h.dir.path(), clock)) {
            state.SkipWithError("no first frame");
            return;
        }
        if (!start->waitFilled(h.rails)) {
            state.SkipWithError("the home page did not fill its rails within 30 s");
            return;
        }
        const double filledMs = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(filledMs / 1000.0);
        firstFrame += start->firstFrameMs;
        filled += filledMs;
        state.PauseTiming();
        start.reset();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrame, benchmark::Counter::kAvgIterations);
    state.counters["filled_rails_ms"] = benchmark::Counter(filled, benchmark::Counter::kAvgIterations);
    state.counters["rails"] = h.rails;
}
BENCHMARK(BM_ColdStartToFilledHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HomeFrames(benchmark::State &state)
{
    HomeStart *prepared = preparedHomeStart(state);
    if (!prepared)
        return;
    HomeStart &h = *prepared;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto start = std::make_unique<Start>();
        if (!start->open(h.dir.path(), clock)) {
            state.SkipWithError("no first frame");
            return;
        }
        tavoro::testing::ScreenFrames frames(start->window);
        // TAVORO_BENCH_GAPS=<ms>: each UI-thread stretch longer, with its time since the start
        if (const int gapsFrom = qEnvironmentVariableIntValue("TAVORO_BENCH_GAPS"); gapsFrom > 0)
            frames.monitor().logGaps(gapsFrom, [&clock, &frames](double gapMs) {
                // the monotonic clock's reading picks the stretch out of a `perf record -k CLOCK_MONOTONIC` profile
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "[GAP] %s t=%.1fms ui_thread_gap=%.1fms (cpu %.1fms) ending at monotonic %.6f\n",
                             qPrintable(frames.action()), double(clock.nsecsElapsed()) / 1e6, gapMs, frames.monitor().gapCpuMs(),
                             double(now.tv_sec) + double(now.tv_nsec) / 1e9);
            });
        frames.begin(QStringLiteral("home all rails: filling"));
        const bool filled = start->waitFilled(h.rails) && start->waitBuilt();
        frames.end();
        if (!filled) {
            state.SkipWithError("the home page did not fill its rails within 30 s");
            return;
        }
        QQuickItem *page = findNamed(start->window->contentItem(), QStringLiteral("homePage"));
        if (!page) {
            state.SkipWithError("no home page");
            return;
        }
        // BENCH_PERF_CONTROL: a `perf record -D -1` profile holds the page's actions, not its start
        std::optional<tavoro::testing::PerfWindow> profiled;
        profiled.emplace();
        frames.scroll(QStringLiteral("home all rails"), page, 120, 20);
        // the first rail's cards (not the hero's strip of thumbnails above it), sideways
        QQuickItem *rail = findItem(page, [](QQuickItem *item) { return item->objectName().startsWith(QLatin1String("homeRail_")); });
        QQuickItem *cards = rail ? findItem(rail, [](QQuickItem *item) {
            return item->inherits("QQuickListView") && item->property("orientation").toInt() == Qt::Horizontal;
        }) : nullptr;
        if (cards) {
            showNearTop(start->window, page, cards);
            const qreal range = std::max<qreal>(0, cards->property("contentWidth").toReal() - cards->width());
            frames.drive(QStringLiteral("home all rails: rail sideways"), 60,
                         [&](int i) { cards->setProperty("contentX", std::min(range, 40.0 * (i + 1))); });
        }
        // a title's card opened (a film's where a rail has one): the frames until its detail page has settled
        const auto card = [](const QString &kind) {
            return [kind](QQuickItem *item) {
                return item->objectName().startsWith(QLatin1String("homeCard_")) && item->property("kind").toString() == kind;
            };
        };
        QQuickItem *film = findItem(page, card(QStringLiteral("movie")));
        if (!film)
            film = findItem(page, card(QStringLiteral("series")));
        if (film) {
            frames.drive(QStringLiteral("home all rails: detail open"), 30, [&](int i) {
                if (i == 0)
                    QMetaObject::invokeMethod(film, "open");
            });
            QQuickItem *root = start->window->contentItem();
            state.counters["detail_shown"] = findNamed(root, QStringLiteral("vodMovieDetail")) || findNamed(root, QStringLiteral("homeDetail")) ? 1 : 0;
        }
        profiled.reset();
        frames.report(state);
        state.counters["rails"] = h.rails;
        state.PauseTiming();
        start.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What the home page showed once filled, for the plain view: the hero's height, then per rail
// its title, shape and cards.
struct PlainRails {
    qreal heroHeight{0};
    QVariantList rails;
};

PlainRails shownRails(QQuickWindow *window)
{
    PlainRails out;
    QQuickItem *root = window->contentItem();
    if (QQuickItem *hero = findNamed(root, QStringLiteral("homeHeroArea")))
        out.heroHeight = hero->height();
    QQuickItem *screen = findNamed(root, QStringLiteral("homeScreen"));
    QObject *vm = screen ? screen->property("vm").value<QObject *>() : nullptr;
    auto *rails = vm ? qobject_cast<QAbstractItemModel *>(vm->property("rails").value<QObject *>()) : nullptr;
    if (!rails)
        return out;
    const auto role = [](const QAbstractItemModel *m, const char *name) { return m->roleNames().key(name); };
    for (int r = 0; r < rails->rowCount(); ++r) {
        const QModelIndex rail = rails->index(r, 0);
        auto *cards = qobject_cast<QAbstractItemModel *>(rail.data(role(rails, "cards")).value<QObject *>());
        QVariantList shown;
        for (int c = 0; cards && c < cards->rowCount(); ++c) {
            const QModelIndex card = cards->index(c, 0);
            shown.append(QVariantMap{{QStringLiteral("title"), card.data(role(cards, "title"))},
                                     {QStringLiteral("subtitle"), card.data(role(cards, "subtitle"))},
                                     {QStringLiteral("poster"), card.data(role(cards, "posterUrl"))}});
        }
        out.rails.append(QVariantMap{{QStringLiteral("title"), rail.data(role(rails, "railKey"))},
                                     {QStringLiteral("poster"), rail.data(role(rails, "shape")).toString() == QLatin1String("poster")},
                                     {QStringLiteral("cards"), shown}});
    }
    return out;
}

// The floor: the same rails as Qt's plainest items, a ListView of ListViews of a Rectangle, the
// poster and two lines of text in the home cards' sizes, under a block of the hero's height, in a
// window of the app's size; scrolled, paged and its first rail sideways as the home page is.
void BM_HomePlainFrames(benchmark::State &state)
{
    HomeStart *prepared = preparedHomeStart(state);
    if (!prepared)
        return;
    HomeStart &h = *prepared;
    PlainRails data;
    QSize size;
    {
        QElapsedTimer clock;
        clock.start();
        Start start;
        if (!start.open(h.dir.path(), clock) || !start.waitFilled(h.rails)) {
            state.SkipWithError("the home page did not fill its rails");
            return;
        }
        data = shownRails(start.window);
        size = start.window->size();
    }
    QQmlApplicationEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\n"
        "Window { width: 1280; height: 800; visible: true; color: '#0b0b0c'\n"
        "  property real heroHeight: 0; property var rails: []\n"
        "  ListView { objectName: 'plainHome'; anchors.fill: parent; model: rails; reuseItems: true\n"
        "    header: Rectangle { width: ListView.view.width; height: heroHeight; color: '#1d2a22' }\n"
        "    footer: Item { width: 1; height: 48 }\n"
        "    delegate: Column { id: rail; required property var modelData; width: ListView.view.width; topPadding: 32; spacing: 14\n"
        "      readonly property real cardWidth: modelData.poster ? 170 : 220\n"
        "      readonly property real posterHeight: modelData.poster ? 240 : 320\n"
        "      Text { leftPadding: 28; text: rail.modelData.title; color: 'white'; font.pixelSize: 20 }\n"
        "      ListView { objectName: 'plainRail'; width: rail.width; height: rail.modelData.poster ? 298 : 378\n"
        "        orientation: ListView.Horizontal; spacing: 14; leftMargin: 28; rightMargin: 28; reuseItems: true\n"
        "        model: rail.modelData.cards\n"
        "        delegate: Rectangle { required property var modelData; width: rail.cardWidth; height: rail.posterHeight + 50; radius: 12; color: '#1b1d22'\n"
        "          Image { width: parent.width; height: rail.posterHeight; source: modelData.poster; asynchronous: true; cache: false\n"
        "            fillMode: Image.PreserveAspectCrop; sourceSize.width: rail.cardWidth }\n"
        "          Text { x: 8; y: rail.posterHeight + 10; width: parent.width - 16; text: modelData.title; color: 'white'; elide: Text.ElideRight; font.pixelSize: 12 }\n"
        "          Text { x: 8; y: rail.posterHeight + 30; width: parent.width - 16; text: modelData.subtitle; color: '#a0a0a0'; elide: Text.ElideRight; font.pixelSize: 10 } } } } } }",
        QUrl(QStringLiteral("qrc:/bench/PlainHome.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("heroHeight"), data.heroHeight}, {QStringLiteral("rails"), data.rails}})));
    if (!window || !QTest::qWaitForWindowExposed(window.get())) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    if (size.isValid())
        window->resize(size);
    QQuickItem *page = findNamed(window->contentItem(), QStringLiteral("plainHome"));
    // what the app's window left to be freed goes before the floor is measured
    benchWaitUntil([&] {
        tavoro::testing::drawFrame(window.get());
        return false;
    }, 1000);
    tavoro::testing::ScreenFrames frames(window.get());
    for (auto _ : state) {
        page->setProperty("contentY", page->property("originY"));
        tavoro::testing::drawFrame(window.get());
        frames.scroll(QStringLiteral("plain home rails"), page, 120, 20);
        page->setProperty("contentY", page->property("originY"));
        tavoro::testing::drawFrame(window.get());
        if (QQuickItem *cards = findNamed(page, QStringLiteral("plainRail"))) {
            showNearTop(window.get(), page, cards);
            const qreal range = std::max<qreal>(0, cards->property("contentWidth").toReal() - cards->width());
            frames.drive(QStringLiteral("plain home rails: rail sideways"), 60,
                         [&](int i) { cards->setProperty("contentX", std::min(range, 40.0 * (i + 1))); });
        }
    }
    frames.report(state);
    state.counters["rails"] = data.rails.size();
}
BENCHMARK(BM_HomePlainFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
