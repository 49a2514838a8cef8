// The sign-in family's registration: the account page every signed-out location leads to.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration authFeature();

} // namespace tavoro
