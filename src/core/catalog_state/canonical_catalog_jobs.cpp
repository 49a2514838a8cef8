/*
 * Splits canonical grouping into two halves. The background functions group the full records but
 * return only ids, plus artwork, backdrop and TMDB id for movies and series. The rebuild
 * coroutines then look those ids up in the raw list and copy the matching records out in the order
 * of the primaries, so both halves should be given the same raw items.
 */
#include "canonical_catalog_jobs.h"

#include "core/catalog/live_channel_grouping.h"
#include "core/catalog/movie_grouping.h"
#include "core/catalog/series_grouping.h"
#include "core/catalog_store/catalog_yield.h"

#include <QHash>

namespace tavoro {

namespace {

constexpr qsizetype kRebuildYieldEvery = 500;

template<typename T, typename IdOf>
QHash<qint64, qsizetype> indexById(const QList<T> &items, IdOf idOf)
{
    QHash<qint64, qsizetype> index;
    index.reserve(items.size());
    // A repeated id keeps its last position, since insert replaces the value: ids 7, 9, 7 map 7 to
    // index 2.
    for (qsizetype i = 0; i < items.size(); ++i)
        index.insert(idOf(items.at(i)), i);
    return index;
}

// The lists and both callables are taken by value, so they live in the coroutine frame across
// yields; the callers' lambdas are temporaries that are gone by then.
template<typename T, typename IdOf, typename Apply>
QCoro::Task<QList<T>> rebuildFromPrimaries(QList<T> raw, QList<CanonicalPrimary> primaries, IdOf idOf, Apply apply)
{
    const QHash<qint64, qsizetype> index = indexById(raw, idOf);
    QList<T> out;
    out.reserve(primaries.size());
    for (qsizetype i = 0; i < primaries.size(); ++i) {
        // Lets the event loop run between batches: 1,200 primaries yield before items 500 and
        // 1,000, and a list of 500 or fewer never yields.
        if (i > 0 && i % kRebuildYieldEvery == 0)
            co_await yieldToEventLoop();
        const CanonicalPrimary &p = primaries.at(i);
        const auto at = index.constFind(p.id);
        // A primary whose id isn't in the raw list is skipped, so the result can be shorter than
        // the primaries.
        if (at == index.cend())
            continue;
        T record = raw.at(*at);
        apply(record, p);
        out.append(std::move(record));
    }
    co_return out;
}

} // namespace

QList<CanonicalPrimary> _canonicalMoviePrimariesInBackground(const CanonicalJobMessage<Movie> &message)
{
    QList<CanonicalPrimary> out;
    for (const Movie &m : canonicalMovies(message.items, message.preferences))
        out.append({m.streamId, m.streamIcon, m.backdrop, m.tmdbId});
    return out;
}

QList<CanonicalPrimary> _canonicalSeriesPrimariesInBackground(const CanonicalJobMessage<Series> &message)
{
    QList<CanonicalPrimary> out;
    for (const Series &s : canonicalSeries(message.items, message.preferences))
        out.append({s.seriesId, s.cover, s.backdrop, s.tmdbId});
    return out;
}

QList<qint64> _canonicalLiveIdsInBackground(const CanonicalJobMessage<StreamItem> &message)
{
    QList<qint64> out;
    for (const StreamItem &s : canonicalLiveStreams(message.items, message.preferences))
        out.append(s.streamId);
    return out;
}

QCoro::Task<QList<Movie>> _rebuildCanonicalMovies(QList<Movie> raw, QList<CanonicalPrimary> primaries)
{
    return rebuildFromPrimaries(
        std::move(raw), std::move(primaries), [](const Movie &m) { return m.streamId; },
        [](Movie &m, const CanonicalPrimary &p) {
            // Grouping may have settled on other values than the raw record holds. An unset one
            // leaves the record's own in place.
            if (p.artwork)
                m.streamIcon = p.artwork;
            if (p.backdrop)
                m.backdrop = p.backdrop;
            if (p.tmdbId)
                m.tmdbId = p.tmdbId;
        });
}

QCoro::Task<QList<Series>> _rebuildCanonicalSeries(QList<Series> raw, QList<CanonicalPrimary> primaries)
{
    return rebuildFromPrimaries(
        std::move(raw), std::move(primaries), [](const Series &s) { return s.seriesId; },
        [](Series &s, const CanonicalPrimary &p) {
            if (p.artwork)
                s.cover = p.artwork;
            if (p.backdrop)
                s.backdrop = p.backdrop;
            if (p.tmdbId)
                s.tmdbId = p.tmdbId;
        });
}

QCoro::Task<QList<StreamItem>> _rebuildCanonicalLive(QList<StreamItem> raw, QList<qint64> ids)
{
    QList<CanonicalPrimary> primaries;
    primaries.reserve(ids.size());
    // Live channels carry no merged fields, so just the id is set and the apply step below does
    // nothing; the raw record comes out unchanged.
    for (const qint64 id : std::as_const(ids))
        primaries.append({id, {}, {}, {}});
    return rebuildFromPrimaries(
        std::move(raw), std::move(primaries), [](const StreamItem &s) { return s.streamId; },
        [](StreamItem &, const CanonicalPrimary &) {});
}

} // namespace tavoro
