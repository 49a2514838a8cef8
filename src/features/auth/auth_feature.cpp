/*
 * Registers the sign-in page as a route and offers the account section's QML page as a service, so
 * other features need not name that file themselves.
 */
#include "auth_feature.h"

#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration authFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("auth");
    f.routes = {{.path = approutes::signIn, .page = QStringLiteral("Auth/TavoroAccountScreen.qml"), .titleKey = QStringLiteral("authSignInTitle")}};
    f.provide = [](FeatureContext &context) {
        context.services.provide(AccountSectionService{QStringLiteral("Auth/BackendAccountSection.qml")});
    };
    return f;
}

} // namespace tavoro
