// The live channels' market ranking stored beside the catalogue, so it is computed again only
// when the application build, the live index file or the hidden live categories change.
#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct MarketRankingCacheLocation {
    QString key;
    QString path;
    bool operator==(const MarketRankingCacheLocation &) const = default;
};

// "<build>|<index path>:<bytes>:<mtime ms>|<hidden ids sorted, ','>"; none when any part is
// missing or the index file cannot be read.
std::optional<QString> marketRankingCacheKey(const QString &buildKey, const QString &liveIndexPath,
                                             const QStringList &hiddenLiveCategoryIds);

// The stored ranking: a list whose text elements are the tags (empty and repeated ones, and
// anything past the first kMaxStoredMarketTags, are dropped); none for anything but a list.
inline constexpr qsizetype kMaxStoredMarketTags = 4096;
std::optional<QStringList> marketRankingFromJson(const QJsonValue &value);

std::optional<QStringList> readStoredMarketRanking(const MarketRankingCacheLocation &location);
void writeStoredMarketRanking(const MarketRankingCacheLocation &location, const QStringList &ranking);

// What the market-ranking cell looks up off the event-loop thread: the file status for the key,
// then the stored value under it.
struct MarketRankingCacheQuery {
    QString buildKey;
    QString liveIndexPath;
    QStringList hiddenLiveCategoryIds;
    QString path;
};
struct MarketRankingCacheProbe {
    std::optional<MarketRankingCacheLocation> location;
    std::optional<QStringList> stored;
};
MarketRankingCacheProbe probeMarketRankingCache(const MarketRankingCacheQuery &query);

} // namespace tavoro
