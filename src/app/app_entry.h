// The application library's entry point, called by the host executable after it has
// created the application object.
#pragma once

#include <QtCore/qglobal.h>

class QGuiApplication;
class QQmlApplicationEngine;
class QUrl;

#if defined(TAVORO_APP_BUILD)
#define TAVORO_APP_EXPORT Q_DECL_EXPORT
#else
#define TAVORO_APP_EXPORT Q_DECL_IMPORT
#endif

namespace tavoro {

// Settings every Qt Quick process of ours needs before the application object exists.
TAVORO_APP_EXPORT void prepareProcess();

// Registers the typefaces the views are set in and makes Inter the default font. Needs the
// application object.
TAVORO_APP_EXPORT void prepareViews();

// Sets up import paths and the views, then loads the QML file at url (tools such as the
// component gallery load their own root this way).
TAVORO_APP_EXPORT bool loadViews(QQmlApplicationEngine &engine, const QUrl &url);

// Sets up import paths and loads the root window into the engine.
TAVORO_APP_EXPORT bool loadRoot(QQmlApplicationEngine &engine);

// Loads the root view and runs the event loop; returns the exit code.
TAVORO_APP_EXPORT int appMain(QGuiApplication &app);

} // namespace tavoro
