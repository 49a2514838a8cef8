#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

// The "info" part of one movie's detail answer; not written back.
struct MovieInfo {
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<QString> year;
    std::optional<QString> duration;
    std::optional<double> rating;
    std::optional<QString> image;
    std::optional<QString> backdrop;

    static MovieInfo fromJson(const QJsonObject &json);

    bool operator==(const MovieInfo &) const = default;
};

}  // namespace tavoro
