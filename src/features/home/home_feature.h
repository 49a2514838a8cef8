// The home family: its page at "/", the shell's first tab.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration homeFeature();

} // namespace tavoro
