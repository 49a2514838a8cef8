#pragma once

#include "episode.h"
#include "series.h"

#include <QJsonObject>
#include <QList>

namespace tavoro {

struct Season {
    qint64 number{0};
    QList<Episode> episodes;

    bool operator==(const Season &) const = default;
};

// The detail answer of one series: the series and its seasons, ascending by number.
struct SeriesInfo {
    Series series;
    QList<Season> seasons;

    // seriesId is the id that was asked for; used when the answer carries none.
    static SeriesInfo fromJson(const QJsonObject &answer, qint64 seriesId);

    bool operator==(const SeriesInfo &) const = default;
};

struct EpisodeWithSeason {
    Episode episode;
    qint64 season{0};
};

// Season by season; within a season by episode number, then id text.
QList<EpisodeWithSeason> orderedEpisodesWithSeasonFlat(const SeriesInfo &info);
QList<Episode> orderedEpisodesFlat(const SeriesInfo &info);
qsizetype indexOfEpisodeInOrderedFlat(const QList<Episode> &episodes, const Episode &episode);

}  // namespace tavoro
