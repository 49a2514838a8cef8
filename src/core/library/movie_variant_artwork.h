// Artwork a film borrows from the other catalogue entries of the same film when it has no
// official poster or backdrop of its own: the official art of the first few of them, else the
// provider art of any of them.
#pragma once

#include "movie_detail_cells.h"
#include "movie_detail_copy.h"

#include "framework/cells.h"

namespace tavoro {

// Each official lookup may cost a TMDB search: only this many entries are looked up.
inline constexpr qsizetype kVariantArtworkLookups = 4;

// The first cleaned poster and backdrop of the entries' own (provider) art.
BorrowedArtwork providerArtworkOfSources(const QList<AlternativeSource> &sources);
// Official art first, each field on its own, then the provider art.
BorrowedArtwork mergeBorrowedArtwork(const BorrowedArtwork &official, const BorrowedArtwork &provider);

// Kept for the application's lifetime per key, so a film looked up once answers at once.
extern const fw::FutureProviderFamily<BorrowedArtwork, MovieSourceKey> movieVariantArtworkProvider;

} // namespace tavoro
