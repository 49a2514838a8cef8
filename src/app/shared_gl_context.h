// The OpenGL context every window's context shares (the trailer's web view draws through it).
// Creating it loads and starts the graphics driver, so it is made on a thread of its own while
// start-up opens the storage, and handed over before the first window is made.
#pragma once

#include "app_entry.h"

namespace tavoro {

// The process wants the shared context (as Qt::AA_ShareOpenGLContexts asked for it); without
// this or the call below, installing does nothing. Needs no application object.
TAVORO_APP_EXPORT void requestSharedGlContext();

// Wants it and starts making it on a worker thread. Needs the application object; a second call
// does nothing.
TAVORO_APP_EXPORT void createSharedGlContextInBackground();

// When wanted and nobody started it yet: starts making it on a worker thread (a start that
// asked for it without starting it, as the tests and benchmarks do).
TAVORO_APP_EXPORT void startWantedSharedGlContext();

// When wanted: installs the shared context as the one every later context shares with, making it
// here if nobody started it. Call on the GUI thread before a window is made; later calls return
// at once.
TAVORO_APP_EXPORT void installSharedGlContext();

} // namespace tavoro
