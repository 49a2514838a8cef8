// The start-up housekeeping of the caches: the catalogue payload files and box, the enrichment
// box, then the poster folder. Started once after the first frame, not awaited.
#pragma once

#include <qcoro/qcorotask.h>

namespace tavoro {

class LocalStorage;
class PlaylistCatalogCache;
class PosterDiskCache;

QCoro::Task<> pruneStartupCaches(LocalStorage &storage, PlaylistCatalogCache &catalogCache, PosterDiskCache &posters);

} // namespace tavoro
