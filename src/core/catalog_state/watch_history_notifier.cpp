/*
 * Shows the stored watch history at once and fills its gaps afterwards. build() returns the
 * entries as stored and starts enrich() without awaiting it; that looks titles up in the
 * catalogue, publishes the filled list and hands entries still lacking a poster to repairPoster().
 * Stale background work is recognised by _buildGeneration, while _posterRepairAttempts and
 * _repairedPosters hold the repair state of the current load. Removals run in a fixed order:
 * change storage, read it back through refresh(), then push. Code that resumes after a co_await
 * checks mounted() before it touches the notifier's state again.
 */
#include "watch_history_notifier.h"

#include "core/catalog_store/catalog_profile_retirement.h"
#include "catalog_disk_reads.h"
#include "catalog_list_cells.h"
#include "history_artwork_lookup.h"
#include "profile_catalog.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/history/watch_history_store.h"
#include "core/models/display_labels.h"
#include "core/models/loose_values.h"
#include "core/models/title_normalization.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "framework/build_guard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavoro {

namespace {

const QString kHistoryMovie = QStringLiteral("movie");
const QString kHistorySeries = QStringLiteral("series");
const QString kHistoryLive = QStringLiteral("live");

qint64 historyInt(const QVariantMap &entry, const QString &key)
{
    return readIntValue(entry.value(key));
}

// Keeps an absent or null value apart from an empty string: the first gives nullopt, the second an
// empty QString. isPlaceholderHistoryName() and historyNeedsPosterRepair() rely on nullopt meaning
// that there is no name at all.
std::optional<QString> historyText(const QVariantMap &entry, const QString &key)
{
    const QVariant v = entry.value(key);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

bool historyPosterMissing(const QVariantMap &entry)
{
    const auto poster = historyText(entry, historyfield::poster);
    return !poster || poster->isEmpty();
}

// Limited to films, so a series or live entry without an extension does not count as incomplete.
// An extension stored as the text "null" counts as missing, because the test goes through
// _cleanHistoryMetadata().
bool historyFilmWithoutExtension(const QVariantMap &entry)
{
    return entry.value(historyfield::type).toString() == kHistoryMovie &&
           _isBlankMetadata(historyText(entry, historyfield::ext));
}

// Entries with placeholder names are left to the enrichment.
bool historyNeedsPosterRepair(const QVariantMap &entry)
{
    // The type and id conditions mirror the early return in repairPoster(). A usable name is
    // required as well, since the artwork search may have nothing but the title to go by.
    const QString type = entry.value(historyfield::type).toString();
    const auto name = historyText(entry, historyfield::name);
    return type != kHistoryLive && historyInt(entry, historyfield::id) >= 1 && historyPosterMissing(entry) && name &&
           !name->trimmed().isEmpty() && !isPlaceholderHistoryName(entry);
}

QString idListText(const QList<qint64> &ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// T is only the value type of the hash, so one function serves films and series. The result is
// sorted because QSet iterates in no defined order, which would make the logged id lists differ
// from run to run.
template<typename T>
QList<qint64> missingIds(const QSet<qint64> &wanted, const QHash<qint64, T> &found)
{
    QList<qint64> missing;
    for (const qint64 id : wanted) {
        if (!found.contains(id))
            missing.append(id);
    }
    std::sort(missing.begin(), missing.end());
    return missing;
}

// Titles by id from the raw catalogue file, else from the raw list in memory as it is now;
// nothing when neither is available.
template<typename T>
QCoro::Task<std::optional<QHash<qint64, T>>> resolveHistoryTitles(fw::Ref &ref, const ProfileCatalog &catalog,
                                                                    const QString &kind, QSet<qint64> ids,
                                                                    QSet<QString> hidden)
{
    // Returns an empty hash, not nullopt: having nothing to look up is a success, and enrich()
    // gives up only on nullopt. A history with only films to fill therefore passes the series
    // step.
    if (ids.isEmpty())
        co_return QHash<qint64, T>{};
    if (const auto path = _catalogDiskPathIfExists(catalog, kind, false)) {
        try {
            if constexpr (std::is_same_v<T, Movie>)
                co_return co_await _readDiskMoviesByIds(*path, std::move(ids), std::move(hidden));
            else
                co_return co_await _readDiskSeriesByIds(*path, std::move(ids), std::move(hidden));
        } catch (const std::exception &e) {
            // A file that exists but cannot be read ends the look-up here; the list in memory is
            // consulted only when there is no file.
            qWarning().noquote() << "[HISTORY] reading titles by id failed:" << e.what();
            co_return std::nullopt;
        }
    }
    // Points into the provider's own value, so it is used up without a co_await in between; after
    // a suspension the value could have been replaced.
    const fw::AsyncValue<QList<T>> *current = nullptr;
    if constexpr (std::is_same_v<T, Movie>)
        current = &ref.read(vodMoviesCatalogRawProvider);
    else
        current = &ref.read(vodSeriesCatalogRawProvider);
    if (!current->hasValue() || current->hasError())
        co_return std::nullopt;
    // Indexes the whole list, not just the wanted ids. Callers look titles up by id, so the extra
    // ones do no harm; if an id occurs twice, the later item wins.
    QHash<qint64, T> byId;
    for (const T &item : *current->valueOrNull()) {
        if constexpr (std::is_same_v<T, Movie>)
            byId.insert(item.streamId, item);
        else
            byId.insert(item.seriesId, item);
    }
    co_return byId;
}

// Stores one entry's new metadata without making the caller wait; a failure is logged and the list
// on screen keeps the filled values.
void startHistoryPatch(std::shared_ptr<LocalStorage> storage, QString type, qint64 id, QString name,
                       std::optional<QString> poster, std::optional<QString> ext)
{
    // The lambda captures nothing and takes everything as by-value parameters. Parameters are
    // moved into the coroutine frame, whereas captures would die with the temporary lambda at the
    // first suspension. The shared_ptr parameter keeps the storage alive until the patch has
    // finished.
    [](std::shared_ptr<LocalStorage> s, QString t, qint64 i, QString n, std::optional<QString> p,
       std::optional<QString> x) -> QCoro::Task<> {
        try {
            co_await WatchHistoryStore(*s).patchHistoryMetadata(t, i, n, p, x);
        } catch (const std::exception &e) {
            qWarning().noquote() << "[HISTORY] patch failed:" << e.what();
        }
    }(std::move(storage), std::move(type), id, std::move(name), std::move(poster), std::move(ext));
}

} // namespace

std::optional<QString> _cleanHistoryMetadata(const std::optional<QString> &text)
{
    // names, posters and extensions alike: trimmed, and blank or "null" in any case is absent
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"null", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

bool _isBlankMetadata(const std::optional<QString> &text)
{
    return !_cleanHistoryMetadata(text);
}

// The number must be the entry's own id: with id 812, " Movie 812 " is a placeholder, while "Movie
// 813" is kept as a real title. An entry with no name at all is not a placeholder, so its name is
// not filled from the catalogue.
bool isPlaceholderHistoryName(const QVariantMap &entry)
{
    const auto name = historyText(entry, historyfield::name);
    if (!name)
        return false;
    const QString id = QString::number(historyInt(entry, historyfield::id));
    const QString trimmed = name->trimmed();
    return trimmed == QStringLiteral("Movie ") + id || trimmed == QStringLiteral("Episode ") + id;
}

bool historyEntryNeedsEnrichment(const QVariantMap &entry)
{
    return historyPosterMissing(entry) || isPlaceholderHistoryName(entry) || historyFilmWithoutExtension(entry);
}

// For a film with id 812 this gives "movie_812". repairPoster() builds the same key from its
// arguments, so the two formats must change together or repaired posters will no longer be found.
// The id is the entry's own, not the series id, so two episodes of a series have separate keys.
QString historyRepairKey(const QVariantMap &entry)
{
    return entry.value(historyfield::type).toString() + QLatin1Char('_') +
           QString::number(historyInt(entry, historyfield::id));
}

void _logEnrichment(const ProfileCatalog &catalog, const QString &message)
{
    qInfo().noquote() << QStringLiteral("[HISTORY] ") + message;
    if (!catalog.onDisk())
        return;
    const QString path = catalog.store->derivedPath(*catalog.profileId, QStringLiteral("history_diag"));
    // Checked before mkpath(), which would otherwise create the folder of a retired profile again.
    if (isRetiredCatalogPath(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + message +
                QLatin1Char('\n'))
                   .toUtf8());
}

// The reference does not keep the storage alive. The coroutines here hold a shared_ptr instead,
// because they use the storage across suspensions.
LocalStorage &WatchHistoryNotifier::storage() const
{
    return *ref().read(localStorageProvider);
}

QCoro::Task<WatchHistoryEntries> WatchHistoryNotifier::build()
{
    // Raising the generation makes an enrich() left over from an earlier load stop at its next
    // check. Clearing the two repair sets gives each entry a new attempt in this load.
    const int generation = ++_buildGeneration;
    _posterRepairAttempts.clear();
    _repairedPosters.clear();
    fw::Ref &ref = this->ref();
    watchProfileScope(ref);
    // A refresh that changed films or series brings new titles to fill entries with.
    watchCatalogFiles(ref, catalogkind::movies);
    watchCatalogFiles(ref, catalogkind::series);
    std::shared_ptr<LocalStorage> storage = ref.read(localStorageProvider);
    // Created before the await and checked straight after it, ahead of any further use of ref.
    fw::BuildGuard guard(ref);
    WatchHistoryEntries entries = co_await WatchHistoryStore(*storage).getWatchHistoryAsync();
    guard.check();

    int needing = 0;
    // Films are looked up by the entry's id, series entries by their series id, as the catalogue
    // lists series and not single episodes. Live entries count in needing but add no id: three
    // live entries without a poster give needing = 3 and two empty sets, which ends in the log
    // message below.
    QSet<qint64> movieIds;
    QSet<qint64> seriesIds;
    for (const QVariantMap &entry : std::as_const(entries)) {
        if (!historyEntryNeedsEnrichment(entry))
            continue;
        ++needing;
        const QString type = entry.value(historyfield::type).toString();
        if (type == kHistoryMovie) {
            if (const qint64 id = historyInt(entry, historyfield::id); id > 0)
                movieIds.insert(id);
        } else if (type == kHistorySeries) {
            if (const qint64 id = historyInt(entry, historyfield::seriesId); id > 0)
                seriesIds.insert(id);
        }
    }
    // A complete history leaves before the catalogue and the hidden categories are watched, so
    // changes to those do not reload it through this method.
    if (needing == 0)
        co_return entries;
    if (movieIds.isEmpty() && seriesIds.isEmpty()) {
        _logEnrichment(ref.read(profileCatalogProvider),
                       QString::number(needing) + QStringLiteral(" entries need metadata but carry no resolvable id"));
        co_return entries;
    }
    // The first download of a kind is still running; the stage change reloads the history.
    if (coldWindowHidesEverything(ref, catalogkind::movies) || coldWindowHidesEverything(ref, catalogkind::series))
        co_return entries;
    // Watched, not just read, so that a change to the catalogue or to the hidden categories runs
    // build() again and the enrichment with it.
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    const QSet<QString> hiddenMovies = ref.watch(hiddenVodCategoryIdsProvider);
    const QSet<QString> hiddenSeries = ref.watch(hiddenSeriesCategoryIdsProvider);
    // Deliberately not awaited: the coroutine goes on by itself while the stored entries are
    // returned. It gets its own copies of the list and the sets.
    enrich(generation, entries, catalog, std::move(movieIds), std::move(seriesIds), hiddenMovies, hiddenSeries);
    co_return entries;
}

QCoro::Task<> WatchHistoryNotifier::enrich(int generation, WatchHistoryEntries entries, ProfileCatalog catalog,
                                           QSet<qint64> movieIds, QSet<qint64> seriesIds, QSet<QString> hiddenMovies,
                                           QSet<QString> hiddenSeries)
{
    // Nobody awaits this coroutine, so it has to keep the notifier alive itself; the lambda below
    // uses this after each suspension.
    const auto self = retainSelf();
    // False once the notifier is unmounted or a newer build() has raised the generation. Asked
    // after each co_await, so an old load cannot publish over a newer one.
    const auto current = [this, generation] { return mounted() && _buildGeneration == generation; };
    fw::Ref &ref = this->ref();
    const qsizetype wantedMovies = movieIds.size();
    // movieIds is copied into the call, not moved, because missingIds() needs the full set
    // afterwards. The same goes for seriesIds.
    const auto movies = co_await resolveHistoryTitles<Movie>(ref, catalog, catalogkind::movies, movieIds, hiddenMovies);
    if (!current())
        co_return;
    if (!movies) {
        _logEnrichment(catalog, QStringLiteral("aborted: movie catalog unavailable (wanted=%1)").arg(wantedMovies));
        co_return;
    }
    const qsizetype wantedSeries = seriesIds.size();
    const auto series =
        co_await resolveHistoryTitles<Series>(ref, catalog, catalogkind::series, seriesIds, hiddenSeries);
    if (!current())
        co_return;
    if (!series) {
        _logEnrichment(catalog, QStringLiteral("aborted: series catalog unavailable (wanted=%1)").arg(wantedSeries));
        co_return;
    }
    // Ids without a title are only reported. The entries whose titles were found are still filled.
    const QList<qint64> lostMovies = missingIds(movieIds, *movies);
    const QList<qint64> lostSeries = missingIds(seriesIds, *series);
    if (!lostMovies.isEmpty() || !lostSeries.isEmpty())
        _logEnrichment(catalog, QStringLiteral("unresolved ids: movies=") + idListText(lostMovies) +
                                    QStringLiteral(" series=") + idListText(lostSeries));
    // Fill the list as it is now: a refresh meanwhile (a saved position) must not be undone.
    const fw::AsyncValue<WatchHistoryEntries> *now = stateOrNull();
    // Falls back to the entries build() loaded when the state holds no value yet. Repaired posters
    // go in before the filling, so fillEntries() sees those entries as having a poster and leaves
    // it alone.
    WatchHistoryEntries base = now && now->hasValue() ? *now->valueOrNull() : entries;
    WatchHistoryEntries filled = co_await fillEntries(withRepairedPosters(std::move(base)), *movies, *series);
    if (!current())
        co_return;
    try {
        setData(withRepairedPosters(filled));
    } catch (const std::exception &) {
        co_return;
    }
    for (const QVariantMap &entry : std::as_const(filled)) {
        if (!historyNeedsPosterRepair(entry))
            continue;
        // The series id is passed on only if the entry has that field, so an absent one stays
        // distinct from a stored 0. The repairs are started without awaiting them and each
        // publishes its own result.
        const qint64 sid = historyInt(entry, historyfield::seriesId);
        repairPoster(historyInt(entry, historyfield::id), historyText(entry, historyfield::name).value_or(QString()),
                     entry.contains(historyfield::seriesId) ? std::optional<qint64>(sid) : std::nullopt,
                     entry.value(historyfield::type).toString());
    }
}

// Fills only what is missing and never overwrites a real name, a present poster or a usable
// extension. Entries whose title is not in the hashes stay as they are and are not written to
// storage.
QCoro::Task<WatchHistoryEntries> WatchHistoryNotifier::fillEntries(WatchHistoryEntries entries,
                                                                   QHash<qint64, Movie> movies,
                                                                   QHash<qint64, Series> series)
{
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    for (QVariantMap &entry : entries) {
        const bool placeholder = isPlaceholderHistoryName(entry);
        const bool noPoster = historyPosterMissing(entry);
        const bool blankExt = historyFilmWithoutExtension(entry);
        if (!placeholder && !noPoster && !blankExt)
            continue;
        const QString type = entry.value(historyfield::type).toString();
        std::optional<QString> name;
        std::optional<QString> poster;
        std::optional<QString> ext;
        if (type == kHistoryMovie) {
            const auto it = movies.constFind(historyInt(entry, historyfield::id));
            if (it == movies.cend())
                continue;
            if (placeholder && !it->name.isEmpty())
                name = it->name;
            if (noPoster && it->streamIcon && !it->streamIcon->isEmpty())
                poster = it->streamIcon;
            if (blankExt)
                ext = _cleanHistoryMetadata(it->containerExtension);
        } else if (type == kHistorySeries) {
            // An episode takes the name and cover of its series. The patch below still goes to the
            // entry's own id, not to the series id used for this look-up.
            const auto it = series.constFind(historyInt(entry, historyfield::seriesId));
            if (it == series.cend())
                continue;
            if (placeholder && !it->name.isEmpty())
                name = it->name;
            if (noPoster && it->cover && !it->cover->isEmpty())
                poster = it->cover;
        }
        // Also where live entries end up, since neither branch handles them. Without this check an
        // unchanged entry would be patched in storage for nothing.
        if (!name && !poster && !ext)
            continue;
        if (name)
            entry.insert(historyfield::name, *name);
        if (poster)
            entry.insert(historyfield::poster, *poster);
        if (ext)
            entry.insert(historyfield::ext, *ext);
        // The name is read back after the inserts, so it is the new one if it was replaced and the
        // old one otherwise. Poster and extension are passed only if they were filled just now: a
        // film "Movie 812" that has a poster and an extension sends its new name and two nullopts.
        startHistoryPatch(storage, type, historyInt(entry, historyfield::id),
                          historyText(entry, historyfield::name).value_or(QString()), poster, ext);
    }
    co_return entries;
}

// Lays the addresses found by repairPoster() over a list, replacing a present poster too, since
// that may be the one that failed to load. Entries already holding the address are not touched.
WatchHistoryEntries WatchHistoryNotifier::withRepairedPosters(WatchHistoryEntries entries) const
{
    if (_repairedPosters.isEmpty())
        return entries;
    for (QVariantMap &entry : entries) {
        const auto it = _repairedPosters.constFind(historyRepairKey(entry));
        if (it != _repairedPosters.cend() && historyText(entry, historyfield::poster) != *it)
            entry.insert(historyfield::poster, *it);
    }
    return entries;
}

// Turns an exception from setData() into a log line, so that a failed publish does not end the
// calling coroutine: after refresh() a removal still gets to its push.
void WatchHistoryNotifier::publish(const WatchHistoryEntries &entries)
{
    try {
        setData(entries);
    } catch (const std::exception &e) {
        qWarning().noquote() << "[HISTORY] publishing failed:" << e.what();
    }
}

// Leaves _buildGeneration alone, so a running enrich() carries on and fills the list published
// here.
QCoro::Task<> WatchHistoryNotifier::refresh()
{
    const auto self = retainSelf();
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    WatchHistoryEntries entries = co_await WatchHistoryStore(*storage).getWatchHistoryAsync();
    if (mounted())
        publish(entries);
}

namespace {

// Failures are logged and not passed on, so a removal already stored locally stands. If pushing
// the history throws, the preferences are not pushed either.
QCoro::Task<> pushHistoryOf(fw::Ref &ref, bool alsoPreferences)
{
    std::shared_ptr<TavoroRemoteSyncService> service = ref.read(tavoroRemoteSyncServiceProvider);
    if (!service)
        co_return;
    try {
        co_await service->pushHistoryForActiveProfile();
        if (alsoPreferences)
            co_await service->pushPreferencesForActiveProfile();
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Sync] pushHistoryForActiveProfile failed:" << e.what();
    }
}

} // namespace

// The push comes last, once storage holds the shortened history. Unmounting on the way skips the
// remaining steps, but the removal itself is already stored.
QCoro::Task<> WatchHistoryNotifier::removeEntry(qint64 id, std::optional<qint64> seriesId, QString type)
{
    const auto self = retainSelf();
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    co_await WatchHistoryStore(*storage).removeFromHistory(type, id, seriesId);
    if (!mounted())
        co_return;
    co_await refresh();
    if (mounted())
        co_await pushHistoryOf(ref(), false);
}

QCoro::Task<> WatchHistoryNotifier::removeMovieGroup(QSet<qint64> movieIds)
{
    // An empty set returns before anything is stored or pushed.
    if (movieIds.isEmpty())
        co_return;
    const auto self = retainSelf();
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    co_await WatchHistoryStore(*storage).removeMovieGroupFromHistory(std::move(movieIds));
    if (!mounted())
        co_return;
    co_await refresh();
    if (mounted())
        co_await pushHistoryOf(ref(), false);
}

QCoro::Task<> WatchHistoryNotifier::removeSeriesGroup(QSet<qint64> seriesIds)
{
    if (seriesIds.isEmpty())
        co_return;
    const auto self = retainSelf();
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    co_await WatchHistoryStore(*storage).removeSeriesGroupFromHistory(std::move(seriesIds));
    if (!mounted())
        co_return;
    co_await refresh();
    if (mounted())
        co_await pushHistoryOf(ref(), false);
}

QCoro::Task<> WatchHistoryNotifier::clearAll()
{
    const auto self = retainSelf();
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    co_await WatchHistoryStore(*storage).clearHistory();
    // Runs before the mounted() check and uses only the storage held here, so the affinity is
    // cleared even if the notifier was unmounted during the await. Without a scoped profile there
    // is nothing to clear.
    if (const auto profileId = storage->scopedProfileId(); profileId && !profileId->isEmpty())
        clearGenreAffinityForProfile(*storage, *profileId);
    if (!mounted())
        co_return;
    co_await refresh();
    if (mounted())
        co_await pushHistoryOf(ref(), true);
}

QCoro::Task<> WatchHistoryNotifier::repairPoster(qint64 id, QString name, std::optional<qint64> seriesId, QString type,
                                                 std::optional<QString> failedPoster)
{
    if (type == kHistoryLive || id < 1)
        co_return;
    const QString key = type + QLatin1Char('_') + QString::number(id);
    if (_posterRepairAttempts.contains(key))
        co_return;
    // Recorded before the first co_await, so a second call for the same entry returns at once
    // while the first is still searching. A failed search stays recorded too, until the next
    // build() clears the set.
    _posterRepairAttempts.insert(key);
    const auto self = retainSelf();
    std::optional<QString> candidate;
    try {
        candidate = cleanArtworkUrl(co_await officialArtworkForRepair(id, name, seriesId, type));
    } catch (const std::exception &e) {
        qDebug().noquote() << "[HISTORY] artwork look-up failed:" << e.what();
        co_return;
    }
    // An address equal to the one that just failed would only fail again, so it is neither stored
    // nor shown.
    if (!candidate || candidate == failedPoster || !mounted())
        co_return;
    // Noted before the patch is awaited, so a list that enrich() publishes in the meantime already
    // carries the new poster.
    _repairedPosters.insert(key, *candidate);
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    co_await WatchHistoryStore(*storage).patchHistoryMetadata(type, id, name, candidate);
    if (!mounted())
        co_return;
    // Applied to the list as it is now, not as it was when the search began, so entries removed or
    // added meanwhile are respected.
    if (const fw::AsyncValue<WatchHistoryEntries> *now = stateOrNull(); now && now->hasValue())
        publish(withRepairedPosters(*now->valueOrNull()));
}

// Prefers the catalogue's series record over a search by title. Once the series is found, the
// look-up's answer is final, even if it is empty; only an unresolved series goes on to the title
// search.
QCoro::Task<std::optional<QString>> WatchHistoryNotifier::officialArtworkForRepair(qint64 id, QString name,
                                                                                   std::optional<qint64> seriesId,
                                                                                   QString type)
{
    std::shared_ptr<HistoryArtworkLookup> lookup = ref().read(historyArtworkLookupProvider);
    if (!lookup)
        co_return std::nullopt;
    if (type == kHistorySeries && seriesId && *seriesId > 0) {
        const ProfileCatalog catalog = ref().read(profileCatalogProvider);
        const QSet<QString> hidden = ref().read(hiddenSeriesCategoryIdsProvider);
        const auto found = co_await resolveHistoryTitles<Series>(ref(), catalog, catalogkind::series, {*seriesId}, hidden);
        if (found && found->contains(*seriesId))
            co_return co_await lookup->officialSeriesPoster(found->value(*seriesId));
    }
    // The search uses the normalised title, and a name with nothing left after that finds no
    // artwork. The year is passed on for films only.
    const NormalizedTitle title = normalizeVodTitle(name);
    const QString clean = title.title.trimmed();
    if (clean.isEmpty())
        co_return std::nullopt;
    if (type == kHistorySeries)
        co_return co_await lookup->enrichSeriesPoster(clean);
    co_return co_await lookup->enrichMoviePoster(clean, title.year);
}

// These match the extern template lines in the header, which stop other files from instantiating
// the classes. Each line there needs its counterpart here, or linking can fail.
template class fw::detail::ValueNode<fw::AsyncValue<WatchHistoryEntries>>;
template class fw::detail::AsyncNodeBase<WatchHistoryEntries>;
template class fw::detail::AsyncNotifierNode<WatchHistoryNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::AsyncNotifierNode<WatchHistoryNotifier, void>>;
template class fw::detail::ValueNode<WatchHistoryEntries>;
template class fw::detail::FnNode<WatchHistoryEntries, void>;
template class fw::detail::SingleProvider<fw::detail::FnNode<WatchHistoryEntries, void>>;

} // namespace tavoro
