/*
 * Turns the values of the home cells into rails: each builder takes lists already read, makes
 * cards from catalogue items and, where it applies, lets TMDB's texts and artwork replace the
 * catalogue's. A section without content gives no rail, or a loading one where the builder is told
 * that its cells still load. Several rails end in a closing card that leads on to a fuller list.
 * Rail keys must stay unique on the page, since HomeRailsModel finds rows and card models by them.
 */
#include "home_rail_sections.h"

#include "core/discovery/discovery_genre_families.h"
#include "core/models/display_labels.h"

namespace tavoro {

namespace {

// The braces follow the field order of HomeRail: key, title key, title argument, loading, shape,
// cards.
HomeRail catalogRail(const QString &key, const QString &titleKey, const QString &titleArg = {})
{
    return HomeRail{key, titleKey, titleArg, false, QStringLiteral("catalog"), {}};
}

HomeRail loadingRail(const QString &key, const QString &titleKey)
{
    return HomeRail{key, titleKey, {}, true, QStringLiteral("catalog"), {}};
}

// Starts from the playlist film's card, so everything not replaced below still belongs to the
// playable title. TMDB's poster and title replace the card's only when present, but the subtitle
// is rebuilt from TMDB's score and year even if that leaves it empty.
HomeCard tmdbMovieCard(const MatchedRecommendedMovie &m)
{
    HomeCard card = homeMovieCard(m.iptv);
    if (const auto poster = m.tmdb.posterUrl())
        card.posterUrl = *poster;
    if (!m.tmdb.title.isEmpty())
        card.title = m.tmdb.title;
    card.subtitle = mediaCardSubtitle(m.tmdb.voteAverage, mediaCardYear({m.tmdb.releaseDate})).value_or(QString());
    return card;
}

HomeCard tmdbShowCard(const TmdbShow &tmdb, const Series &series)
{
    HomeCard card = homeSeriesCard(series);
    if (const auto poster = tmdb.posterUrl())
        card.posterUrl = *poster;
    if (!tmdb.name.isEmpty())
        card.title = tmdb.name;
    card.subtitle = mediaCardSubtitle(tmdb.voteAverage, mediaCardYear({tmdb.firstAirDate})).value_or(QString());
    return card;
}

// the history keeps its ids as numbers; anything else names no title
std::optional<qint64> historyNumber(const QVariant &value)
{
    // A number held as text gives none and its entry is passed over. Doubles are accepted and cut
    // to whole numbers.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double: return qint64(value.toDouble());
    default: return std::nullopt;
    }
}

} // namespace

// Films and series go into separate sets, so watching film 42 does not drop series 42. A series
// entry counts by its "seriesId", not by its "id"; entries of other types are ignored.
HomeWatchedIds HomeWatchedIds::of(const QList<QVariantMap> &history)
{
    HomeWatchedIds ids;
    for (const QVariantMap &entry : history) {
        const QString type = entry.value(QStringLiteral("type")).toString();
        if (type == u"movie") {
            if (const auto id = historyNumber(entry.value(QStringLiteral("id"))))
                ids.movieIds.insert(*id);
        } else if (type == u"series") {
            if (const auto id = historyNumber(entry.value(QStringLiteral("seriesId"))))
                ids.seriesIds.insert(*id);
        }
    }
    return ids;
}

// Works on a copy and filters only the list that matches the row's kind. An empty result means the
// whole row should go, which spares the caller a rail without cards.
std::optional<HomeGenreRecommendationRow> homeGenreRowWithoutWatched(const HomeGenreRecommendationRow &row,
                                                                     const HomeWatchedIds &watched)
{
    HomeGenreRecommendationRow out = row;
    if (row.kind == HomeGenreRecommendationKind::series) {
        out.series.removeIf([&watched](const Series &s) { return watched.seriesIds.contains(s.seriesId); });
        if (out.series.isEmpty())
            return std::nullopt;
    } else {
        out.movies.removeIf([&watched](const Movie &m) { return watched.movieIds.contains(m.streamId); });
        if (out.movies.isEmpty())
            return std::nullopt;
    }
    return out;
}

QList<HomeRail> homeBecauseYouWatchedRails(const HomeLiveOrCached<BecauseYouWatchedRow> &rows)
{
    QList<HomeRail> rails;
    if (rows.list.isEmpty()) {
        // This placeholder has its own key and a title without an argument, because no watched
        // title is known yet.
        if (rows.loading)
            rails.append(loadingRail(QStringLiteral("because-loading"), QStringLiteral("pageSectionBecauseYouWatched")));
        return rails;
    }
    int n = 0;
    // The cut to three comes before empty rows are dropped, so a dropped row is not replaced by
    // the fourth.
    for (const BecauseYouWatchedRow &row : rows.list.mid(0, homerails::kBecauseYouWatchedRows)) {
        // The number follows the row's position, not the count of rails made: if the first row has
        // no cards, the second still gets "because-1".
        HomeRail rail = catalogRail(QStringLiteral("because-") + QString::number(n++), QStringLiteral("becauseYouWatched"), row.watchedTitle);
        if (!row.movies.isEmpty()) {
            for (const MatchedRecommendedMovie &m : row.movies)
                rail.cards.append(tmdbMovieCard(m));
        } else {
            for (const MatchedRecommendedShow &s : row.shows)
                rail.cards.append(tmdbShowCard(s.tmdb, s.iptv));
        }
        // Checked before the closing card is added; afterwards the list would not be empty, and a
        // rail with only that card would appear.
        if (rail.cards.isEmpty())
            continue;
        // The closing card opens recommendations for the seed, so it needs an id of at least 1.
        // Without one, the rail simply ends with its last title.
        if (row.seedTmdbId && *row.seedTmdbId >= 1) {
            HomeRailClosing closing;
            closing.action = HomeRailClosing::Action::recommendations;
            closing.kind = row.movies.isEmpty() ? DiscoveryContentKind::series : DiscoveryContentKind::movie;
            closing.seed = {row.watchedTitle, *row.seedTmdbId};
            rail.cards.append(homeClosingCard(rail.key + QStringLiteral("-more"), row.watchedTitle, closing));
        }
        rails.append(rail);
    }
    return rails;
}

// Loading is looked at only when there are no rows at all. Rows that lose all their titles to the
// watched filter give no rail and no placeholder.
QList<HomeRail> homeGenreRails(const HomeLiveOrCached<HomeGenreRecommendationRow> &rows, const HomeWatchedIds &watched)
{
    QList<HomeRail> rails;
    if (rows.list.isEmpty()) {
        if (rows.loading)
            rails.append(loadingRail(QStringLiteral("genre-loading"), QStringLiteral("pageSectionGenreRows")));
        return rails;
    }
    for (const HomeGenreRecommendationRow &whole : rows.list) {
        const std::optional<HomeGenreRecommendationRow> row = homeGenreRowWithoutWatched(whole, watched);
        if (!row)
            continue;
        const bool movies = row->kind == HomeGenreRecommendationKind::movie;
        // The "m-" or "s-" keeps the film and series rails of one genre family apart, as in
        // "genre-m-" and "genre-s-" before the same family key.
        HomeRail rail = catalogRail(QStringLiteral("genre-") + (movies ? QStringLiteral("m-") : QStringLiteral("s-")) + row->score.familyKey,
                                    homeGenreRailTitleKey(movies, row->score.score), row->score.label);
        for (const Movie &m : row->movies)
            rail.cards.append(homeMovieCard(m));
        for (const Series &s : row->series)
            rail.cards.append(homeSeriesCard(s));
        const DiscoveryContentKind kind = movies ? DiscoveryContentKind::movie : DiscoveryContentKind::series;
        // Not every family has a browse id for the kind; a rail without one gets no closing card.
        if (const auto genreId = tmdbBrowseGenreIdForFamily(row->score.familyKey, kind)) {
            HomeRailClosing closing;
            closing.action = HomeRailClosing::Action::genre;
            closing.kind = kind;
            closing.genreId = *genreId;
            rail.cards.append(homeClosingCard(rail.key + QStringLiteral("-more"), row->score.label, closing));
        }
        rails.append(rail);
    }
    return rails;
}

std::optional<HomeRail> homeTrendingSeriesRail(const HomeLiveOrCached<MatchedTrendingShow> &shows)
{
    HomeRail rail = catalogRail(QStringLiteral("trendingSeries"), QStringLiteral("trendingSeries"));
    if (shows.list.isEmpty()) {
        if (!shows.loading)
            return std::nullopt;
        // The loading rail uses the same key as the finished one, so the row stays in place when
        // the shows arrive.
        rail.loading = true;
        return rail;
    }
    for (const MatchedTrendingShow &show : shows.list.mid(0, homerails::kTrendingSeriesCards))
        rail.cards.append(tmdbShowCard(show.tmdb, show.iptv));
    rail.cards.append(homeClosingCard(QStringLiteral("trending-more"), QString(), HomeRailClosing{}));
    return rail;
}

// Takes a film, then a show, until both lists run out: two films and three shows give film, show,
// film, show, show.
std::optional<HomeRail> homeNewArrivalsRail(const QList<Movie> &movies, const QList<Series> &series)
{
    if (movies.isEmpty() && series.isEmpty())
        return std::nullopt;
    HomeRail rail = catalogRail(QStringLiteral("newArrivals"), QStringLiteral("newArrivals"));
    for (qsizetype i = 0; i < std::max(movies.size(), series.size()); ++i) {
        if (i < movies.size())
            rail.cards.append(homeMovieCard(movies.at(i)));
        if (i < series.size())
            rail.cards.append(homeSeriesCard(series.at(i)));
    }
    return rail;
}

std::optional<HomeRail> homeFavoritesRail(const QList<Movie> &movies, const QList<Series> &series)
{
    if (movies.isEmpty() && series.isEmpty())
        return std::nullopt;
    HomeRail rail = catalogRail(QStringLiteral("favorites"), QStringLiteral("favorites"));
    for (const Movie &m : movies)
        rail.cards.append(homeMovieCard(m));
    for (const Series &s : series)
        rail.cards.append(homeSeriesCard(s));
    return rail;
}

std::optional<HomeRail> homeFavoriteChannelsRail(const QList<StreamItem> &channels)
{
    if (channels.isEmpty())
        return std::nullopt;
    // the catalogue's card size: a channel's logo stands whole in a poster-sized card
    HomeRail rail = catalogRail(QStringLiteral("favoriteChannels"), QStringLiteral("liveDiscoveryFavorites"));
    for (const StreamItem &channel : channels.mid(0, homerails::kFavoriteChannels)) {
        HomeCard card = homeLiveCard(channel);
        // A favourite channel's card shows no second line, so whatever homeLiveCard put there is
        // removed.
        card.subtitle.clear();
        rail.cards.append(card);
    }
    HomeRailClosing closing;
    closing.action = HomeRailClosing::Action::manageFavorites;
    // Tells the closing card whether channels were left out: 20 favourites give 15 cards and true,
    // while exactly 15 give false.
    closing.cut = channels.size() > homerails::kFavoriteChannels;
    rail.cards.append(homeClosingCard(QStringLiteral("manage-favorite-channels"), QString(), closing));
    return rail;
}

} // namespace tavoro
