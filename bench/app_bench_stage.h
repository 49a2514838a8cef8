// The whole app in a real window for the screen benchmarks, as a user has it: the demo account
// on the fake backend, signed in, its first profile the start-up one (opened by the picker by
// itself after the intro), its playlist on the fake panel the caller fills first. open() signs
// in on a session of its own, then starts the app again on the same data as its next run would.
#pragma once

#include "app/app_bootstrap.h"
#include "app/app_entry.h"
#include "app/app_session.h"
#include "bench_folder.h"
#include "bench_wait.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_sync_service.h"
#include "core/models/tmdb_image_host.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "features/profiles/profile_open_transition_host.h"
#include "framework/router.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

namespace tavoro::benchstage {

using ::benchWaitUntil;

// The first visible item under root (itself too) named name.
inline QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShown(child, name))
            return found;
    return nullptr;
}

struct AppStage {
    BenchFolder dir;
    fw::MemorySecretStore secrets;
    fakes::FakeXtreamPanel panel;
    fakes::FakeTavoroBackend backend;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window{nullptr};
    fw::Router *router{nullptr};
    QString error;

    AppStage()
    {
        fw::SecretStore::setInstance(&secrets);
        // the intro's sound plays into no device
        qputenv("TAVORO_AUDIO_OUTPUT", "null");
        // TMDB and its pictures are asked of a closed port of this machine
        qputenv("TAVORO_TMDB_URL", "http://127.0.0.1:9");
        setTmdbImageBaseUrl(QStringLiteral("http://127.0.0.1:9"));
        // and the video site of trailers
        qputenv("TAVORO_VIDEO_SITE_URL", "http://127.0.0.1:9");
    }
    // As the app closes: the window and what it handed to deleteLater go while the engine is
    // whole, the engine (and every view model it made) before the session and its cells.
    ~AppStage()
    {
        close();
        fw::SecretStore::setInstance(nullptr);
    }
    void close()
    {
        if (engine)
            closeWindows(*engine);
        window = nullptr;
        router = nullptr;
        engine.reset();
        session.reset();
    }
    fw::ProviderContainer &cells() { return session->container(); }
    QQuickItem *shown(const QString &name) const { return window ? findShown(window->contentItem(), name) : nullptr; }

    // Signs the demo account in, then starts the app on its data until the start-up profile's
    // home shows and its playlist has been read (its catalogue on disk); false with error set.
    // seed adds to the account before it is signed in (more profiles).
    bool open(const std::function<void(const fakes::FakeTavoroBackend::Demo &)> &seed = {}, int catalogueLimitMs = 600000)
    {
        const auto demo = backend.seedDemo(panel.baseUrl(), panel.username(), panel.password());
        if (seed)
            seed(demo);
        qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
        {
            std::unique_ptr<AppSession> first = openAppSession(dir.path());
            fw::ProviderContainer &c = first->container();
            benchWait(c.read(backendSessionProvider.notifier()).login(demo.email, demo.password));
            const QList<ViewerProfile> profiles = benchWait(accountSyncService(c)->hydrateRemoteProfiles());
            if (profiles.isEmpty()) {
                error = QStringLiteral("the demo account has no profile");
                return false;
            }
            c.read(startupProfileIdProvider.notifier()).setProfileId(profiles.first().id);
        }
        session = openAppSession(dir.path());
        engine = std::make_unique<QQmlApplicationEngine>();
        if (!loadRoot(*engine, *session) || engine->rootObjects().isEmpty()) {
            error = QStringLiteral("the views did not load");
            return false;
        }
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        if (!window) {
            error = QStringLiteral("no window");
            return false;
        }
        window->resize(1280, 800);
        AppBootstrap &bootstrap = session->bootstrap();
        bootstrap.start();
        router = bootstrap.router();
        if (!benchWaitUntil([&] { return router && router->path() == QStringLiteral("/") && !ProfileOpenTransitionHost::instance()->active(); },
                     60000)) {
            error = QStringLiteral("the start-up profile's home did not show");
            return false;
        }
        // the playlist's first refresh downloads the catalogue
        benchWaitUntil([] { return false; }, 500);
        if (!benchWaitUntil([&] { return !cells().read(playlistBackgroundRefreshProvider.notifier()).isRunning(); }, catalogueLimitMs)) {
            error = QStringLiteral("the playlist's refresh did not end");
            return false;
        }
        return true;
    }
};

} // namespace tavoro::benchstage
