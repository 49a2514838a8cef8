// The settings in the app's own window under the frame monitor, for an account at the profile
// limit (five profiles, each with its playlist) whose playlist lists 2,000 film categories, 800
// show categories and 1,200 channel categories: the settings opened on its profiles and
// playlists, that panel scrolled; the hidden categories picker opened, its 2,000 rows scrolled
// and paged, a row's switch turned, and its channels tab chosen. Beside it, the floor: a plain
// Qt ListView of the same rows (a name and a switch's box) opened, scrolled and paged the same.
#include "app_bench_stage.h"
#include "screen_frames.h"
#include "window_bench_main.h"
#include "fake_catalog_generator.h"
#include "framework/cell_list_model.h"
#include "shared/router/app_routes.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tavoro;

constexpr int kFilmCategories = 2000;
constexpr int kShowCategories = 800;
constexpr int kChannelCategories = 1200;

struct SettingsStage : benchstage::AppStage {
    SettingsStage()
    {
        panel.setGeneratedCatalog(fakes::FakeCatalogShape{"vod", 20000, kFilmCategories});
        panel.setGeneratedCatalog(fakes::FakeCatalogShape{"series", 4000, kShowCategories});
        panel.setGeneratedCatalog(fakes::FakeCatalogShape{"live", 12000, kChannelCategories});
        open([this](const fakes::FakeTavoroBackend::Demo &demo) {
            fakes::FakeTavoroBackend::Playlist playlist;
            playlist.xtreamUrl = panel.baseUrl();
            playlist.xtreamUsername = panel.username();
            playlist.xtreamPassword = panel.password();
            // with the demo's two, the limit of five
            for (const char *name : {"Sam", "Grandma", "Léa"})
                backend.addProfile(demo.email, QString::fromUtf8(name), QStringLiteral("a03"), 0xFF4DB6AC, playlist);
        });
    }
};

SettingsStage &stage()
{
    static auto *s = new SettingsStage;
    return *s;
}

// Frames after go(location) until the named list has rows, and a few more; the list or null.
QQuickItem *openList(tavoro::testing::ScreenFrames &frames, QQuickWindow *window, const QString &action,
                     const std::function<void()> &go, const std::function<QQuickItem *()> &list)
{
    frames.begin(action);
    go();
    QElapsedTimer clock;
    clock.start();
    QQuickItem *found = nullptr;
    while (clock.elapsed() < 20000) {
        tavoro::testing::drawFrame(window);
        found = list();
        if (found && found->property("count").toInt() > 0)
            break;
    }
    for (int i = 0; i < 20; ++i)
        tavoro::testing::drawFrame(window);
    frames.end();
    return found && found->property("count").toInt() > 0 ? found : nullptr;
}

void BM_SettingsFrames(benchmark::State &state)
{
    SettingsStage &s = stage();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    tavoro::testing::ScreenFrames frames(s.window);
    int rows = 0;
    for (auto _ : state) {
        s.router->go(QStringLiteral("/"));
        benchWaitUntil([] { return false; }, 500);
        frames.drive(QStringLiteral("settings: open"), 30, [&](int i) {
            if (i == 0)
                s.router->go(settingsLocation(QStringLiteral("subscription")));
        });
        QQuickItem *area = s.shown(QStringLiteral("settingsPanelArea"));
        if (!area || !s.shown(QStringLiteral("profilesCard"))) {
            state.SkipWithError("the settings did not open on the profiles and playlists");
            return;
        }
        frames.scroll(QStringLiteral("settings profiles and playlists"), area, 40, 5);

        QQuickItem *list = openList(frames, s.window, QStringLiteral("hidden categories 2000: open"),
                                    [&] { s.router->push(QString(approutes::hiddenCategories)); },
                                    [&] { return s.shown(QStringLiteral("hiddenCategoriesList")); });
        if (!list) {
            state.SkipWithError("the hidden categories did not list the film categories");
            return;
        }
        rows = list->property("count").toInt();
        frames.scroll(QStringLiteral("hidden categories 2000"), list, 120, 20);
        // a row's switch on screen turned, and back
        frames.drive(QStringLiteral("hidden categories 2000: switch"), 20, [&](int i) {
            if (i % 10 != 0)
                return;
            int at = -1;
            QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, at), Q_ARG(qreal, 10),
                                      Q_ARG(qreal, list->property("contentY").toReal() + list->height() / 2));
            const auto *rows = list->property("rows").value<fw::CellListModel *>();
            const QString id = rows ? rows->valueAt(at, QStringLiteral("rowId")).toString() : QString();
            if (!id.isEmpty())
                QMetaObject::invokeMethod(list, "switched", Q_ARG(QString, id),
                                          Q_ARG(bool, !rows->valueAt(at, QStringLiteral("checked")).toBool()));
        });
        frames.drive(QStringLiteral("hidden categories 2000: channels tab"), 30, [&](int i) {
            if (i == 0)
                if (QQuickItem *tab = s.shown(QStringLiteral("hiddenCategoriesTab-2")))
                    QTest::mouseClick(s.window, Qt::LeftButton, {}, tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint());
        });
        s.router->go(QStringLiteral("/"));
        benchWaitUntil([] { return false; }, 500);
    }
    state.counters["rows"] = rows;
    if (!frames.report(state))
        std::fprintf(stderr, "bench_settings_frames: not every frame on time\n");
}
BENCHMARK(BM_SettingsFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The floor: the same 2,000 names as Qt's plainest rows, with a switch's box, in a ListView of a
// window of the same size with nothing else in it.
void BM_SettingsPlainFrames(benchmark::State &state)
{
    SettingsStage &s = stage();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toUtf8().constData());
        return;
    }
    QVariantList rows;
    for (const QJsonValue &c : fakes::fakeCatalogCategories(fakes::FakeCatalogShape{"vod", 20000, kFilmCategories}))
        rows.append(QVariantMap{{QStringLiteral("id"), c[QStringLiteral("category_id")].toVariant()},
                                {QStringLiteral("name"), c[QStringLiteral("category_name")].toString()},
                                {QStringLiteral("hidden"), false}});
    QQmlComponent windowComponent(s.engine.get());
    windowComponent.setData("import QtQuick\nimport QtQuick.Window\nWindow { width: 1280; height: 800; visible: true; color: '#07080a' }",
                            QUrl(QStringLiteral("qrc:/bench/PlainSettingsWindow.qml")));
    std::unique_ptr<QObject> made(windowComponent.create());
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    s.window->hide();
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError("no plain window");
        return;
    }
    tavoro::testing::ScreenFrames frames(window);
    for (auto _ : state) {
        std::unique_ptr<QQuickItem> page;
        QQuickItem *list = openList(frames, window, QStringLiteral("plain list 2000: open"), [&] {
            QQmlComponent component(s.engine.get());
            component.setData("import QtQuick\n"
                              "ListView { property var rows: []; model: rows; clip: true\n"
                              "  delegate: Rectangle { required property var modelData; width: ListView.view.width; height: 56;"
                              " color: '#101114'\n"
                              "    Text { x: 40; anchors.verticalCenter: parent.verticalCenter; text: modelData.name; color: 'white' }\n"
                              "    Rectangle { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter;"
                              " width: 44; height: 24; radius: 12; color: modelData.hidden ? '#7e57c2' : '#3a3f4a' } } }",
                              QUrl(QStringLiteral("qrc:/bench/PlainSettingsList.qml")));
            page.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{QStringLiteral("rows"), rows}})));
            if (!page)
                return;
            // below a bar and the picker's head, as the hidden categories' list
            page->setParentItem(window->contentItem());
            page->setPosition(QPointF(8, 282));
            page->setSize(QSizeF(window->width() - 16, window->height() - 282));
        }, [&] { return page.get(); });
        if (!list) {
            state.SkipWithError("the plain list has no rows");
            return;
        }
        frames.scroll(QStringLiteral("plain list 2000"), list, 120, 20);
        page.reset();
        tavoro::testing::drawFrame(window);
    }
    frames.report(state);
    made.reset();
    s.window->show();
    if (!QTest::qWaitForWindowExposed(s.window))
        std::fprintf(stderr, "bench_settings_frames: the app's window did not show again\n");
}
BENCHMARK(BM_SettingsPlainFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // the app closes while the application object is there, its views before its cells
    return runWindowBenchmarks(argc, argv, [] { stage().close(); });
}
