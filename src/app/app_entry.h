// The application library's entry point, called by the host executable after it has
// created the application object.
#pragma once

#include <QtCore/qglobal.h>

class QGuiApplication;
class QQmlApplicationEngine;

#if defined(TAVORO_APP_BUILD)
#define TAVORO_APP_EXPORT Q_DECL_EXPORT
#else
#define TAVORO_APP_EXPORT Q_DECL_IMPORT
#endif

namespace tavoro {

// Settings every Qt Quick process of ours needs before the application object exists.
TAVORO_APP_EXPORT void prepareProcess();

// Sets up import paths and loads the root window into the engine.
TAVORO_APP_EXPORT bool loadRoot(QQmlApplicationEngine &engine);

// Loads the root view and runs the event loop; returns the exit code.
TAVORO_APP_EXPORT int appMain(QGuiApplication &app);

} // namespace tavoro
