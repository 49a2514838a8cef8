// The ordered episodes of the series being played (tray, next-up prompt, episode locations) and
// the next-up decision at the end of an episode.
#pragma once

#include "framework/cells.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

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

    bool operator==(const SeriesEpisodeQueueEntry &) const = default;
};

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
