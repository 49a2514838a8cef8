/*
 * Decides what the home hero shows and builds the slide maps for it. chooseHomeHero reduces the
 * states and counts of the hero's cells to one choice, and one of the three slide builders then
 * makes the maps for matched, TMDB or catalogue films. The builders for films the playlist holds
 * also look up the resume position in the watch history, put it into the play location and attach
 * a detail map. Nothing here changes shared state, so equal inputs give equal slides.
 */
#include "home_hero_slides.h"

#include "core/history/watch_history_store.h"
#include "core/library/movie_detail_facts.h"
#include "core/models/display_labels.h"
#include "core/models/loose_values.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"

#include <QHash>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

QString slideText(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// A null, empty or blank extension becomes "mp4", and " mkv " becomes "mkv", so the player
// location gets a non-empty one.
QString extensionOf(const Movie &movie)
{
    const QString ext = movie.containerExtension.value_or(QString()).trimmed();
    return ext.isEmpty() ? QStringLiteral("mp4") : ext;
}

// The message key of a TMDB movie genre id ("" for one without a label).
QString genreKeyOf(const QList<qint64> &ids)
{
    static const QHash<qint64, QString> keys = {
        {28, "tmdbGenreAction"},     {12, "tmdbGenreAdventure"}, {16, "tmdbGenreAnimation"},      {35, "tmdbGenreComedy"},
        {80, "tmdbGenreCrime"},      {99, "tmdbGenreDocumentary"}, {18, "tmdbGenreDrama"},        {10751, "tmdbGenreFamily"},
        {14, "tmdbGenreFantasy"},    {36, "tmdbGenreHistory"},   {27, "tmdbGenreHorror"},         {10402, "tmdbGenreMusic"},
        {9648, "tmdbGenreMystery"},  {10749, "tmdbGenreRomance"}, {878, "tmdbGenreScienceFiction"}, {53, "tmdbGenreThriller"},
        {10752, "tmdbGenreWar"},     {37, "tmdbGenreWestern"},   {10770, "tmdbGenreTvMovie"},
    };
    // Only the first id counts: {28, 12} gives the action key, and {1, 28} gives an empty string
    // because 1 is not in the table.
    return ids.isEmpty() ? QString() : keys.value(ids.first());
}

// The fields all three slide kinds share. tmdbHeroSlides later replaces "preparing" by inserting
// the same key again.
QVariantMap slideBase(const QString &id, int rank)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("rank"), rank}, {QStringLiteral("preparing"), false}};
}

} // namespace

// The order of the rules matters: the callouts about the playlist come first, then slides that
// already exist, and only then the fallbacks and the waiting state.
HomeHeroChoice chooseHomeHero(const HomeHeroInputs &in)
{
    if (!in.hasCredential)
        return HomeHeroChoice::noPlaylist;
    // moviesOnDisk is optional, and an empty optional does not equal false, so an unknown answer
    // passes on to the next rule. The same holds for hasMovies below.
    if (in.moviesOnDisk == false && !in.refreshing)
        return HomeHeroChoice::noMovies;
    if (in.hasMovies == false)
        return HomeHeroChoice::noMatch;
    // The count alone decides, not the cell's state, so slides stay up while the matched cell
    // reloads.
    if (in.matchedCount > 0)
        return HomeHeroChoice::matched;
    if (in.savedCount > 0)
        return HomeHeroChoice::saved;
    // Settled here means only "not loading": a saved cell that failed counts too, so its error
    // cannot hold the hero back.
    const bool savedSettled = !in.saved.loading;
    // There are two ways into the fallback. A failed match needs only the saved cell to settle; a
    // match that loaded with nothing also needs the cold window to be open. With the window
    // closed, that second case ends in noMatch below.
    const bool fallback = (in.matched.error && savedSettled)
                          || (in.matched.hasValue && !in.matched.loading && savedSettled && in.coldWindowOpen);
    if (fallback) {
        if (in.tmdbCount > 0)
            return HomeHeroChoice::tmdb;
        // Only a first load waits. A TMDB cell that reloads over an empty list moves on to the
        // catalogue's picks.
        if (in.tmdb.loading && !in.tmdb.hasValue)
            return HomeHeroChoice::loading;
        // TMDB failed or has nothing this week: the catalogue's own picks
        if (in.catalogCount > 0)
            return HomeHeroChoice::catalog;
        if (in.catalog.loading)
            return HomeHeroChoice::loading;
        return HomeHeroChoice::noMatch;
    }
    if (in.matched.hasValue && !in.matched.loading && savedSettled)
        return HomeHeroChoice::noMatch;
    return HomeHeroChoice::loading;
}

// With 120 wide thumbnails and a gap of 14, a window of 2560 needs ceil(2560 / 134) = 20, so 21
// slides; a window of 1920 gives 16, which the minimum raises to 18.
int homeHeroSlideCount(double windowWidth, double thumbWidth)
{
    const int across = int(std::ceil(windowWidth / (thumbWidth + homehero::kThumbGap))) + 1;
    return std::max(homehero::kMinSlides, across);
}

// Four fifths of the window within fixed bounds: 900 gives 720, anything below 625 gives 500 and
// anything above 1200 gives 960.
double desktopHomeHeroHeight(double windowHeight)
{
    return std::clamp(0.8 * windowHeight, 500.0, 960.0);
}

// Keeps the 2:3 shape of a poster by deriving the width from the clamped height: a hero of 720
// gives a height of 136.8 and a width of 91.2.
QSizeF desktopHeroThumbSize(double heroHeight)
{
    const double h = std::clamp(0.19 * heroHeight, 112.0, 170.0);
    return {h * 2.0 / 3.0, h};
}

// The first matching entry decides and later ones for the same film are not looked at, so the
// order of the history matters.
qint64 movieResumePositionMs(const WatchHistoryEntries &history, qint64 streamId)
{
    for (const QVariantMap &entry : history) {
        const QString type = entry.value(historyfield::type).toString();
        if (type != u"movie" || readIntValue(entry.value(historyfield::id)) != streamId)
            continue;
        const qint64 position = qint64(readDoubleValue(entry.value(historyfield::lastPositionMs)));
        const double progress = readDoubleValue(entry.value(historyfield::progress));
        const qint64 duration = readIntValue(entry.value(historyfield::durationMs));
        // A duration of 0 means it is not known, so only the progress can mark such a film as
        // finished. A progress of 0.96 starts the film again, while 0.5 keeps the stored position.
        if (progress >= homehero::kFinishedProgress || (duration > 0 && position >= duration))
            return 0;
        return std::max<qint64>(0, position);
    }
    return 0;
}

// Passes the catalogue's own name as the title, also for a slide that shows TMDB's title.
QString homeHeroPlayLocation(const Movie &movie, const std::optional<QString> &poster, qint64 resumeMs)
{
    return moviePlayerLocation(movie.streamId, extensionOf(movie), movie.name, slideText(poster), resumeMs);
}

// Takes the first four characters of the trimmed text if they parse as a number: "2019-07-12"
// gives "2019", while "n/a" and "unknown" give none.
std::optional<QString> homeHeroYear(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString t = value->trimmed();
    if (t.size() < 4)
        return std::nullopt;
    bool ok = false;
    t.left(4).toInt(&ok);
    return ok ? std::optional<QString>(t.left(4)) : std::nullopt;
}

// tmdb may be null, and then the catalogue's fields fill the map. With a TMDB film, an empty title
// or overview still falls back to the catalogue's, and genres, cast and director come from the
// catalogue either way. HomeScreenViewModel finds the slide's film again by the "id" stored here.
QVariantMap movieDetailMap(const Movie &movie, const TmdbMovie *tmdb, const QString &playLocation)
{
    QVariantMap detail;
    detail.insert(QStringLiteral("id"), movie.streamId);
    detail.insert(QStringLiteral("title"), tmdb && !tmdb->title.isEmpty() ? tmdb->title : movie.name);
    detail.insert(QStringLiteral("sourceName"), movie.name);
    detail.insert(QStringLiteral("poster"), slideText(cleanArtworkUrl(tmdb ? tmdb->posterUrl() : movie.streamIcon)));
    detail.insert(QStringLiteral("backdrop"), slideText(cleanArtworkUrl(tmdb ? tmdb->backdropUrl() : movie.backdrop.toOptional())));
    detail.insert(QStringLiteral("overview"), tmdb && !tmdb->overview.isEmpty() ? tmdb->overview : slideText(movie.plot));
    std::optional<QString> year = homeHeroYear(tmdb && tmdb->releaseDate ? tmdb->releaseDate : movie.releaseDate.toOptional());
    // The separate year field is the last resort, when the chosen release date is absent or does
    // not start with a year.
    if (!year)
        year = homeHeroYear(movie.year);
    detail.insert(QStringLiteral("year"), slideText(year));
    const double rating = tmdb && tmdb->voteAverage > 0 ? tmdb->voteAverage : movie.rating.value_or(0);
    // A rating of 7.46 shows as "7.5"; 0 stands for no rating and becomes an empty string.
    detail.insert(QStringLiteral("rating"), rating > 0 ? QString::number(rating, 'f', 1) : QString());
    detail.insert(QStringLiteral("genres"), slideText(movie.genre));
    detail.insert(QStringLiteral("cast"), slideText(movie.cast));
    detail.insert(QStringLiteral("director"), slideText(movie.director));
    detail.insert(QStringLiteral("playLocation"), playLocation);
    return detail;
}

// Gives at most count slides, in list order, with ranks from 1. Each pairs TMDB's texts and
// artwork with the playlist's film, whose stream id names the slide and finds its resume position.
QVariantList matchedHeroSlides(const QList<MatchedTrendingMovie> &movies, int count, const WatchHistoryEntries &history)
{
    QVariantList out;
    const int n = std::min<int>(count, int(movies.size()));
    for (int i = 0; i < n; ++i) {
        const MatchedTrendingMovie &m = movies.at(i);
        QVariantMap slide = slideBase(QStringLiteral("matched_") + QString::number(m.iptv.streamId), i + 1);
        const std::optional<QString> poster = cleanArtworkUrl(m.tmdb.posterUrl()) ? cleanArtworkUrl(m.tmdb.posterUrl())
                                                                                   : cleanArtworkUrl(m.iptv.streamIcon);
        slide.insert(QStringLiteral("kind"), QStringLiteral("matched"));
        slide.insert(QStringLiteral("backdropUrl"), slideText(tmdbBackdropTrendingHeroUrl(m.tmdb.backdropUrl())));
        slide.insert(QStringLiteral("posterUrl"), slideText(poster));
        slide.insert(QStringLiteral("title"), m.tmdb.title.isEmpty() ? m.iptv.name : m.tmdb.title);
        slide.insert(QStringLiteral("overview"), m.tmdb.overview);
        slide.insert(QStringLiteral("rating"), m.tmdb.voteAverage);
        const std::optional<QString> date = m.tmdb.releaseDate ? m.tmdb.releaseDate
                                                               : (m.iptv.releaseDate ? m.iptv.releaseDate.toOptional() : m.iptv.year);
        slide.insert(QStringLiteral("year"), slideText(homeHeroYear(date)));
        slide.insert(QStringLiteral("genreKey"), genreKeyOf(m.tmdb.genreIds));
        slide.insert(QStringLiteral("duration"), slideText(m.iptv.duration));
        const QString play = homeHeroPlayLocation(m.iptv, poster, movieResumePositionMs(history, m.iptv.streamId));
        slide.insert(QStringLiteral("playLocation"), play);
        slide.insert(QStringLiteral("detail"), movieDetailMap(m.iptv, &m.tmdb, play));
        out.append(slide);
    }
    return out;
}

// These films have no playlist entry behind them, so the slides carry no play location, duration
// or detail map.
QVariantList tmdbHeroSlides(const QList<TmdbMovie> &movies, bool preparing)
{
    QVariantList out;
    for (int i = 0; i < std::min<int>(homehero::kTmdbSlides, int(movies.size())); ++i) {
        const TmdbMovie &m = movies.at(i);
        // The view model cuts the five characters of "tmdb_" off this id to build the hero key, so
        // the prefix and that cut must change together.
        QVariantMap slide = slideBase(QStringLiteral("tmdb_") + QString::number(m.id), i + 1);
        slide.insert(QStringLiteral("kind"), QStringLiteral("tmdb"));
        slide.insert(QStringLiteral("backdropUrl"), slideText(tmdbBackdropTrendingHeroUrl(m.backdropUrl())));
        slide.insert(QStringLiteral("posterUrl"), slideText(cleanArtworkUrl(m.posterUrl())));
        slide.insert(QStringLiteral("title"), m.title);
        slide.insert(QStringLiteral("overview"), m.overview);
        slide.insert(QStringLiteral("rating"), m.voteAverage);
        slide.insert(QStringLiteral("year"), slideText(homeHeroYear(m.releaseDate)));
        slide.insert(QStringLiteral("genreKey"), genreKeyOf(m.genreIds));
        slide.insert(QStringLiteral("preparing"), preparing);
        out.append(slide);
    }
    return out;
}

// Uses the playlist's data alone: the genre key stays empty because there are no TMDB genre ids,
// and a missing rating becomes 0.
QVariantList catalogHeroSlides(const QList<Movie> &movies, const WatchHistoryEntries &history)
{
    QVariantList out;
    for (const Movie &movie : movies) {
        if (out.size() >= homehero::kCatalogSlides)
            break;
        const std::optional<QString> poster = cleanArtworkUrl(movie.streamIcon);
        QVariantMap slide = slideBase(QStringLiteral("catalog_") + QString::number(movie.streamId), int(out.size()) + 1);
        slide.insert(QStringLiteral("kind"), QStringLiteral("catalog"));
        slide.insert(QStringLiteral("backdropUrl"), slideText(cleanArtworkUrl(movie.backdrop)));
        slide.insert(QStringLiteral("posterUrl"), slideText(poster));
        slide.insert(QStringLiteral("title"), movie.name);
        slide.insert(QStringLiteral("overview"), slideText(movie.plot));
        slide.insert(QStringLiteral("rating"), movie.rating.value_or(0));
        slide.insert(QStringLiteral("year"), slideText(homeHeroYear(movie.releaseDate ? movie.releaseDate.toOptional() : movie.year)));
        slide.insert(QStringLiteral("genreKey"), QString());
        slide.insert(QStringLiteral("duration"), slideText(movie.duration));
        const QString play = homeHeroPlayLocation(movie, poster, movieResumePositionMs(history, movie.streamId));
        slide.insert(QStringLiteral("playLocation"), play);
        slide.insert(QStringLiteral("detail"), movieDetailMap(movie, nullptr, play));
        out.append(slide);
    }
    return out;
}

} // namespace tavoro
