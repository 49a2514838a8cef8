// The app's route table, built from the feature registrations: every family's routes, the
// four-branch shell and the session and profile redirect. A route whose page is planned shows a
// placeholder titled for it; a route whose page is missing, or one claimed twice, is a problem
// the route-table test reports.
#pragma once

#include "framework/router_routes.h"
#include "shared/feature_registration.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace tavoro {

namespace fw {
class ProviderContainer;
class Router;
} // namespace fw
class LocalStorage;
class ProfileSessionNotifier;

// Built pages whose file is not in the resources, planned pages that exist, routes claimed
// twice, children without their parent, shell branches not numbered 0..n-1 and overlays whose
// file is missing; empty when the table is sound.
QStringList routeTableProblems(const std::vector<FeatureRegistration> &features);

// cells: handed to the routes' arguments (none in tests that only read the table).
fw::RouteTable appRouteTable(const std::vector<FeatureRegistration> &features, fw::ProviderContainer *cells);

struct AppRouterInputs {
    std::function<bool()> hasSession;
    std::function<bool()> profileConfirmed;
};

// The router with the redirect (which also records the last route for crash reports) and the
// first location: sign-in without a stored session, else the profile picker.
fw::Router *createAppRouter(fw::RouteTable table, const AppRouterInputs &inputs, QObject *parent);
// The app's router over the app's features; refreshes when the gate changes or the session is
// revoked.
fw::Router *createRouter(std::shared_ptr<LocalStorage> storage, std::shared_ptr<ProfileSessionNotifier> gate,
                         fw::ProviderContainer &cells, QObject *parent);

} // namespace tavoro
