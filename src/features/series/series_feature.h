// The series library's registration: the "/series" branch of the shell.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration seriesFeature();

} // namespace tavoro
