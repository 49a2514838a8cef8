/*
 * Settles doubtful matches by resolving each candidate to a TMDB id and comparing it with the
 * wanted one. Candidates are first made unique and capped, then looked up together and collected
 * in order.
 */
#include "same_film_confirmation.h"

#include "movie_detail_cells.h"

#include "core/tmdb/enrichment_cells.h"
#include "framework/caught.h"

#include <QHash>

#include <vector>

namespace tavoro {

QCoro::Task<std::optional<qint64>> resolvedMovieTmdbId(fw::ProviderContainer &cells, Movie movie)
{
    try {
        const std::optional<EnrichedContent> official = co_await cells.readAsync(enrichMovieProvider(movieArtworkKey(movie)));
        if (official && official->tmdbId && *official->tmdbId > 0)
            co_return official->tmdbId;
    } catch (...) {
        // A failed lookup is logged and falls through to the catalogue's id, so one error does not
        // end the whole check.
        fw::logCaught("tavoro.library", "resolving a film's TMDB id");
    }
    if (movie.tmdbId && *movie.tmdbId >= 1)
        co_return movie.tmdbId;
    co_return std::nullopt;
}

QCoro::Task<QList<Movie>> confirmDoubtfulSameFilm(fw::ProviderContainer &cells, QList<Movie> doubtful, qint64 tmdbId)
{
    // a later entry with an id already listed takes its place
    QList<Movie> unique;
    QHash<qint64, qsizetype> at;
    for (Movie &m : doubtful) {
        // Stream ids 5, 7, 5 give the order 5, 7, with 5 holding the last entry's data.
        if (const auto it = at.constFind(m.streamId); it != at.cend())
            unique[*it] = std::move(m);
        else {
            at.insert(m.streamId, unique.size());
            unique.append(std::move(m));
        }
    }
    // Capping after duplicates are merged keeps them from using up checks.
    if (unique.size() > kDoubtfulSameFilmChecks)
        unique.resize(kDoubtfulSameFilmChecks);
    // the tasks start as they are made, so the lookups run side by side
    std::vector<QCoro::Task<std::optional<qint64>>> lookups;
    lookups.reserve(size_t(unique.size()));
    for (const Movie &m : unique)
        lookups.push_back(resolvedMovieTmdbId(cells, m));
    QList<Movie> confirmed;
    for (qsizetype i = 0; i < unique.size(); ++i)
        if (co_await std::move(lookups[size_t(i)]) == tmdbId)
            confirmed.append(unique[i]);
    co_return confirmed;
}

} // namespace tavoro
