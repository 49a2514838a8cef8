// The casting family: the device picker, and the running cast ended before the app quits.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration castFeature();

} // namespace tavoro
