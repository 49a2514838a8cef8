// The app's route table: every full-screen location, the four-branch shell and the player
// route, with the session and profile redirect. A screen lands in its route by adding its page
// at the path the table names (for example qrc:/TavoroTV/Auth/TavoroAccountScreen.qml); until
// then the route shows a placeholder page titled for it.
#pragma once

#include "framework/router_routes.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

namespace tavoro {

namespace fw {
class Router;
}
class LocalStorage;
class ProfileSessionNotifier;

// The page of a screen, or the placeholder while the screen's QML file is not in the resources.
struct AppPageSlot {
    QString path;   // route pattern
    QUrl screen;    // the screen's page once it exists
    QString titleKey; // message key of the placeholder's title
};
const QList<AppPageSlot> &appPageSlots();

struct AppRouterInputs {
    std::function<bool()> hasSession;
    std::function<bool()> profileConfirmed;
    std::function<QString()> defaultLiveExtension;
    // Handed to the profile picker's placeholder, which confirms it on the way into the app.
    QObject *profileGate{nullptr};
};

fw::RouteTable appRouteTable(const AppRouterInputs &inputs);

// The router with the redirect (which also records the last route for crash reports) and the
// first location: sign-in without a stored session, else the profile picker. Refreshes when
// the gate changes or the session is revoked.
fw::Router *createRouter(std::shared_ptr<LocalStorage> storage, std::shared_ptr<ProfileSessionNotifier> gate, QObject *parent);
fw::Router *createAppRouter(const AppRouterInputs &inputs, QObject *parent);

} // namespace tavoro
