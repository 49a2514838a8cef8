/*
 * Walks one ranked list twice: a first pass over the covers already at hand sets one aside, then a
 * bounded number of lookups may replace it with a poster.
 */
#include "series_variant_cover.h"

#include "library_artwork.h"
#include "movie_variant_artwork.h"
#include "series_detail_sources.h"

#include "core/models/display_labels.h"
#include "core/tmdb/enrichment_cells.h"

namespace tavoro {

namespace {

QCoro::Task<std::optional<QString>> buildVariantCover(fw::Ref &ref, qint64 seriesId)
{
    const QList<AlternativeSeriesSource> sources = co_await ref.watchAsync(alternativeSeriesSourcesProvider(seriesId));
    std::optional<QString> provider;
    // Assigns and tests at once: the loop stops at the first usable cover, and provider stays
    // empty when there is none, which then is the final answer.
    for (const AlternativeSeriesSource &source : sources)
        if ((provider = cleanArtworkUrl(source.series.cover)))
            break;
    // Lookups are read through the container, not watched, so a later change to a record does not
    // rebuild this cover.
    fw::ProviderContainer &cells = ref.container();
    // one after another: each may be a TMDB search
    for (qsizetype i = 0; i < sources.size() && i < kVariantArtworkLookups; ++i) {
        const std::optional<EnrichedContent> record =
            co_await cells.readAsync(enrichSeriesProvider(seriesArtworkKey(sources[i].series).title));
        if (record)
            if (const auto poster = cleanArtworkUrl(record->posterUrl))
                co_return poster;
    }
    co_return provider;
}

} // namespace

const fw::FutureProviderFamily<std::optional<QString>, qint64> seriesVariantCoverProvider(
    [](fw::Ref &ref, const qint64 &seriesId) -> QCoro::Task<std::optional<QString>> {
        co_return co_await buildVariantCover(ref, seriesId);
    },
    {.name = "seriesVariantCoverProvider"});

} // namespace tavoro
