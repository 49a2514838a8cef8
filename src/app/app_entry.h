// The application library's entry point, called by the host executable after it has
// created the application object.
#pragma once

#include <QtCore/qglobal.h>
#include <QString>

#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;
class QUrl;

#if defined(TAVORO_APP_BUILD)
#define TAVORO_APP_EXPORT Q_DECL_EXPORT
#else
#define TAVORO_APP_EXPORT Q_DECL_IMPORT
#endif

namespace tavoro {

class AppSession;

// Settings every Qt Quick process of ours needs before the application object exists.
TAVORO_APP_EXPORT void prepareProcess();

// Whether a window can be opened at all; without one the reason is written in one line.
TAVORO_APP_EXPORT bool graphicalSessionAvailable();

// Registers the typefaces the views are set in and makes Inter the default font. Needs the
// application object.
TAVORO_APP_EXPORT void prepareViews();

// Sets up import paths and the views, then loads the QML file at url (tools such as the
// component gallery load their own root this way).
TAVORO_APP_EXPORT bool loadViews(QQmlApplicationEngine &engine, const QUrl &url);

// Opens the stored data (an empty folder: the platform's application data folder) and creates
// the state container, the profile gate, the root state and its router. Throws
// AppAlreadyRunningError when another instance holds the store.
TAVORO_APP_EXPORT std::unique_ptr<AppSession> openAppSession(const QString &dataFolder = {});

// Loads the root window of the session into the engine.
TAVORO_APP_EXPORT bool loadRoot(QQmlApplicationEngine &engine, AppSession &session);

// The whole start-up, then the event loop; returns the exit code.
TAVORO_APP_EXPORT int appMain(QGuiApplication &app);

} // namespace tavoro
