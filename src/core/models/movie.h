#pragma once

#include "catalog_title_match_key.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

// The TMDB id a provider record carries under one of several keys, at the top or in "info".
std::optional<qint64> readProviderTmdbId(const QJsonObject &json);
// "backdrop_path" as providers send it: only a non-empty list counts.
std::optional<QString> readProviderBackdropList(const QJsonValue &value);

struct MovieChanges {
    std::optional<QString> backdrop{};
    std::optional<QString> streamIcon{};
    std::optional<CatalogTitleMatchKey> titleMatchKey{};
    std::optional<qint64> tmdbId{};
    std::optional<QString> year{};
};

// One entry of the provider's movie library.
struct Movie {
    std::optional<CatalogTitleMatchKey> titleMatchKey;
    qint64 streamId{0};
    QString name;
    std::optional<QString> streamIcon;
    std::optional<double> rating;
    std::optional<QString> rating5based;
    std::optional<QString> added;
    std::optional<QString> categoryId;
    std::optional<QString> containerExtension;
    std::optional<QString> genre;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> releaseDate;
    std::optional<QString> year;
    std::optional<QString> duration;
    std::optional<QString> backdrop;
    std::optional<qint64> tmdbId;
    std::optional<QString> directUrl;

    static Movie fromJson(const QJsonObject &json);
    // Only the fields the discovery and home scans read.
    static Movie discoveryFields(const QJsonObject &json);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;

    // A new year without a new match key drops the key: the key contains the year.
    Movie copyWith(const MovieChanges &changes) const;

    bool operator==(const Movie &) const = default;
};

}  // namespace tavoro
