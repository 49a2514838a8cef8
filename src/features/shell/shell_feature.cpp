#include "shell_feature.h"

#include "shared/feature_services.h"
#include "shell_app_hooks.h"

namespace tavoro {

FeatureRegistration shellFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("shell");
    f.install = [](FeatureContext &context) -> std::function<void()> {
        auto hooks = context.cells.read(shellAppHooksProvider);
        // the drawer switches in place; the shell outlives the activation it started
        hooks->activateProfile = context.services.need<ProfileActivationService>().activate;
        return [hooks] { hooks->activateProfile = {}; };
    };
    return f;
}

} // namespace tavoro
