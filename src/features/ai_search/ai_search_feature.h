#pragma once

#include "shared/feature_registration.h"

namespace tavoro {

// The AI search family: the screen at "/ai-search", opened over the current page by the top
// bar's AI button; its films and shows show as the libraries' tiles, which the film and show
// families make.
FeatureRegistration aiSearchFeature();

} // namespace tavoro
