/*
 * Adapts the metadata enrichment cells to the two artwork interfaces, one for the home data and
 * one for the watch history. Requests go through one helper that awaits a cell and turns a failure
 * into an empty result, so a caller sees "failed" and "not found" alike. Series information takes
 * another path, through the account's service, with the same outcome on failure. The overrides at
 * the end put both lookups into their cells.
 */
#include "library_artwork_lookups.h"

#include "movie_detail_cells.h"

#include "core/api/xtream_providers.h"
#include "core/api/xtream_service.h"
#include "core/models/display_labels.h"
#include "core/models/title_normalization.h"
#include "core/tmdb/enrichment_cells.h"
#include "framework/caught.h"

namespace tavoro {

namespace {

// Content without a usable poster still gives a value, with its id and title and an empty poster,
// so callers must test the poster separately.
std::optional<OfficialArtwork> officialOf(const std::optional<EnrichedContent> &content)
{
    if (!content)
        return std::nullopt;
    return OfficialArtwork{content->tmdbId, content->title, cleanArtworkUrl(content->posterUrl)};
}

// A name that normalises to nothing keeps its trimmed form, so such a show is still looked up by
// some text.
QString cleanSeriesTitle(const QString &name)
{
    const QString clean = normalizeVodTitle(name).title.trimmed();
    return clean.isEmpty() ? name.trimmed() : clean;
}

// A lookup that fails gives nothing: the callers then keep what the catalogue has.
template<typename P>
QCoro::Task<std::optional<EnrichedContent>> enriched(fw::ProviderContainer *cells, P provider)
{
    // The exception ends here, and control then reaches the empty return below. The provider is
    // taken by value, so it lives in the coroutine's frame while the read is suspended.
    try {
        co_return co_await cells->readAsync(provider);
    } catch (...) {
        fw::logCaught("tavoro.library", "looking up official artwork");
    }
    co_return std::nullopt;
}

// Holds the container by plain pointer without owning it, so the container must outlive this
// object and each lookup still suspended. Records and titles arrive by value, which keeps them
// valid across the awaits.
class EnrichmentHomeArtworkLookup final : public HomeArtworkLookup {
public:
    explicit EnrichmentHomeArtworkLookup(fw::ProviderContainer &cells) : m_cells(&cells) {}

    QCoro::Task<std::optional<OfficialArtwork>> movieArtwork(Movie movie) override
    {
        // The key comes from movieArtworkKey, the same function the cached movie lookup uses, so
        // both ask with the same title and year.
        co_return officialOf(co_await enriched(m_cells, enrichMovieProvider(movieArtworkKey(movie))));
    }
    QCoro::Task<std::optional<OfficialArtwork>> movieArtworkByTitle(QString cleanTitle, std::optional<QString> year) override
    {
        co_return officialOf(co_await enriched(m_cells, enrichMovieProvider(EnrichMovieKey{cleanTitle, year})));
    }
    QCoro::Task<std::optional<OfficialArtwork>> seriesArtwork(Series series) override
    {
        // Only the cleaned name forms this key; the year and TMDB id of the series are not passed
        // on.
        co_return officialOf(co_await enriched(m_cells, enrichSeriesProvider(cleanSeriesTitle(series.name))));
    }
    QCoro::Task<std::optional<SeriesInfo>> seriesInfo(qint64 seriesId) override
    {
        // This local shared pointer keeps the service alive while the request below is suspended,
        // even if the cell lets go of it meanwhile.
        std::shared_ptr<XtreamService> service;
        try {
            service = m_cells->read(xtreamServiceProvider);
        } catch (...) {
            fw::logCaught("tavoro.library", "reading the account for series information");
        }
        // Ids of zero or below end here without a request, as does an account that gave no
        // service.
        if (!service || seriesId <= 0)
            co_return std::nullopt;
        try {
            co_return co_await service->getSeriesInfo(seriesId);
        } catch (...) {
            fw::logCaught("tavoro.library", "reading series information");
        }
        co_return std::nullopt;
    }

private:
    fw::ProviderContainer *m_cells;
};

// The same container lifetime rule applies here. These methods return the poster alone, so missing
// content and content without a usable poster both come back empty.
class EnrichmentHistoryArtworkLookup final : public HistoryArtworkLookup {
public:
    explicit EnrichmentHistoryArtworkLookup(fw::ProviderContainer &cells) : m_cells(&cells) {}

    QCoro::Task<std::optional<QString>> officialSeriesPoster(Series series) override
    {
        const auto content = co_await enriched(m_cells, enrichSeriesProvider(cleanSeriesTitle(series.name)));
        co_return content ? cleanArtworkUrl(content->posterUrl) : std::nullopt;
    }
    QCoro::Task<std::optional<QString>> enrichMoviePoster(QString cleanTitle, std::optional<QString> year) override
    {
        const auto content = co_await enriched(m_cells, enrichMovieProvider(EnrichMovieKey{cleanTitle, year}));
        co_return content ? cleanArtworkUrl(content->posterUrl) : std::nullopt;
    }
    QCoro::Task<std::optional<QString>> enrichSeriesPoster(QString cleanTitle) override
    {
        // The title is used as given, unlike officialSeriesPoster, which cleans the name first;
        // the caller must pass an already clean one.
        const auto content = co_await enriched(m_cells, enrichSeriesProvider(cleanTitle));
        co_return content ? cleanArtworkUrl(content->posterUrl) : std::nullopt;
    }

private:
    fw::ProviderContainer *m_cells;
};

} // namespace

std::shared_ptr<HomeArtworkLookup> makeEnrichmentHomeArtworkLookup(fw::ProviderContainer &cells)
{
    return std::make_shared<EnrichmentHomeArtworkLookup>(cells);
}

std::shared_ptr<HistoryArtworkLookup> makeEnrichmentHistoryArtworkLookup(fw::ProviderContainer &cells)
{
    return std::make_shared<EnrichmentHistoryArtworkLookup>(cells);
}

std::vector<fw::Override> libraryArtworkLookupOverrides()
{
    // Each lookup is made when its cell is built, from the container that builds it, so no
    // container is needed when the list is put together.
    return {homeArtworkLookupProvider.overrideWith([](fw::Ref &ref) { return makeEnrichmentHomeArtworkLookup(ref.container()); }),
            historyArtworkLookupProvider.overrideWith([](fw::Ref &ref) { return makeEnrichmentHistoryArtworkLookup(ref.container()); })};
}

} // namespace tavoro
