#pragma once

// Compact TMDB title records (a movie and a TV show) as search, trending, discover and
// similar lists return them.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

struct TmdbMovie {
    qint64 id{0};
    QString title;
    std::optional<QString> originalTitle;
    QString overview;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    double voteAverage{0};
    qint64 voteCount{0};
    std::optional<QString> releaseDate;
    QList<qint64> genreIds;

    // None when "id", "vote_average", "vote_count" or "genre_ids" has a kind TMDB never sends.
    static std::optional<TmdbMovie> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    std::optional<QString> posterUrl() const;
    std::optional<QString> backdropUrl() const;

    bool operator==(const TmdbMovie &) const = default;
};

struct TmdbShow {
    qint64 id{0};
    QString name;
    std::optional<QString> originalName;
    QString overview;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    double voteAverage{0};
    qint64 voteCount{0};
    std::optional<QString> firstAirDate;
    QList<qint64> genreIds;

    static std::optional<TmdbShow> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    std::optional<QString> posterUrl() const;
    std::optional<QString> backdropUrl() const;

    bool operator==(const TmdbShow &) const = default;
};

}  // namespace tavoro
