/*
 * Groups episodes under their season number in arrival order and sorts only when toSeriesInfo
 * builds the SeriesInfo, so episodes may be added in any order.
 */
#pragma once

// One show of a playlist collected episode by episode, then sorted into seasons.

#include "core/models/series_info.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

struct M3uSeriesBucket {
    qint64 id{0};
    QString name;
    std::optional<QString> cover;
    QString categoryId;
    std::vector<std::pair<qint64, QList<Episode>>> seasons;

    void addEpisode(qint64 season, Episode episode)
    {
        auto it = std::find_if(seasons.begin(), seasons.end(), [season](const auto &s) { return s.first == season; });
        if (it == seasons.end()) {
            seasons.emplace_back(season, QList<Episode>{});
            // emplace_back may reallocate and invalidates the end iterator held in it, so it is
            // taken again.
            it = std::prev(seasons.end());
        }
        it->second.append(std::move(episode));
    }

    // Rvalue only, because the episode lists are moved out of the bucket; call it after the last
    // addEpisode.
    SeriesInfo toSeriesInfo() &&
    {
        // addEpisode keeps season numbers unique, so no tie can arise here.
        std::sort(seasons.begin(), seasons.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        SeriesInfo info;
        info.series.seriesId = id;
        info.series.name = name;
        info.series.cover = cover;
        info.series.categoryId = categoryId;
        for (auto &[number, episodes] : seasons) {
            // Stable, so episodes sharing a number all stay, in the order added: 2, 1a, 1b becomes
            // 1a, 1b, 2.
            std::stable_sort(episodes.begin(), episodes.end(),
                             [](const Episode &a, const Episode &b) { return a.episodeNum < b.episodeNum; });
            info.seasons.append(Season{number, std::move(episodes)});
        }
        return info;
    }
};

}  // namespace tavoro
