// The registrations of the screen families whose folder does not exist yet: their routes show
// the placeholder until the family's first page lands, and the registration then moves into
// the family's folder beside it.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration aiSearchFeature();

} // namespace tavoro
