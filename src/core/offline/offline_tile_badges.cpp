#include "offline_tile_badges.h"

#include <algorithm>

namespace tavoro {

namespace {

bool hasFile(const OfflineDownloadRecord &r) { return r.status == downloadstatus::completed && r.localPath && !r.localPath->isEmpty(); }

double clamped(double progress) { return std::clamp(progress, 0.0, 1.0); }

} // namespace

QHash<qint64, OfflineTileBadge> offlineMovieTileBadges(const QList<OfflineDownloadRecord> &records)
{
    QHash<qint64, OfflineTileBadge> out;
    QSet<qint64> posterTaken;
    for (const OfflineDownloadRecord &r : records) {
        if (r.contentKind != downloadkind::vod || r.streamId <= 0)
            continue;
        OfflineTileBadge &badge = out[r.streamId];
        if (r.status == downloadstatus::downloading && !badge.progress)
            badge.progress = clamped(r.progress);
        if (hasFile(r) && !posterTaken.contains(r.streamId)) {
            posterTaken.insert(r.streamId);
            badge.localPoster = r.posterLocalPath;
        }
    }
    out.removeIf([](const auto &it) { return it.value() == OfflineTileBadge{}; });
    return out;
}

QHash<qint64, OfflineTileBadge> offlineSeriesTileBadges(const QList<OfflineDownloadRecord> &records)
{
    struct Sum {
        double total{0};
        int count{0};
    };
    QHash<qint64, Sum> running;
    QHash<qint64, OfflineTileBadge> out;
    for (const OfflineDownloadRecord &r : records) {
        if (r.contentKind != downloadkind::seriesEpisode || !r.seriesId || *r.seriesId <= 0)
            continue;
        const qint64 id = *r.seriesId;
        if (r.status == downloadstatus::downloading) {
            running[id].total += clamped(r.progress);
            ++running[id].count;
        }
        OfflineTileBadge &badge = out[id];
        if (hasFile(r) && !badge.localPoster && r.posterLocalPath && !r.posterLocalPath->isEmpty())
            badge.localPoster = r.posterLocalPath;
    }
    for (auto it = running.cbegin(); it != running.cend(); ++it)
        out[it.key()].progress = it->total / it->count;
    out.removeIf([](const auto &it) { return it.value() == OfflineTileBadge{}; });
    return out;
}

} // namespace tavoro
