#include "app/app_entry.h"
#include "app_test_session.h"
#include "core/profiles/profile_session_gate.h"
#include "core/backend/backend_session_notifier.h"
#include "fake_tavoro_backend.h"
#include "core/prefs/appearance_preferences.h"
#include "features/shell/shell_refresh_pill.h"
#include "framework/router.h"
#include "framework/sliced_incubation.h"
#include "still_window.h"
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

TEST(MainWindow, OpensTitledWindowAt1280x800)
{
    tavoro::testing::AppTestSession app;
    tavoro::testing::AppTestEngine engine;
    ASSERT_TRUE(tavoro::loadRoot(engine, app.open()));
    app.session->bootstrap().start();
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("TavoroTV"));
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(window->height(), 800);
    // what the pages make between frames is made in short slices, not by the window's own
    // controller (which the window takes when the engine has none)
    EXPECT_NE(dynamic_cast<tavoro::fw::SlicedIncubationController *>(engine.incubationController()), nullptr);
}

// The pages read ahead name files by hand (the player's chrome parts): a renamed one would only
// stop being read ahead, with nothing else to tell.
TEST(MainWindow, PagesReadAheadAllLoad)
{
    tavoro::testing::AppTestSession app;
    tavoro::testing::AppTestEngine engine;
    ASSERT_TRUE(tavoro::loadRoot(engine, app.open()));
    const QList<QUrl> pages = tavoro::pagesReadAhead(*app.session);
    ASSERT_GE(pages.size(), 8);
    for (const QUrl &page : pages) {
        QQmlComponent component(&engine, page, QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(component.isReady()) << qPrintable(page.toString()) << ": " << qPrintable(component.errorString());
    }
}

namespace {

// Pages hang in the visual tree only, so search it rather than the object tree.
QQuickItem *mainWindowFindItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = mainWindowFindItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(MainWindow, ArabicMirrorsThePages)
{
    tavoro::testing::AppTestSession app;
    tavoro::testing::AppTestEngine engine;
    ASSERT_TRUE(tavoro::loadRoot(engine, app.openSignedIn()));
    app.session->bootstrap().start();
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *router = window->property("router").value<tavoro::fw::Router *>();
    ASSERT_NE(router, nullptr);
    app.session->gate().confirmSession();
    tavoro::testing::waitUntil([&] { return app.session->bootstrap().ready(); });
    router->go(QStringLiteral("/"));
    QQuickItem *settings = nullptr;
    tavoro::testing::waitUntil(
        [&] { return (settings = mainWindowFindItem(window->contentItem(), QStringLiteral("navSettings"))); });
    ASSERT_NE(settings, nullptr);
    const auto settingsX = [settings] { return settings->mapToScene(QPointF(0, 0)).x(); };

    // The language setting as a view changes it, on the application's own controller.
    const int controllerType = qmlTypeId("TavoroTV.L10n", 1, 0, "LanguageController");
    auto *controller = engine.singletonInstance<QObject *>(controllerType);
    ASSERT_NE(controller, nullptr);

    EXPECT_GT(settingsX(), window->width() / 2);
    controller->setProperty("languageMode", QStringLiteral("arabic"));
    EXPECT_LT(settingsX(), window->width() / 2);
    controller->setProperty("languageMode", QStringLiteral("english"));
    EXPECT_GT(settingsX(), window->width() / 2);
}

TEST(MainWindow, DemoAccountSignsInAndReachesTheProfilePicker)
{
    tavoro::fakes::FakeTavoroBackend backend;
    const auto account = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("p"));
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    tavoro::testing::AppTestSession app;
    tavoro::testing::AppTestEngine engine;
    ASSERT_TRUE(tavoro::loadRoot(engine, app.open()));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QString shots = QStringLiteral(TAVORO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    // the logo and spinner until the session restore has run
    tavoro::testing::saveShot(window->grabWindow(), shots + QStringLiteral("/startup-waiting.png"));
    tavoro::AppBootstrap &bootstrap = app.session->bootstrap();
    bootstrap.start();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return bootstrap.ready(); }));
    auto *router = bootstrap.router();
    EXPECT_EQ(router->path(), QStringLiteral("/tavoro-connect"));
    // the intro at five moments: the particles swirling in, the mark lighting up with its
    // ripple, the glint, the mark opening onto the app, the fly-through
    QObject *intro = nullptr;
    tavoro::testing::waitUntil([&] { return (intro = mainWindowFindItem(window->contentItem(), QStringLiteral("introGate"))); });
    ASSERT_NE(intro, nullptr);
    const auto introAt = [&](double ms, const char *name) {
        tavoro::testing::waitUntil([&] { return intro->property("t").toDouble() >= ms; }, std::chrono::seconds(8));
        tavoro::testing::saveShot(window->grabWindow(), shots + QLatin1String(name));
    };
    introAt(700, "/intro-0-swirl.png");
    introAt(1420, "/intro-1-bloom.png");
    introAt(1800, "/intro-2-glint.png");
    introAt(2500, "/intro-3-opening.png");
    introAt(2650, "/intro-4-fly-through.png");
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return bootstrap.introFinished(); }, std::chrono::seconds(8)));
    tavoro::testing::shootWindow(window, shots + QStringLiteral("/startup-sign-in.png"), std::chrono::milliseconds(300));

    // signs in through the backend client, as the sign-in screen will
    tavoro::testing::runTask(app.session->container().read(tavoro::backendSessionProvider.notifier()).login(account.email, account.password));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return router->path() == QStringLiteral("/select-profile"); }));
    tavoro::testing::shootWindow(window, shots + QStringLiteral("/startup-profile-picker.png"), std::chrono::milliseconds(300));
    tavoro::testing::useClosedBackend();
}

TEST(MainWindow, ShellScreenshotsInBothAppearancesGermanAndArabic)
{
    tavoro::testing::AppTestSession app;
    tavoro::testing::AppTestEngine engine;
    ASSERT_TRUE(tavoro::loadRoot(engine, app.openSignedIn()));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    tavoro::AppBootstrap &bootstrap = app.session->bootstrap();
    bootstrap.start();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return bootstrap.introFinished(); }, std::chrono::seconds(10)));
    app.session->gate().confirmSession();
    bootstrap.router()->go(QStringLiteral("/"));
    const QString shots = QStringLiteral(TAVORO_BUILD_DIR "/screenshots");
    QDir().mkpath(shots);
    auto &cells = app.session->container();
    const int controllerType = qmlTypeId("TavoroTV.L10n", 1, 0, "LanguageController");
    auto *language = engine.singletonInstance<QObject *>(controllerType);
    const auto shot = [&](const QString &name) {
        ASSERT_TRUE(tavoro::testing::shootWindow(window, shots + QLatin1Char('/') + name, std::chrono::milliseconds(500)));
    };
    using tavoro::PlaylistRefreshPhase;
    auto &pill = cells.read(tavoro::playlistRefreshPillSourceProvider.notifier());

    pill.publish({PlaylistRefreshPhase::refreshing, 0.35, QStringLiteral("Loading movies (1200)"), 1});
    shot(QStringLiteral("shell-dark-refreshing.png"));
    cells.read(tavoro::appAppearanceModeProvider.notifier()).setMode(tavoro::AppAppearanceMode::light);
    pill.publish({PlaylistRefreshPhase::failed, 0, QStringLiteral("Playlist refresh incomplete: vod, series"), 1});
    shot(QStringLiteral("shell-light-incomplete.png"));
    language->setProperty("languageMode", QStringLiteral("german"));
    pill.publish({PlaylistRefreshPhase::completed, 1, {}, 2});
    shot(QStringLiteral("shell-light-german-done.png"));
    cells.read(tavoro::appAppearanceModeProvider.notifier()).setMode(tavoro::AppAppearanceMode::dark);
    language->setProperty("languageMode", QStringLiteral("arabic"));
    pill.publish({PlaylistRefreshPhase::failed, 0, QStringLiteral("Playlist refresh rate limited"), 3});
    shot(QStringLiteral("shell-dark-arabic-failed.png"));
    language->setProperty("languageMode", QStringLiteral("english"));
    QQuickItem *avatar = nullptr;
    tavoro::testing::waitUntil([&] { return (avatar = mainWindowFindItem(window->contentItem(), QStringLiteral("navProfileAvatar"))); });
    ASSERT_NE(avatar, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, avatar->mapToScene(QPointF(avatar->width() / 2, avatar->height() / 2)).toPoint());
    shot(QStringLiteral("shell-dark-drawer.png"));
}
