// The other catalogue entries of a show: its variant group (else the shows whose clean title and
// year name the same show), and the entries TMDB ties to the show through its titles; both
// ranked best first for the profile. A show's detail lists them, borrows art from them and,
// when the provider cannot load the show, plays one of them instead.
#pragma once

#include "core/models/catalog_profile_preferences.h"
#include "core/models/series.h"
#include "core/models/title_normalization.h"
#include "framework/cells.h"

#include <QJsonObject>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

struct SeriesSourceKey {
    qint64 seriesId{0};
    std::optional<qint64> tmdbId;
    bool operator==(const SeriesSourceKey &) const = default;
};
size_t qHash(const SeriesSourceKey &key, size_t seed = 0);

struct AlternativeSeriesSource {
    Series series;
    NormalizedTitle title;
    bool operator==(const AlternativeSeriesSource &) const = default;
};

// The shows of the list (the target left out) whose clean title and year name the same show as
// the target's; yields to the event loop as it walks a large list.
QCoro::Task<QList<AlternativeSeriesSource>> titleMatchedSeriesSources(QList<Series> raw, qint64 seriesId);

// Keyed by the series id alone: no TMDB request, so it answers without TMDB.
extern const fw::FutureProviderFamily<QList<AlternativeSeriesSource>, qint64> alternativeSeriesSourcesProvider;
// Entries of other variant groups that TMDB ties to the show.
extern const fw::FutureProviderFamily<QList<AlternativeSeriesSource>, SeriesSourceKey> sameShowSeriesSourcesProvider;
// Both lists joined, each show once, ranked best first by its name; grows as each arrives.
extern const fw::ProviderFamily<QList<AlternativeSeriesSource>, SeriesSourceKey> seriesDetailSourcesProvider;

// A show's TMDB cast head (none for an id below 1, a show TMDB does not know, or a failure).
extern const fw::FutureProviderFamily<std::optional<QList<QJsonObject>>, qint64> seriesCreditsByTmdbIdProvider;

// The joined list ranked as the cell ranks it (its rule, for tests).
QList<AlternativeSeriesSource> rankedSeriesSources(const QList<AlternativeSeriesSource> &alternatives,
                                                   const QList<AlternativeSeriesSource> &sameShow, qint64 seriesId,
                                                   const CatalogProfilePreferences &prefs);

} // namespace tavoro
