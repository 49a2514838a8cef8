// The updates family's registration: the release notes and the update gate over every route.
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration updatesFeature();

} // namespace tavoro
