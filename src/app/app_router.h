// The app's router with the skeleton route table: a placeholder page per top-level location
// until the real screens and the session-aware redirect replace them.
#pragma once

#include <QString>

class QObject;

namespace tavoro {

namespace fw {
class Router;
}

inline constexpr auto kAppInitialLocation = "/tavoro-connect";

// Creates the router (owned by parent) and navigates to the first location.
fw::Router *createAppRouter(QObject *parent);

} // namespace tavoro
