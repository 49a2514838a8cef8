// Fetching the home page's artwork ahead of time: the posters of the first genre-row titles go
// into the poster file cache a few seconds after the home page is first shown, one download at a
// time and at most one per frame, so the page never stutters for them. Best effort throughout.
#pragma once

#include "home_genre_rows.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavoro {

class HomeArtworkLookup;

namespace homeprefetch {
inline constexpr int kPostersPerKind = 6;
inline constexpr int kLookupBatch = 2;
} // namespace homeprefetch

// What the prefetch needs of the home screen and the platform.
struct HomeRailPrefetchContext {
    std::function<bool()> mounted;
    // Completes at the end of the frame being produced.
    std::function<QCoro::Task<>()> yieldUiFrame;
    // Downloads one poster into the poster file cache (nothing when it is there already).
    std::function<QCoro::Task<>(QString url)> prefetch;
    std::shared_ptr<HomeArtworkLookup> artwork; // may be empty: catalogue posters only
};

// The first 6 films and the first 6 series of the rows, in row order.
std::pair<QList<Movie>, QList<Series>> homeRailPrefetchTitles(const QList<HomeGenreRecommendationRow> &rows);

// Official poster addresses (else the catalogue's), looked up two at a time with a frame between
// batches; empty ones are left out.
QCoro::Task<QStringList> _enrichMoviePosterUrls(QList<Movie> movies, HomeRailPrefetchContext context);
QCoro::Task<QStringList> _enrichSeriesPosterUrls(QList<Series> series, HomeRailPrefetchContext context);

// The rows' posters, films first, one download at a time with a frame after each; stops as soon
// as the home screen is gone. A failing artwork look-up ends it and reaches the caller.
QCoro::Task<> precacheHomeRailPosterImages(QList<HomeGenreRecommendationRow> rows, HomeRailPrefetchContext context);

} // namespace tavoro
