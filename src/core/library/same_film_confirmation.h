// Doubtful copies of a film (a title match without a matching year, a loose title) are taken as
// the same film only when TMDB resolves them to that film's id; each check may cost a TMDB
// search, so one detail open checks a bounded number of them, all at once.
#pragma once

#include "core/models/movie.h"
#include "framework/cells.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

inline constexpr qsizetype kDoubtfulSameFilmChecks = 16;

// The TMDB id the enrichment finds for the film (asking TMDB when it is not cached yet), else
// the catalogue's own id when at least 1; none when neither is known or the lookup fails.
QCoro::Task<std::optional<qint64>> resolvedMovieTmdbId(fw::ProviderContainer &cells, Movie movie);

// The first kDoubtfulSameFilmChecks candidates (one per stream id, first position kept) whose
// resolved id is tmdbId, in candidate order; an unknown id is not accepted.
QCoro::Task<QList<Movie>> confirmDoubtfulSameFilm(fw::ProviderContainer &cells, QList<Movie> doubtful, qint64 tmdbId);

} // namespace tavoro
