// The offline library family: its three routes under "/offline-library".
#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

FeatureRegistration offlineLibraryFeature();

} // namespace tavoro
