/*
 * Builds library tiles and detail data from film records, first from what is at hand and then
 * through lookups that report back by callback. Every tile is merged in tileWith from the record
 * and an optional official entry, so the immediate tile, the looked-up one and the detail page
 * follow the same fallbacks. requestOfficial awaits the official entry and may go on to
 * borrowPoster, while requestBorrowed enters there directly with whatever entry is cached. A
 * callback that receives nullopt has nothing to replace the shown tile with.
 */
#include "movie_tile_source.h"

#include "core/library/library_artwork.h"
#include "core/library/library_official_cache.h"
#include "core/library/movie_detail_cells.h"
#include "core/library/movie_variant_artwork.h"
#include "core/library/movie_detail_request.h"
#include "core/models/display_labels.h"
#include "core/models/title_normalization.h"
#include "core/tmdb/enrichment_cells.h"
#include "core/tmdb/enrichment_service.h"
#include "framework/caught.h"

#include <algorithm>

namespace tavoro {

namespace {

EnrichMovieKey artworkKeyOf(const Movie &movie)
{
    return movieArtworkKey(movie);
}

std::optional<EnrichedContent> cachedOfficial(const EnrichmentService *service, const Movie &movie)
{
    return cachedOfficialMovie(service, movie);
}

// Turns an absent value into an empty string, so the detail map holds a string under these keys
// either way.
QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

} // namespace

MovieTileSource::MovieTileSource(OrderedList<Movie> movies, fw::ProviderContainer &cells, bool officialTitles)
    : LibraryRecordTiles(std::move(movies), {}, cells, officialTitles, libraryEnrichmentService(cells))
{
}

MovieTileSource::MovieTileSource(QList<Movie> movies, QList<LibraryTile> provided, fw::ProviderContainer &cells)
    : LibraryRecordTiles(std::move(movies), std::move(provided), cells, true, libraryEnrichmentService(cells))
{
}

// Static, and given all it needs as arguments, so the coroutines below can call it without
// touching the tile source. A null official means the provider's data alone is used.
LibraryTile MovieTileSource::tileWith(const Movie &movie, const EnrichedContent *official, bool officialTitles)
{
    LibraryTile tile;
    tile.id = movie.streamId;
    tile.title = movie.name;
    // The official title must be allowed and not blank: "  Heat " becomes "Heat", while "   "
    // leaves the provider's name in place.
    if (officialTitles && official && !official->title.trimmed().isEmpty())
        tile.title = official->title.trimmed();
    tile.posterUrl = initialLibraryPoster(std::nullopt, official ? official->posterUrl : std::nullopt, movie.streamIcon);
    std::optional<CardMetadata> metadata;
    if (official)
        metadata = CardMetadata{official->title, official->year, official->releaseDate, official->rating};
    tile.subtitle = movieCardSubtitle(movie, metadata ? &*metadata : nullptr);
    return tile;
}

LibraryTile MovieTileSource::tileOf(const Movie &movie) const
{
    // The entry is a local copy that outlives the tileWith call, which only borrows a pointer to
    // it.
    const std::optional<EnrichedContent> official = cachedOfficial(m_enrichment.get(), movie);
    return tileWith(movie, official ? &*official : nullptr, m_officialTitles);
}

void MovieTileSource::requestOfficial(int row, std::function<void(std::optional<LibraryTile>)> done) const
{
    // a handed-in TMDB poster is already the best there is
    if (hasProvidedTmdbPoster(row)) {
        done(std::nullopt);
        return;
    }
    // A copy, not a reference: the lookup below can still be running after this tile source and
    // its records are gone.
    const Movie movie = m_records.at(row);
    fw::ProviderContainer *cells = m_cells;
    // a discovery card without a poster of its own borrows one (a grid tile never does)
    const std::optional<QString> shown = tileAt(row).posterUrl;
    const bool borrows = m_borrows && !isTmdbArtworkUrl(shown);
    if (!m_enrichment) {
        // no TMDB access on this account: the provider's artwork is all there is
        if (borrows)
            borrowPoster(cells, movie, shown, std::nullopt, m_officialTitles, std::move(done));
        else
            done(std::nullopt);
        return;
    }
    // The lambda captures nothing and takes everything as by-value parameters, because a
    // coroutine's parameters are copied into its frame, whereas captures would die with the
    // temporary lambda at the end of this statement. The container is passed as a plain pointer
    // and must outlive the lookup.
    [](fw::ProviderContainer *cells, Movie movie, bool officialTitles, bool borrows, std::optional<QString> shown,
       std::function<void(std::optional<LibraryTile>)> done) -> QCoro::Task<> {
        std::optional<EnrichedContent> official;
        try {
            official = co_await cells->readAsync(enrichMovieProvider(artworkKeyOf(movie)));
            // Only an entry with a usable poster finishes here. One without a poster is kept in
            // official, so its title and subtitle still reach the tile through the steps below.
            if (official && cleanArtworkUrl(official->posterUrl)) {
                done(tileWith(movie, &*official, officialTitles));
                co_return;
            }
        } catch (...) {
            // a failed lookup keeps what the tile shows
            fw::logCaught("tavoro.vod", "looking up a film's official artwork");
        }
        // Without borrowing, an entry that lacks a poster still updates the title and subtitle; no
        // entry at all reports nullopt.
        if (!borrows) {
            done(official ? std::optional<LibraryTile>(tileWith(movie, &*official, officialTitles)) : std::nullopt);
            co_return;
        }
        borrowPoster(cells, movie, std::move(shown), std::move(official), officialTitles, std::move(done));
    }(cells, movie, m_officialTitles, borrows, shown, std::move(done));
}

// Skips the official lookup and the checks requestOfficial makes first, and works with the entry
// already cached, if there is one.
void MovieTileSource::requestBorrowed(int row, std::function<void(std::optional<LibraryTile>)> done) const
{
    const Movie &movie = m_records.at(row);
    borrowPoster(m_cells, movie, tileAt(row).posterUrl, cachedOfficial(m_enrichment.get(), movie), m_officialTitles,
                 std::move(done));
}

// Takes its arguments by value for the same lifetime reason as requestOfficial, so callers may
// pass references into m_records. The value in shown is what the tile displays now and decides
// whether a borrowed poster counts as a change.
void MovieTileSource::borrowPoster(fw::ProviderContainer *cells, Movie movie, std::optional<QString> shown,
                                   std::optional<EnrichedContent> official, bool officialTitles,
                                   std::function<void(std::optional<LibraryTile>)> done)
{
    [](fw::ProviderContainer *cells, Movie movie, std::optional<QString> shown, std::optional<EnrichedContent> official,
       bool officialTitles, std::function<void(std::optional<LibraryTile>)> done) -> QCoro::Task<> {
        std::optional<QString> poster;
        try {
            const BorrowedArtwork borrowed =
                co_await cells->readAsync(movieVariantArtworkProvider(MovieSourceKey{movie.streamId, movie.tmdbId}));
            poster = cleanArtworkUrl(borrowed.posterUrl);
        } catch (...) {
            // A failure leaves poster empty, so the code below treats it like a film for which no
            // other source had artwork.
            fw::logCaught("tavoro.vod", "borrowing a poster from another source of the film");
        }
        LibraryTile tile = tileWith(movie, official ? &*official : nullptr, officialTitles);
        // A borrowed poster is used only if it differs from the shown one and would not displace a
        // TMDB image. If "a.jpg" is shown and "a.jpg" comes back, the tile is still sent when an
        // official entry exists, for its title, and nullopt is sent otherwise.
        if (poster && poster != shown && !isTmdbArtworkUrl(shown))
            tile.posterUrl = poster;
        else if (!official) {
            done(std::nullopt);
            co_return;
        }
        done(tile);
    }(cells, std::move(movie), std::move(shown), std::move(official), officialTitles, std::move(done));
}

// Uses cached data only and waits for nothing, so the page can open at once.
QVariantMap MovieTileSource::detailOf(int row) const
{
    const Movie &movie = m_records.at(row);
    const std::optional<EnrichedContent> official = cachedOfficial(m_enrichment.get(), movie);
    const LibraryTile tile = tileWith(movie, official ? &*official : nullptr, m_officialTitles);
    QVariantMap detail;
    detail.insert(QStringLiteral("kind"), QStringLiteral("movie"));
    detail.insert(QStringLiteral("id"), movie.streamId);
    // Unlike the tile title, this ignores m_officialTitles: the page prefers the official title
    // even where the list shows provider names. The provider's name stays available under
    // sourceName.
    detail.insert(QStringLiteral("title"), official && !official->title.isEmpty() ? official->title : movie.name);
    detail.insert(QStringLiteral("sourceName"), movie.name);
    detail.insert(QStringLiteral("poster"), text(tile.posterUrl));
    detail.insert(QStringLiteral("backdrop"), text(cleanArtworkUrl(official ? official->backdropUrl : movie.backdrop.toOptional())));
    detail.insert(QStringLiteral("overview"), official && official->synopsis ? *official->synopsis : text(movie.plot));
    detail.insert(QStringLiteral("genres"), text(limitGenreList(movie.genre, 3)));
    detail.insert(QStringLiteral("year"), text(movie.year));
    // The official rating comes before the provider's, and the result is limited to ten: 7.86
    // reads "7.9 / 10" and 12 reads "10.0 / 10". A missing rating or one of zero or below gives an
    // empty string.
    const std::optional<double> rating = official && official->rating ? official->rating : movie.rating;
    detail.insert(QStringLiteral("rating"), rating && *rating > 0
                                                ? QString::number(std::clamp(*rating, 0.0, 10.0), 'f', 1) + QStringLiteral(" / 10")
                                                : QString());
    detail.insert(QStringLiteral("cast"), text(movie.cast));
    detail.insert(QStringLiteral("director"), text(movie.director));
    detail.insert(QStringLiteral("extension"), movie.containerExtension.value_or(QStringLiteral("mp4")));
    // what the detail page opens with: the film and the list it was picked from
    detail.insert(QStringLiteral("request"), QVariant::fromValue(MovieDetailRequest{movie, MovieDetailSequence(m_records, row)}));
    return detail;
}

} // namespace tavoro
