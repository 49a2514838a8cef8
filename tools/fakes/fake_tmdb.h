// A loopback stand-in for TMDB API v3: movies and shows with titles in any script and original
// titles, search with paging, details with append_to_response, credits, translations, seasons,
// videos, recommendations and similar lists, trending, discover (by genre, votes, release year and date), genre lists and a person's
// credits. Answers have TMDB's shapes: 401 for an unknown key, 404 for an unknown id, 429 with
// Retry-After when asked to throttle. Counters tell how many requests ran at once. It also plays
// the image host: every artwork address answers one small picture.
#pragma once

#include "fake_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QHash>
#include <QSet>

#include <atomic>
#include <mutex>
#include <vector>

namespace tavoro::fakes {

struct FakeTmdbTitle {
    qint64 id{0};
    QString title;          // "name" for shows
    QString originalTitle;  // "original_name" for shows; the title when empty
    QString date;           // release or first-air date, yyyy-MM-dd (may be empty)
    QList<int> genreIds;
    double voteAverage{7.0};
    int voteCount{100};
    double popularity{10};
    QString posterPath{QStringLiteral("/poster.jpg")};
    QString backdropPath{QStringLiteral("/backdrop.jpg")};
    QString overview;
    QString originalLanguage{QStringLiteral("en")};
};

struct FakeTmdbVideo {
    QString key;
    QString site{QStringLiteral("YouTube")};
    QString type{QStringLiteral("Trailer")};
    QString language{QStringLiteral("en")};
    QString name{QStringLiteral("Official Trailer")};
    bool official{true};
};

class FakeTmdb : public FakeServer {
public:
    FakeTmdb();
    // defaultOptions() with changes, such as https
    explicit FakeTmdb(Options options);
    ~FakeTmdb() override;

    static Options defaultOptions();

    // The API base to give the client: "<base>/3".
    QUrl apiBase() const { return url(QStringLiteral("/3")); }

    void addApiKey(const QString &key);
    void addMovie(const FakeTmdbTitle &movie);
    void addShow(const FakeTmdbTitle &show);
    // Videos answered for a language ("" answers requests without a language).
    void setMovieVideos(qint64 id, const QString &language, const QList<FakeTmdbVideo> &videos);
    void setShowVideos(qint64 id, const QString &language, const QList<FakeTmdbVideo> &videos);
    void setMovieRecommendations(qint64 id, const QList<qint64> &ids);
    void setShowRecommendations(qint64 id, const QList<qint64> &ids);
    void setMovieCredits(qint64 id, const QJsonArray &cast);
    void setPersonCredits(qint64 personId, const QJsonArray &cast);
    void setSeason(qint64 tvId, int season, const QJsonArray &episodes);
    void setTranslations(qint64 movieId, const QJsonArray &translations);
    // Trending order (ids of added titles); default: by popularity.
    void setTrendingMovies(const QList<qint64> &ids);
    void setTrendingShows(const QList<qint64> &ids);

    // The next `times` requests get 429 with this Retry-After (seconds).
    void throttleNext(int times, int retryAfterSeconds);
    // Every request answers with this status (500, 503...) until cleared with 0.
    void setOutage(int status);

    // Every answer goes out this long after its request came in (the wait counts as in flight).
    void setResponseDelay(std::chrono::milliseconds delay) { m_delayMs = int(delay.count()); }

    int peakInFlight() const { return m_peak.load(); }
    void resetPeak() { m_peak = 0; }
    // Logged requests whose path starts so, such as "/3/search/movie" (clearLog() resets it).
    int countFor(const QString &pathPrefix) const;

    static constexpr int pageSize = 20;

private:
    FakeReply handle(const FakeRequest &request);
    FakeReply respond(const FakeRequest &request);
    FakeReply answer(const FakeRequest &request, const QStringList &parts);
    QJsonObject movieJson(const FakeTmdbTitle &t, bool details) const;
    QJsonObject showJson(const FakeTmdbTitle &t, bool details) const;
    QJsonObject page(const QJsonArray &all, int page) const;
    QJsonObject videosJson(const QMap<QString, QList<FakeTmdbVideo>> &byLanguage, const QString &language) const;
    QJsonObject appended(bool movie, qint64 id, const QString &append, const QString &language) const;

    mutable std::mutex m_dataMutex;
    QSet<QString> m_keys;
    // Folded words of each title and original title, made once when a title is added.
    QHash<qint64, QStringList> m_movieWords;
    QHash<qint64, QStringList> m_showWords;
    // Every folded word with its title's id, sorted by word; rebuilt by the first search after a change.
    struct WordIndex {
        std::vector<std::pair<QString, qint64>> entries;
        bool stale{true};
    };
    WordIndex m_movieIndex;
    WordIndex m_showIndex;
    // Ids of the titles a search finds, in id order.
    std::vector<qint64> searchIds(bool movie, const QStringList &query);
    QMap<qint64, FakeTmdbTitle> m_movies;
    QMap<qint64, FakeTmdbTitle> m_shows;
    QMap<qint64, QMap<QString, QList<FakeTmdbVideo>>> m_movieVideos;
    QMap<qint64, QMap<QString, QList<FakeTmdbVideo>>> m_showVideos;
    QMap<qint64, QList<qint64>> m_movieRecs;
    QMap<qint64, QList<qint64>> m_showRecs;
    QMap<qint64, QJsonArray> m_movieCredits;
    QMap<qint64, QJsonArray> m_personCredits;
    QMap<QPair<qint64, int>, QJsonArray> m_seasons;
    QMap<qint64, QJsonArray> m_translations;
    QList<qint64> m_trendingMovies;
    QList<qint64> m_trendingShows;
    int m_throttleLeft{0};
    int m_retryAfter{1};
    int m_outage{0};
    std::atomic<int> m_delayMs{0};
    std::atomic<int> m_running{0};
    std::atomic<int> m_peak{0};
};

// The video site: a search results page (about 1 MB, as the real one) whose initial-data object
// lists the configured results, watch pages, and the player script whose player frame plays the
// trailer clip, when one is given.
class FakeVideoSite : public FakeServer {
public:
    FakeVideoSite();
    explicit FakeVideoSite(Options options);
    ~FakeVideoSite() override;

    // A WebM clip (VP8 and Opus, which the web engine plays without proprietary codecs) every
    // player frame plays, looped, served at /trailer.webm.
    void setTrailerClip(QByteArray webm);
    // Makes such a clip of `seconds` with ffmpeg in folder (trailer.webm); empty on failure.
    static QString makeTrailerClip(const QString &folder, int seconds);

    // Results for a query (exact text); other queries get `defaultResults`.
    void setResults(const QString &query, const QList<std::pair<QString, QString>> &idAndTitle);
    void setDefaultResults(const QList<std::pair<QString, QString>> &idAndTitle);
    // Without the initial-data object: the ids only appear in the page's other scripts.
    void setInitialDataMissing(bool missing);

    static QByteArray resultsPage(const QList<std::pair<QString, QString>> &idAndTitle, bool withInitialData = true);

private:
    mutable std::mutex m_dataMutex;
    QMap<QString, QList<std::pair<QString, QString>>> m_results;
    QList<std::pair<QString, QString>> m_default;
    bool m_missing{false};
    QByteArray m_clip;
    void addRoutes();
};

} // namespace tavoro::fakes
