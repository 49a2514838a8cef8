/*
 * Turns download records into what the offline screens show, and deletes the chosen ones.
 * buildDeviceDownloads reads the completed records from storage and buildOfflineInFlightDownloads
 * orders the active profile's unfinished ones. buildOfflineLibrary joins the two and groups them
 * with groupOfflineLibrary, and buildOfflineLibrarySeries picks one series out of that result. The
 * functions between work only on the values passed in and keep no state. deleteDeviceDownloads
 * invalidates the device list last, which sends the change back through the same chain.
 */
#include "offline_library_data.h"

#include "offline_download_repository.h"
#include "offline_downloads.h"
#include "offline_paths.h"
#include "offline_transfer.h"

#include <QFileInfo>
#include <QSet>

#include "core/home/continue_watching.h"
#include "core/storage/local_storage_provider.h"
#include "app_localizations.h"

#include <QHash>

#include <algorithm>

namespace tavoro {

namespace {

// Gives the first entry whose type and id both match; any record that is not a vod is looked up as
// "series". The pointer leads into the history passed in, so it must not outlive that list.
const QVariantMap *historyEntryOf(const WatchHistoryEntries &history, const OfflineDownloadRecord &record)
{
    const QString type = record.contentKind == downloadkind::vod ? QStringLiteral("movie") : QStringLiteral("series");
    for (const QVariantMap &entry : history) {
        if (entry.value(QStringLiteral("type")).toString() != type)
            continue;
        // An id that is missing or not a number is skipped; without the ok test it would read as 0
        // and match a record with stream id 0.
        bool ok = false;
        const double id = entry.value(QStringLiteral("id")).toDouble(&ok);
        if (ok && qint64(id) == record.streamId)
            return &entry;
    }
    return nullptr;
}

// A missing or unreadable value counts as 0, and a fraction is cut off: 12.9 gives 12.
qint64 wholeOf(const QVariantMap &entry, const QString &key)
{
    bool ok = false;
    const double v = entry.value(key).toDouble(&ok);
    return ok ? qint64(v) : 0;
}

double realOf(const QVariantMap &entry, const QString &key)
{
    bool ok = false;
    const double v = entry.value(key).toDouble(&ok);
    return ok ? v : 0.0;
}

// Numbered episodes come before those without a number. The title decides between equal numbers
// and between two episodes that have none.
bool episodeBefore(const OfflineEpisode &a, const OfflineEpisode &b)
{
    const auto &x = a.identity.episodeNumber;
    const auto &y = b.identity.episodeNumber;
    if (x.has_value() != y.has_value())
        return x.has_value();
    if (x && *x != *y)
        return *x < *y;
    return a.identity.episodeTitle < b.identity.episodeTitle;
}

} // namespace

// The series key is the lower-case name, so the id stays the same while episodes come and go.
QString OfflineLibraryEntry::id() const
{
    if (const auto *m = movie())
        return m->record.innerKey();
    return QStringLiteral("series_") + series()->key;
}

// Entries keep the order in which they first appear, and a series shows the name as its first
// episode spells it. Records "Dark" E1, a movie, "dark" E2 give two entries: the series with both
// episodes, then the movie.
QList<OfflineLibraryEntry> groupOfflineLibrary(const QList<OfflineDownloadRecord> &records)
{
    QList<OfflineLibraryEntry> out;
    // Holds positions in the output, not pointers, because a later push_back may move the entries.
    QHash<QString, qsizetype> seriesAt;
    for (const OfflineDownloadRecord &r : records) {
        if (r.contentKind != downloadkind::seriesEpisode) {
            out.push_back({OfflineMovieEntry{r}});
            continue;
        }
        OfflineEpisode episode{r, OfflineEpisodeIdentity::of(r)};
        const QString key = episode.identity.seriesName.toLower();
        const auto it = seriesAt.constFind(key);
        if (it == seriesAt.cend()) {
            // The size before the push is the index the new series is about to take, so the insert
            // has to come first.
            seriesAt.insert(key, out.size());
            out.push_back({OfflineSeriesEntry{key, episode.identity.seriesName, {episode}}});
        } else {
            std::get<OfflineSeriesEntry>(out[*it].kind).episodes.push_back(episode);
        }
    }
    return out;
}

// Episodes without a season number share one group, since two empty optionals compare equal. That
// group goes last.
QList<OfflineSeason> offlineSeasonsOf(const OfflineSeriesEntry &entry)
{
    QList<OfflineSeason> seasons;
    for (const OfflineEpisode &e : entry.episodes) {
        auto it = std::find_if(seasons.begin(), seasons.end(), [&](const OfflineSeason &s) { return s.season == e.identity.seasonNumber; });
        if (it == seasons.end())
            seasons.push_back({e.identity.seasonNumber, {e}});
        else
            it->episodes.push_back(e);
    }
    std::stable_sort(seasons.begin(), seasons.end(), [](const OfflineSeason &a, const OfflineSeason &b) {
        if (a.season.has_value() != b.season.has_value())
            return a.season.has_value();
        // With both seasons absent this gives false, so neither comes first, as the sort requires.
        return a.season && *a.season < *b.season;
    });
    for (OfflineSeason &s : seasons)
        std::stable_sort(s.episodes.begin(), s.episodes.end(), episodeBefore);
    return seasons;
}

QList<OfflineDownloadRecord> offlineLibraryEntryRecords(const OfflineLibraryEntry &entry)
{
    if (const auto *m = entry.movie())
        return {m->record};
    QList<OfflineDownloadRecord> out;
    for (const OfflineEpisode &e : entry.series()->episodes)
        out.push_back(e.record);
    return out;
}

std::optional<QString> offlineEpisodesPoster(const QList<OfflineEpisode> &episodes)
{
    for (const OfflineEpisode &e : episodes)
        if (e.record.posterLocalPath && !e.record.posterLocalPath->isEmpty())
            return e.record.posterLocalPath;
    return std::nullopt;
}

// None when no episode is in flight, which also covers an empty list and keeps the division below
// away from zero.
std::optional<OfflineInFlightStatus> offlineEpisodesInFlightStatus(const QList<OfflineEpisode> &episodes)
{
    int inFlight = 0;
    double sum = 0.0;
    bool downloading = false;
    for (const OfflineEpisode &e : episodes) {
        if (!e.record.isInFlight())
            continue;
        ++inFlight;
        sum += std::clamp(e.record.progress, 0.0, 1.0);
        downloading = downloading || e.record.isDownloading();
    }
    if (inFlight == 0)
        return std::nullopt;
    // Every episode that is not in flight counts as a whole one. With 4 episodes, two of them in
    // flight at 0.5 and 0.0, the result is (4 - 2 + 0.5) / 4 = 0.625.
    const double all = double(episodes.size());
    return OfflineInFlightStatus{downloading, (all - inFlight + sum) / all};
}

QList<OfflineDownloadRecord> offlineQueueOrder(const QList<OfflineDownloadRecord> &records)
{
    QList<OfflineDownloadRecord> out;
    for (const auto &r : records)
        if (r.isInFlight())
            out.push_back(r);
    const auto sortTitle = [](const OfflineDownloadRecord &r) {
        return r.isEpisode() ? OfflineEpisodeIdentity::of(r).seriesName.toLower() : r.title.toLower();
    };
    const auto episodeOrder = [](const OfflineDownloadRecord &r) -> qint64 {
        if (!r.isEpisode())
            return 0;
        const auto id = OfflineEpisodeIdentity::of(r);
        // Season and episode folded into one number: season 2 episode 3 gives 20003 and sorts
        // after season 1 episode 12 with 10012. This holds while episode numbers stay below 10000;
        // a missing number counts as 0.
        return id.seasonNumber.value_or(0) * 10000 + id.episodeNumber.value_or(0);
    };
    std::stable_sort(out.begin(), out.end(), [&](const OfflineDownloadRecord &a, const OfflineDownloadRecord &b) {
        if (a.isDownloading() != b.isDownloading())
            return a.isDownloading();
        // Both records are in the same state from here on, so testing one is enough. Queued ones
        // with the same time keep their incoming order, as the sort is stable.
        if (!a.isDownloading())
            return a.updatedAtMs < b.updatedAtMs;
        const QString ta = sortTitle(a), tb = sortTitle(b);
        if (ta != tb)
            return ta < tb;
        const qint64 ea = episodeOrder(a), eb = episodeOrder(b);
        if (ea != eb)
            return ea < eb;
        // The key settles what is still equal, so downloading rows do not depend on the order of
        // the input.
        return a.innerKey() < b.innerKey();
    });
    return out;
}

// Gives 0, the start, when there is no entry or at least 95% was watched. An entry without a
// stored progress still gives its last position.
qint64 offlineResumePositionMs(const WatchHistoryEntries &history, const OfflineDownloadRecord &record)
{
    const QVariantMap *entry = historyEntryOf(history, record);
    if (!entry || realOf(*entry, QStringLiteral("progress")) >= 0.95)
        return 0;
    return wholeOf(*entry, QStringLiteral("lastPositionMs"));
}

std::optional<OfflineWatchProgress> offlineWatchProgress(const WatchHistoryEntries &history, const OfflineDownloadRecord &record)
{
    const QVariantMap *entry = historyEntryOf(history, record);
    if (!entry)
        return std::nullopt;
    double fraction = realOf(*entry, QStringLiteral("progress"));
    const qint64 position = wholeOf(*entry, QStringLiteral("lastPositionMs"));
    const qint64 duration = wholeOf(*entry, QStringLiteral("durationMs"));
    // Without a usable stored progress the fraction comes from the position: 300000 of 1200000 ms
    // gives 0.25. Both values must be above zero, which also rules out a division by zero.
    if (!(fraction > 0) && position > 0 && duration > 0)
        fraction = double(position) / double(duration);
    // Barely started and finished titles show no progress. The upper bound is the one
    // offlineResumePositionMs applies to the stored progress, so change the two together.
    if (fraction < 0.01 || fraction >= 0.95)
        return std::nullopt;
    return OfflineWatchProgress{fraction, continueWatchingMinutesLeft(*entry)};
}

// An absent code, an unknown one, "http_" without a number after it and a status below 400 all end
// in the generic sentence.
QString offlineDownloadFailureText(const AppLocalizations &l10n, const std::optional<QString> &code)
{
    if (code == downloaderror::hlsManifest)
        return l10n.downloadHlsNotSupported();
    if (code == downloaderror::interrupted)
        return l10n.downloadFailedInterrupted();
    if (code == downloaderror::connection)
        return l10n.downloadFailedConnection();
    if (code == downloaderror::storage)
        return l10n.downloadFailedStorage();
    if (code == downloaderror::diskFull)
        return l10n.downloadStoppedNoSpace();
    if (code && code->startsWith(QLatin1String("http_"))) {
        bool ok = false;
        // Skips the five characters of "http_", so "http_503" gives 503 and the server sentence.
        const int status = code->mid(5).toInt(&ok);
        if (ok) {
            // The order of these tests matters: 404 and 410 would otherwise get the refused
            // sentence, and so would 500 and above if the test for 400 came first.
            if (status == 404 || status == 410)
                return l10n.downloadFailedNotFound();
            if (status >= 500)
                return l10n.downloadFailedServer(status);
            if (status >= 400)
                return l10n.downloadFailedRefused(status);
        }
    }
    return l10n.downloadFailedGeneric();
}

// Only an absent number is left out; episode 0 still reads "E0".
QString offlineEpisodeLabel(const OfflineEpisodeIdentity &identity)
{
    if (!identity.episodeNumber)
        return identity.episodeTitle;
    return QStringLiteral("E") + QString::number(*identity.episodeNumber) + QStringLiteral(" · ") + identity.episodeTitle;
}

// The path is empty when the record has none. Series id and episode are filled only for records
// that are not vod.
OfflinePlaybackArgs offlinePlaybackArgsFor(const OfflineDownloadRecord &record, const WatchHistoryEntries &history)
{
    OfflinePlaybackArgs a;
    a.localPath = record.localPath.value_or(QString());
    a.mediaType = record.contentKind == downloadkind::vod ? QStringLiteral("movie") : QStringLiteral("series");
    a.streamId = record.streamId;
    a.title = record.title;
    a.poster = record.poster;
    a.resumeMs = offlineResumePositionMs(history, record);
    if (record.contentKind != downloadkind::vod) {
        a.seriesId = record.seriesId;
        a.episode = OfflineEpisodeIdentity::of(record);
    }
    return a;
}

QCoro::Task<OfflineRecords> buildDeviceDownloads(fw::Ref &ref)
{
    const auto profile = ref.watch(activeProfileIdProvider);
    // Only the number of completed records is selected, so progress updates do not repeat the
    // storage read and the file checks below.
    if (profile) {
        // a download finishing in the active profile refreshes the device list
        ref.select(offlineDownloadsProvider, [](const OfflineRecords &records) {
            return std::count_if(records.begin(), records.end(), [](const auto &r) { return r.isCompleted(); });
        });
    }
    auto storage = ref.read(localStorageProvider);
    OfflineRecords out;
    // A record whose file is gone is left out of the list but stays in storage.
    for (const auto &r : OfflineDownloadRepository(*storage).listCompletedOnDevice())
        if (offlineLocalMediaFileExists(r.localPath))
            out.push_back(r);
    co_return out;
}

OfflineRecords buildOfflineInFlightDownloads(fw::Ref &ref)
{
    // Both providers are watched before the test, so the result follows either one even while no
    // profile is active.
    const auto profile = ref.watch(activeProfileIdProvider);
    const OfflineRecords &records = ref.watch(offlineDownloadsProvider);
    if (!profile)
        return {};
    return offlineQueueOrder(records);
}

fw::AsyncValue<OfflineLibrary> buildOfflineLibrary(fw::Ref &ref)
{
    const fw::AsyncValue<OfflineRecords> &device = ref.watch(deviceDownloadsProvider);
    const OfflineRecords &inFlight = ref.watch(offlineInFlightDownloadsProvider);
    if (device.hasError())
        return fw::AsyncValue<OfflineLibrary>::error(device.error());
    const OfflineRecords *list = device.valueOrNull();
    if (!list)
        return fw::AsyncValue<OfflineLibrary>::loading();
    // An episode completed in one profile and on its way in the active one has the same key in
    // both lists; it is shown once, as the completed record.
    QSet<QString> keys;
    for (const auto &r : *list)
        keys.insert(r.innerKey());
    OfflineRecords all = *list;
    // Only episodes join the library from here. Movies on their way stay in the in-flight list
    // alone.
    for (const auto &r : inFlight)
        if (r.isEpisode() && !keys.contains(r.innerKey()))
            all.push_back(r);
    return fw::AsyncValue<OfflineLibrary>::data(groupOfflineLibrary(all));
}

fw::AsyncValue<std::optional<OfflineSeriesEntry>> buildOfflineLibrarySeries(fw::Ref &ref, const QString &key)
{
    using V = fw::AsyncValue<std::optional<OfflineSeriesEntry>>;
    const fw::AsyncValue<OfflineLibrary> &library = ref.watch(offlineLibraryProvider);
    if (library.hasError())
        return V::error(library.error());
    const OfflineLibrary *list = library.valueOrNull();
    if (!list)
        return V::loading();
    for (const auto &e : *list)
        if (const auto *s = e.series(); s && s->key == key)
            return V::data(*s);
    // An empty value means the library was read and has no such series, for example after its last
    // episode was deleted; that differs from loading.
    return V::data(std::nullopt);
}

// The records are taken by value because the list must survive each co_await, and the container
// must outlive the whole task. Records neither in flight nor completed are passed over.
QCoro::Task<> deleteDeviceDownloads(fw::ProviderContainer &cells, QList<OfflineDownloadRecord> records)
{
    auto storage = cells.read(localStorageProvider);
    // The retained pointer keeps the notifier alive while the removals below are awaited.
    auto notifier = std::static_pointer_cast<OfflineDownloadsNotifier>(cells.read(offlineDownloadsProvider.notifier()).retainSelf());
    const auto custom = cells.read(offlineDownloadDirectoryProvider);
    for (const OfflineDownloadRecord &r : records) {
        if (r.isInFlight()) {
            co_await notifier->removeDownload(r.innerKey());
        } else if (r.isCompleted()) {
            const QString root = offlineMediaRootLocation(custom);
            // Each file is checked against the folder it lies in, not the one set now, so a
            // download made before the folder setting changed is covered too.
            const auto folderOf = [&](const std::optional<QString> &p) { return p ? QFileInfo(*p).absolutePath() : root; };
            deleteOfflineFile(folderOf(r.localPath), r.localPath);
            deleteOfflineFile(folderOf(r.posterLocalPath), r.posterLocalPath);
            // The record goes after its files: if the process ended in between,
            // buildDeviceDownloads would hide the leftover record, while the other order would
            // leave a file no record names.
            OfflineDownloadRepository(*storage).deleteCompletedOnDevice(r.innerKey());
        }
    }
    // Completed records were deleted directly in storage, behind the notifier's back, so it has to
    // read them again.
    if (cells.read(activeProfileIdProvider))
        notifier->reloadNow();
    cells.invalidate(deviceDownloadsProvider);
}

} // namespace tavoro
