// For a film or series id, every source of the same title: read from the variant index file the
// catalogue build writes per profile (one line per canonical title with two or more sources).
// The player's source options and continue watching build on these cells.
#pragma once

#include "core/catalog_store/catalog_variant_index.h"
#include "framework/cells.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// Item id -> the variants of its group in the group's order.
using SourceVariantIndex = CatalogVariantIndex;

QCoro::Task<std::optional<SourceVariantIndex>> buildMovieSourceVariantIndex(fw::Ref &ref);
QCoro::Task<std::optional<SourceVariantIndex>> buildSeriesSourceVariantIndex(fw::Ref &ref);

// Both indexes' cells share this code, compiled once in source_variant_index.cpp.
extern template class fw::detail::ValueNode<fw::AsyncValue<std::optional<SourceVariantIndex>>>;
extern template class fw::detail::AsyncNodeBase<std::optional<SourceVariantIndex>>;
extern template class fw::detail::FutureNode<std::optional<SourceVariantIndex>, void>;
extern template class fw::detail::SingleProvider<fw::detail::FutureNode<std::optional<SourceVariantIndex>, void>>;

// Nothing without a store, a profile or an index file, and on any failure; read on a worker
// outside the catalogue gate. Rebuilt when a refresh publishes the kind.
inline const auto movieSourceVariantIndexProvider = fw::FutureProvider<std::optional<SourceVariantIndex>>(
    &buildMovieSourceVariantIndex, {.name = "movieSourceVariantIndexProvider"});
inline const auto seriesSourceVariantIndexProvider = fw::FutureProvider<std::optional<SourceVariantIndex>>(
    &buildSeriesSourceVariantIndex, {.name = "seriesSourceVariantIndexProvider"});

// The variant ids of one item (empty when the item has no group).
QList<qint64> sourceVariantIds(const SourceVariantIndex &index, qint64 itemId);

void invalidateMovieSourceVariantIndex(fw::Ref &ref);
void invalidateSeriesSourceVariantIndex(fw::Ref &ref);
void invalidateMovieSourceVariantIndexForWidget(fw::ProviderContainer &container);
void invalidateSeriesSourceVariantIndexForWidget(fw::ProviderContainer &container);

} // namespace tavoro
