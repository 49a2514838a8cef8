#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavoro {

struct NormalizedTitle;

// The normalised title and year by which outside titles are matched to a catalogue title.
// Stored as the array [1, key, year-or-null].
struct CatalogTitleMatchKey {
    QString key;
    std::optional<QString> year;

    // Key of the clean title; year from the title, else the fallback text as given.
    static CatalogTitleMatchKey build(QStringView providerTitle, const std::optional<QString> &fallbackYear);
    // The same from normalizeVodTitle of the provider title, when the caller has it already.
    static CatalogTitleMatchKey fromNormalizedTitle(const NormalizedTitle &normalized,
                                                    const std::optional<QString> &fallbackYear);

    QJsonValue toJson() const;
    static std::optional<CatalogTitleMatchKey> fromJson(const QJsonValue &value);

    bool operator==(const CatalogTitleMatchKey &) const = default;
};

}  // namespace tavoro
