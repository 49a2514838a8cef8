// What opens a film's detail page: the film and, when it was picked from a list, that list and
// its place in it. Handed through QML as an opaque value.
#pragma once

#include "detail_sequence.h"

#include "core/models/movie.h"

#include <QMetaType>

#include <optional>

namespace tavoro {

inline qint64 movieDetailIdOf(const Movie &movie) { return movie.streamId; }
using MovieDetailSequence = DetailSequence<Movie, &movieDetailIdOf>;

struct MovieDetailRequest {
    Movie movie;
    std::optional<MovieDetailSequence> sequence;
};

} // namespace tavoro

Q_DECLARE_METATYPE(tavoro::MovieDetailRequest)
