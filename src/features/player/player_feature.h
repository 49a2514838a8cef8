// The player family's registration: the player route, whose arguments reach the page typed.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration playerFeature();

} // namespace tavoro
