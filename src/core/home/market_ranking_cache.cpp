/*
 * Keeps the live channels' market ranking in a keyed store so that it can be reused while its
 * inputs stay the same. The probe builds the key from the build, the live index file's status and
 * the hidden categories, then reads the value under it. It also returns the location, so a newly
 * computed ranking can be written under the very key that was probed.
 */
#include "market_ranking_cache.h"

#include "core/catalog_store/keyed_derived_value.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace tavoro {

namespace {

// tags are short country or language codes; anything longer is not one
constexpr qsizetype kMaxTagLength = 64;

} // namespace

std::optional<QString> marketRankingCacheKey(const QString &buildKey, const QString &liveIndexPath,
                                             const QStringList &hiddenLiveCategoryIds)
{
    if (buildKey.isEmpty() || liveIndexPath.isEmpty())
        return std::nullopt;
    const QFileInfo info(liveIndexPath);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return std::nullopt;
    QStringList hidden = hiddenLiveCategoryIds;
    // Sorting makes the key independent of the order the ids arrive in. The order is by text, so 9
    // and 12 give "12,9" either way round.
    std::sort(hidden.begin(), hidden.end());
    return buildKey + u'|' + liveIndexPath + u':' + QString::number(info.size()) + u':'
           + QString::number(modified.toMSecsSinceEpoch()) + u'|' + hidden.join(u',');
}

std::optional<QStringList> marketRankingFromJson(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList tags;
    QSet<QString> seen;
    for (const QJsonValue &element : value.toArray()) {
        // Counts the tags kept, not the elements seen, so skipped elements do not use up the
        // limit. A repeated tag keeps its first and best place.
        if (tags.size() >= kMaxStoredMarketTags)
            break;
        if (!element.isString())
            continue;
        const QString tag = element.toString();
        if (tag.isEmpty() || tag.size() > kMaxTagLength || seen.contains(tag))
            continue;
        seen.insert(tag);
        tags.append(tag);
    }
    return tags;
}

std::optional<QStringList> readStoredMarketRanking(const MarketRankingCacheLocation &location)
{
    const std::optional<QJsonValue> value = readKeyedDerivedValue(location.path, location.key);
    if (!value)
        return std::nullopt;
    return marketRankingFromJson(*value);
}

void writeStoredMarketRanking(const MarketRankingCacheLocation &location, const QStringList &ranking)
{
    writeKeyedDerivedValue(location.path, location.key, QJsonArray::fromStringList(ranking));
}

MarketRankingCacheProbe probeMarketRankingCache(const MarketRankingCacheQuery &query)
{
    MarketRankingCacheProbe probe;
    const std::optional<QString> key = marketRankingCacheKey(query.buildKey, query.liveIndexPath, query.hiddenLiveCategoryIds);
    // Without a key or a path both members stay empty. A location without a stored value is a miss
    // under a usable key.
    if (!key || query.path.isEmpty())
        return probe;
    probe.location = MarketRankingCacheLocation{*key, query.path};
    probe.stored = readStoredMarketRanking(*probe.location);
    return probe;
}

} // namespace tavoro
