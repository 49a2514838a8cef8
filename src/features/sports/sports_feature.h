#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

// The sports family: the football screen at "/sports" (the league screens are planned), and
// match reminders delivered on the desktop; a tapped reminder opens its match.
FeatureRegistration sportsFeature();

} // namespace tavoro
