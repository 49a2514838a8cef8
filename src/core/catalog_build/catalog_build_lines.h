#pragma once

// The lines of the derived catalogue files: search index, scoring index and variant index,
// each compact JSON with a fixed key order.

#include "catalog_variant_score.h"
#include "movie.h"
#include "series.h"
#include "stream_item.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace tavoro::catalogbuild {

QByteArray movieSearchIndexLine(const Movie &movie);
QByteArray seriesSearchIndexLine(const Series &series);
QByteArray liveSearchIndexLine(const StreamItem &stream);

QByteArray movieScoringLine(const Movie &movie, const std::optional<QStringList> &siblings);
QByteArray seriesScoringLine(const Series &series, const std::optional<QStringList> &siblings);

QByteArray movieVariantIndexLine(const CanonicalCatalogGroup<Movie> &group);
QByteArray seriesVariantIndexLine(const CanonicalCatalogGroup<Series> &group);

// The other categories a film is listed in: at most 8, in member order; none when there are none.
std::optional<QStringList> siblingCategoryIds(const QList<std::optional<QString>> &memberCategoryIds,
                                              const std::optional<QString> &primaryCategoryId);

}  // namespace tavoro::catalogbuild
