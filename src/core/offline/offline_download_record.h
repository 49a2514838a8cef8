// One offline download of one viewer profile (a movie or one series episode) as it is stored in
// the box "offline_downloads", with the identity of an episode and the offline player's arguments.
#pragma once

#include "core/storage/box_value.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace tavoro {

namespace downloadstatus {
inline const QString queued = QStringLiteral("queued");
inline const QString downloading = QStringLiteral("downloading");
inline const QString completed = QStringLiteral("completed");
inline const QString failed = QStringLiteral("failed");
inline const QString cancelled = QStringLiteral("cancelled");
} // namespace downloadstatus

namespace downloadkind {
inline const QString vod = QStringLiteral("vod");
inline const QString seriesEpisode = QStringLiteral("series_episode");
} // namespace downloadkind

// A stored record whose numeric field holds something else.
class OfflineRecordTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OfflineDownloadRecord {
    QString contentKind{downloadkind::vod};
    qint64 streamId{0};
    std::optional<qint64> seriesId;
    QString title;
    std::optional<QString> seriesName;
    std::optional<QString> episodeTitle;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
    std::optional<QString> poster;
    std::optional<QString> posterLocalPath;
    QString ext{QStringLiteral("mp4")};
    std::optional<QString> localPath;
    QString status{downloadstatus::queued};
    double progress{0.0};
    qint64 receivedBytes{0};
    std::optional<qint64> totalBytes;
    std::optional<QString> error;
    qint64 updatedAtMs{0};

    struct Changes {
        std::optional<QString> status;
        std::optional<double> progress;
        std::optional<qint64> receivedBytes;
        std::optional<qint64> totalBytes;
        std::optional<QString> localPath;
        std::optional<QString> error;
        std::optional<qint64> updatedAtMs;
        bool clearLocalPath{false};
        bool clearPosterLocalPath{false};
        bool clearTotalBytes{false};
        bool clearError{false};
    };
    // Identity fields never change; a clear flag wins over a value for the same field.
    OfflineDownloadRecord copyWith(const Changes &changes) const;
    // The identity fields only: no files, sizes or error.
    OfflineDownloadRecord freshOfSameTitle() const;

    QString innerKey() const;
    static QString innerKeyVod(qint64 streamId);
    static QString innerKeySeriesEpisode(qint64 streamId);
    bool isEpisode() const { return contentKind == downloadkind::seriesEpisode; }
    bool isDownloading() const { return status == downloadstatus::downloading; }
    bool isInFlight() const { return status == downloadstatus::downloading || status == downloadstatus::queued; }
    bool isCompleted() const { return status == downloadstatus::completed && localPath && !localPath->isEmpty(); }
    bool isTerminal() const
    {
        return status == downloadstatus::completed || status == downloadstatus::failed || status == downloadstatus::cancelled;
    }

    // The 18 keys in their fixed order, absent values as null.
    BoxValue toBox() const;
    // Throws OfflineRecordTypeError when a numeric key holds a non-number; nowMs fills a missing time.
    static OfflineDownloadRecord fromBox(const BoxValue &value, qint64 nowMs);

    bool operator==(const OfflineDownloadRecord &) const = default;
};

// Series name, episode title, season and number of an episode record.
struct OfflineEpisodeIdentity {
    QString seriesName;
    QString episodeTitle;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;

    static OfflineEpisodeIdentity of(const OfflineDownloadRecord &record);
    bool operator==(const OfflineEpisodeIdentity &) const = default;
};

// What the player needs to play a downloaded file.
struct OfflinePlaybackArgs {
    QString localPath;
    QString mediaType; // "movie" or "series"
    qint64 streamId{0};
    QString title;
    std::optional<QString> poster;
    qint64 resumeMs{0};
    std::optional<qint64> seriesId;
    std::optional<OfflineEpisodeIdentity> episode;

    // The navigation extra the player route reads ("offlinePlayback" = true, "filePath", ...).
    QVariantMap toExtra() const;
};

// "/player/<type>/<id>?ext=..&title=..&poster=..&resume=.."
QString offlinePlayerLocation(const OfflinePlaybackArgs &args);

} // namespace tavoro
