// What a library tile shows of its title's downloads: the progress badge while one runs and the
// poster saved with a finished one (shown even without network). Films are keyed by stream id,
// shows by series id (their episodes' downloads together).
#pragma once

#include "offline_download_record.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace tavoro {

struct OfflineTileBadge {
    // while downloading: 0..1 (0: not yet known)
    std::optional<double> progress;
    // the artwork file of a finished download
    std::optional<QString> localPoster;
    bool operator==(const OfflineTileBadge &) const = default;
};

// A film: the first downloading record gives the progress; the first completed one with a file
// gives its artwork file (which may be absent).
QHash<qint64, OfflineTileBadge> offlineMovieTileBadges(const QList<OfflineDownloadRecord> &records);
// A show: the average progress of its downloading episodes; the artwork file of the first
// completed episode that has one.
QHash<qint64, OfflineTileBadge> offlineSeriesTileBadges(const QList<OfflineDownloadRecord> &records);

} // namespace tavoro
