/*
 * Fills a film's missing artwork from its other entries in two passes: the provider art already
 * held in the list, then official records fetched one by one. The results stay apart until the
 * end, so official art wins even when it is found in a later entry than the provider art.
 */
#include "movie_variant_artwork.h"

#include "core/models/display_labels.h"
#include "core/tmdb/enrichment_cells.h"

namespace tavoro {

BorrowedArtwork providerArtworkOfSources(const QList<AlternativeSource> &sources)
{
    BorrowedArtwork out;
    for (const AlternativeSource &source : sources) {
        // Poster and backdrop fill separately and may come from different entries; a field once
        // set is kept.
        if (!out.posterUrl)
            out.posterUrl = cleanArtworkUrl(source.movie.streamIcon);
        if (!out.backdropUrl)
            out.backdropUrl = cleanArtworkUrl(source.movie.backdrop);
        if (out.posterUrl && out.backdropUrl)
            break;
    }
    return out;
}

BorrowedArtwork mergeBorrowedArtwork(const BorrowedArtwork &official, const BorrowedArtwork &provider)
{
    return {official.posterUrl ? official.posterUrl : provider.posterUrl,
            official.backdropUrl ? official.backdropUrl : provider.backdropUrl};
}

namespace {

QCoro::Task<BorrowedArtwork> buildVariantArtwork(fw::Ref &ref, MovieSourceKey key)
{
    const QList<AlternativeSource> sources = co_await ref.watchAsync(alternativeMovieSourcesProvider(key));
    const BorrowedArtwork provider = providerArtworkOfSources(sources);
    BorrowedArtwork official;
    fw::ProviderContainer &cells = ref.container();
    // one after another: each may be a TMDB search, and the first few usually settle both
    for (qsizetype i = 0; i < sources.size() && i < kVariantArtworkLookups; ++i) {
        const std::optional<EnrichedContent> record = co_await cells.readAsync(enrichMovieProvider(movieArtworkKey(sources[i].movie)));
        if (record) {
            if (!official.posterUrl)
                official.posterUrl = cleanArtworkUrl(record->posterUrl);
            if (!official.backdropUrl)
                official.backdropUrl = cleanArtworkUrl(record->backdropUrl);
        }
        if (official.posterUrl && official.backdropUrl)
            break;
    }
    co_return mergeBorrowedArtwork(official, provider);
}

} // namespace

const fw::FutureProviderFamily<BorrowedArtwork, MovieSourceKey> movieVariantArtworkProvider(
    [](fw::Ref &ref, const MovieSourceKey &key) -> QCoro::Task<BorrowedArtwork> {
        // The key arrives by reference; the copy lives in the inner coroutine and stays valid
        // while that is suspended.
        co_return co_await buildVariantArtwork(ref, MovieSourceKey(key));
    },
    {.name = "movieVariantArtworkProvider"});

} // namespace tavoro
