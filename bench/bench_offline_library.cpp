// The offline library of 500 downloads (films and the episodes of twenty shows, each with its
// poster on disk) in a real window, under the frame monitor: the page opened, its list scrolled
// and paged, and a plain Qt ListView of the same titles doing the same.
#include "app/app_entry.h"
#include "bench_folder.h"
#include "bench_wait.h"
#include "screen_frames.h"
#include "settled_window.h"
#include "window_bench_main.h"
#include "core/offline/offline_download_repository.h"
#include "core/offline/offline_downloads.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "features/downloads/offline_library_view_model.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tavoro;

constexpr int kDownloads = 500;
constexpr int kFilmDownloads = 300;
constexpr int kShows = 20;
constexpr int kPosters = 24;

struct Stage {
    BenchFolder dir;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<fw::ProviderContainer> cells;
    fw::Subscription keep;
    QQmlApplicationEngine engine;
    QQuickWindow *window{nullptr};
    QStringList titles;
};

QString posterFile(const QString &folder, int n)
{
    const QString path = QStringLiteral("%1/poster-%2.png").arg(folder).arg(n);
    QImage image(144, 216, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 144, 216);
    g.setColorAt(0, QColor::fromHsv(n * 360 / kPosters, 160, 180));
    g.setColorAt(1, Qt::black);
    p.fillRect(image.rect(), g);
    p.end();
    image.save(path, "PNG");
    return path;
}

Stage &stage()
{
    static Stage *s = [] {
        auto *p = new Stage;
        benchWait(LocalStorage::init(p->dir.path()));
        p->storage = std::make_unique<LocalStorage>();
        const QString files = p->dir.path() + QStringLiteral("/downloads");
        QDir().mkpath(files);
        QStringList posters;
        for (int n = 0; n < kPosters; ++n)
            posters.append(posterFile(files, n));
        OfflineDownloadRepository repository(*p->storage);
        for (int i = 0; i < kDownloads; ++i) {
            OfflineDownloadRecord r;
            r.streamId = 1000 + i;
            if (i < kFilmDownloads) {
                r.title = QStringLiteral("Downloaded film %1").arg(i);
            } else {
                const int show = i % kShows;
                r.contentKind = downloadkind::seriesEpisode;
                r.seriesId = 500 + show;
                r.seriesName = QStringLiteral("Downloaded show %1").arg(show);
                r.episodeTitle = QStringLiteral("Episode %1").arg(i);
                r.seasonNumber = 1 + (i / kShows) % 3;
                r.episodeNumber = i;
                r.title = *r.seriesName + QStringLiteral(" - ") + *r.episodeTitle;
            }
            r.status = downloadstatus::completed;
            r.ext = QStringLiteral("ts");
            r.updatedAtMs = kDownloads - i;
            r.posterLocalPath = posters.at(i % kPosters);
            r.localPath = files + QLatin1Char('/') + r.innerKey() + QStringLiteral(".ts");
            QFile media(*r.localPath);
            if (media.open(QIODevice::WriteOnly))
                media.write("G");
            repository.put(QStringLiteral("p1"), r.innerKey(), r);
            p->titles.append(r.title);
        }
        p->cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(p->storage.get(), [](auto *) {}))});
        p->keep = p->cells->listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {});
        p->cells->read(activeProfileIdProvider.notifier()).activate("p1", *p->storage);
        // as the app's engine is made
        tavoro::prepareEngine(p->engine, *p->cells);
        // the window has Qt's controls, the app's shared views, its theme and its texts loaded
        // before any page opens, as the app's window has (its dialog and toast hosts, its shell,
        // its content mirrored by the language): no page of the app is the first to load them
        QQmlComponent component(&p->engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Window\nimport TavoroTV.L10n\nimport TavoroTV.Shared\n"
                          "Window { width: 1280; height: 800; visible: true; color: Theme.background\n"
                          "    LayoutMirroring.enabled: L10n.mirrored; LayoutMirroring.childrenInherit: true }",
                          QUrl(QStringLiteral("qrc:/bench/OfflineWindow.qml")));
        p->window = qobject_cast<QQuickWindow *>(component.create());
        if (!p->window || !QTest::qWaitForWindowExposed(p->window)) {
            std::fprintf(stderr, "bench_offline_library: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        settleLikeTheAppWindow(p->window);
        return p;
    }();
    return *s;
}

// A page from qml with its properties, in the window.
QQuickItem *createIn(Stage &s, const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(&s.engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!item) {
        std::fprintf(stderr, "bench_offline_library: %s\n", qPrintable(component.errorString()));
        std::exit(2);
    }
    item->setParentItem(s.window->contentItem());
    item->setSize(s.window->size());
    return item;
}

// Opened (its first frames once the rows are in), scrolled and paged; open() makes the page
// and names its list where it has one yet.
void drivePage(benchmark::State &state, const QString &subject, const std::function<QQuickItem *(QQuickItem *&list)> &open)
{
    Stage &s = stage();
    tavoro::testing::ScreenFrames frames(s.window);
    for (auto _ : state) {
        QQuickItem *page = nullptr, *list = nullptr;
        frames.drive(subject + QStringLiteral(": open"), 10, [&](int i) {
            if (i == 0)
                page = open(list);
        });
        // the page's list is made between its first frames
        if (!list)
            list = page->findChild<QQuickItem *>(QStringLiteral("offlineList"));
        if (!list || list->property("count").toInt() == 0) {
            state.SkipWithError("the list has no rows");
            return;
        }
        state.counters["rows"] = list->property("count").toInt();
        frames.scroll(subject, list, 120, 20);
        delete page;
        QCoreApplication::processEvents();
    }
    if (!frames.report(state))
        std::fprintf(stderr, "bench_offline_library: %s: not every frame on time\n", qPrintable(subject));
}

void BM_OfflineLibraryFrames(benchmark::State &state)
{
    Stage &s = stage();
    std::unique_ptr<OfflineLibraryViewModel> vm;
    drivePage(state, QStringLiteral("offline library 500"), [&](QQuickItem *&list) {
        vm = std::make_unique<OfflineLibraryViewModel>(*s.cells);
        QTest::qWaitFor([&] { return !vm->loading(); }, 10000);
        QQuickItem *page = createIn(s, "import QtQuick\nimport TavoroTV.OfflineLibrary\nOfflineLibraryPage {}",
                                    {{QStringLiteral("vm"), QVariant::fromValue(static_cast<QObject *>(vm.get()))}});
        list = page->findChild<QQuickItem *>(QStringLiteral("offlineList"));
        return page;
    });
}
BENCHMARK(BM_OfflineLibraryFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The floor: the same titles as Qt's plainest rows (a Rectangle, a poster and the title).
void BM_OfflineLibraryPlainFrames(benchmark::State &state)
{
    Stage &s = stage();
    drivePage(state, QStringLiteral("plain list 500"), [&](QQuickItem *&list) {
        QQuickItem *page = createIn(s,
                                    "import QtQuick\n"
                                    "ListView { property var rows: []; model: rows; reuseItems: true; clip: true; spacing: 4\n"
                                    "  delegate: Rectangle { required property string modelData; width: ListView.view.width; height: 88;"
                                    " radius: 10; color: '#1b1d22'\n"
                                    "    Rectangle { x: 12; y: 8; width: 48; height: 72; radius: 6; color: '#3a3f4a' }\n"
                                    "    Text { x: 76; anchors.verticalCenter: parent.verticalCenter; text: modelData; color: 'white' } } }",
                                    {{QStringLiteral("rows"), s.titles}});
        list = page;
        return page;
    });
}
BENCHMARK(BM_OfflineLibraryPlainFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
