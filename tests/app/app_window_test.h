// The app in a real window (Xvfb) against the demo stack made in the test: fake account backend
// with the demo account and a fake panel. What every window test does with it: open the window,
// find and wait for items, click, press keys, walk the focus, switch language, take screenshots,
// sign in and open a profile from the picker.
#pragma once

#include "app/app_entry.h"
#include "app_test_session.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/models/viewer_profile.h"
#include "core/prefs/appearance_preferences.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/models/tmdb_image_host.h"
#include "fake_tavoro_backend.h"
#include "fake_tmdb.h"
#include "fake_xtream_panel.h"
#include "features/profiles/profile_open_transition_host.h"
#include "framework/http_network_exchange.h"
#include "framework/router.h"
#include "still_window.h"
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tavoro::testing {

// The first visible item named name below root, in tree order (an invisible parent does not hide
// a visible child: a view may keep its delegates under an item that draws nothing).
// Without the sanitizer's vptr check: the trailer's web view puts Chromium's items (Qt WebEngine's
// view delegate) in the tree, from a library built without type information, and the check
// reports every call made on them.
__attribute__((no_sanitize("vptr"))) inline QQuickItem *findNamedItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findNamedItem(child, name))
            return found;
    return nullptr;
}

class AppWindowTest : public ::testing::Test {
protected:
    using Milliseconds = std::chrono::milliseconds;

    // The demo account on the fake backend, its playlist on the fake panel.
    void seedDemoAccount()
    {
        const auto demo = backend.seedDemo(panel.baseUrl(), panel.username(), panel.password());
        email = demo.email;
        password = demo.password;
    }
    // Opens the app's window on the fake backend and lets the intro finish; screenshots go to
    // <build>/screenshots/<shotsFolder>.
    void openWindow(const QString &shotsFolder)
    {
        qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
        ASSERT_TRUE(loadRoot(*engine, app.open()));
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // without a window manager a later test's window is not made active by itself, and the
        // keyboard reaches only the active one
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        language = engine->singletonInstance<QObject *>(qmlTypeId("TavoroTV.L10n", 1, 0, "LanguageController"));
        shots = QStringLiteral(TAVORO_BUILD_DIR "/screenshots/") + shotsFolder;
        QDir().mkpath(shots);
        AppBootstrap &bootstrap = app.session->bootstrap();
        bootstrap.start();
        ASSERT_TRUE(waitUntil([&] { return bootstrap.introFinished(); }, std::chrono::seconds(10)));
        router = bootstrap.router();
    }
    void TearDown() override
    {
        settleRefresh();
        if (language)
            language->setProperty("languageMode", QStringLiteral("english"));
        // A push of the account's preferences still under way would resume in the next test,
        // against that test's store: the session ends once it is through.
        if (app.session)
            waitUntil([&] { return !accountSyncService(cells())->isBusy(); }, std::chrono::seconds(30));
        useClosedBackend();
        endSession();
        // once the views are gone: a poster they asked for meanwhile went to the outside host
        if (tmdbInUse) {
            useClosedTmdb();
            setTmdbImageBaseUrl(QString::fromLatin1(kClosedBackendUrl));
        }
    }
    // As the app ends at its quit, while the views and the session are whole: background work
    // still waiting for its turn unwinds here, not in the next test's session.
    void endSession()
    {
        if (!app.session)
            return;
        settleRequests();
        finishSession(*app.session, *engine);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Requests still under way get a while to be answered, then end as cancelled, and their
    // callers unwind now, while the session is whole: left running, they resumed in the next
    // test, against a closed client or a store already closed (or that test's own).
    void settleRequests()
    {
        for (int round = 0; round < 5 && fw::httpExchangesRunningHere() > 0; ++round) {
            waitUntil([] { return fw::httpExchangesRunningHere() == 0; }, std::chrono::seconds(round == 0 ? 3 : 1));
            if (const int running = fw::httpExchangesRunningHere(); running > 0) {
                qInfo().noquote() << "[TEST] requests still running at the end, cancelled:" << running;
                fw::cancelHttpExchangesRunningHere(QStringLiteral("the test ends"));
            }
            // what their callers do next may ask again
            for (int i = 0; i < 5; ++i) {
                fw::resumeEndedExchanges();
                QCoreApplication::processEvents();
            }
        }
    }
    // The app asks the fake TMDB (its key accepted, its pictures served) until the test ends.
    void useFakeTmdb(fakes::FakeTmdb &tmdb)
    {
        tmdb.addApiKey(QStringLiteral("fake-tmdb-key"));
        qputenv("TAVORO_TMDB_URL", tmdb.baseUrl().toUtf8());
        setTmdbImageBaseUrl(tmdb.baseUrl());
        tmdbInUse = true;
    }

    // A refresh still downloading when the session goes resumes into a container that is gone;
    // a session ends only once it has settled.
    void settleRefresh()
    {
        if (app.session)
            waitUntil([&] { return !cells().read(playlistBackgroundRefreshProvider.notifier()).isRunning(); },
                      std::chrono::seconds(30));
    }
    // Closes the window and the session and opens both again on the same data folder, as the
    // next run of the app would; the account stays signed in.
    void restartApp(const QString &shotsFolder)
    {
        settleRefresh();
        endSession();
        language = nullptr;
        window = nullptr;
        router = nullptr;
        engine = std::make_unique<AppTestEngine>(); // the old engine takes its window with it
        app.close();
        openWindow(shotsFolder);
    }

    fw::ProviderContainer &cells() { return app.session->container(); }
    virtual QQuickItem *item(const QString &name) { return findNamedItem(window->contentItem(), name); }
    QQuickItem *waitForItem(const QString &name, Milliseconds timeout = std::chrono::seconds(10))
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = item(name)) != nullptr; }, timeout);
        return found;
    }
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Clicks the named item until `done` holds: on a loaded machine the item may still be moving
    // into place when the first click lands. For clicks that may land twice (selecting a tab).
    bool clickUntil(const QString &name, const std::function<bool()> &done, Milliseconds timeout = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (QQuickItem *target = waitForItem(name, Milliseconds(1000)))
                click(target);
            if (waitUntil(done, Milliseconds(2000)))
                return true;
        }
        return done();
    }
    void key(int k)
    {
        QTest::keyClick(window, Qt::Key(k));
        QTest::qWait(keyPause.count());
    }
    bool focusedIn(const QString &name)
    {
        for (QQuickItem *it = window->activeFocusItem(); it; it = it->parentItem())
            if (it->objectName() == name)
                return true;
        return false;
    }
    // Presses key until the named control (or one inside it) holds the focus. Goes by time, not by
    // a count of presses: on a loaded machine a page may still be gating its fields or moving the
    // focus after a press. The time is waitUntil's, which counts a loaded machine's share: a control
    // many presses away takes longer than 15 s there.
    bool tabTo(const QString &name, Qt::Key press = Qt::Key_Tab)
    {
        return waitUntil([&] {
            if (focusedIn(name))
                return true;
            QQuickItem *before = window->activeFocusItem();
            QTest::keyClick(window, press);
            waitUntil([&] { return window->activeFocusItem() != before; }, Milliseconds(500));
            return focusedIn(name);
        }, std::chrono::seconds(15));
    }
    void setLanguage(const QString &mode)
    {
        language->setProperty("languageMode", mode);
        ASSERT_TRUE(waitUntil([&] {
            return (QGuiApplication::layoutDirection() == Qt::RightToLeft) == (mode == QStringLiteral("arabic"));
        }, std::chrono::seconds(3)));
    }
    // Once the screen has come to rest (at most shotSettle).
    void shoot(const QString &name)
    {
        EXPECT_TRUE(shootWindow(window, shots + QLatin1Char('/') + name + QStringLiteral(".png"), shotSettle));
    }
    // The screen dark and light, in English and Arabic, at each size; back to 1280×800.
    void shootAcross(const QString &name, const QList<QSize> &sizes = {QSize(1024, 640), QSize(1920, 1080)})
    {
        auto &mode = cells().read(appAppearanceModeProvider.notifier());
        for (const QSize size : sizes) {
            window->resize(size);
            const QString at = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            mode.setMode(AppAppearanceMode::dark);
            shoot(name + at + QStringLiteral("-dark"));
            mode.setMode(AppAppearanceMode::light);
            shoot(name + at + QStringLiteral("-light"));
            setLanguage(QStringLiteral("arabic"));
            shoot(name + at + QStringLiteral("-light-arabic"));
            mode.setMode(AppAppearanceMode::dark);
            shoot(name + at + QStringLiteral("-dark-arabic"));
            setLanguage(QStringLiteral("english"));
        }
        window->resize(1280, 800);
        QTest::qWait(300);
    }
    // Runs `look` in each size (small and large), appearance and language (English, Arabic), set
    // before it, with the look's name for a screenshot ("1024x640-light-arabic"); stops at the
    // first look that fails a check. Ends in the dark appearance, in English, at 1280×800.
    void eachLook(const std::function<void(const QString &name, bool arabic)> &look)
    {
        auto &mode = cells().read(appAppearanceModeProvider.notifier());
        for (const QSize size : {QSize(1024, 640), QSize(1920, 1080)}) {
            window->resize(size);
            for (const bool light : {false, true})
                for (const bool arabic : {false, true}) {
                    mode.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
                    setLanguage(arabic ? QStringLiteral("arabic") : QStringLiteral("english"));
                    const QString name = QStringLiteral("%1x%2-%3%4").arg(size.width()).arg(size.height())
                                             .arg(light ? QStringLiteral("light") : QStringLiteral("dark"),
                                                  arabic ? QStringLiteral("-arabic") : QString());
                    look(name, arabic);
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
        }
        mode.setMode(AppAppearanceMode::dark);
        setLanguage(QStringLiteral("english"));
        window->resize(1280, 800);
        QTest::qWait(300);
    }
    // The screen light and dark, in English, German and Arabic, small and large; back to 1280×800.
    void shootLooks(const QString &name)
    {
        auto &mode = cells().read(appAppearanceModeProvider.notifier());
        for (const QSize size : {QSize(1024, 640), QSize(1920, 1080)}) {
            window->resize(size);
            const QString at = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            mode.setMode(AppAppearanceMode::dark);
            shoot(name + at + QStringLiteral("-dark"));
            mode.setMode(AppAppearanceMode::light);
            shoot(name + at + QStringLiteral("-light"));
            setLanguage(QStringLiteral("german"));
            shoot(name + at + QStringLiteral("-light-german"));
            mode.setMode(AppAppearanceMode::dark);
            setLanguage(QStringLiteral("arabic"));
            shoot(name + at + QStringLiteral("-dark-arabic"));
            setLanguage(QStringLiteral("english"));
        }
        window->resize(1280, 800);
        QTest::qWait(200);
    }
    ViewerProfile profileNamed(const QString &name)
    {
        for (const ViewerProfile &p : app.session->storage().getViewerProfiles())
            if (p.name == name)
                return p;
        return {};
    }
    // Opens the film library on a category and the detail page of the category's first film.
    void openFirstFilmOf(const QString &categoryId)
    {
        router->go(QStringLiteral("/vod"));
        QQuickItem *screen = waitForItem(QStringLiteral("vodScreen"));
        ASSERT_NE(screen, nullptr);
        QObject *libraryVm = screen->property("vm").value<QObject *>();
        QMetaObject::invokeMethod(libraryVm, "selectCategory", Q_ARG(QString, categoryId));
        QObject *grid = libraryVm->property("grid").value<QObject *>();
        ASSERT_TRUE(waitUntil([&] { return grid->property("count").toInt() > 2; }, std::chrono::seconds(20)));
        QMetaObject::invokeMethod(screen, "openTile", Q_ARG(QVariant, QVariant::fromValue(grid)), Q_ARG(int, 0));
        ASSERT_NE(waitForItem(QStringLiteral("vodMovieDetail")), nullptr);
    }
    // Signs in with the demo account and opens the named profile from the picker; returns once the
    // shell shows and the opening is over.
    void signInAndOpenProfile(const QString &name)
    {
        runTask(cells().read(backendSessionProvider.notifier()).login(email, password));
        ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/select-profile"); }));
        ASSERT_TRUE(waitUntil([&] { return !profileNamed(name).id.isEmpty(); }, std::chrono::seconds(15)));
        const QString circle = QStringLiteral("profileCircle-") + profileNamed(name).id;
        // the picker's entrance may swallow a click that comes too early
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            QTest::qWait(500);
            click(waitForItem(circle));
            opened = waitUntil([&] { return router->path() == QStringLiteral("/"); }, std::chrono::seconds(15));
        }
        ASSERT_TRUE(opened) << router->path().toStdString();
        ASSERT_TRUE(waitUntil([&] { return !ProfileOpenTransitionHost::instance()->active(); }, std::chrono::seconds(10)));
    }

    bool tmdbInUse{false};
    Milliseconds keyPause{60};
    Milliseconds shotSettle{450};
    fakes::FakeXtreamPanel panel;
    fakes::FakeTavoroBackend backend;
    AppTestSession app;
    std::unique_ptr<AppTestEngine> engine{std::make_unique<AppTestEngine>()};
    QQuickWindow *window{nullptr};
    QObject *language{nullptr};
    fw::Router *router{nullptr};
    QString shots;
    QString email;
    QString password;
};

} // namespace tavoro::testing
