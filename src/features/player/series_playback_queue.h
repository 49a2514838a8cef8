// The ordered episodes of the series being played (tray, next-up prompt, episode locations) and
// the next-up decision at the end of an episode.
#pragma once

#include "framework/cells.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tavoro {

struct Episode;
struct SeriesInfo;

// What the movie database knows of one episode, when it has answered.
struct EpisodeMediaLookup {
    std::optional<QString> overview;
    std::optional<QString> stillUrl;
};
// Asked with (episode number, season, TMDB TV id); none while nothing is known.
using EpisodeMediaReader = std::function<std::optional<EpisodeMediaLookup>(int, int, qint64)>;

struct SeriesEpisodeQueueEntry {
    QString episodeId;
    QString containerExtension{QStringLiteral("mp4")};
    QString title;
    int seasonNumber{0};
    std::optional<QString> synopsis;
    int season{0};
    int episodeNumber{0};
    std::optional<qint64> tmdbSeriesId;
    std::optional<QString> stillUrl;

    // One episode as listed under listedSeason. tmdbSeriesId wins when 1 or more, else the
    // series' match once it has loaded; the reader is asked once for that id's details.
    static SeriesEpisodeQueueEntry forCatalogEpisode(int listedSeason, const Episode &episode, const EpisodeMediaReader &media,
                                                     std::optional<qint64> loadedMatchId, const QString &seriesName,
                                                     std::optional<qint64> tmdbSeriesId);
    bool operator==(const SeriesEpisodeQueueEntry &) const = default;
};

// Every episode of the details in playing order, each listed under its season.
QList<SeriesEpisodeQueueEntry> seriesQueueEntries(const SeriesInfo &info, const EpisodeMediaReader &media,
                                                  std::optional<qint64> loadedMatchId, std::optional<qint64> tmdbSeriesId);
// The queue index of the first entry matching the episode id; -1 when none does.
int seriesQueueIndexOf(const QList<SeriesEpisodeQueueEntry> &entries, const QString &episodeId);

struct SeriesPlaybackQueueState {
    qint64 seriesId{0};
    QString seriesName;
    std::optional<QString> posterUrl;
    QList<SeriesEpisodeQueueEntry> entries;
    int currentIndex{0};

    SeriesPlaybackQueueState copyWith(int index) const
    {
        SeriesPlaybackQueueState next = *this;
        next.currentIndex = index;
        return next;
    }
    bool operator==(const SeriesPlaybackQueueState &) const = default;
};

class SeriesPlaybackQueueNotifier : public fw::Notifier<std::optional<SeriesPlaybackQueueState>> {
public:
    std::optional<SeriesPlaybackQueueState> build() override { return std::nullopt; }
    void startQueue(QList<SeriesEpisodeQueueEntry> entries, std::optional<QString> posterUrl, qint64 seriesId,
                    QString seriesName, int startIndex);
    void syncIndexToStreamId(qint64 seriesId, const QString &episodeId);
    void setCurrentIndex(int index);
};
inline const auto seriesPlaybackQueueProvider =
    fw::NotifierProvider<SeriesPlaybackQueueNotifier>({.name = "seriesPlaybackQueueProvider"});

enum class NextUpKind { autoNext, seasonEndNext, seasonEndFinal };
QString nextUpKindText(NextUpKind kind);

struct NextUpDecision {
    NextUpKind kind{NextUpKind::seasonEndFinal};
    int nextIndex{-1};
    bool operator==(const NextUpDecision &) const = default;
};

NextUpDecision resolveNextUp(const QList<int> &seasonNumbers, int index);

QString buildSeriesPlayerLocation(const QString &episodeTitle, const QString &ext, const std::optional<QString> &posterUrl,
                                  qint64 resumeMs, qint64 seriesId, const QString &seriesName, const QString &episodeId);

// Trimmed, not empty and not a placeholder such as "null" or "n/a".
bool meaningfulSynopsis(const std::optional<QString> &text);
QString seriesEpisodeTraySynopsisText(const QString &fallback, const std::optional<QString> &providerSynopsis,
                                      const std::optional<QString> &tmdbSynopsis);

} // namespace tavoro
