// The home rails built from their cells' values: which list a section uses (the live cell's
// once it has loaded something, else the cached one), what it drops, how many cards it keeps
// and the card that closes it. Pure, so the page and its tests build the same rails.
#pragma once

#include "home_rails_model.h"

#include "core/discovery/because_you_watched.h"
#include "core/discovery/trending_match.h"
#include "core/home/home_genre_rows.h"
#include "framework/async_value.h"

#include <QSet>
#include <QVariantMap>

#include <optional>

namespace tavoro {

namespace homerails {
inline constexpr qsizetype kBecauseYouWatchedRows = 3;
inline constexpr qsizetype kTrendingSeriesCards = 18;
inline constexpr qsizetype kFavoriteChannels = 15;
} // namespace homerails

// The live list once it has loaded a non-empty one, else the cached list, else the live cell's
// last list; loading while the chosen list is empty and either cell still loads.
template<typename T>
struct HomeLiveOrCached {
    QList<T> list;
    bool loading{false};
};

template<typename T>
HomeLiveOrCached<T> homeLiveOrCached(const fw::AsyncValue<QList<T>> &live, const fw::AsyncValue<QList<T>> &cached)
{
    HomeLiveOrCached<T> out;
    const QList<T> *liveList = live.valueOrNull();
    const QList<T> *cachedList = cached.valueOrNull();
    if (liveList && !live.isLoading() && !liveList->isEmpty())
        out.list = *liveList;
    else if (cachedList && !cachedList->isEmpty())
        out.list = *cachedList;
    else if (liveList)
        out.list = *liveList;
    out.loading = out.list.isEmpty() && (live.isLoading() || cached.isLoading());
    return out;
}

// The movie and series ids the watch history holds, by which genre rows drop watched titles.
struct HomeWatchedIds {
    QSet<qint64> movieIds;
    QSet<qint64> seriesIds;
    bool operator==(const HomeWatchedIds &) const = default;
    static HomeWatchedIds of(const QList<QVariantMap> &history);
};

// The row without watched titles; the same row when nothing went, none when nothing is left.
std::optional<HomeGenreRecommendationRow> homeGenreRowWithoutWatched(const HomeGenreRecommendationRow &row,
                                                                     const HomeWatchedIds &watched);

// Because-you-watched: the first three rows, each closed by its seed's recommendations when
// the seed has a TMDB id; a loading rail while nothing is known yet.
QList<HomeRail> homeBecauseYouWatchedRails(const HomeLiveOrCached<BecauseYouWatchedRow> &rows);
// Genre rows without watched titles, each closed by its genre's grid when TMDB browses it.
QList<HomeRail> homeGenreRails(const HomeLiveOrCached<HomeGenreRecommendationRow> &rows, const HomeWatchedIds &watched);
// The first 18 matched trending shows, closed by the trending series grid.
std::optional<HomeRail> homeTrendingSeriesRail(const HomeLiveOrCached<MatchedTrendingShow> &shows);
// Newest films and shows taken in turn, all of them; none when both are empty.
std::optional<HomeRail> homeNewArrivalsRail(const QList<Movie> &movies, const QList<Series> &series);
// Favourite films, then favourite shows; none when both are empty.
std::optional<HomeRail> homeFavoritesRail(const QList<Movie> &movies, const QList<Series> &series);
// The first 15 favourite channels and the card that leads to the live screen's favourites.
std::optional<HomeRail> homeFavoriteChannelsRail(const QList<StreamItem> &channels);

} // namespace tavoro
