// Enrichment and TMDB season media as state cells for the views.
#pragma once

#include "enrichment_service.h"
#include "tmdb_cells.h"

#include "framework/cells.h"

namespace tavoro {

// The dominant language of the catalogue's labels (a code) or none. The home search serves it
// from its configuration; until then nothing is known.
inline const auto catalogLabelLanguageProvider = fw::FutureProvider<std::optional<QString>>(
    [](fw::Ref &) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
    {.name = "catalogLabelLanguageProvider"});

extern const fw::Provider<std::shared_ptr<const EnrichmentService>> enrichmentServiceProvider;

struct EnrichMovieKey {
    QString title;
    std::optional<QString> year;
    bool operator==(const EnrichMovieKey &) const = default;
};
size_t qHash(const EnrichMovieKey &key, size_t seed = 0);

struct TmdbSeasonKey {
    int season{0};
    qint64 tvId{0};
    bool operator==(const TmdbSeasonKey &) const = default;
};
size_t qHash(const TmdbSeasonKey &key, size_t seed = 0);

struct TmdbEpisodeKey {
    int episode{0};
    int season{0};
    qint64 tvId{0};
    bool operator==(const TmdbEpisodeKey &) const = default;
};
size_t qHash(const TmdbEpisodeKey &key, size_t seed = 0);

extern const fw::FutureProviderFamily<std::optional<EnrichedContent>, EnrichMovieKey> enrichMovieProvider;
extern const fw::FutureProviderFamily<std::optional<EnrichedContent>, QString> enrichSeriesProvider;
extern const fw::FutureProviderFamily<SeasonEpisodeMedia, TmdbSeasonKey> tvSeasonTmdbEpisodesProvider;
extern const fw::FutureProviderFamily<EpisodeTmdbMedia, TmdbEpisodeKey> episodeTmdbMediaProvider;
extern const fw::FutureProviderFamily<std::optional<qint64>, QString> seriesTmdbTvIdForEpisodesProvider;

} // namespace tavoro
