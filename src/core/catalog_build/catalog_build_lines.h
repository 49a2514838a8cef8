#pragma once

// The lines of the derived catalogue files: search index, scoring index and variant index,
// each compact JSON with a fixed key order.

#include "core/catalog/catalog_variant_score.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>
#include <span>

namespace tavoro::catalogbuild {

// The search text "st" of a movie or series: the clean title of the trimmed name
// (normalizeVodTitle) is passed in, as the build has it already.
QString vodSearchText(QStringView name, QStringView cleanTitleOfTrimmedName);

// Each adds one line, without its line feed, to the end of out.
void appendMovieSearchIndexLine(QByteArray &out, const Movie &movie, QStringView searchText);
void appendSeriesSearchIndexLine(QByteArray &out, const Series &series, QStringView searchText);
void appendLiveSearchIndexLine(QByteArray &out, const StreamItem &stream);

void appendMovieScoringLine(QByteArray &out, const Movie &movie, const std::optional<QStringList> &siblings);
void appendSeriesScoringLine(QByteArray &out, const Series &series, const std::optional<QStringList> &siblings);

// A group's variants; only their ids, names and (films) containers are written.
void appendMovieVariantIndexLine(QByteArray &out, std::span<const Movie> variants);
void appendSeriesVariantIndexLine(QByteArray &out, std::span<const Series> variants);
inline void appendMovieVariantIndexLine(QByteArray &out, const CanonicalCatalogGroup<Movie> &group)
{
    appendMovieVariantIndexLine(out, {group.variants.constData(), size_t(group.variants.size())});
}
inline void appendSeriesVariantIndexLine(QByteArray &out, const CanonicalCatalogGroup<Series> &group)
{
    appendSeriesVariantIndexLine(out, {group.variants.constData(), size_t(group.variants.size())});
}

// The other categories a film is listed in: at most 8, in member order; none when there are none.
std::optional<QStringList> siblingCategoryIds(const QList<std::optional<QString>> &memberCategoryIds,
                                              const std::optional<QString> &primaryCategoryId);

}  // namespace tavoro::catalogbuild
