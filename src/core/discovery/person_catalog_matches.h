// A person's films and series that the catalogue holds: TMDB cast credits ranked by votes,
// matched through the genre browse indexes; the movies are delivered before the series.
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"

#include "framework/cells.h"

#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

namespace tavoro {

struct PersonCatalogKey {
    qint64 personId{0};
    QString personName;
    bool operator==(const PersonCatalogKey &) const = default;
};
size_t qHash(const PersonCatalogKey &key, size_t seed = 0);

struct PersonCatalogMatches {
    QList<Movie> movies;
    QList<Series> series;
    bool operator==(const PersonCatalogMatches &) const = default;
};

namespace personcatalog {
inline constexpr int rankedCredits = 100;
inline constexpr int titlesPerKind = 30;
} // namespace personcatalog

QList<QJsonObject> _rankCredits(const QList<QJsonObject> &credits);
template<typename Record>
using CreditFinder = std::function<std::optional<Record>(const QString &key, const std::optional<QString> &year)>;
std::optional<Movie> _matchCredit(const QJsonObject &credit, const CreditFinder<Movie> &finder);
std::optional<Series> _matchCredit(const QJsonObject &credit, const CreditFinder<Series> &finder);

extern const fw::StreamProviderFamily<PersonCatalogMatches, PersonCatalogKey> personCatalogMatchesProvider;

} // namespace tavoro
