// Serves the TMDB key source of the metadata client from the account backend.
#pragma once

#include "framework/cells.h"

namespace tavoro {

// Start-up adds it to the application container beside the other backend overrides.
fw::Override backendTmdbKeySourceOverride();

} // namespace tavoro
