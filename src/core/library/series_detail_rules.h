// What a show's detail page decides from the watch history and the show's seasons: where the
// show resumes, how far each episode and season has been watched, where an episode starts, the
// episodes a season row lists (the order the player's queue follows too), the play facts of the
// detail's main action, and which picture an episode may show.
#pragma once

#include "core/models/series_info.h"
#include "core/offline/offline_download_record.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tavoro {

namespace seriesdetail {
// At or past this fraction an episode counts as watched.
inline constexpr double watchedProgress = 0.95;
} // namespace seriesdetail

struct ShowResumeTarget {
    // the show the history entry belongs to: this one, or another source of the same show
    qint64 seriesId{0};
    // the episode of this show's seasons; none when the target comes from another source
    std::optional<Episode> episode;
    QString episodeId;
    QString extension{QStringLiteral("mp4")};
    QString title;
    qint64 lastPositionMs{0};
    qint64 durationMs{0};
    std::optional<int> season;
    std::optional<int> episodeNumber;
    bool operator==(const ShowResumeTarget &) const = default;
};

// group: the show's series id and those of its other sources. The newest history entry of the
// group decides: a finished episode moves on to the next episode not yet watched (at its own
// stored position, else the start); an unfinished one resumes where it stopped; the first
// episode never started is no target. An entry of another source resumes that source's episode.
std::optional<ShowResumeTarget> resolveSeriesResumeTarget(const QSet<qint64> &group, const QList<QVariantMap> &history,
                                                             const SeriesInfo &info, qint64 seriesId);
bool hasSeriesWatchHistory(const QList<QVariantMap> &history, const QSet<qint64> &group);
// The lowest-numbered episode of the lowest-numbered season that has episodes.
std::optional<Episode> firstEpisodeInSeries(const SeriesInfo &info);
// 0..1 from the newest entry of that episode: its progress, else position over duration.
double episodeWatchProgress(const QList<QVariantMap> &history, qint64 episodeId);
int seasonWatchedCount(const QList<QVariantMap> &history, const Season &season);
// Where playing an episode starts: its stored position, or the start once it was watched.
qint64 episodeStartPositionMs(const QList<QVariantMap> &history, qint64 episodeId);
std::optional<OfflineDownloadRecord> findSeriesEpisodeDownload(const QList<OfflineDownloadRecord> &records, qint64 streamId);

// The season shown for a selected index: the index itself, or the first past the end.
int shownSeasonIndex(const SeriesInfo &info, int selected);
// The episodes a season row lists: the season's episodes by number, then id text, which is the
// order the whole show is queued in for the player.
QList<Episode> seasonEpisodesInListOrder(const SeriesInfo &info, int seasonIndex);
// The episode id read as a whole number; 0 when it is not one.
qint64 episodeStreamId(const Episode &episode);

// An episode's own picture as an image address: an http(s) address as it is; a local file only
// inside one of the app's own folders (the downloads), as a file address; anything else none.
std::optional<QString> episodeImageSource(const std::optional<QString> &image, const QStringList &appFolders);

// What an episode card's still draws: the base picture, and the TMDB still that fades in over it
// once it has loaded (then only it is drawn). A provider picture on a web host other than TMDB's
// is the base while TMDB is asked; one on TMDB's host (at the w780 size) or a file of the app's
// own folders is shown alone; without one the TMDB still is the base. Empty: the show's poster.
struct EpisodeStillLayers {
    QString base;
    QString over;
    bool operator==(const EpisodeStillLayers &) const = default;
};
// image: the card's own picture as episodeImageSource gives it; tmdbAsked: the show's TMDB id is
// known, so the episode's TMDB still is looked up (tmdbStill: its answer so far).
EpisodeStillLayers episodeStillLayers(const std::optional<QString> &image, bool tmdbAsked, const std::optional<QString> &tmdbStill);

// The title line of an episode card: "E<n> - <name>", or none when only the number is known.
struct EpisodeCardTitle {
    int episodeNumber{0};
    int seasonNumber{0};
    QString cleanTitle;
    // empty when the title is nothing but its code
    QString displayName;
};
EpisodeCardTitle episodeCardTitle(const Episode &episode, const QString &showName, int listedSeason);

// A provider duration counts unless its digits read as zero ("00:00:00"); one without digits shows.
bool hasRealDuration(const std::optional<QString> &duration);

// The detail's main action: the resume target's episode, else the show's first episode.
struct SeriesPlaybackFacts {
    std::optional<Episode> episode;
    qint64 seriesId{0};
    QString title;
    qint64 streamId{0};
    QString extension{QStringLiteral("mp4")};
    std::optional<OfflineDownloadRecord> download;
    std::optional<QString> localPath;
    qint64 lastPositionMs{0};
    qint64 durationMs{0};
    std::optional<int> season;
    std::optional<int> episodeNumber;
    bool hasResumeTarget{false};
    bool hasWatchHistory{false};
    bool favourite{false};
};
// None when there is neither a target nor a first episode.
std::optional<SeriesPlaybackFacts> resolveSeriesPlaybackFacts(const QSet<qint64> &group, const QList<QVariantMap> &history,
                                                              const SeriesInfo &info, qint64 seriesId,
                                                              const QSet<QString> &favourites,
                                                              const QList<OfflineDownloadRecord> &records);
// {key, argument}: "play"; "resume"; "resumeEpisode" with "E<n>".
struct SeriesPlayLabel {
    QString key;
    QString argument;
    bool operator==(const SeriesPlayLabel &) const = default;
};
SeriesPlayLabel seriesPlayLabel(const SeriesPlaybackFacts &facts);
// "S1 · E3 · The Trip": the non-empty of the marker and the clean episode title.
QString seriesResumeLabel(const SeriesPlaybackFacts &facts, const QString &showName);

// "/player/series/<episode id>?ext=&resume=&seriesId=&title=<show> - <episode>&poster=", every
// value encoded; a blank show name reads "Series". seriesId is the show the episode belongs to,
// so the player queues that show's episodes around it.
QString seriesEpisodePlayerLocation(const QString &episodeTitle, const QString &extension, const QString &poster,
                                    qint64 resumeMs, qint64 seriesId, const QString &showName, const QString &episodeId);

} // namespace tavoro
