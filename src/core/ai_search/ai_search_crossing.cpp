/*
 * Looks up each suggestion in the catalogue's search index and gathers the hits in a map keyed by
 * the suggestion's index. Suggestions without a hit are tried again under titles from the TMDB
 * resolver, and their hits go into the same map under the same index. That map is then flattened
 * in index order without duplicates, and a last query adds channels that fit the prompt's theme.
 * Control may come back from an await after the search was replaced, so the `current` callback is
 * asked again after the waits and a stale run ends with an empty result.
 */
#include "ai_search_crossing.h"

#include "ai_suggestion_matching.h"
#include "ai_tmdb_title_resolver.h"

#include "core/catalog/channel_brand_match.h"
#include "core/home/home_search_cells.h"
#include "core/models/whole_number.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/search/home_search_service.h"

#include <QSet>

namespace tavoro {

namespace {

// Passed by value to the coroutines, so each one holds its own copy while it is suspended and does
// not depend on the caller's variables.
struct Lookup {
    std::shared_ptr<HomeSearchService> search;
    SearchIndexConfig config;
    QStringList preferred;
    std::function<bool()> current;
};

QCoro::Task<QList<QJsonObject>> topN(Lookup lookup, QString kind, QString query, int max)
{
    const QList<HomeSearchHit> hits = co_await lookup.search->query(lookup.config, kind, query, max);
    QList<QJsonObject> out;
    out.reserve(hits.size());
    for (const HomeSearchHit &hit : hits)
        out.append(hit.record);
    co_return out;
}

// Tries the suggestion's lookup keys in order and stops at the first whose records contain a
// match; later keys are then not queried. An empty result can mean either no match or a search no
// longer wanted, so callers must ask `current` before treating it as a miss.
template<typename T>
QCoro::Task<std::optional<T>> resolve(Lookup lookup, QString kind, AiSuggestion suggestion)
{
    for (const QString &key : aiSuggestionLookupKeys(suggestion)) {
        const QList<QJsonObject> records = co_await topN(lookup, kind, key, aisearch::kFilmResults);
        if (!lookup.current())
            co_return std::nullopt;
        if (records.isEmpty())
            continue;
        QList<T> candidates;
        candidates.reserve(records.size());
        for (const QJsonObject &record : records)
            candidates.append(T::fromJson(record));
        if (auto match = matchAiSuggestion(suggestion, candidates, [](const T &t) -> const QString & { return t.name; }, lookup.preferred))
            co_return match;
    }
    co_return std::nullopt;
}

// Unlike a film or series, a channel suggestion can match several streams, and all the matches for
// the first successful key are returned. The brand keys are the same for each lookup key, so they
// are worked out once.
QCoro::Task<std::optional<QList<StreamItem>>> lookupChannels(Lookup lookup, AiSuggestion suggestion)
{
    const QStringList brands = aicrossing::channelBrandKeys(suggestion);
    for (const QString &key : aiChannelLookupKeys(suggestion)) {
        const QList<QJsonObject> records = co_await topN(lookup, searchkind::live, key, aisearch::kChannelResults);
        if (!lookup.current())
            co_return std::nullopt;
        QList<StreamItem> items;
        items.reserve(records.size());
        for (const QJsonObject &record : records)
            items.append(StreamItem::fromJson(record));
        const QList<StreamItem> matched = matchChannelBrand(
            brands, items, [](const StreamItem &s) { return s.streamId; }, [](const StreamItem &s) -> const QString & { return s.name; });
        if (!matched.isEmpty())
            co_return matched;
    }
    co_return std::nullopt;
}

// The hit keeps `origin`, the suggestion that entered the search.
QCoro::Task<std::optional<AiSearchHit>> lookupOne(Lookup lookup, AiSuggestion suggestion, AiSuggestion origin)
{
    // In the first pass both suggestions are the same. In a retry `suggestion` carries a TMDB
    // title for the search, while `origin` goes into the hit.
    switch (suggestion.kind) {
    case AiSuggestionKind::movie:
        if (auto movie = co_await resolve<Movie>(lookup, searchkind::movies, suggestion))
            co_return AiSearchHit{origin, *movie};
        break;
    case AiSuggestionKind::series:
        if (auto series = co_await resolve<Series>(lookup, searchkind::series, suggestion))
            co_return AiSearchHit{origin, *series};
        break;
    case AiSuggestionKind::channel:
        if (auto channels = co_await lookupChannels(lookup, suggestion))
            co_return AiSearchHit{origin, *channels};
        break;
    }
    co_return std::nullopt;
}

// `misses` holds indexes into `suggestions`, and `hits` belongs to the caller, which must keep it
// alive until this task has ended.
QCoro::Task<> retryThroughTmdb(Lookup lookup, std::shared_ptr<AiTmdbTitleResolver> resolver, QList<AiSuggestion> suggestions, QList<int> misses,
                               QString locale, QMap<int, AiSearchHit> *hits)
{
    // The last batch may be shorter, as mid() stops at the end of the list: with a batch size of
    // 4, ten misses would go as 4, 4 and 2.
    for (qsizetype from = 0; from < misses.size(); from += aisearch::kTmdbBatch) {
        if (!lookup.current())
            co_return;
        const QList<int> batch = misses.mid(from, aisearch::kTmdbBatch);
        // the batch's TMDB questions run at once
        std::vector<QCoro::Task<QStringList>> asking;
        for (int i : batch)
            asking.push_back(resolver->extraTitles(suggestions.at(i), locale));
        QList<QStringList> titles;
        // Answers are collected in the order the questions were asked, whichever arrives first, so
        // titles.at(b) belongs to batch.at(b).
        for (QCoro::Task<QStringList> &task : asking)
            titles.append(co_await std::move(task));
        if (!lookup.current())
            co_return;
        for (qsizetype b = 0; b < batch.size(); ++b) {
            const AiSuggestion &origin = suggestions.at(batch.at(b));
            for (const QString &title : titles.at(b)) {
                AiSuggestion retry = origin;
                // Both titles are replaced so that the lookup no longer uses the ones that already
                // missed; the kind and year stay as they were.
                retry.title = title;
                retry.originalTitle = title;
                const std::optional<AiSearchHit> hit = co_await lookupOne(lookup, retry, origin);
                if (!lookup.current())
                    co_return;
                if (hit) {
                    // Stored under the suggestion's own index, so a late hit still takes its place
                    // in the final order. The remaining titles are not tried.
                    hits->insert(batch.at(b), *hit);
                    break;
                }
            }
        }
    }
}

} // namespace

namespace aicrossing {

// Titles that reduce to the same key give one entry, and a title with an empty key gives none, so
// the list may be empty.
QStringList channelBrandKeys(const AiSuggestion &suggestion)
{
    QStringList keys;
    for (const QString &title : {suggestion.title, suggestion.originalTitle}) {
        const QString key = channelBrandMatchKey(title);
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

// QMap iterates by rising key, so when two suggestions lead to the same title the one with the
// lower index keeps it. Films, series and channels have separate id sets, because a film and a
// series with the same number are different titles.
AiSearchNotifier::Crossing ordered(const QMap<int, AiSearchHit> &hits, int modelCount)
{
    AiSearchNotifier::Crossing out;
    QSet<qint64> movies;
    QSet<qint64> series;
    QSet<qint64> channels;
    for (auto it = hits.begin(); it != hits.end(); ++it) {
        const AiSearchHit &hit = it.value();
        bool stays = false;
        if (const Movie *m = hit.movie()) {
            stays = !movies.contains(m->streamId);
            movies.insert(m->streamId);
            if (stays)
                out.hits.append(hit);
        } else if (const Series *s = hit.series()) {
            stays = !series.contains(s->seriesId);
            series.insert(s->seriesId);
            if (stays)
                out.hits.append(hit);
        } else if (const QList<StreamItem> *streams = hit.channels()) {
            // Channels are dropped one at a time: after a hit with streams 1 and 2, a hit with 2
            // and 3 is shown with 3 alone, and a hit with just 1 disappears.
            QList<StreamItem> kept;
            for (const StreamItem &stream : *streams) {
                if (channels.contains(stream.streamId))
                    continue;
                channels.insert(stream.streamId);
                kept.append(stream);
            }
            stays = !kept.isEmpty();
            if (stays)
                out.hits.append(kept.size() == streams->size() ? hit : AiSearchHit{hit.suggestion, kept});
        }
        // Counts only hits that survived: with modelCount 5, a surviving hit at index 4 counts,
        // one at index 5 does not.
        if (stays && it.key() < modelCount)
            ++out.keptFromModel;
    }
    return out;
}

QStringList thematicPhrases(const QString &prompt, const QList<AiSuggestion> &suggestions)
{
    QStringList phrases{normalizeForComparison(prompt)};
    for (const AiSuggestion &s : suggestions)
        if (s.kind != AiSuggestionKind::channel)
            phrases += aiSuggestionLookupKeys(s);
    return phrases;
}

std::optional<AiSearchHit> thematicHit(const QList<QJsonObject> &records, const QList<AiSearchHit> &ordered, const QString &prompt)
{
    QSet<qint64> shown;
    for (const AiSearchHit &hit : ordered)
        if (const QList<StreamItem> *streams = hit.channels())
            for (const StreamItem &s : *streams)
                shown.insert(s.streamId);
    QList<StreamItem> streams;
    for (const QJsonObject &record : records) {
        // A record without a readable id can't be compared with the channels shown, so it is kept.
        const auto id = jsonTruncatedWholeNumber(record.value(QStringLiteral("stream_id")));
        if (id && shown.contains(*id))
            continue;
        streams.append(StreamItem::fromJson(record));
    }
    if (streams.isEmpty())
        return std::nullopt;
    AiSuggestion theme;
    theme.kind = AiSuggestionKind::channel;
    theme.title = prompt;
    theme.originalTitle = prompt;
    theme.year = 0;
    return AiSearchHit{theme, streams};
}

} // namespace aicrossing

QCoro::Task<AiSearchNotifier::Crossing> crossWithCatalog(fw::ProviderContainer &cells, CrossingRequest request,
                                                         std::function<bool()> current, std::function<void()> refining)
{
    // `cells` is a reference and is read only before the first await, so the rest of the run works
    // on copies and shared pointers.
    const CatalogProfilePreferences prefs = cells.read(catalogProfilePreferencesProvider);
    if (prefs.showRawIptvSources)
        co_return AiSearchNotifier::Crossing{};
    const std::optional<HomeSearchConfig> config = cells.read(homeSearchServiceConfigProvider);
    if (!config)
        co_return AiSearchNotifier::Crossing{};
    const std::shared_ptr<AiTmdbTitleResolver> resolver = cells.read(aiTmdbTitleResolverProvider);
    Lookup lookup{HomeSearchService::instance(), toSearchIndexConfig(*config), prefs.preferredLanguages, current};

    QMap<int, AiSearchHit> hits;
    QList<int> misses;
    for (int i = 0; i < request.suggestions.size(); ++i) {
        if (!current())
            co_return AiSearchNotifier::Crossing{};
        const AiSuggestion &s = request.suggestions.at(i);
        // A lookup cut short because the search went stale also lands in `misses`; the check after
        // the loop stops such a run before it reaches the TMDB retry.
        if (auto hit = co_await lookupOne(lookup, s, s))
            hits.insert(i, *hit);
        else
            misses.append(i);
    }
    if (!current())
        co_return AiSearchNotifier::Crossing{};
    if (!misses.isEmpty()) {
        refining();
        co_await retryThroughTmdb(lookup, resolver, request.suggestions, misses, request.locale, &hits);
    }
    AiSearchNotifier::Crossing out = aicrossing::ordered(hits, request.modelCount);
    if (!current())
        co_return AiSearchNotifier::Crossing{};
    const QList<QJsonObject> themed =
        co_await lookup.search->thematicChannels(lookup.config, aicrossing::thematicPhrases(request.prompt, request.suggestions));
    if (!current())
        co_return AiSearchNotifier::Crossing{};
    // Compared with the ordered hits, so a channel already shown is not repeated. The added hit
    // comes after the counting and leaves keptFromModel unchanged.
    if (auto hit = aicrossing::thematicHit(themed, out.hits, request.prompt))
        out.hits.append(*hit);
    co_return out;
}

} // namespace tavoro
