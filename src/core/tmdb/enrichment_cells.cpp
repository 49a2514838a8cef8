/*
 * Defines the cells that look up TMDB data for movies, series, seasons and episodes, with the
 * hashes for their keys. Movie and series lookups go through the enrichment service, while the
 * season lookup asks the TMDB service directly. The episode cell builds on the season cell, and
 * the series id cell tries the enriched series first and falls back to a title search.
 */
#include "enrichment_cells.h"

#include "core/models/title_normalization.h"
#include "core/storage/local_storage_provider.h"

namespace tavoro {

size_t qHash(const EnrichMovieKey &key, size_t seed)
{
    // Hashing has_value as well tells a missing year from an empty year text, which value_or alone
    // would merge.
    return qHashMulti(seed, key.title, key.year.has_value(), key.year.value_or(QString()));
}

size_t qHash(const TmdbSeasonKey &key, size_t seed)
{
    return qHashMulti(seed, key.season, key.tvId);
}

size_t qHash(const TmdbEpisodeKey &key, size_t seed)
{
    return qHashMulti(seed, key.episode, key.season, key.tvId);
}

const fw::Provider<std::shared_ptr<const EnrichmentService>> enrichmentServiceProvider(
    [](fw::Ref &ref) {
        const auto &label = ref.watch(catalogLabelLanguageProvider);
        // While the label language has no value, the service is built without one.
        const std::optional<QString> labelLanguage = label.hasValue() ? label.value() : std::nullopt;
        return std::make_shared<const EnrichmentService>(ref.watch(tmdbServiceProvider), ref.watch(localStorageProvider),
                                                         labelLanguage);
    },
    {.name = "enrichmentServiceProvider"});

const fw::FutureProviderFamily<std::optional<EnrichedContent>, EnrichMovieKey> enrichMovieProvider(
    [](fw::Ref &ref, const EnrichMovieKey &key) -> QCoro::Task<std::optional<EnrichedContent>> {
        const auto service = ref.watch(enrichmentServiceProvider);
        // no service (a container without TMDB): nothing is known of the title
        if (!service)
            co_return std::nullopt;
        co_return co_await service->enrichMovie(key.title, key.year);
    },
    {.name = "enrichMovieProvider"});

const fw::FutureProviderFamily<std::optional<EnrichedContent>, QString> enrichSeriesProvider(
    [](fw::Ref &ref, const QString &title) -> QCoro::Task<std::optional<EnrichedContent>> {
        const auto service = ref.watch(enrichmentServiceProvider);
        if (!service)
            co_return std::nullopt;
        co_return co_await service->enrichSeries(title);
    },
    {.name = "enrichSeriesProvider"});

const fw::FutureProviderFamily<SeasonEpisodeMedia, TmdbSeasonKey> tvSeasonTmdbEpisodesProvider(
    [](fw::Ref &ref, const TmdbSeasonKey &key) -> QCoro::Task<SeasonEpisodeMedia> {
        const auto tmdb = ref.read(tmdbServiceProvider);
        try {
            co_return co_await tmdb->getTvSeasonEpisodes(key.tvId, key.season);
        } catch (const TmdbUnavailableException &) {
            // Just an outage ends in an empty result, after this call; other exceptions pass on to
            // whoever awaits the cell.
            retryAfterTmdbOutage(ref);
        }
        co_return SeasonEpisodeMedia{};
    },
    {.name = "tvSeasonTmdbEpisodesProvider"});

const fw::FutureProviderFamily<EpisodeTmdbMedia, TmdbEpisodeKey> episodeTmdbMediaProvider(
    [](fw::Ref &ref, const TmdbEpisodeKey &key) -> QCoro::Task<EpisodeTmdbMedia> {
        // An id below 1 gives empty media without a season lookup.
        if (key.tvId < 1)
            co_return EpisodeTmdbMedia{};
        // The key leaves the episode out, so episodes 1 and 2 of season 3 share one season cell.
        const SeasonEpisodeMedia season = co_await ref.watchAsync(tvSeasonTmdbEpisodesProvider(TmdbSeasonKey{key.season, key.tvId}));
        co_return season.value(key.episode);
    },
    {.name = "episodeTmdbMediaProvider"});

const fw::FutureProviderFamily<std::optional<qint64>, QString> seriesTmdbTvIdForEpisodesProvider(
    [](fw::Ref &ref, const QString &title) -> QCoro::Task<std::optional<qint64>> {
        const auto enriched = co_await ref.container().readAsync(enrichSeriesProvider(title));
        // An enriched id of 0 or less counts as missing and leads to the search below.
        if (enriched && enriched->tmdbId && *enriched->tmdbId > 0)
            co_return *enriched->tmdbId;
        QString query = normalizeVodTitle(title).title.trimmed();
        // When normalizing leaves nothing of the title, the title as given is searched instead.
        if (query.isEmpty())
            query = title.trimmed();
        const auto tmdb = ref.read(tmdbServiceProvider);
        const auto show = co_await tmdb->searchShow(query);
        co_return show ? std::optional<qint64>(show->id) : std::nullopt;
    },
    {.name = "seriesTmdbTvIdForEpisodesProvider"});

} // namespace tavoro
