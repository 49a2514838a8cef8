// The movie library's registration: the "/vod" branch of the shell.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration vodFeature();

} // namespace tavoro
