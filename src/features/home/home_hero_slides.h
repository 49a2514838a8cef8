// What the home hero shows: the decision between the playlist and catalogue callouts, the
// matched trending slides, the saved ones, TMDB's trending list and, when that fails too, the
// catalogue's own picks; the slides themselves and the player location of a slide's film.
#pragma once

#include "core/catalog_state/watch_history_notifier.h"
#include "core/discovery/trending_match.h"
#include "core/models/movie.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro {

namespace homehero {
constexpr int kTmdbSlides = 8;
constexpr int kCatalogSlides = 8;
constexpr int kMinSlides = 18;
constexpr double kThumbGap = 14;
// a film watched this far counts as finished: its hero button starts it again
constexpr double kFinishedProgress = 0.95;
} // namespace homehero

enum class HomeHeroChoice { loading, noPlaylist, noMovies, noMatch, matched, saved, tmdb, catalog };

// One cell as the hero reads it.
struct HeroCellState {
    bool loading{false};
    bool error{false};
    bool hasValue{false};
    bool settledFalse() const { return hasValue && !loading && !error; }
};

struct HomeHeroInputs {
    bool hasCredential{false};
    // the movie catalogue file exists (a settled false only counts when not refreshing)
    std::optional<bool> moviesOnDisk;
    bool refreshing{false};
    std::optional<bool> hasMovies;
    HeroCellState matched;
    qsizetype matchedCount{0};
    HeroCellState saved;
    qsizetype savedCount{0};
    bool coldWindowOpen{false};
    HeroCellState tmdb;
    qsizetype tmdbCount{0};
    HeroCellState catalog;
    qsizetype catalogCount{0};
};

// The first rule that applies. A TMDB list that fails or is empty falls to the catalogue's
// picks, and those to the no-match slot, so the hero never waits on a failure.
HomeHeroChoice chooseHomeHero(const HomeHeroInputs &in);

// Slides: at least 18, one more than the thumbnails across the window.
int homeHeroSlideCount(double windowWidth, double thumbWidth);
double desktopHomeHeroHeight(double windowHeight);
// {width, height} of a strip thumbnail
QSizeF desktopHeroThumbSize(double heroHeight);

// The resume position of the first history entry of the film; 0 when none, and 0 for a film
// watched to its end (its button starts it again rather than at its credits).
qint64 movieResumePositionMs(const WatchHistoryEntries &history, qint64 streamId);
// "/player/movie/<id>?ext=&title=&poster=&resume="
QString homeHeroPlayLocation(const Movie &movie, const std::optional<QString> &poster, qint64 resumeMs);

// Slide maps as the hero view reads them: id, backdropUrl, posterUrl, title, overview, rating,
// rank, year, genreKey (a message key), duration, preparing, kind ("matched", "tmdb", "catalog"), playLocation,
// detail.
QVariantList matchedHeroSlides(const QList<MatchedTrendingMovie> &movies, int count, const WatchHistoryEntries &history);
QVariantList tmdbHeroSlides(const QList<TmdbMovie> &movies, bool preparing);
QVariantList catalogHeroSlides(const QList<Movie> &movies, const WatchHistoryEntries &history);
// The details a movie detail page shows of a catalogue film (with TMDB's when known).
QVariantMap movieDetailMap(const Movie &movie, const TmdbMovie *tmdb, const QString &playLocation);

std::optional<QString> homeHeroYear(const std::optional<QString> &text);

} // namespace tavoro
