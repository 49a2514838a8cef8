// The settings family's registration: the settings pages (planned), the playlist dialog's layer
// over every route, the playlist editor it serves the profile flows, and the window snack bar
// it takes from the profiles family.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration settingsFeature();

} // namespace tavoro
