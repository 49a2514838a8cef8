#include "app_entry.h"

#include "app_features.h"
#include "app_session.h"
#include "entry_graphics_release.h"
#include "pages_ahead.h"
#include "start_page_warmup.h"
#include "shared_gl_context.h"
#include "core/backend/backend_configuration.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/tmdb_key_source.h"
#include "core/caches/poster_disk_cache.h"
#include "core/caches/poster_palette_image_source.h"
#include "core/caches/startup_cache_housekeeping.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/profile_catalog_cleanup.h"
#include "core/colors/color_extractor.h"
#include "core/libmpv/libmpv_loader.h"
#include "core/observability/crash_spool.h"
#include "core/observability/environmental_failure.h"
#include "core/observability/frame_jank_log.h"
#include "core/observability/observability.h"
#include "core/platform/desktop_motion_preference.h"
#include "core/platform/handoff_playlist_file.h"
#include "core/playlist_refresh/catalog_preferences_rebuilder.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/playlist_refresh/playlist_refresh_invalidation.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/download_folder_access.h"
#include "core/prefs/interface_language.h"
#include "framework/scrubber.h"
#include "core/profiles/profile_session.h"
#include "core/sports/competition_keys.h"
#include "core/sports/match_day_labels.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "core/updates/linux_update_installer.h"
#include "features/detail/detail_app_hooks.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/freed_memory.h"
#include "framework/keychain_secret_store.h"
#include "framework/loopback_guard.h"
#include "framework/qml_container.h"
#include "framework/router.h"
#include "framework/sliced_incubation.h"
#include "l10n/language_controller.h"
#include "shared/app_theme.h"
#include "shared/dialog_service.h"
#include "shared/feature_services.h"
#include "shared/poster_image_provider.h"
#include "shared/router/app_routes.h"
#include "shared/script_string_room.h"
#include "shared/theme_fonts.h"
#include "shared/visual_effects.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSslSocket>
#include <QStandardPaths>
#include <QThreadPool>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <thread>
#include <utility>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifndef TAVORO_CRASH_REPORT_DSN
#define TAVORO_CRASH_REPORT_DSN ""
#endif

namespace tavoro {

namespace {

// How long the stored session waits for a window's first frame before it is restored anyway.
constexpr int kBootstrapWithoutFrame = 5000;
// How long a closing session waits for the account sync's uploads before its store closes.
constexpr int kUploadsAtCloseWait = 3000;
// How long a closing app lets the players' ends under way finish (each gives up within 5 s).
constexpr std::chrono::milliseconds kPlayerEndsAtCloseLimit{5000};

// The closing views start uploads (the player's last watch position) whose end writes to the
// store (the sync mark, a failed one's dirty mark): they finish while it is still open.
void letAccountUploadsFinish(fw::ProviderContainer &container)
{
    std::shared_ptr<BackendSyncService> sync;
    try {
        sync = accountSyncService(container);
    } catch (const std::exception &) {
        fw::logCaught("tavoro.app", "finding the account sync at close");
        return;
    }
    if (!sync || !sync->isBusy())
        return;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!sync->isBusy() || waited.hasExpired(kUploadsAtCloseWait))
            loop.quit();
    });
    poll.start();
    loop.exec();
    if (sync->isBusy())
        qWarning().noquote() << "[Sync] an upload was still running when the session closed";
}

QElapsedTimer &processClock()
{
    static QElapsedTimer timer;
    return timer;
}

// The typefaces (fontconfig, FreeType, the icon font's decompression) load while the storage
// opens; the views wait for them. Qt's font database may be used from any thread.
std::thread &themeFontsWorker()
{
    static std::thread worker;
    return worker;
}

void awaitThemeFonts()
{
    if (!themeFontsWorker().joinable())
        return;
    QElapsedTimer clock;
    clock.start();
    themeFontsWorker().join();
    qInfo().noquote() << "[COLD] waited" << clock.elapsed() << "ms for the typefaces";
}

void registerThemeFontsInBackground()
{
    if (themeFontsWorker().joinable())
        return;
    qAddPostRoutine(awaitThemeFonts);
    themeFontsWorker() = std::thread([] { registerThemeFonts(); });
}

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The window has closed: a cast still running on a television is ended (within the
// bootstrap's limit) before the state it needs goes away.
void endCastAtExit(AppBootstrap &bootstrap)
{
    QEventLoop loop;
    bool done = false;
    [](AppBootstrap &b, bool &finished, QEventLoop &l) -> QCoro::Task<> {
        co_await b.onExitRequested();
        finished = true;
        l.quit();
    }(bootstrap, done, loop);
    if (!done)
        loop.exec();
}

// The frame log reads the render loop's timings on the GUI thread, one frame per batch.
void installFrameJankLog(QQuickWindow *window)
{
    auto *log = new FrameJankLog([](const QString &line) { qInfo().noquote() << line; });
    auto *syncStart = new QElapsedTimer;
    auto *renderStart = new QElapsedTimer;
    auto build = std::make_shared<std::atomic<qint64>>(0);
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [syncStart] { syncStart->start(); }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [syncStart, build] { *build = syncStart->nsecsElapsed() / 1000; },
                     Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::beforeRendering, window, [renderStart] { renderStart->start(); }, Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::afterRendering, window,
        [window, log, renderStart, build] {
            const FrameTiming timing{std::chrono::microseconds(build->load()), std::chrono::microseconds(renderStart->nsecsElapsed() / 1000)};
            QMetaObject::invokeMethod(window, [window, log, timing] {
                const double rate = window->screen() ? window->screen()->refreshRate() : 0.0;
                log->addBatch({timing}, rate);
            }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QObject::connect(window, &QObject::destroyed, [log, syncStart, renderStart] {
        delete log;
        delete syncStart;
        delete renderStart;
    });
}

// The keyring, else the user-only file in the data folder, unless a store is installed already
// (tests). TAVORO_KEYRING=off keeps to the file (the demo stack's data stays out of the keyring).
std::unique_ptr<fw::InstalledSecretStore> installLastingSecretStore(const QString &dataFolder)
{
    if (fw::SecretStore::isInstalled())
        return nullptr;
    const bool keyring = qEnvironmentVariable("TAVORO_KEYRING").compare(QLatin1String("off"), Qt::CaseInsensitive) != 0;
    return std::make_unique<fw::InstalledSecretStore>(fw::KeychainSecretStore::createDefault(dataFolder, keyring));
}

// Chromium ends the whole process when it runs as root with its sandbox on ("Running as root
// without --no-sandbox is not supported"); as root the trailer's web engine starts the one way
// Chromium allows there, without it. Read when the engine first starts, so set before anything.
void letWebEngineRunAsRoot()
{
    if ((::geteuid() == 0 || ::getuid() == 0) && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Image loads and the views' own requests go through managers that keep to this machine when
// the loopback-only mode is on. Stateless, so one serves every engine.
void installGuardedNetworkAccess(QQmlEngine &engine)
{
    // the demo stack's https servers, before the first request
    static const int trusted = fw::trustLoopbackCertificates();
    Q_UNUSED(trusted)
    static fw::LoopbackGuardedNetworkAccessManagerFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

void showAlreadyRunning()
{
    QQmlApplicationEngine engine;
    prepareViews();
    installSharedGlContext();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/TavoroTV/App/AlreadyRunningWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return;
    QGuiApplication::exec();
}

} // namespace

void prepareProcess()
{
    processClock().start();
#ifdef __GLIBC__
    // Blocks of a megabyte and more (catalogue lists, file buffers) get mappings of their own,
    // given back when freed; glibc's moving threshold would soon keep them in the arenas.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    // libmpv renders through OpenGL; another backend would draw no video.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // No window or layer gets a depth buffer: the screens draw glass over glass, so the renderer's
    // opaque front-to-back pass has nothing to save, while its depth test runs for every blended
    // pixel (a sizeable part of each frame on a software rasteriser). The output is the same:
    // opaque items are then drawn in painting order with the rest. Stencil clipping is kept.
    if (!qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER"))
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
    // Glyphs are smoothed in grey, as on the desktop the screens are drawn for: an X server
    // that reports a subpixel order (Xvfb does) gave every letter coloured fringes.
    if (!qEnvironmentVariableIsSet("QSG_DISTANCEFIELD_ANTIALIASING"))
        qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
    // The trailer player's web view draws through the shared OpenGL context, made while the
    // storage opens and installed before the first window (shared_gl_context.h). Web engine
    // itself (its library alone relocates ~450k pointers) loads with the trailer dialog's
    // import, not at start.
    requestSharedGlContext();
    letWebEngineRunAsRoot();
    fw::keepHostedProgramsOnThisMachine();
    QCoreApplication::setOrganizationName(QStringLiteral("TavoroTV"));
    QCoreApplication::setApplicationName(QStringLiteral("TavoroTV"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVORO_VERSION));
}

bool graphicalSessionAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "TavoroTV needs a graphical session: start it from a desktop, or under xvfb-run.\n");
        return false;
    }
    return true;
}

void prepareViews()
{
    // Once per process, on a worker: what the first labels of a day or a clock and the first
    // competition names otherwise build on the UI thread (ICU's data for the locale and the zone,
    // the patterns, the spellings' table), most of a sports hub's first build.
    // The TLS backend too: the first https request loads its plugin and OpenSSL (~7 ms of
    // dlopen and relocation), which fell on the UI thread in the middle of a detail page's open.
    static const bool labelsWarming = [] {
        QThreadPool::globalInstance()->start([] {
            warmUpMatchLabels();
            warmUpCompetitionKeys();
            QSslSocket::supportsSsl();
        });
        return true;
    }();
    Q_UNUSED(labelsWarming)
    awaitThemeFonts();
    registerThemeFonts();
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

void prepareEngine(QQmlEngine &engine, fw::ProviderContainer &cells)
{
    prepareViews();
    fw::useSlicedIncubation(engine);
    fw::provideContainer(engine, cells);
    installGuardedNetworkAccess(engine);
    installPosterImages(engine);
    // colours are taken from artwork read through the same poster cache: a logo shown with its
    // tint is fetched once, not once for each
    ColorExtractor::setImageSource(std::make_shared<PosterPaletteImageSource>(PosterDiskCache::instance()));
    keepScriptStringRoom(engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
}

bool loadViews(QQmlApplicationEngine &engine, const QUrl &url, fw::ProviderContainer &cells)
{
    prepareEngine(engine, cells);
    installSharedGlContext();
    engine.load(url);
    return !engine.rootObjects().isEmpty();
}

AppSession::AppSession(std::shared_ptr<LocalStorage> storage, std::shared_ptr<ProfileSessionNotifier> gate,
                       std::unique_ptr<fw::InstalledSecretStore> secrets)
    : m_secrets(std::move(secrets)), m_storage(std::move(storage)), m_gate(std::move(gate))
{
    // The two start-up values, the account sync behind the local notifiers, the metadata key
    // and the families' own overrides.
    std::vector<fw::Override> overrides{
        localStorageProvider.overrideWithValue(m_storage),
        profileSessionGateProvider.overrideWithValue(m_gate),
        backendSyncServiceOverride(),
        backendTmdbKeySourceOverride(),
        backendTmdbEndpointsOverride(),
    };
    for (fw::Override &o : featureCellOverrides(appFeatures()))
        overrides.push_back(std::move(o));
    m_container = std::make_unique<fw::ProviderContainer>(std::move(overrides));
    installProfileCatalogCleanup(*m_storage, m_container->read(playlistCatalogCacheProvider));
    m_bindings.push_back(bindLanguageController(*m_container, *LanguageController::instance()));
    VisualEffects::instance()->followCells(*m_container);
    m_bootstrap = std::make_unique<AppBootstrap>(*m_container);
    AppTheme::instance()->setIsLight(m_bootstrap->lightAppearance());
    QObject::connect(m_bootstrap.get(), &AppBootstrap::appearanceChanged, m_bootstrap.get(),
                     [b = m_bootstrap.get()] { AppTheme::instance()->setIsLight(b->lightAppearance()); });
}

AppSession::~AppSession()
{
    letAccountUploadsFinish(*m_container);
    m_bootstrap.reset();
    m_bindings.clear();
    m_storage->setProfileCatalogCleaner({});
    m_container.reset();
    m_storage.reset();
    // the session opened the store; it closes it (tests open one session after another)
    LocalStorage::shutdown();
}

std::unique_ptr<AppSession> openAppSession(const QString &dataFolder)
{
    const QString folder = dataFolder.isEmpty() ? appDataFolder() : dataFolder;
    // after another session's end (the tests open one after another) background work waits again
    fw::beginBackgroundWaits();
    // before the storage, whose start reads the account session and passwords through it
    auto secrets = installLastingSecretStore(folder);
    // Storage and the hand-off leftovers; the image cache and the download folder need no step
    // on this platform (the folder is a plain path the user chose).
    // QCoro's waitFor never returns when the task throws: catch inside, rethrow here
    std::exception_ptr failure;
    QCoro::waitFor([](QString f, std::exception_ptr *out) -> QCoro::Task<> {
        try {
            co_await LocalStorage::init(f);
        } catch (...) {
            *out = std::current_exception();
        }
    }(folder, &failure));
    if (failure)
        std::rethrow_exception(failure);
    HandoffPlaylistFile(HandoffPlaylistFile::defaultFolder()).removeLeftovers(QDateTime::currentMSecsSinceEpoch());
    auto storage = std::make_shared<LocalStorage>();
    applyPerformanceMode(performanceMode(*storage));
    // a download folder chosen in an earlier run: its record follows a folder replaced meanwhile
    try {
        (void)DownloadFolderAccess(*storage).restore();
    } catch (const std::exception &e) {
        qWarning().noquote() << "[FolderAccess] restore failed:" << fw::scrubSensitiveText(QString::fromUtf8(e.what()));
    }
    auto gate = std::make_shared<ProfileSessionNotifier>();
    return std::make_unique<AppSession>(std::move(storage), std::move(gate), std::move(secrets));
}

QList<QUrl> pagesReadAhead(AppSession &session)
{
    QList<QUrl> pages;
    if (fw::Router *router = session.bootstrap().router())
        pages = router->pageSourcesOf(fw::Location::parse(playerLocation(u"movie", QStringLiteral("0"))));
    // the player's chrome, whose parts read their types in turns of their own after the page
    if (!pages.isEmpty()) {
        const QUrl player = pages.constFirst();
        for (const char *part : {"PlayerChromeTop.qml", "PlayerChromeCentre.qml", "PlayerChromeVodBar.qml", "PlayerChromeLiveBar.qml"})
            pages.append(player.resolved(QUrl(QLatin1String(part))));
    }
    pages += {DialogService::componentUrl(QStringLiteral("Detail/TvDetailDialog.qml")),
              DialogService::componentUrl(QStringLiteral("Detail/DetailDialogHost.qml"))};
    if (const QUrl filmPage = servedPageUrl(session.container().read(detailAppHooksProvider)->moviePage); filmPage.isValid())
        pages.append(filmPage);
    return pages;
}

bool loadRoot(QQmlApplicationEngine &engine, AppSession &session)
{
    // the graphics driver starts while the views' types compile, if nobody started it
    startWantedSharedGlContext();
    prepareEngine(engine, session.container());
    const QUrl root(QStringLiteral("qrc:/TavoroTV/App/Main.qml"));
    // The views' types load and compile (imports, plugins) while the graphics driver may still be
    // starting: the engine keeps them, and the window is only made after the context is in.
    {
        QQmlComponent types(&engine, root);
    }
    installSharedGlContext();
    engine.setInitialProperties({{QStringLiteral("bootstrap"), QVariant::fromValue(&session.bootstrap())}});
    engine.load(root);
    if (engine.rootObjects().isEmpty())
        return false;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first())) {
        AppBootstrap &bootstrap = session.bootstrap();
        auto *release = new EntryGraphicsRelease(
            bootstrap.router(), [&bootstrap] { return bootstrap.introFinished(); },
            [window] {
                window->releaseResources();
                // the render thread has freed them when this returns; glibc would keep the room
                fw::releaseFreedMemorySoon();
                // what the page needs is made again now, while it is still, not in the first frame
                // of whatever moves next
                window->update();
            },
            window);
        // the shell has settled: the faces the later pages use are opened in short slices
        release->setSettled([] { warmUpThemeFonts(); });
        QObject::connect(&bootstrap, &AppBootstrap::introFinishedChanged, release, &EntryGraphicsRelease::introChanged);
        QObject::connect(window, &QQuickWindow::frameSwapped, release, &EntryGraphicsRelease::frameDrawn);
        // what is most often opened from the shell, the player and a title's detail, takes 6 ms
        // and more at its first open to read its types
        const QList<QUrl> nextPages = pagesReadAhead(session);
        auto *ahead = new PagesAhead(
            bootstrap.router(), [&bootstrap] { return bootstrap.introFinished(); },
            [&engine] { return engine.incubationController() && engine.incubationController()->incubatingObjectCount() > 0; },
            nextPages,
            [&engine, kept = new QObject(window)](const QUrl &page) {
                // the engine keeps the types while these live (with the window)
                const auto read = kept->findChildren<QQmlComponent *>();
                if (std::none_of(read.begin(), read.end(), [&page](const QQmlComponent *c) { return c->url() == page; }))
                    new QQmlComponent(&engine, page, QQmlComponent::PreferSynchronous, kept);
            },
            window);
        QObject::connect(&bootstrap, &AppBootstrap::introFinishedChanged, ahead, &PagesAhead::introChanged);
        QObject::connect(window, &QQuickWindow::frameSwapped, ahead, &PagesAhead::frameDrawn, Qt::QueuedConnection);
        new StartPageWarmup(engine, bootstrap.router(), [&bootstrap] { return bootstrap.ready(); }, window);
    }
    return true;
}

RunningApp::RunningApp(std::unique_ptr<AppSession> session)
    : m_session(std::move(session)), m_engine(std::make_unique<QQmlApplicationEngine>())
{
}

void closeWindows(QQmlApplicationEngine &engine)
{
    // A player closed just before: its end (stopping the file, freeing its picture on the
    // window's render thread, ending libmpv's handle on a thread of its own) finishes in the
    // event loop while the windows still draw.
    libmpv::waitForEnds(kPlayerEndsAtCloseLimit);
    // The windows stop drawing and what their render threads sent is delivered while the engine
    // is whole; then they go, and with them what they handed to deleteLater (a view's pooled
    // delegates, a loader's last page, the view models on them).
    const QList<QObject *> roots = engine.rootObjects();
    for (QObject *root : roots) {
        if (auto *w = qobject_cast<QQuickWindow *>(root))
            w->hide();
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(roots);
    // a deletion may queue more
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

RunningApp::~RunningApp()
{
    // the views (and the view models they made, which read the session's cells as they go)
    // before the engine, the engine before the session
    closeWindows(*m_engine);
    m_engine.reset();
    m_motion.reset();
    m_session.reset();
}

QQuickWindow *RunningApp::window() const
{
    const QList<QObject *> roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

void RunningApp::finish()
{
    if (std::exchange(m_finished, true))
        return;
    finishSession(*m_session, *m_engine);
}

void finishSession(AppSession &session, QQmlApplicationEngine &engine)
{
    endCastAtExit(session.bootstrap());
    fw::endBackgroundWaits();
    engine.clearComponentCache();
    // a first playback asked for just before the quit may still be opening libmpv
    libmpv::finishLoading();
}

std::unique_ptr<RunningApp> startApp(QGuiApplication &app, int *exitCode)
{
    if (exitCode)
        *exitCode = 0;
    // a caller that skipped prepareProcess() (the tests) has its times counted from here
    if (!processClock().isValid())
        processClock().start();
    // mpv_create() refuses a non-C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    // the graphics driver starts while the storage opens and the views load
    createSharedGlContextInBackground();
    registerThemeFontsInBackground();

    // Crash reporting first; its service address is the one value read before it.
    const BackendConfiguration configuration = loadBackendConfiguration();
    const QString dsn = configuration.value(backendconfigkeys::crashReportDsn).value_or(QStringLiteral(TAVORO_CRASH_REPORT_DSN));
    initObservability({QDir(appDataFolder()).filePath(QString::fromLatin1(CrashSpool::kFolderName)), dsn,
                       QCoreApplication::applicationVersion()});
    captureDebugPrintToAppLog();
    setEffectiveBackendHost(QUrl(resolveBackendBaseUrl(configuration)).host());
    applyConfiguredTmdbImageHost(configuration);

    std::unique_ptr<AppSession> session;
    try {
        session = openAppSession();
    } catch (const AppAlreadyRunningError &) {
        // never reset anything here: the other instance owns the store
        qWarning().noquote() << "[BOOT] another instance holds the store; exiting";
        showAlreadyRunning();
        if (exitCode)
            *exitCode = 1;
        return nullptr;
    }

    qInfo().noquote() << "[COLD] storage open after" << processClock().elapsed() << "ms";
    auto run = std::unique_ptr<RunningApp>(new RunningApp(std::move(session)));
    AppSession *s = &run->session();

    // the desktop's wish for less motion reaches every view through the effects flags
    run->m_motion = std::make_unique<DesktopMotionPreference>();
    QObject::connect(run->m_motion.get(), &DesktopMotionPreference::reducedChanged, VisualEffects::instance(),
                     &VisualEffects::setReducedMotion);
    run->m_motion->watch();

    if (!loadRoot(run->engine(), *s)) {
        if (exitCode)
            *exitCode = 1;
        return nullptr;
    }
    qInfo().noquote() << "[COLD] views loaded after" << processClock().elapsed() << "ms";
    QQuickWindow *window = run->window();
    AppBootstrap &bootstrap = s->bootstrap();
    // The stored session is restored once the first frame is up, so the views it opens (sign-in,
    // home) are built under the intro instead of in front of its first frame. A window that is
    // never drawn (hidden, on another desktop) starts it after a while all the same.
    auto startBootstrap = [&bootstrap, started = std::make_shared<bool>(false)] {
        if (!std::exchange(*started, true))
            bootstrap.start();
    };
    if (window)
        QTimer::singleShot(kBootstrapWithoutFrame, &bootstrap, startBootstrap);
    else
        startBootstrap();
    if (window) {
        installFrameJankLog(window);
        // cells that hold catalogue data are dropped between frames, never under one
        setAfterNextFrameHook([window = QPointer<QQuickWindow>(window)](std::function<void()> fn) {
            if (!window) {
                QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
                return;
            }
            auto once = std::make_shared<QMetaObject::Connection>();
            *once = QObject::connect(window, &QQuickWindow::frameSwapped, window, [once, fn = std::move(fn)] {
                QObject::disconnect(*once);
                fn();
            }, Qt::QueuedConnection);
            window->update();
        });
        window->showMaximized();
        window->requestActivate();
        auto first = std::make_shared<QMetaObject::Connection>();
        *first = QObject::connect(window, &QQuickWindow::frameSwapped, window, [first, s, startBootstrap] {
            if (!*first)
                return; // a second frame queued before the first was handled
            QObject::disconnect(*first);
            *first = {};
            qInfo().noquote() << "[COLD] first frame after" << processClock().elapsed() << "ms";
            s->bootstrap().firstFrameShown();
            startBootstrap();
            // libmpv is left to the first playback: opened now it would hold some 40 MB of
            // libraries through every start that plays nothing, for ~0.14 s once on the first play
            // the catalogue rebuilder lives from the first frame on; the shell's refresh follows
            s->container().read(catalogPreferencesRebuilderProvider);
            s->container().read(playlistBackgroundRefreshProvider.notifier())
                .start(false, background_refresh::shellInitialDelay);
            // after the first frame: reports of earlier runs, then the cache housekeeping
            // this copy runs: the one a self-update replaced can go
            QThreadPool::globalInstance()->start([] { LinuxUpdateInstaller::removeReplacedAppFolders(LinuxUpdateInstaller::runningAppFolder()); });
            [](AppSession *session) -> QCoro::Task<> {
                co_await deliverPendingCrashReports();
                auto &c = session->container();
                co_await pruneStartupCaches(session->storage(), *c.read(playlistCatalogCacheProvider), *c.read(posterDiskCacheProvider));
            }(s);
        }, Qt::QueuedConnection);
    }
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &bootstrap, [&bootstrap](Qt::ApplicationState state) {
        switch (state) {
        case Qt::ApplicationActive:
            bootstrap.onLifecycleChanged(AppLifecycleState::resumed);
            break;
        case Qt::ApplicationInactive:
            bootstrap.onLifecycleChanged(AppLifecycleState::inactive);
            break;
        case Qt::ApplicationHidden:
            bootstrap.onLifecycleChanged(AppLifecycleState::hidden);
            break;
        case Qt::ApplicationSuspended:
            bootstrap.onLifecycleChanged(AppLifecycleState::paused);
            break;
        }
    });
    return run;
}

int appMain(QGuiApplication &app)
{
    int exitCode = 0;
    std::unique_ptr<RunningApp> run = startApp(app, &exitCode);
    if (!run)
        return exitCode;
    const int rc = app.exec();
    run->finish();
    return rc;
}

} // namespace tavoro
