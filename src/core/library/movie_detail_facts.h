// What a film's detail page knows about playing it: the playback facts (stream address, download
// record, watch progress, favourite), where Play starts, the player location, the download
// action's look by record state, and which actions the television action bar offers.
#pragma once

#include "core/models/movie.h"
#include "core/offline/offline_download_record.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro {

namespace moviedetail {
// At or past this fraction a film counts as watched.
inline constexpr double watchedProgress = 0.95;
} // namespace moviedetail

struct MoviePlaybackFacts {
    QString extension{QStringLiteral("mp4")};
    // Carries the account's credentials: it stays in C++ and goes out only through the player
    // location's own source resolution, the download queue or the external-player hand-off.
    QString streamUrl;
    std::optional<OfflineDownloadRecord> download;
    std::optional<QString> localPath;
    qint64 lastPositionMs{0};
    qint64 durationMs{0};
    double progress{0};
    bool resumable{false};
    bool favourite{false};

    bool playable(bool hasService) const { return localPath || hasService; }
    bool watched() const { return progress >= moviedetail::watchedProgress; }
};

// The first entry of type "movie" with that id (or, given, one of otherIds); none when absent.
std::optional<QVariantMap> movieHistoryEntry(const QList<QVariantMap> &history, qint64 streamId, const QSet<qint64> &otherIds = {});
// The first "vod" record of that film.
std::optional<OfflineDownloadRecord> findVodDownload(const QList<OfflineDownloadRecord> &records, qint64 streamId);

// otherSources: the stream ids of the film's other entries. The history is newest first, so the
// position is the one last watched under any of them: a search or a rail may open the film on
// another copy than the one played, and the viewer still left it there.
MoviePlaybackFacts resolveMoviePlaybackFacts(const Movie &movie, const QString &streamUrl, const QSet<QString> &favourites,
                                             const QList<OfflineDownloadRecord> &records, const QList<QVariantMap> &history,
                                             const QSet<qint64> &otherSources = {});

// Where playback starts: 0 from the start and for a watched film (its stored position sits in the
// credits), else the stored position.
qint64 movieStartPositionMs(const MoviePlaybackFacts &facts, bool fromStart);

// "/player/movie/<id>?ext=&title=&poster=&resume=", every value encoded.
QString moviePlayerLocation(qint64 streamId, const QString &extension, const QString &title, const QString &poster,
                            qint64 resumeMs);

// The download action by record state: icon name, SVG asset (empty: the icon) and message key.
struct MovieDownloadLook {
    QString icon;
    QString svgAsset;
    QString labelKey;
    bool operator==(const MovieDownloadLook &) const = default;
};
MovieDownloadLook movieDownloadLook(const std::optional<OfflineDownloadRecord> &record);

// What a tap on the download action does.
enum class MovieDownloadTap { cancel, nothing, start };
MovieDownloadTap movieDownloadTap(const std::optional<OfflineDownloadRecord> &record);

// The television action bar's actions in order: {id, labelKey, icon, iconAsset, iconAssetScale,
// iconAssetOffsetY, showsLabel, busy, enabled}.
struct MovieTvActionInputs {
    bool hasService{false};
    bool validTrailer{false};
    bool trailerLoading{false};
};
QList<QVariantMap> movieTvActions(const MoviePlaybackFacts &facts, const MovieTvActionInputs &inputs);

} // namespace tavoro
