// Merging a large raw list on a worker: the worker groups a shared snapshot of the list and
// returns per group only the id and the artwork and TMDB fields merging may change (for channels
// only the ids); the main thread rebuilds the merged records from the raw list it holds.
#pragma once

#include "core/models/catalog_profile_preferences.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// Lists at least this long are merged on a worker and their merged list is cached.
inline constexpr qsizetype kCatalogBackgroundMergeFrom = 700;

template<typename T>
struct CanonicalJobMessage {
    QList<T> items;
    CatalogProfilePreferences preferences;
};

// One canonical group's representative: its id, and the fields that differ from the raw record.
struct CanonicalPrimary {
    qint64 id{0};
    std::optional<QString> artwork; // films: the poster ("streamIcon"), series: the cover
    std::optional<QString> backdrop;
    std::optional<qint64> tmdbId;
    bool operator==(const CanonicalPrimary &) const = default;
};

QList<CanonicalPrimary> _canonicalMoviePrimariesInBackground(const CanonicalJobMessage<Movie> &message);
QList<CanonicalPrimary> _canonicalSeriesPrimariesInBackground(const CanonicalJobMessage<Series> &message);
QList<qint64> _canonicalLiveIdsInBackground(const CanonicalJobMessage<StreamItem> &message);

// The merged list: a copy of the raw record of each primary (a later duplicate id wins) with the
// primary's fields where present; primaries whose id is not in the raw list are left out.
// Yields to the event loop every 500 primaries.
QCoro::Task<QList<Movie>> _rebuildCanonicalMovies(QList<Movie> raw, QList<CanonicalPrimary> primaries);
QCoro::Task<QList<Series>> _rebuildCanonicalSeries(QList<Series> raw, QList<CanonicalPrimary> primaries);
// The raw channels of the ids, in id order; unknown ids are skipped.
QCoro::Task<QList<StreamItem>> _rebuildCanonicalLive(QList<StreamItem> raw, QList<qint64> ids);

} // namespace tavoro
