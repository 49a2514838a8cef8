// Finding a title's trailer: TMDB's videos of the linked title first, else the video site's
// search page read for the best-scoring result. Both steps end in "no trailer" on any failure;
// the page request has a time limit and the ~1 MB page is read on a worker thread.
#pragma once

#include "tmdb_cells.h"
#include "trailer_scoring.h"

#include "framework/cells.h"

#include <QJsonValue>
#include <QSet>

namespace tavoro {

namespace trailer {
inline constexpr int maxSearchResults = 12;
inline constexpr qsizetype regexWindow = 2500;
inline constexpr std::chrono::milliseconds searchTimeout{10000};
inline constexpr auto userAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36";
} // namespace trailer

enum class TrailerMediaType { movie, series };

struct TrailerResolutionKey {
    TrailerMediaType mediaType{TrailerMediaType::movie};
    std::optional<qint64> tmdbId;
    QString language;
    QString title;
    std::optional<QString> year;

    bool hasTmdbId() const { return tmdbId && *tmdbId >= 1; }
    QString _titleKey() const;
    QString _yearKey() const;
    QString _languageKey() const;
    bool operator==(const TrailerResolutionKey &other) const;
};
size_t qHash(const TrailerResolutionKey &key, size_t seed = 0);

struct ResolvedYoutubeTrailer {
    QString key;
    bool hasValidKey() const { return isValidYoutubeVideoId(key); }
    // https://<video site>/watch?v=<key>
    QUrl youtubeUri(const QUrl &siteBase = QUrl(QStringLiteral("https://www.youtube.com"))) const;
    bool operator==(const ResolvedYoutubeTrailer &) const = default;
};

// Page readers (pure; the fuzz target drives them).
std::optional<QString> _extractJsonObjectAfter(const QString &text, qsizetype start);
std::optional<QString> _extractYtInitialData(const QString &page);
std::optional<QString> _youtubeText(const QJsonValue &node);
void _collectVideoRenderers(const QJsonValue &node, QList<YoutubeSearchResult> &out, QSet<QString> &seen);
QList<YoutubeSearchResult> _parseSearchResultsWithRegex(const QString &body);
std::optional<QString> _extractRegexTitle(const QString &window);
QList<YoutubeSearchResult> _parseSearchResults(const QString &body);

class YoutubeSearchService {
public:
    YoutubeSearchService(std::shared_ptr<fw::HttpClient> http, QUrl siteBase,
                         std::chrono::milliseconds timeout = trailer::searchTimeout);
    // At most 12 results in page order; every failure (time-out included) gives none.
    QCoro::Task<QList<YoutubeSearchResult>> search(QString query, QString languageTag) const;

private:
    std::shared_ptr<fw::HttpClient> m_http;
    QUrl m_siteBase;
    std::chrono::milliseconds m_timeout;
};

class TrailerResolverService {
public:
    TrailerResolverService(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<const YoutubeSearchService> search);
    // Never fails.
    QCoro::Task<std::optional<ResolvedYoutubeTrailer>> resolve(QString title, std::optional<QString> year,
                                                               std::optional<qint64> tmdbId, TrailerMediaType type) const;

private:
    std::shared_ptr<const TmdbService> m_tmdb;
    std::shared_ptr<const YoutubeSearchService> m_search;
};

extern const fw::Provider<std::shared_ptr<const YoutubeSearchService>> youtubeSearchServiceProvider;
extern const fw::Provider<std::shared_ptr<const TrailerResolverService>> trailerResolverServiceProvider;
extern const fw::FutureProviderFamily<std::optional<ResolvedYoutubeTrailer>, TrailerResolutionKey>
    youtubeTrailerResolutionProvider;

} // namespace tavoro
