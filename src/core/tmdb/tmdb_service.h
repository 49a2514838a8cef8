// TmdbService: the only client of TMDB (API v3). Owns request building, the key and language
// parameters, the 8 s limit, one resend after a rejected key, rate-limit pauses, the split of
// failures into "TMDB unavailable" and plain errors, and failure reports. Immutable: a new key
// or language makes a new service. A cheap handle; copies share one state.
#pragma once

#include "core/models/tmdb_title.h"
#include "framework/http_client.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro {

namespace tmdb {
inline constexpr auto defaultApiBase = "https://api.themoviedb.org/3";
inline constexpr auto placeholderKey = "your_key_here";
inline constexpr auto keyUnavailableMessage = "TMDB API key unavailable";
inline constexpr std::chrono::milliseconds requestTimeout{8000};
inline constexpr qsizetype backgroundSeasonChars = 51200;
inline constexpr int creditsKept = 15;
// A Retry-After longer than this is not waited for: the caller's outage retry takes over.
inline constexpr std::chrono::milliseconds longestRateLimitWait{10000};
inline constexpr std::chrono::milliseconds defaultRateLimitWait{1000};
} // namespace tmdb

// TMDB cannot be used right now: no key, key refused, rate limit, time-out, server or network
// failure. Callers treat it apart from every other failure (cells retry after an outage).
class TmdbUnavailableException : public std::runtime_error {
public:
    explicit TmdbUnavailableException(const QString &message, std::exception_ptr cause = nullptr);
    const QString &message() const { return m_message; }
    const std::exception_ptr &cause() const { return m_cause; }

private:
    QString m_message;
    std::exception_ptr m_cause;
};

// A plain TMDB failure (for example a 404): "TMDB error <status>: <body>".
class TmdbError : public std::runtime_error {
public:
    TmdbError(int status, const QString &message);
    int status() const { return m_status; }

private:
    int m_status;
};

struct MovieTranslationInfo {
    QString iso6391;
    std::optional<QString> iso31661;
    QString title;
    bool operator==(const MovieTranslationInfo &) const = default;
};

struct EpisodeTmdbMedia {
    std::optional<QString> overview;
    std::optional<QString> stillUrl;
    bool operator==(const EpisodeTmdbMedia &) const = default;
};
using SeasonEpisodeMedia = QMap<int, EpisodeTmdbMedia>;

struct TmdbDiscoverQuery {
    std::optional<int> genreId;
    QList<int> genreIds;
    std::optional<int> minVoteCount;
    int page{1};
    std::optional<QString> releasedBefore;
    QString sortBy{QStringLiteral("popularity.desc")};
    std::optional<int> year;
};

// Shared by every service of one client: a rate-limit pause holds all requests back.
struct TmdbRateLimitState {
    std::chrono::milliseconds pausedUntil{0}; // monotonic
};

struct TmdbServiceOptions {
    QUrl apiBase{QString::fromLatin1(tmdb::defaultApiBase)};
    std::chrono::milliseconds timeout{tmdb::requestTimeout};
    std::shared_ptr<TmdbRateLimitState> rateLimit{std::make_shared<TmdbRateLimitState>()};
};

// Gives a replacement key after a 401/403, or none.
using TmdbKeyRejected = std::function<QCoro::Task<std::optional<QString>>()>;

class TmdbService {
public:
    struct State;

    TmdbService(std::shared_ptr<fw::HttpClient> http, QString apiKey, QString language, TmdbKeyRejected onKeyRejected = {},
                TmdbServiceOptions options = {});

    const QString &language() const;
    bool hasUsableKey() const;

    // ---- endpoints (see each for what failures become)
    QCoro::Task<std::optional<TmdbMovie>> getMovieById(qint64 id) const;
    QCoro::Task<std::optional<TmdbShow>> getShowById(qint64 id) const;
    QCoro::Task<std::optional<QList<QJsonObject>>> getMovieCredits(qint64 id) const;
    QCoro::Task<std::optional<QList<QJsonObject>>> getShowCredits(qint64 id) const;
    QCoro::Task<QList<MovieTranslationInfo>> getMovieTranslations(qint64 id) const;
    QCoro::Task<QList<MovieTranslationInfo>> getShowTranslations(qint64 id) const;
    QCoro::Task<SeasonEpisodeMedia> getTvSeasonEpisodes(qint64 tvId, int season) const;
    QCoro::Task<QList<TmdbMovie>> getTrendingMoviesPage(int page, std::optional<QString> language = std::nullopt) const;
    QCoro::Task<QList<TmdbMovie>> getTrendingMovies(int count, std::optional<QString> language = std::nullopt) const;
    QCoro::Task<QList<TmdbShow>> getTrendingShowsPage(int page) const;
    QCoro::Task<QList<TmdbShow>> getTrendingShows() const;
    QCoro::Task<QList<TmdbMovie>> discoverMovies(TmdbDiscoverQuery query = {}) const;
    QCoro::Task<QList<TmdbShow>> discoverShows(TmdbDiscoverQuery query = {}) const;
    QCoro::Task<QMap<int, QString>> movieGenres() const;
    QCoro::Task<QMap<int, QString>> showGenres() const;
    QCoro::Task<QList<TmdbMovie>> getMovieRecommendations(qint64 id, int page = 1) const;
    QCoro::Task<QList<TmdbMovie>> getMovieSimilar(qint64 id) const;
    QCoro::Task<QList<TmdbShow>> getTvRecommendations(qint64 id, int page = 1) const;
    QCoro::Task<QList<TmdbShow>> getTvSimilar(qint64 id) const;
    QCoro::Task<QList<QJsonObject>> getPersonCombinedCredits(qint64 personId) const;
    QCoro::Task<std::optional<QString>> getMovieYoutubeTrailerKey(qint64 id) const;
    QCoro::Task<std::optional<QString>> getTvYoutubeTrailerKey(qint64 id) const;

    // Title search with match scoring; request failures reach the caller.
    QCoro::Task<std::optional<TmdbMovie>> searchMovie(QString title, std::optional<QString> yearText,
                                                      std::optional<QString> labelLanguage = std::nullopt,
                                                      std::optional<QDateTime> onlineSince = std::nullopt) const;
    QCoro::Task<std::optional<TmdbShow>> searchShow(QString title, std::optional<QString> preferredYear = std::nullopt) const;

    // The decoded object of one GET (language added unless includeLanguage is false).
    QCoro::Task<QJsonObject> getJson(QString path, QList<std::pair<QString, QString>> query = {},
                                     std::optional<QString> languageOverride = std::nullopt,
                                     bool includeLanguage = true) const;

    const std::shared_ptr<const State> &state() const { return m_state; }

private:
    std::shared_ptr<const State> m_state;
};

// Parsers of TMDB answers (pure; also used on workers and by the fuzz target).
SeasonEpisodeMedia _seasonEpisodesFromJson(const QByteArray &body);
QList<MovieTranslationInfo> _translationsFrom(const QJsonObject &answer, const QString &titleField);
QMap<int, QString> _genresFrom(const QJsonObject &answer);
QList<TmdbMovie> tmdbMoviesFrom(const QJsonObject &answer);
QList<TmdbShow> tmdbShowsFrom(const QJsonObject &answer);

// Any text with the key's value and every api_key parameter masked.
QString scrubTmdbText(const QString &text, const QString &apiKey);

} // namespace tavoro
