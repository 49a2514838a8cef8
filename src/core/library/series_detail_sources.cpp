/*
 * Finds the other catalog entries that carry the same show and ranks them for the detail page. One
 * search uses the source variant index, or compares titles when there is no index; the other
 * starts from a TMDB id and looks up that show's names. seriesDetailSourcesProvider watches both,
 * drops duplicates and sorts by the profile's preferences. Long passes over the catalog yield to
 * the event loop, so these coroutines keep what they need in their own frame. The show's cast is
 * fetched by a separate provider at the end.
 */
#include "series_detail_sources.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog/same_film_lookup.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/models/same_film_rule.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/tmdb/tmdb_cells.h"
#include "framework/caught.h"

#include <QHash>
#include <QSet>

namespace tavoro {

namespace {

// Entries handled between two yields: a loop over the catalog pauses before entries 750, 1500 and
// so on. Raising it means fewer pauses but longer stretches in which the event loop waits.
constexpr qsizetype kShowsPerYield = 750;

std::optional<QString> showYearOf(const NormalizedTitle &title, const std::optional<QString> &own)
{
    // A year written in the title outranks the entry's own year field; a blank field counts as no
    // year.
    if (title.year)
        return title.year;
    if (own && !own->trimmed().isEmpty())
        return own->trimmed();
    return std::nullopt;
}

AlternativeSeriesSource plainShowSource(const Series &series)
{
    // The name is normalized here, for the chosen shows only, which spares the index path from
    // normalizing the whole catalog.
    return {series, normalizeVodTitle(series.name)};
}

QCoro::Task<QHash<qint64, Series>> showsById(const QList<Series> &raw)
{
    // raw is a reference that is read again after each yield, so the caller must keep the list
    // alive until the task is done. Both callers await it directly.
    QHash<qint64, Series> out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (i > 0 && i % kShowsPerYield == 0)
            co_await yieldToEventLoop();
        // a later entry with the same id replaces an earlier one
        out.insert(raw.at(i).seriesId, raw.at(i));
    }
    co_return out;
}

QCoro::Task<QList<AlternativeSeriesSource>> alternativeShowSources(fw::Ref &ref, qint64 seriesId)
{
    QList<Series> raw = co_await ref.watchAsync(vodSeriesCatalogRawProvider);
    if (raw.isEmpty())
        co_return QList<AlternativeSeriesSource>{};
    const std::optional<SourceVariantIndex> variants = co_await ref.watchAsync(seriesSourceVariantIndexProvider);
    // When the index exists its answer is final, even an empty one. Titles are compared only when
    // there is no index at all.
    if (variants) {
        const QList<qint64> ids = sourceVariantIds(*variants, seriesId);
        QList<AlternativeSeriesSource> out;
        // Fewer than two ids means the show has no other source, so the map of the whole catalog
        // need not be built.
        if (ids.size() < 2)
            co_return out;
        const QHash<qint64, Series> byId = co_await showsById(raw);
        // Keeps the index's order and leaves out the open show, along with ids the raw catalog
        // does not hold.
        for (qint64 id : ids)
            if (id != seriesId && byId.contains(id))
                out.append(plainShowSource(byId.value(id)));
        co_return out;
    }
    co_return co_await titleMatchedSeriesSources(std::move(raw), seriesId);
}

QCoro::Task<std::shared_ptr<const CatalogSeriesSameFilmLookup>> sameShowLookupOf(QList<Series> canonical)
{
    co_return std::make_shared<CatalogSeriesSameFilmLookup>(co_await CatalogSeriesSameFilmLookup::series(std::move(canonical)));
}

// Keeps the lookup in a provider of its own, so it is not tied to one show and its key. An empty
// catalog gives a null pointer, which sameShowSources must check for.
const fw::FutureProvider<std::shared_ptr<const CatalogSeriesSameFilmLookup>> sameShowLookupProvider(
    [](fw::Ref &ref) -> QCoro::Task<std::shared_ptr<const CatalogSeriesSameFilmLookup>> {
        QList<Series> canonical = co_await ref.watchAsync(vodSeriesCanonicalCatalogProvider);
        if (canonical.isEmpty())
            co_return {};
        co_return co_await sameShowLookupOf(std::move(canonical));
    },
    {.name = "sameShowLookupProvider"});

// The key is taken by value because it is read again after the first suspension.
QCoro::Task<QList<AlternativeSeriesSource>> sameShowSources(fw::Ref &ref, SeriesSourceKey key)
{
    QList<AlternativeSeriesSource> out;
    if (!key.tmdbId || *key.tmdbId <= 0)
        co_return out;
    const qint64 tmdbId = *key.tmdbId;
    const std::shared_ptr<const CatalogSeriesSameFilmLookup> lookup = co_await ref.watchAsync(sameShowLookupProvider);
    if (!lookup)
        co_return out;
    std::optional<TmdbShow> details;
    QList<MovieTranslationInfo> translations;
    if (const std::shared_ptr<const TmdbService> tmdb = ref.read(tmdbServiceProvider); tmdb && tmdb->hasUsableKey()) {
        try {
            details = co_await tmdb->getShowById(tmdbId);
        } catch (const TmdbUnavailableException &) {
            // Without details the search can still go on with the translated titles, but with no
            // first air date to compare.
            details.reset();
        }
        translations = co_await tmdb->getShowTranslations(tmdbId);
    }
    QStringList titles;
    if (details) {
        // Name, original name and translations are all offered, because a catalog may list the
        // show under any of them.
        titles << details->name;
        if (details->originalName)
            titles << *details->originalName;
    }
    for (const MovieTranslationInfo &t : translations)
        titles << t.title;
    if (titles.isEmpty())
        co_return out;
    const auto matches = lookup->find(titles, tmdbId, details ? details->firstAirDate : std::nullopt);

    const std::optional<SourceVariantIndex> variants = co_await ref.watchAsync(seriesSourceVariantIndexProvider);
    // An id without a group stands for itself, so callers get at least one id. The lambda refers
    // to variants, which must outlive it.
    const auto groupOf = [&variants](qint64 id) {
        QList<qint64> ids = variants ? sourceVariantIds(*variants, id) : QList<qint64>{};
        return ids.isEmpty() ? QList<qint64>{id} : ids;
    };
    // The open show's own group is what the other search already covers, so none of it is added
    // again here.
    QSet<qint64> known;
    for (qint64 id : groupOf(key.seriesId))
        known.insert(id);
    // a confident match unless it names another show, a doubtful one only with this show's id
    QList<qint64> accepted;
    // For TMDB id 100, a sure match without an id is accepted and one with id 200 refused. A
    // possible match below needs the id 100 itself; having none is not enough.
    for (const Series &s : matches.sure)
        if (!known.contains(s.seriesId) && (!s.tmdbId || *s.tmdbId <= 0 || *s.tmdbId == tmdbId) && !accepted.contains(s.seriesId))
            accepted << s.seriesId;
    for (const Series &s : matches.possible)
        if (!known.contains(s.seriesId) && s.tmdbId == tmdbId && !accepted.contains(s.seriesId))
            accepted << s.seriesId;
    if (accepted.isEmpty())
        co_return out;
    const QHash<qint64, Series> byId = co_await showsById(co_await ref.watchAsync(vodSeriesCatalogRawProvider));
    QSet<qint64> seen = known;
    // Each match brings in its whole source group. If 20 and 21 are both accepted and share a
    // group, 20 adds both and 21 then adds nothing, as they are already in seen.
    for (qint64 matched : accepted)
        for (qint64 id : groupOf(matched)) {
            if (seen.contains(id) || !byId.contains(id))
                continue;
            seen.insert(id);
            out.append(plainShowSource(byId.value(id)));
        }
    co_return out;
}

} // namespace

size_t qHash(const SeriesSourceKey &key, size_t seed)
{
    // A missing TMDB id is hashed as -1, so keys for the same show with and without one normally
    // land apart.
    return qHashMulti(seed, key.seriesId, key.tmdbId.value_or(-1));
}

QCoro::Task<QList<AlternativeSeriesSource>> titleMatchedSeriesSources(QList<Series> raw, qint64 seriesId)
{
    QList<AlternativeSeriesSource> out;
    // The list is taken by value and not changed afterwards, so this iterator stays valid across
    // the yields below.
    const auto target = std::find_if(raw.cbegin(), raw.cend(), [seriesId](const Series &s) { return s.seriesId == seriesId; });
    if (target == raw.cend())
        co_return out;
    const NormalizedTitle t = normalizeVodTitle(target->name);
    const QString key = normalizeForComparison(t.title);
    // A name with nothing left after normalizing cannot be compared, so it gets no matches; the
    // same holds for each entry in the loop.
    if (key.isEmpty())
        co_return out;
    const std::optional<QString> year = showYearOf(t, target->year);
    QSet<qint64> seen;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (i > 0 && i % kShowsPerYield == 0)
            co_await yieldToEventLoop();
        const Series &entry = raw.at(i);
        if (entry.seriesId == seriesId || seen.contains(entry.seriesId))
            continue;
        const NormalizedTitle e = normalizeVodTitle(entry.name);
        const QString entryKey = normalizeForComparison(e.title);
        // The years go in with the titles, so the shared rule can weigh both; each side's year is
        // found in the same way.
        if (entryKey.isEmpty() || !titlesRepresentSameFilm(key, entryKey, year, showYearOf(e, entry.year)))
            continue;
        seen.insert(entry.seriesId);
        out.append({entry, e});
    }
    co_return out;
}

QList<AlternativeSeriesSource> rankedSeriesSources(const QList<AlternativeSeriesSource> &alternatives,
                                                   const QList<AlternativeSeriesSource> &sameShow, qint64 seriesId,
                                                   const CatalogProfilePreferences &prefs)
{
    QList<AlternativeSeriesSource> joined;
    // Starting with the open show's id keeps it out of its own list. Alternatives come first and
    // win over duplicates: 11, 12 and then 12, 13 join as 11, 12, 13 before sorting.
    QSet<qint64> seen{seriesId};
    for (const QList<AlternativeSeriesSource> *list : {&alternatives, &sameShow})
        for (const AlternativeSeriesSource &s : *list)
            if (!seen.contains(s.series.seriesId)) {
                seen.insert(s.series.seriesId);
                joined.append(s);
            }
    // a show's name says nothing of how the device decodes it: no decode limit
    return sortedBestFirst(joined, [&](const AlternativeSeriesSource &s) {
        return catalogVariantScore(detectCatalogVariantSignals(s.series.name), prefs);
    });
}

// Keyed by the series id alone, so the result does not depend on whether a TMDB id is known.
const fw::FutureProviderFamily<QList<AlternativeSeriesSource>, qint64> alternativeSeriesSourcesProvider(
    [](fw::Ref &ref, const qint64 &id) -> QCoro::Task<QList<AlternativeSeriesSource>> {
        co_return co_await alternativeShowSources(ref, qint64(id));
    },
    {.name = "alternativeSeriesSourcesProvider"});

const fw::FutureProviderFamily<QList<AlternativeSeriesSource>, SeriesSourceKey> sameShowSeriesSourcesProvider(
    [](fw::Ref &ref, const SeriesSourceKey &key) -> QCoro::Task<QList<AlternativeSeriesSource>> {
        co_return co_await sameShowSources(ref, SeriesSourceKey(key));
    },
    {.name = "sameShowSeriesSourcesProvider"});

const fw::ProviderFamily<QList<AlternativeSeriesSource>, SeriesSourceKey> seriesDetailSourcesProvider(
    [](fw::Ref &ref, const SeriesSourceKey &key) {
        // A search without a value yet counts as empty, so the list can show one half's sources
        // and is ranked anew when the other half arrives.
        QList<AlternativeSeriesSource> alternatives;
        QList<AlternativeSeriesSource> sameShow;
        if (const auto *alt = ref.watch(alternativeSeriesSourcesProvider(key.seriesId)).valueOrNull())
            alternatives = *alt;
        if (const auto *same = ref.watch(sameShowSeriesSourcesProvider(key)).valueOrNull())
            sameShow = *same;
        return rankedSeriesSources(alternatives, sameShow, key.seriesId, ref.watch(catalogProfilePreferencesProvider));
    },
    {.name = "seriesDetailSourcesProvider", .autoDispose = true});

const fw::FutureProviderFamily<std::optional<QList<QJsonObject>>, qint64> seriesCreditsByTmdbIdProvider(
    [](fw::Ref &ref, const qint64 &idArg) -> QCoro::Task<std::optional<QList<QJsonObject>>> {
        // Copied before the first suspension, so the coroutine does not lean on the caller's
        // reference afterwards.
        const qint64 id = idArg;
        const std::shared_ptr<const TmdbService> tmdb = ref.watch(tmdbServiceProvider);
        if (id < 1 || !tmdb)
            co_return std::nullopt;
        try {
            co_return co_await tmdb->getShowCredits(id);
        } catch (...) {
            // A failed request is logged and ends as no value, the same answer as for an id below
            // 1 or a missing service, so readers need no error handling of their own.
            fw::logCaught("tavoro.detail", "fetching a show's cast");
        }
        co_return std::nullopt;
    },
    {.name = "seriesCreditsByTmdbIdProvider"});

} // namespace tavoro
