/*
 * Reduces a title and a year to the pair used for matching, and moves that pair to and from JSON.
 * Building has two stages: normalizeVodTitle works on the raw title, then normalizeForComparison
 * turns its clean title into the key. Callers that already hold the first result enter at the
 * second stage.
 */
#include "catalog_title_match_key.h"

#include "title_normalization.h"

#include <QJsonArray>
#include <QVariant>

namespace tavoro {

CatalogTitleMatchKey CatalogTitleMatchKey::build(QStringView providerTitle, const std::optional<QString> &fallbackYear)
{
    return fromNormalizedTitle(normalizeVodTitle(providerTitle), fallbackYear);
}

CatalogTitleMatchKey CatalogTitleMatchKey::fromNormalizedTitle(const NormalizedTitle &normalized,
                                                               const std::optional<QString> &fallbackYear)
{
    return CatalogTitleMatchKey{normalizeForComparison(normalized.title), normalized.year ? normalized.year : fallbackYear};
}

CatalogTitleMatchKey CatalogTitleMatchKey::fromNormalizedTitle(const NormalizedTitleText &normalized,
                                                               const std::optional<QString> &fallbackYear)
{
    return CatalogTitleMatchKey{normalizeForComparison(normalized.title),
                                normalized.year ? normalized.year.toOptional() : fallbackYear};
}

QJsonValue CatalogTitleMatchKey::toJson() const
{
    return QJsonArray{1, key, year ? QJsonValue(*year) : QJsonValue(QJsonValue::Null)};
}

std::optional<CatalogTitleMatchKey> CatalogTitleMatchKey::fromJson(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray a = value.toArray();
    // The first element must equal 1, so an array written in another layout is refused whole
    // instead of being read in part.
    if (a.size() != 3 || !a.at(0).isDouble() || a.at(0).toDouble() != 1 || !a.at(1).isString())
        return std::nullopt;
    const QJsonValue y = a.at(2);
    // Null is a valid "no year"; a number such as 1999 is refused, since toJson writes years as
    // text.
    if (!y.isString() && !y.isNull())
        return std::nullopt;
    return CatalogTitleMatchKey{a.at(1).toString(), y.isString() ? std::optional<QString>(y.toString()) : std::nullopt};
}

}  // namespace tavoro
