// The application library's entry point, called by the host executable after it has
// created the application object.
#pragma once

#include <QtCore/qglobal.h>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

#if defined(TAVORO_APP_BUILD)
#define TAVORO_APP_EXPORT Q_DECL_EXPORT
#else
#define TAVORO_APP_EXPORT Q_DECL_IMPORT
#endif

namespace tavoro {

namespace fw {
class ProviderContainer;
}

class AppSession;
class DesktopMotionPreference;

// Settings every Qt Quick process of ours needs before the application object exists.
TAVORO_APP_EXPORT void prepareProcess();

// Whether a window can be opened at all; without one the reason is written in one line.
TAVORO_APP_EXPORT bool graphicalSessionAvailable();

// Registers the typefaces the views are set in and makes Inter the default font. Needs the
// application object.
TAVORO_APP_EXPORT void prepareViews();

// Gives an engine what the app's engine has before it loads a view: the views prepared, building
// between frames in slices, the state container, network access kept to what may be reached,
// the poster images, room for its strings, the app's import path (benchmarks of a screen make
// theirs so too).
TAVORO_APP_EXPORT void prepareEngine(QQmlEngine &engine, fw::ProviderContainer &cells);

// Sets up import paths and the views, then loads the QML file at url (tools such as the
// component gallery load their own root this way).
TAVORO_APP_EXPORT bool loadViews(QQmlApplicationEngine &engine, const QUrl &url, fw::ProviderContainer &cells);

// Opens the stored data (an empty folder: the platform's application data folder) and creates
// the state container, the profile gate, the root state and its router. Throws
// AppAlreadyRunningError when another instance holds the store.
TAVORO_APP_EXPORT std::unique_ptr<AppSession> openAppSession(const QString &dataFolder = {});

// Loads the root window of the session into the engine.
TAVORO_APP_EXPORT bool loadRoot(QQmlApplicationEngine &engine, AppSession &session);

// The pages most often opened from the shell (the player with its chrome, a title's detail),
// whose types the root window reads once the shell has settled, one a turn.
TAVORO_APP_EXPORT QList<QUrl> pagesReadAhead(AppSession &session);

// Hides and deletes the engine's windows and what they left to deleteLater, while the engine
// and the session are still whole: the first step of closing the app.
TAVORO_APP_EXPORT void closeWindows(QQmlApplicationEngine &engine);
// What follows the event loop, while the session and the views are whole: a cast still running
// ends, background work waiting for its turn unwinds. Waits asked for later end at once, until
// the next session opens (openAppSession).
TAVORO_APP_EXPORT void finishSession(AppSession &session, QQmlApplicationEngine &engine);

class RunningApp;

// The whole start-up up to the event loop: the window shown, the stored session about to be
// restored. nullptr when the app cannot start, with the exit code in exitCode.
TAVORO_APP_EXPORT std::unique_ptr<RunningApp> startApp(QGuiApplication &app, int *exitCode = nullptr);

// The started app: its session, its engine and the window shown. Going, it takes the windows,
// the engine and the session down in that order.
class TAVORO_APP_EXPORT RunningApp {
public:
    ~RunningApp();
    RunningApp(const RunningApp &) = delete;
    RunningApp &operator=(const RunningApp &) = delete;

    AppSession &session() const { return *m_session; }
    QQmlApplicationEngine &engine() const { return *m_engine; }
    QQuickWindow *window() const;
    // What follows the event loop: a cast still running ends, background work unwinds.
    void finish();

private:
    friend std::unique_ptr<RunningApp> startApp(QGuiApplication &, int *);
    explicit RunningApp(std::unique_ptr<AppSession> session);

    std::unique_ptr<AppSession> m_session;
    std::unique_ptr<DesktopMotionPreference> m_motion;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    bool m_finished{false};
};

// The whole start-up, then the event loop; returns the exit code.
TAVORO_APP_EXPORT int appMain(QGuiApplication &app);

} // namespace tavoro
