#include "series_tile_source.h"

#include "core/library/bounded_request_queue.h"
#include "core/library/library_artwork.h"
#include "core/library/library_official_cache.h"
#include "core/library/series_detail_request.h"
#include "core/library/series_info_cells.h"
#include "core/library/series_variant_cover.h"
#include "core/models/display_labels.h"
#include "core/tmdb/enrichment_cells.h"
#include "core/tmdb/enrichment_service.h"

#include <algorithm>

namespace tavoro {

namespace {

constexpr int kDetailsInFlight = 4;

std::optional<EnrichedContent> cachedOfficial(const EnrichmentService *service, const Series &series)
{
    return cachedOfficialSeries(service, series);
}

LibraryTile tileWith(const Series &series, const EnrichedContent *official, bool officialTitles,
                     const std::optional<QString> &cover = std::nullopt)
{
    LibraryTile tile;
    tile.id = series.seriesId;
    tile.title = series.name;
    if (officialTitles && official && !official->title.trimmed().isEmpty())
        tile.title = official->title.trimmed();
    tile.posterUrl = cover ? cover : initialLibraryPoster(std::nullopt, official ? official->posterUrl : std::nullopt, series.cover);
    std::optional<CardMetadata> metadata;
    if (official)
        metadata = CardMetadata{official->title, official->year, official->releaseDate, official->rating};
    tile.subtitle = seriesCardSubtitle(series, metadata ? &*metadata : nullptr);
    return tile;
}

QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// The first lookup to find a cover wins; when none does, the tile keeps what it shows.
struct CoverRace {
    Series series;
    bool officialTitles{false};
    int pending{0};
    bool settled{false};
    std::optional<EnrichedContent> official;
    std::function<void(std::optional<LibraryTile>)> done;
    // run when no candidate found a cover
    std::function<void()> lost;

    void offer(const std::optional<QString> &url)
    {
        --pending;
        if (settled)
            return;
        if (const auto cover = cleanArtworkUrl(url)) {
            settled = true;
            done(tileWith(series, official ? &*official : nullptr, officialTitles, cover));
        } else if (pending == 0) {
            settled = true;
            if (lost)
                lost();
            else
                done(std::nullopt);
        }
    }
};

} // namespace

SeriesTileSource::SeriesTileSource(OrderedList<Series> series, fw::ProviderContainer &cells, bool officialTitles)
    : LibraryRecordTiles(std::move(series), {}, cells, officialTitles, libraryEnrichmentService(cells))
{
    // a show without a cover of its own borrows one, in the grid too
    m_borrows = true;
}

SeriesTileSource::SeriesTileSource(QList<Series> series, QList<LibraryTile> provided, fw::ProviderContainer &cells)
    : LibraryRecordTiles(std::move(series), std::move(provided), cells, true, libraryEnrichmentService(cells))
{
    m_borrows = true;
}

BoundedRequestQueue &SeriesTileSource::detailsQueue()
{
    static BoundedRequestQueue queue(kDetailsInFlight);
    return queue;
}

LibraryTile SeriesTileSource::tileOf(const Series &series) const
{
    const std::optional<EnrichedContent> official = cachedOfficial(m_enrichment.get(), series);
    return tileWith(series, official ? &*official : nullptr, m_officialTitles);
}

void SeriesTileSource::requestOfficial(int row, std::function<void(std::optional<LibraryTile>)> done) const
{
    const bool tmdbShown = hasProvidedTmdbPoster(row) || isTmdbArtworkUrl(tileAt(row).posterUrl);
    auto race = std::make_shared<CoverRace>();
    race->series = m_records.at(row);
    race->officialTitles = m_officialTitles;
    race->done = std::move(done);
    race->pending = (m_enrichment ? 1 : 0) + (tmdbShown ? 0 : 1);
    if (m_borrows && !tmdbShown) {
        // nothing better found: another entry of the show lends its cover
        // called by the race itself, so the race outlives the call
        race->lost = [cells = m_cells, r = race.get(), shown = tileAt(row).posterUrl] {
            borrowCover(cells, r->series, shown, r->official, r->officialTitles, r->done);
        };
    }
    if (race->pending == 0) {
        race->offer(std::nullopt);
        return;
    }
    fw::ProviderContainer *cells = m_cells;
    if (m_enrichment) {
        [](fw::ProviderContainer *cells, std::shared_ptr<CoverRace> race) -> QCoro::Task<> {
            std::optional<QString> poster;
            try {
                race->official = co_await cells->readAsync(enrichSeriesProvider(seriesArtworkKey(race->series).title));
                if (race->official)
                    poster = race->official->posterUrl;
            } catch (...) {
                fw::logCaught("tavoro.series", "looking up a show's official artwork");
            }
            race->offer(poster);
        }(cells, race);
    }
    // a TMDB cover on show already is the best there is: the panel is not asked
    if (tmdbShown)
        return;
    const qint64 id = race->series.seriesId;
    detailsQueue().enqueue(id, [cells, race, id]() -> QCoro::Task<> {
        std::optional<QString> cover;
        try {
            cover = (co_await cells->readAsync(seriesInfoProvider(id))).series.cover;
        } catch (...) {
            fw::logCaught("tavoro.series", "reading a show's details for its cover");
        }
        race->offer(cover);
    });
}

void SeriesTileSource::requestBorrowed(int row, std::function<void(std::optional<LibraryTile>)> done) const
{
    const Series series = m_records.at(row);
    const std::optional<EnrichedContent> official = cachedOfficial(m_enrichment.get(), series);
    borrowCover(m_cells, series, tileAt(row).posterUrl, official, m_officialTitles, std::move(done));
}

void SeriesTileSource::borrowCover(fw::ProviderContainer *cells, Series series, std::optional<QString> shown,
                                   std::optional<EnrichedContent> official, bool officialTitles,
                                   std::function<void(std::optional<LibraryTile>)> done)
{
    [](fw::ProviderContainer *cells, Series series, std::optional<QString> shown, std::optional<EnrichedContent> official,
       bool officialTitles, std::function<void(std::optional<LibraryTile>)> done) -> QCoro::Task<> {
        std::optional<QString> cover;
        try {
            cover = cleanArtworkUrl(co_await cells->readAsync(seriesVariantCoverProvider(series.seriesId)));
        } catch (...) {
            fw::logCaught("tavoro.series", "borrowing a cover from another entry of the show");
        }
        if (!cover || cover == shown || isTmdbArtworkUrl(shown)) {
            done(std::nullopt);
            co_return;
        }
        done(tileWith(series, official ? &*official : nullptr, officialTitles, cover));
    }(cells, std::move(series), std::move(shown), std::move(official), officialTitles, std::move(done));
}

void SeriesTileSource::releaseOfficial(int row) const
{
    detailsQueue().cancel(m_records.at(row).seriesId);
}

QVariantMap SeriesTileSource::detailOf(int row) const
{
    const Series &series = m_records.at(row);
    const std::optional<EnrichedContent> official = cachedOfficial(m_enrichment.get(), series);
    const LibraryTile tile = tileWith(series, official ? &*official : nullptr, m_officialTitles);
    const std::optional<double> rating = official && official->rating ? official->rating : std::nullopt;
    return {{QStringLiteral("kind"), QStringLiteral("series")},
            {QStringLiteral("id"), series.seriesId},
            {QStringLiteral("title"), tile.title},
            {QStringLiteral("sourceName"), series.name},
            {QStringLiteral("poster"), text(tile.posterUrl)},
            {QStringLiteral("backdrop"), text(cleanArtworkUrl(official ? official->backdropUrl : series.backdrop))},
            {QStringLiteral("overview"), official && official->synopsis ? *official->synopsis : text(series.plot)},
            {QStringLiteral("genres"), text(limitGenreList(series.genre, 3))},
            {QStringLiteral("year"), text(seriesArtworkKey(series).year)},
            {QStringLiteral("rating"), rating && *rating > 0 ? QString::number(std::clamp(*rating, 0.0, 10.0), 'f', 1)
                                                                   + QStringLiteral(" / 10")
                                                             : text(series.rating)},
            {QStringLiteral("cast"), text(series.cast)},
            {QStringLiteral("director"), text(series.director)},
            {QStringLiteral("request"), QVariant::fromValue(SeriesDetailRequest{series, SeriesDetailSequence(m_records, row)})}};
}

} // namespace tavoro
