// The detail family's registration: the card menu's screen services (served here until the
// screens that own them serve them).
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration detailFeature();

} // namespace tavoro
