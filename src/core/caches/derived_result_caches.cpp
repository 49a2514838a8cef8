/*
 * Keeps results that are slow to compute: home rows and their signatures, timed TMDB lists, and
 * enrichment entries. Home rows pass straight to the catalog cache, one kind per row type, while
 * signatures are preferences keyed by profile and kind. The timed lists and the enrichment entries
 * share one box, which may be closed, so its users first check that they got it and otherwise do
 * nothing or report a miss. Writing an enrichment entry can queue a prune, which deletes the
 * oldest entries in batches and yields between them. The clearing methods build the same
 * profile-and-kind keys, so rows and signatures go together.
 */
#include "derived_result_caches.h"

#include "core/catalog_store/catalog_yield.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/storage/preference_keys.h"
#include "framework/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QMetaObject>

#include <algorithm>

namespace tavoro {

namespace {

// One prune at a time for the whole process (the enrichment box is process-wide).
bool &derivedCachesPruneFlag()
{
    // Plain and unlocked, so the scheduling and the end of the prune have to happen on one thread.
    // Being a function static, it is shared by every instance.
    static bool scheduled = false;
    return scheduled;
}

QString derivedCachesRawRecsKey(const QString &kind, qint64 tmdbId)
{
    // Kind "movie" with id 603 gives "rawrecs:movie:603". The prefix keeps these lists apart from
    // the other entries in the shared box.
    return QStringLiteral("rawrecs:") + kind + QLatin1Char(':') + QString::number(tmdbId);
}

QString derivedCachesGenrePopKey(const QString &kind, const QString &familyKey, const QString &language)
{
    // Language is part of the key, so the same genre family fetched in two languages is held as
    // two separate lists.
    return QStringLiteral("genrepop:v2:") + kind + QLatin1Char(':') + familyKey + QLatin1Char(':') + language;
}

} // namespace

// ---------------------------------------------------------------- signatures

std::optional<QString> DerivedResultCaches::signatureKey(const QString &kind, const OptId &profileId) const
{
    // An explicit profile wins over the scoped one. An explicit but empty id does not fall back to
    // the scoped profile; it yields no key at all, so nothing is stored under a nameless profile.
    const OptId id = profileId ? profileId : m_storage.scopedProfileId();
    if (!id || id->isEmpty())
        return std::nullopt;
    return prefkeys::homeSignaturePrefix + *id + QLatin1Char('|') + kind;
}

void DerivedResultCaches::setHomeComputeSignature(const QString &kind, const QString &signature, const OptId &profileId)
{
    // Without a usable profile the signature is silently dropped, and a later read then reports
    // none.
    if (const auto key = signatureKey(kind, profileId))
        m_storage.writePreference(*key, BoxValue(signature));
}

std::optional<QString> DerivedResultCaches::getHomeComputeSignature(const QString &kind, const OptId &profileId) const
{
    const auto key = signatureKey(kind, profileId);
    if (!key)
        return std::nullopt;
    // A value that cannot be read counts as no signature, so the caller sees the same result as
    // for one that was never stored.
    try {
        const auto stored = m_storage.readPreference(*key);
        return stored ? stored->toText() : std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- home rows

QCoro::Task<> DerivedResultCaches::saveCachedHomeBecauseYouWatched(QList<QJsonObject> rows, OptId profileId)
{
    // The kind passed here must stay the one used by the getter and by the clearing methods below,
    // or cleared profiles would keep old rows. The catalog cache's task is returned as it is,
    // without a coroutine frame of its own.
    return m_catalogCache._saveCachedCatalog(homerowkind::becauseYouWatched, std::move(rows), std::move(profileId));
}
QCoro::Task<QList<QJsonObject>> DerivedResultCaches::getCachedHomeBecauseYouWatched(OptId profileId)
{
    return m_catalogCache._readCachedCatalog(homerowkind::becauseYouWatched, std::move(profileId));
}
QCoro::Task<> DerivedResultCaches::saveCachedHomeHeroTrendingShows(QList<QJsonObject> rows, OptId profileId)
{
    return m_catalogCache._saveCachedCatalog(homerowkind::heroTrendingShows, std::move(rows), std::move(profileId));
}
QCoro::Task<QList<QJsonObject>> DerivedResultCaches::getCachedHomeHeroTrendingShows(OptId profileId)
{
    return m_catalogCache._readCachedCatalog(homerowkind::heroTrendingShows, std::move(profileId));
}
QCoro::Task<> DerivedResultCaches::saveCachedHomeHeroTrendingMovies(QList<QJsonObject> rows, OptId profileId)
{
    return m_catalogCache._saveCachedCatalog(homerowkind::heroTrendingMovies, std::move(rows), std::move(profileId));
}
QCoro::Task<QList<QJsonObject>> DerivedResultCaches::getCachedHomeHeroTrendingMovies(OptId profileId)
{
    return m_catalogCache._readCachedCatalog(homerowkind::heroTrendingMovies, std::move(profileId));
}
QCoro::Task<> DerivedResultCaches::saveCachedHomeGenreRows(QList<QJsonObject> rows, OptId profileId)
{
    return m_catalogCache._saveCachedCatalog(homerowkind::genreRows, std::move(rows), std::move(profileId));
}
QCoro::Task<QList<QJsonObject>> DerivedResultCaches::getCachedHomeGenreRows(OptId profileId)
{
    return m_catalogCache._readCachedCatalog(homerowkind::genreRows, std::move(profileId));
}

// ---------------------------------------------------------------- enrichment box

std::optional<BoxEntries> DerivedResultCaches::tmdbBox()
{
    // The prune runs after its caller is gone.
    return LocalStorage::cacheEntries(storagebox::tmdbEnrichmentCache);
}

void DerivedResultCaches::setTmdbEnrichment(const QString &key, const QVariantMap &entry)
{
    auto box = tmdbBox();
    if (!box)
        return;
    // Replaces the whole entry under the key; fields of an earlier entry are not merged in.
    box->put(key, BoxValue::fromVariant(entry));
    _scheduleTmdbEnrichmentPrune();
}

void DerivedResultCaches::setTmdbEnrichments(const QList<std::pair<QString, QVariantMap>> &entries)
{
    auto box = tmdbBox();
    if (!box)
        return;
    // Everything is converted first so that the box sees a single write, and the prune check then
    // runs once for the batch rather than once per entry.
    std::vector<std::pair<BoxKey, BoxValue>> values;
    values.reserve(std::size_t(entries.size()));
    for (const auto &[key, entry] : entries)
        values.emplace_back(BoxKey(key), BoxValue::fromVariant(entry));
    box->putAll(values);
    _scheduleTmdbEnrichmentPrune();
}

std::optional<QVariantMap> DerivedResultCaches::getTmdbEnrichment(const QString &key) const
{
    auto box = tmdbBox();
    if (!box)
        return std::nullopt;
    try {
        const auto stored = box->get(key);
        // A stored value that is not a map is reported as a miss instead of being turned into an
        // empty map, which a caller could take for a real entry.
        if (!stored || !stored->mapValue())
            return std::nullopt;
        return stored->toVariant().toMap();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void DerivedResultCaches::saveTimedItems(const QString &key, const QList<QVariantMap> &items)
{
    // Saving is best effort: a failure is logged and the caller goes on, since the list can be
    // computed again.
    try {
        auto box = tmdbBox();
        if (!box)
            return;
        BoxList list;
        list.reserve(items.size());
        for (const QVariantMap &item : items)
            list.push_back(BoxValue::fromVariant(item));
        // The list is wrapped with its save time, from which readTimedItems works out the age.
        // Saving again under the same key replaces both, so the age starts over.
        box->put(key, BoxValue::map({{"savedAt", fw::Clock::instance().nowMs()}, {"items", BoxValue::list(std::move(list))}}));
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Cache] saving" << key << "failed:" << e.what();
    }
}

std::optional<QList<QVariantMap>> DerivedResultCaches::readTimedItems(const QString &key, qint64 maxAgeMs) const
{
    // Answers only with a list that is present, well formed and young enough. A closed box, a
    // damaged entry and an expired one all come back as none, and the expired entry is left in the
    // box.
    try {
        auto box = tmdbBox();
        const auto stored = box ? box->get(key) : std::nullopt;
        if (!stored)
            return std::nullopt;
        const auto savedAt = stored->member(QStringLiteral("savedAt"));
        const auto saved = savedAt ? savedAt->toInt() : std::nullopt;
        // saved ahead of now: under a wrong clock, and it must not be served for that long
        const qint64 age = saved ? fw::Clock::instance().nowMs() - *saved : -1;
        // A missing save time was given age -1 above, so it fails here like a time ahead of now:
        // saved at 1000 and read at 400 gives -600. An age of exactly maxAgeMs still passes.
        if (age < 0 || age > maxAgeMs)
            return std::nullopt;
        const auto items = stored->member(QStringLiteral("items"));
        const BoxList *list = items ? items->listValue() : nullptr;
        if (!list)
            return std::nullopt;
        QList<QVariantMap> out;
        for (const BoxValue &element : *list) {
            // Elements that are not maps are skipped, so the result can be shorter than what is
            // stored. An empty list is a valid answer and differs from none.
            if (element.mapValue())
                out.append(element.toVariant().toMap());
        }
        return out;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void DerivedResultCaches::saveCachedTmdbRawRecs(const QString &kind, qint64 tmdbId, const QList<QVariantMap> &items)
{
    // Ids of zero or below are ignored on both save and read, so items without a TMDB id never
    // share one entry.
    if (tmdbId > 0)
        saveTimedItems(derivedCachesRawRecsKey(kind, tmdbId), items);
}

std::optional<QList<QVariantMap>> DerivedResultCaches::getCachedTmdbRawRecs(const QString &kind, qint64 tmdbId) const
{
    if (tmdbId <= 0)
        return std::nullopt;
    // The limit of 2,592,000,000 ms is 30 days.
    return readTimedItems(derivedCachesRawRecsKey(kind, tmdbId), kRawRecsMaxAgeMs);
}

void DerivedResultCaches::saveCachedTmdbGenrePopularity(const QString &kind, const QString &familyKey,
                                                        const QString &language, const QList<QVariantMap> &items)
{
    saveTimedItems(derivedCachesGenrePopKey(kind, familyKey, language), items);
}

std::optional<QList<QVariantMap>> DerivedResultCaches::getCachedTmdbGenrePopularity(const QString &kind,
                                                                                    const QString &familyKey,
                                                                                    const QString &language) const
{
    // The limit of 604,800,000 ms is 7 days, shorter than for recommendations.
    return readTimedItems(derivedCachesGenrePopKey(kind, familyKey, language), kGenrePopularityMaxAgeMs);
}

// ---------------------------------------------------------------- pruning

qint64 DerivedResultCaches::_tmdbEnrichmentCachedAt(const BoxValue &entry)
{
    // Returns milliseconds since the epoch, or 0 when the time is missing, empty or unparsable,
    // which sorts the entry among the first to be pruned. A stored date-time is used directly;
    // anything else is read as ISO text, so "1970-01-02T00:00:00Z" gives 86400000.
    const auto cachedAt = entry.member(QStringLiteral("_cachedAt"));
    if (!cachedAt)
        return 0;
    const QVariant v = cachedAt->toVariant();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toMSecsSinceEpoch();
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return 0;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    return parsed.isValid() ? parsed.toMSecsSinceEpoch() : 0;
}

bool DerivedResultCaches::tmdbEnrichmentPruneScheduled()
{
    return derivedCachesPruneFlag();
}

void DerivedResultCaches::_scheduleTmdbEnrichmentPrune()
{
    auto box = tmdbBox();
    // Scheduling waits for more than 5500 entries although the prune goes down to 4500. After a
    // prune about a thousand new entries fit before the next one, so a full box does not prune on
    // every write.
    if (derivedCachesPruneFlag() || !box || box->length() <= kEnrichmentScheduleAbove)
        return;
    // Set before the work is queued, so further writes in the meantime do not queue a second
    // prune.
    derivedCachesPruneFlag() = true;
    auto run = [] {
        // The inner lambda captures nothing on purpose: the coroutine outlives the lambda object,
        // and captures would be gone after its first suspension.
        [](void) -> QCoro::Task<> {
            try {
                co_await pruneTmdbEnrichmentCache();
            } catch (const std::exception &e) {
                qWarning().noquote() << "[Cache] enrichment prune failed:" << e.what();
            }
            // Reached after success and after a caught exception alike; if it stayed set, no prune
            // would be scheduled again in this process.
            derivedCachesPruneFlag() = false;
        }();
    };
    // Queued on the application object, so the write that triggered the prune returns first.
    // Without an application the prune starts at once in the caller.
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
    else
        run();
}

QCoro::Task<> DerivedResultCaches::pruneTmdbEnrichmentCache()
{
    auto box = tmdbBox();
    if (!box || box->length() <= kEnrichmentPruneAbove)
        co_return;
    // A snapshot of the keys, because entries may be added or removed while the loop below is
    // suspended.
    const std::vector<BoxKey> keys = box->keys();
    // (cachedAt, index into keys)
    std::vector<std::pair<qint64, std::size_t>> pairs;
    pairs.reserve(keys.size());
    const qint64 now = fw::Clock::instance().nowMs();
    int steps = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Fetched anew on each step, as the box may have been closed during a yield.
        box = tmdbBox();
        if (!box)
            co_return;
        if (const auto value = box->get(keys[k])) {
            // dated ahead of now counts as oldest, as an unreadable time does
            const qint64 at = _tmdbEnrichmentCachedAt(*value);
            pairs.emplace_back(at > now ? 0 : at, k);
        }
        if (++steps % kEnrichmentYieldEvery == 0)
            co_await yieldToEventLoop();
    }
    // Entries may have vanished since the snapshot, so the count is checked again. It also keeps
    // the unsigned subtraction below from wrapping: past this point the excess is at least 501.
    if (pairs.size() <= std::size_t(kEnrichmentPruneAbove))
        co_return;
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // With 5501 entries the excess is 1001, removed as four batches of 250 and one of 1, which
    // leaves the newest 4500.
    const std::size_t excess = pairs.size() - std::size_t(kEnrichmentKeep);
    // a batch between yields goes out in one write, not one write per entry
    for (std::size_t from = 0; from < excess; from += std::size_t(kEnrichmentYieldEvery)) {
        box = tmdbBox();
        if (!box)
            co_return;
        std::vector<BoxKey> batch;
        for (std::size_t i = from; i < std::min(excess, from + std::size_t(kEnrichmentYieldEvery)); ++i)
            batch.push_back(keys[pairs[i].second]);
        box->removeAll(batch);
        // No yield follows the last batch, since nothing is left to do after it.
        if (from + std::size_t(kEnrichmentYieldEvery) < excess)
            co_await yieldToEventLoop();
    }
}

// ---------------------------------------------------------------- clearing

QCoro::Task<> DerivedResultCaches::clearHistoryDerivedHomeRows(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    // a named array lives in the coroutine's frame; a braced list's array may not outlive a suspension
    const QString kinds[] = {homerowkind::becauseYouWatched, homerowkind::genreRows};
    for (const QString &kind : kinds) {
        // Only the row deletion depends on the catalog box being open. The signature is a
        // preference and is removed either way, so it cannot vouch for rows that are meant to be
        // gone.
        if (m_storage.cacheEntries(storagebox::playlistCatalogCache))
            co_await m_catalogCache._deleteCatalogCacheEntry(profileId + QLatin1Char('|') + kind);
        m_storage.deletePreference(prefkeys::homeSignaturePrefix + profileId + QLatin1Char('|') + kind);
    }
}

QCoro::Task<> DerivedResultCaches::clearRegenerableCaches()
{
    if (auto box = tmdbBox())
        box->clear();
    // Built only to list the known profiles; as a local of the coroutine it stays alive across the
    // awaits in the loop.
    PlaylistRefreshState refreshState(m_storage, m_catalogCache);
    for (const QString &profileId : refreshState._knownProfileIdsForPlaylistInvalidation()) {
        const QString kinds[] = {homerowkind::heroTrendingMovies, homerowkind::heroTrendingShows, homerowkind::becauseYouWatched};
        for (const QString &kind : kinds)
            co_await m_catalogCache._deleteCatalogCacheEntry(profileId + QLatin1Char('|') + kind);
    }
    // Removes signatures by prefix, so it covers every profile and kind, including profiles the
    // loop above did not list.
    m_storage.deletePreferences(m_storage.preferenceKeysWithPrefix(prefkeys::homeSignaturePrefix));
}

} // namespace tavoro
