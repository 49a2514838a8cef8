// The offline library's data: completed downloads of every profile on this device plus the active
// profile's episodes on their way, grouped into movies, series and seasons; resume positions,
// watch progress and the failure sentence of a record.
#pragma once

#include "offline_download_record.h"

#include "core/catalog_state/watch_history_notifier.h"
#include "framework/async_value.h"
#include "framework/cells.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace tavoro {

class AppLocalizations;

struct OfflineEpisode {
    OfflineDownloadRecord record;
    OfflineEpisodeIdentity identity;
    bool operator==(const OfflineEpisode &) const = default;
};

struct OfflineMovieEntry {
    OfflineDownloadRecord record;
    bool operator==(const OfflineMovieEntry &) const = default;
};

struct OfflineSeriesEntry {
    QString key; // the series name in lower case
    QString seriesName;
    QList<OfflineEpisode> episodes;
    bool operator==(const OfflineSeriesEntry &) const = default;
};

struct OfflineLibraryEntry {
    std::variant<OfflineMovieEntry, OfflineSeriesEntry> kind;
    QString id() const;
    const OfflineMovieEntry *movie() const { return std::get_if<OfflineMovieEntry>(&kind); }
    const OfflineSeriesEntry *series() const { return std::get_if<OfflineSeriesEntry>(&kind); }
    bool operator==(const OfflineLibraryEntry &) const = default;
};

struct OfflineSeason {
    std::optional<qint64> season;
    QList<OfflineEpisode> episodes;
    bool operator==(const OfflineSeason &) const = default;
};

struct OfflineInFlightStatus {
    bool downloading{false};
    double progress{0.0};
    bool operator==(const OfflineInFlightStatus &) const = default;
};

struct OfflineWatchProgress {
    double fraction{0.0};
    std::optional<int> minutesLeft;
    bool operator==(const OfflineWatchProgress &) const = default;
};

QList<OfflineLibraryEntry> groupOfflineLibrary(const QList<OfflineDownloadRecord> &records);
QList<OfflineSeason> offlineSeasonsOf(const OfflineSeriesEntry &entry);
QList<OfflineDownloadRecord> offlineLibraryEntryRecords(const OfflineLibraryEntry &entry);
std::optional<QString> offlineEpisodesPoster(const QList<OfflineEpisode> &episodes);
std::optional<OfflineInFlightStatus> offlineEpisodesInFlightStatus(const QList<OfflineEpisode> &episodes);
// Downloading first; queued by waiting time; downloading ones by title, episode and key.
QList<OfflineDownloadRecord> offlineQueueOrder(const QList<OfflineDownloadRecord> &records);
qint64 offlineResumePositionMs(const WatchHistoryEntries &history, const OfflineDownloadRecord &record);
std::optional<OfflineWatchProgress> offlineWatchProgress(const WatchHistoryEntries &history, const OfflineDownloadRecord &record);
QString offlineDownloadFailureText(const AppLocalizations &l10n, const std::optional<QString> &code);
// "E3 · Pilot", or the title alone without a number.
QString offlineEpisodeLabel(const OfflineEpisodeIdentity &identity);
// What the player gets for a downloaded record.
OfflinePlaybackArgs offlinePlaybackArgsFor(const OfflineDownloadRecord &record, const WatchHistoryEntries &history);

using OfflineRecords = QList<OfflineDownloadRecord>;
using OfflineLibrary = QList<OfflineLibraryEntry>;

// Completed downloads of every profile whose file exists, newest first.
QCoro::Task<OfflineRecords> buildDeviceDownloads(fw::Ref &ref);
inline const auto deviceDownloadsProvider =
    fw::FutureProvider<OfflineRecords>(&buildDeviceDownloads, {.name = "deviceDownloadsProvider", .autoDispose = true});

// Whether this device holds at least one finished download, whichever profile made it.
inline const auto deviceHasDownloadsProvider = fw::Provider<bool>(
    [](fw::Ref &ref) {
        const auto &v = ref.watch(deviceDownloadsProvider);
        const OfflineRecords *list = v.valueOrNull();
        return list && !list->isEmpty();
    },
    {.name = "deviceHasDownloadsProvider", .autoDispose = true});

OfflineRecords buildOfflineInFlightDownloads(fw::Ref &ref);
inline const auto offlineInFlightDownloadsProvider =
    fw::Provider<OfflineRecords>(&buildOfflineInFlightDownloads, {.name = "offlineInFlightDownloadsProvider", .autoDispose = true});

fw::AsyncValue<OfflineLibrary> buildOfflineLibrary(fw::Ref &ref);
inline const auto offlineLibraryProvider =
    fw::Provider<fw::AsyncValue<OfflineLibrary>>(&buildOfflineLibrary, {.name = "offlineLibraryProvider", .autoDispose = true});

fw::AsyncValue<std::optional<OfflineSeriesEntry>> buildOfflineLibrarySeries(fw::Ref &ref, const QString &key);
inline const auto offlineLibrarySeriesProvider = fw::ProviderFamily<fw::AsyncValue<std::optional<OfflineSeriesEntry>>, QString>(
    &buildOfflineLibrarySeries, {.name = "offlineLibrarySeriesProvider", .autoDispose = true});

// Removes the chosen downloads (running ones through the notifier, completed ones from every
// profile) and reads the device list again.
QCoro::Task<> deleteDeviceDownloads(fw::ProviderContainer &cells, QList<OfflineDownloadRecord> records);

} // namespace tavoro
