// The live TV family: its page at "/live", the shell's second tab.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration liveFeature();

} // namespace tavoro
