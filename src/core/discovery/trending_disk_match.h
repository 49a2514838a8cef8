// Trending titles matched on a worker straight against the canonical catalogue file (the
// scoring file when it exists), the full records read back only for the matched ids.
#pragma once

#include <QJsonArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tavoro {

struct TrendingDiskArgs {
    QString canonicalPath;
    QString scoringPath;
    QJsonArray tmdbPayload;
    QStringList languages;
    QSet<QString> hiddenCategoryIds;
    TrendingDiskArgs withTmdbPayload(QJsonArray payload) const
    {
        TrendingDiskArgs copy = *this;
        copy.tmdbPayload = std::move(payload);
        return copy;
    }
};
// Worker bodies: [{"tmdbIndex", "iptv": full record}] in match order.
QJsonArray _matchTrendingMoviesFromDisk(const TrendingDiskArgs &args);
QJsonArray _matchTrendingShowsFromDisk(const TrendingDiskArgs &args);

} // namespace tavoro
