// Serves the TMDB key source of the metadata client from the account backend, and its hosts
// from the configuration.
#pragma once

#include "backend_configuration.h"
#include "framework/cells.h"

namespace tavoro {

// Start-up adds it to the application container beside the other backend overrides.
fw::Override backendTmdbKeySourceOverride();

// TMDB's API host and the video site of trailers, or the stand-ins the configuration names
// (TAVORO_TMDB_URL, TAVORO_VIDEO_SITE_URL).
fw::Override backendTmdbEndpointsOverride();
// Points artwork addresses at the configured stand-in, if any; once at start, before any is made.
void applyConfiguredTmdbImageHost(const BackendConfiguration &configuration);

} // namespace tavoro
