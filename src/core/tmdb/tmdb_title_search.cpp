// searchMovie and searchShow: query variants, scoring, the release check and damaged labels.
#include "tmdb_match.h"
#include "tmdb_service_state.h"

#include "core/catalog/catalog_added_date.h"
#include "core/models/title_normalization.h"

#include <cmath>
#include <limits>

namespace tavoro {

namespace {

// The default score of minus infinity lets a film found by a second search win in searchMovieWith
// when the first found none.
struct MovieSearchOutcome {
    std::optional<TmdbMovie> movie;
    bool reliable{false};
    double score{-std::numeric_limits<double>::infinity()};
};

// query holds the normalized variant that found the film, so that its title can later be scored
// again against that same text.
struct MovieCandidate {
    TmdbMovie movie;
    QString query;
    double score{0};
};

// Without a language the transport falls back to the service's own. Request failures are not
// caught here and reach the caller of searchMovie.
QCoro::Task<QList<TmdbMovie>> searchMoviePage(TmdbState state, QString query, std::optional<QString> language)
{
    const QJsonObject answer = co_await tmdbtransport::get(
        state, QStringLiteral("/search/movie"),
        {{QStringLiteral("query"), query}, {QStringLiteral("include_adult"), QStringLiteral("false")}}, language);
    co_return tmdbMoviesFrom(answer);
}

QCoro::Task<QList<TmdbShow>> searchShowPage(TmdbState state, QString query)
{
    const QJsonObject answer = co_await tmdbtransport::get(state, QStringLiteral("/search/tv"), {{QStringLiteral("query"), query}});
    co_return tmdbShowsFrom(answer);
}

bool lateFor(const std::optional<QDateTime> &onlineSince, const std::optional<QString> &releaseDate)
{
    return tmdbReleasedLongAfter(onlineSince, releaseDate);
}

// Fallback for labels that the ordinary search cannot find. It sends up to two probe queries in
// order and returns the pick of the first probe that has one, so the short probe costs a request
// only when the earlier one gave no match.
QCoro::Task<std::optional<TmdbMovie>> searchDamagedMovieLabel(TmdbState state, QString query, std::optional<QString> language,
                                                              std::optional<QDateTime> onlineSince, std::optional<int> year)
{
    const QString label = _normalizeForMatch(query);
    const QString cleaned = _cleanSearchQuery(query);
    QStringList probes;
    // Either probe may be absent. With neither, no request is sent and the result is empty.
    if (const auto probe = damagedLabelProbeQuery(cleaned))
        probes.append(*probe);
    if (const auto shortProbe = damagedLabelShortProbeQuery(cleaned))
        probes.append(*shortProbe);
    for (const QString &probe : probes) {
        const QList<TmdbMovie> results = co_await searchMoviePage(state, probe, language);
        std::optional<TmdbMovie> pick;
        bool pickLate = false;
        double pickRatio = 0;
        for (const TmdbMovie &movie : results) {
            const auto released = _extractYear(movie.releaseDate);
            // One year of difference is tolerated: for 2019, films of 2018 to 2020 stay and one of
            // 2021 is dropped. If either year is unknown, the film stays.
            if (year && released && std::abs(*year - *released) > 1)
                continue;
            const bool late = lateFor(onlineSince, movie.releaseDate);
            QStringList texts{movie.title};
            if (movie.originalTitle && *movie.originalTitle != movie.title)
                texts.append(*movie.originalTitle);
            for (const QString &text : texts) {
                const QString normalized = _normalizeForMatch(text);
                if (!titleMatchesDamagedLabel(label, normalized, text))
                    continue;
                // The label is the same for the whole loop, so a higher ratio means a shorter
                // title. A label key of 8 characters gives 0.8 against a title key of 10 and 0.5
                // against one of 16.
                const double ratio = double(compactMatchKey(label).size()) / double(compactMatchKey(normalized).size());
                // Lateness outranks the ratio: an on-time film at 0.5 replaces a late one at 0.8,
                // and a late film never replaces an on-time one. On a tie the earlier result
                // stays.
                const bool replace = !pick || (pickLate && !late) || (pickLate == late && ratio > pickRatio);
                if (replace) {
                    pick = movie;
                    pickLate = late;
                    pickRatio = ratio;
                }
            }
        }
        if (pick)
            co_return pick;
    }
    co_return std::nullopt;
}

// Same probing as for films, but only the show's name is matched and there is no online date to
// rank by.
QCoro::Task<std::optional<TmdbShow>> searchDamagedShowLabel(TmdbState state, QString query, std::optional<int> year)
{
    const QString label = _normalizeForMatch(query);
    const QString cleaned = _cleanSearchQuery(query);
    QStringList probes;
    if (const auto probe = damagedLabelProbeQuery(cleaned))
        probes.append(*probe);
    if (const auto shortProbe = damagedLabelShortProbeQuery(cleaned))
        probes.append(*shortProbe);
    for (const QString &probe : probes) {
        const QList<TmdbShow> results = co_await searchShowPage(state, probe);
        std::optional<TmdbShow> pick;
        double pickRatio = 0;
        for (const TmdbShow &show : results) {
            const auto aired = _extractYear(show.firstAirDate);
            if (year && aired && std::abs(*year - *aired) > 1)
                continue;
            const QString normalized = _normalizeForMatch(show.name);
            if (!titleMatchesDamagedLabel(label, normalized, show.name))
                continue;
            const double ratio = double(compactMatchKey(label).size()) / double(compactMatchKey(normalized).size());
            if (!pick || ratio > pickRatio) {
                pick = show;
                pickRatio = ratio;
            }
        }
        if (pick)
            co_return pick;
    }
    co_return std::nullopt;
}

// Runs the query variants in one language, collects every result with its score, then checks the
// winner against the date the entry went online.
QCoro::Task<MovieSearchOutcome> searchMovieIn(TmdbState state, QString query, std::optional<QString> language,
                                              std::optional<QDateTime> onlineSince, std::optional<int> year)
{
    const double threshold = year ? tmdbmatch::reliableWithYear : tmdbmatch::reliableWithoutYear;
    QList<MovieCandidate> candidates;
    std::optional<MovieCandidate> best;
    for (const QString &variant : _movieSearchQueries(query, year)) {
        const QList<TmdbMovie> results = co_await searchMoviePage(state, variant, language);
        // An empty page cannot change best, and best is still below the threshold here, or the
        // loop would have ended earlier.
        if (results.isEmpty())
            continue;
        // Results are scored against the variant that was sent, not against the full query.
        const QString normalized = _normalizeForMatch(variant);
        for (const TmdbMovie &movie : results) {
            const double score = _scoreMovieMatch(movie, normalized, year);
            candidates.append({movie, normalized, score});
            if (!best || score > best->score)
                best = candidates.last();
        }
        // best spans all variants tried so far. Reaching the threshold saves the requests for the
        // remaining ones.
        if (best && best->score >= threshold)
            break;
    }

    // The damaged-label search runs only when no variant returned anything; weak scores do not
    // trigger it. Its pick counts as reliable, which keeps searchMovieWith from searching again in
    // the label's language.
    if (candidates.isEmpty()) {
        auto damaged = co_await searchDamagedMovieLabel(state, query, language, onlineSince, year);
        if (damaged)
            co_return MovieSearchOutcome{std::move(damaged), true, tmdbmatch::damagedLabelScore};
        co_return MovieSearchOutcome{};
    }

    // best is set here, because the first candidate added also becomes best.
    MovieCandidate pick = *best;
    if (catalogOnlineBeforeRelease(onlineSince, best->movie.releaseDate)) {
        // a film released long after the entry went online cannot be the catalogue's film
        const double floor = _titleMatchScore(best->movie, best->query);
        bool replaced = false;
        for (const MovieCandidate &candidate : candidates) {
            // Several variants can return the same film, so it is recognised by id and not offered
            // as its own replacement.
            if (candidate.movie.id == best->movie.id || lateFor(onlineSince, candidate.movie.releaseDate))
                continue;
            // A replacement may have a lower total score, but its title must match at least as
            // well as that of the film it replaces.
            if (_titleMatchScore(candidate.movie, candidate.query) < floor)
                continue;
            // The first qualifying candidate replaces the pick even with a lower score; after that
            // only higher scores do. With a best of 0.9 and alternatives of 0.6 and 0.7, the pick
            // ends at 0.7. If none qualifies, best stays.
            if (!replaced || candidate.score > pick.score) {
                pick = candidate;
                replaced = true;
            }
        }
    }
    // Reliability is judged on the final pick, so a replacement below the threshold can still lead
    // to the search in the label's language.
    co_return MovieSearchOutcome{pick.movie, pick.score >= threshold, pick.score};
}

QCoro::Task<std::optional<TmdbMovie>> searchMovieWith(TmdbState state, QString title, std::optional<QString> yearText,
                                                      std::optional<QString> labelLanguage,
                                                      std::optional<QDateTime> onlineSince)
{
    const QString query = titleForTmdbSearch(title);
    if (query.isEmpty())
        co_return std::nullopt;
    // The separate year text takes precedence; a year inside the title is used only when that
    // gives none.
    std::optional<int> year = _extractYear(yearText);
    if (!year)
        year = _extractYear(title);
    const MovieSearchOutcome first = co_await searchMovieIn(state, query, std::nullopt, onlineSince, year);
    // The second search is skipped when the first was reliable or when it would repeat the same
    // language.
    if (!first.reliable && labelLanguage && !_sameLanguage(*labelLanguage, state->language)) {
        const MovieSearchOutcome second = co_await searchMovieIn(state, query, labelLanguage, onlineSince, year);
        // On equal scores the film found in the service's language stays.
        if (second.movie)
            co_return second.score > first.score ? second.movie : first.movie;
    }
    co_return first.movie;
}

// Unlike films, shows get one query and no threshold: the best-scored result is returned however
// low its score is.
QCoro::Task<std::optional<TmdbShow>> searchShowWith(TmdbState state, QString title, std::optional<QString> preferredYear)
{
    const QString query = titleForTmdbSearch(title);
    if (query.isEmpty())
        co_return std::nullopt;
    std::optional<int> year = _extractYear(preferredYear);
    if (!year)
        year = _extractYear(title);
    const QList<TmdbShow> results = co_await searchShowPage(state, query);
    if (results.isEmpty())
        co_return co_await searchDamagedShowLabel(state, query, year);
    const QString normalized = _normalizeForMatch(query);
    std::optional<TmdbShow> best;
    double bestScore = 0;
    for (const TmdbShow &show : results) {
        const double score = _scoreShowMatch(show, normalized, year);
        // Testing for an empty best first lets the first show in even if its score is zero or
        // less.
        if (!best || score > bestScore) {
            best = show;
            bestScore = score;
        }
    }
    co_return best;
}

} // namespace

// Not a coroutine itself: the state is passed by value into the free coroutine, so the task keeps
// it alive even if this handle is destroyed before the task ends.
QCoro::Task<std::optional<TmdbMovie>> TmdbService::searchMovie(QString title, std::optional<QString> yearText,
                                                               std::optional<QString> labelLanguage,
                                                               std::optional<QDateTime> onlineSince) const
{
    return searchMovieWith(m_state, std::move(title), std::move(yearText), std::move(labelLanguage), std::move(onlineSince));
}

QCoro::Task<std::optional<TmdbShow>> TmdbService::searchShow(QString title, std::optional<QString> preferredYear) const
{
    return searchShowWith(m_state, std::move(title), std::move(preferredYear));
}

} // namespace tavoro
