// The profiles family's registration: the picker and the profiles page, the open animation over
// every route, the in-place profile switch it serves the others, and the playlist editor it
// takes from the settings family.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration profilesFeature();

} // namespace tavoro
