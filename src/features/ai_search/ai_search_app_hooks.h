// What the AI search screen needs of the families around it, set when the family is installed:
// the film and show tiles of the libraries (served by the film and show families).
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"
#include "framework/cells.h"

#include <functional>
#include <memory>

namespace tavoro {

class LibraryTileSource;

struct AiSearchAppHooks {
    std::function<std::shared_ptr<const LibraryTileSource>(fw::ProviderContainer &cells, QList<Movie> movies)> movieTiles;
    std::function<std::shared_ptr<const LibraryTileSource>(fw::ProviderContainer &cells, QList<Series> series)> seriesTiles;
};

inline const auto aiSearchAppHooksProvider = fw::Provider<std::shared_ptr<AiSearchAppHooks>>(
    [](fw::Ref &) { return std::make_shared<AiSearchAppHooks>(); }, {.name = "aiSearchAppHooksProvider"});

} // namespace tavoro
