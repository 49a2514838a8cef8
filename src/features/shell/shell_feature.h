// The shell family's registration: the drawer's profile switch, taken from the profiles family.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration shellFeature();

} // namespace tavoro
