#include "updates_feature.h"

namespace tavoro {

FeatureRegistration updatesFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("updates");
    // above the profile layers; the gate inside sits above every page and dialog
    f.overlays = {{.component = QStringLiteral("Updates/UpdatesOverlay.qml"), .z = 12}};
    return f;
}

} // namespace tavoro
