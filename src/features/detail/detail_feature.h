// The detail family's registration: the card menu's screen services (served here until the
// screens that own them serve them), and the film and show pages the detail opens, taken from
// the families that serve them.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration detailFeature();

} // namespace tavoro
