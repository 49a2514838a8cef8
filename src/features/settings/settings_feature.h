// The settings family's registration: the settings pages (planned), the playlist dialog's layer
// over every route and the playlist editor it serves the profile flows.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration settingsFeature();

} // namespace tavoro
