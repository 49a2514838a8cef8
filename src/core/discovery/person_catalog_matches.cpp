/*
 * Finds which of a person's TMDB credits the catalogue holds and streams them in up to two steps.
 * The provider takes its subscriptions and starts one coroutine, which ranks the credits, matches
 * and loads the films, sends them, and then does the same for the series. Both kinds run through
 * one template that works on light index records first and loads full records only for the
 * matches. Failures inside the coroutine reach the listener through the sink.
 */
#include "person_catalog_matches.h"

#include "genre_browse_index.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog/catalog_added_date.h"
#include "core/models/json_read.h"
#include "core/models/same_film_rule.h"
#include "core/models/title_normalization.h"
#include "core/tmdb/tmdb_cells.h"

#include <QSet>

#include <algorithm>

namespace tavoro {

namespace {

// A missing or non-numeric vote count becomes 0, so such a credit sorts behind those with votes
// instead of being dropped.
double creditVotes(const QJsonObject &credit)
{
    const QJsonValue v = credit.value(QStringLiteral("vote_count"));
    return v.isDouble() ? v.toDouble() : 0.0;
}

QString firstText(const QJsonObject &o, const char *a, const char *b)
{
    if (const auto t = jsonText(o.value(QLatin1String(a))))
        return *t;
    return jsonTextOr(o.value(QLatin1String(b)));
}

// Tries the displayed title first and the original title second, with the same year. The second
// try is skipped when both fold to the same key, as it would only repeat the lookup. Empty keys
// aren't looked up.
template<typename Record>
std::optional<Record> matchCreditWith(const QJsonObject &credit, const CreditFinder<Record> &finder)
{
    std::optional<QString> yearText = jsonText(credit.value(QStringLiteral("release_date")));
    if (!yearText)
        yearText = jsonText(credit.value(QStringLiteral("first_air_date")));
    const std::optional<QString> year = titleYear4(yearText);
    const QString titleKey = normalizeForComparison(firstText(credit, "title", "name"));
    if (!titleKey.isEmpty())
        if (auto hit = finder(titleKey, year))
            return hit;
    const QString originalKey = normalizeForComparison(firstText(credit, "original_title", "original_name"));
    if (!originalKey.isEmpty() && originalKey != titleKey)
        return finder(originalKey, year);
    return std::nullopt;
}

// The parameters are taken by value because a coroutine can outlive the caller's variables; its
// frame keeps them across co_await. The result follows the ranking as far as hydrateFn keeps the
// order of the stubs.
template<typename Record, typename Index, typename IdOf, typename Hydrate>
QCoro::Task<QList<Record>> collectKind(QList<QJsonObject> ranked, std::optional<GenreBrowseIndex<Index, Record>> index,
                                       QString mediaType, QSet<QString> hidden, IdOf idOf, Hydrate hydrateFn)
{
    if (!index)
        co_return QList<Record>{};
    QList<Record> stubs;
    QSet<qint64> seen;
    const CreditFinder<Record> finder = [&index](const QString &key, const std::optional<QString> &year) {
        return index->index->findMatch(key, year, false);
    };
    for (const QJsonObject &credit : ranked) {
        // The limit of 30 counts matches before the filters below, so the final list can be
        // shorter: 30 matches with 4 in hidden categories leave at most 26.
        if (stubs.size() >= personcatalog::titlesPerKind)
            break;
        if (jsonTextOr(credit.value(QStringLiteral("media_type"))) != mediaType)
            continue;
        const std::optional<Record> hit = matchCreditWith<Record>(credit, finder);
        // Two credits can match the same catalogue entry, so the entry's own id is checked too;
        // the higher-ranked credit wins.
        if (!hit || seen.contains(idOf(*hit)))
            continue;
        seen.insert(idOf(*hit));
        stubs.append(*hit);
    }
    const QList<Record> full = co_await hydrateFn(index, stubs);
    QList<Record> out;
    // The adult and hidden-category checks run on the loaded records, not on the light index
    // stubs.
    for (const Record &r : full) {
        if (isLikelyAdultVodTitle(r.name))
            continue;
        if (r.categoryId && hidden.contains(*r.categoryId))
            continue;
        out.append(r);
    }
    co_return out;
}

QCoro::Task<> personCatalogStream(fw::StreamSink<PersonCatalogMatches> sink, std::shared_ptr<const TmdbService> tmdb,
                                  qint64 personId, QSet<QString> hiddenMovies, QSet<QString> hiddenSeries,
                                  QCoro::Task<std::optional<GenreBrowseMovieIndex>> movieIndex,
                                  QCoro::Task<std::optional<GenreBrowseShowIndex>> showIndex)
{
    try {
        const QList<QJsonObject> ranked = _rankCredits(co_await tmdb->getPersonCombinedCredits(personId));
        const auto movieIdx = co_await std::move(movieIndex);
        const QList<Movie> movies = co_await collectKind<Movie>(ranked, movieIdx, QStringLiteral("movie"), hiddenMovies,
                                                                [](const Movie &m) { return m.streamId; }, &hydrateGenreBrowseMovies);
        if (!sink.active())
            co_return;
        // An empty film list isn't sent yet, as the listener would see an empty result while the
        // series are still being worked out.
        if (!movies.isEmpty())
            sink.add({movies, {}});
        const auto showIdx = co_await std::move(showIndex);
        const QList<Series> series = co_await collectKind<Series>(ranked, showIdx, QStringLiteral("tv"), hiddenSeries,
                                                                  [](const Series &s) { return s.seriesId; }, &hydrateGenreBrowseShows);
        if (!sink.active())
            co_return;
        // The films sent earlier are already the whole answer here. When both lists are empty, the
        // add below still runs, so the listener gets a result.
        if (!movies.isEmpty() && series.isEmpty())
            co_return;
        sink.add({movies, series});
    } catch (...) {
        if (sink.active())
            sink.addError(std::current_exception());
    }
}

} // namespace

// Hashes the same two fields that operator== compares, so equal keys have equal hashes.
size_t qHash(const PersonCatalogKey &key, size_t seed)
{
    return qHashMulti(seed, key.personId, key.personName);
}

// Drops repeated credits, sorts by votes and cuts to 100, in that order, so repeats don't use up
// places. TMDB numbers films and series separately, so the media type is part of the identity:
// film 12 and series 12 both stay.
QList<QJsonObject> _rankCredits(const QList<QJsonObject> &credits)
{
    QList<QJsonObject> unique;
    QSet<QString> identities;
    for (const QJsonObject &credit : credits) {
        const QString identity =
            jsonTextOr(credit.value(QStringLiteral("media_type"))) + QLatin1Char(':') + jsonTextOr(credit.value(QStringLiteral("id")));
        if (identities.contains(identity))
            continue;
        identities.insert(identity);
        unique.append(credit);
    }
    // Stable, so credits with equal votes keep the order in which they came.
    std::stable_sort(unique.begin(), unique.end(),
                     [](const QJsonObject &a, const QJsonObject &b) { return creditVotes(a) > creditVotes(b); });
    return unique.mid(0, personcatalog::rankedCredits);
}

std::optional<Movie> _matchCredit(const QJsonObject &credit, const CreditFinder<Movie> &finder)
{
    return matchCreditWith<Movie>(credit, finder);
}

std::optional<Series> _matchCredit(const QJsonObject &credit, const CreditFinder<Series> &finder)
{
    return matchCreditWith<Series>(credit, finder);
}

const fw::StreamProviderFamily<PersonCatalogMatches, PersonCatalogKey> personCatalogMatchesProvider(
    [](fw::Ref &ref, const PersonCatalogKey &key, fw::StreamSink<PersonCatalogMatches> sink) {
        // every subscription is taken before anything is awaited
        const auto tmdb = ref.watch(tmdbServiceProvider);
        const QSet<QString> hiddenMovies = ref.watch(hiddenVodCategoryIdsProvider);
        const QSet<QString> hiddenSeries = ref.watch(hiddenSeriesCategoryIdsProvider);
        // The returned task isn't kept, so an exception has to be caught inside the coroutine to
        // reach anyone.
        personCatalogStream(sink, tmdb, key.personId, hiddenMovies, hiddenSeries, ref.watchAsync(genreBrowseMovieIndexProvider),
                            ref.watchAsync(genreBrowseShowIndexProvider));
    },
    {.name = "personCatalogMatchesProvider", .autoDispose = true});

} // namespace tavoro
