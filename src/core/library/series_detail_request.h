// What opens a show's detail page: the show and, when it was picked from a list, that list and
// its place in it. Handed through QML as an opaque value.
#pragma once

#include "detail_sequence.h"

#include "core/models/series.h"

#include <QMetaType>

#include <optional>

namespace tavoro {

inline qint64 seriesDetailIdOf(const Series &series) { return series.seriesId; }
using SeriesDetailSequence = DetailSequence<Series, &seriesDetailIdOf>;

struct SeriesDetailRequest {
    Series series;
    std::optional<SeriesDetailSequence> sequence;
};

} // namespace tavoro

Q_DECLARE_METATYPE(tavoro::SeriesDetailRequest)
