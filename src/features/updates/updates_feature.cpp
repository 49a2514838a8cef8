#include "updates_feature.h"

#include "shared/feature_services.h"

namespace tavoro {

FeatureRegistration updatesFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("updates");
    // above the profile layers; the gate inside sits above every page and dialog
    f.overlays = {{.component = QStringLiteral("Updates/UpdatesOverlay.qml"), .z = 12}};
    f.provide = [](FeatureContext &context) {
        context.services.provide(UpdatesSectionService{QStringLiteral("Updates/UpdateFooterLine.qml"),
                                                       QStringLiteral("Updates/LegalDocumentRows.qml")});
    };
    return f;
}

} // namespace tavoro
