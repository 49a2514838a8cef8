// The cached form of matched trending titles: whether a stored match is still fresh for its
// inputs, and one matched pair to and from its cache entry.
#pragma once

#include "trending_match.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

bool _trendingMatchStillFresh(const std::optional<QString> &storedSignature, const QString &inputStamp, qint64 nowMs);

QJsonObject _matchedTrendingMovieToCacheJson(const MatchedTrendingMovie &pair);
std::optional<MatchedTrendingMovie> _matchedTrendingMovieFromCacheJson(const QJsonObject &json);
QJsonObject _matchedTrendingShowToCacheJson(const MatchedTrendingShow &pair);
std::optional<MatchedTrendingShow> _matchedTrendingShowFromCacheJson(const QJsonObject &json);

} // namespace tavoro
