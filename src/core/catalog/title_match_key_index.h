#pragma once

// Finds the catalogue movie or series that an outside title (TMDB lists, credits, trending)
// names: by TMDB id, exact key, shared words and year, then optionally a fallback scan.
// An index is immutable once built and confined to the thread that built it.

#include "movie.h"
#include "series.h"
#include "title_fallback_scan.h"
#include "tmdb_title.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

// The stored key, else one built from the name and the fallback year (year, else release date).
CatalogTitleMatchKey catalogMovieMatchKey(const Movie &movie);
// The stored key, else one built from the name and the series' year.
CatalogTitleMatchKey catalogSeriesMatchKey(const Series &series);

namespace titlematch {

// Word of at least 2 characters that is not an index stop word.
bool _isSignificantToken(QStringView word);
// 3 for equal years, 2 one apart, 0 further apart, 1 when either has no year.
int yearClosenessScore(const std::optional<QString> &queryYear, const std::optional<QString> &entryYear);

struct MatchEntry {
    qint64 id{0};
    QString key;
    std::optional<QString> year;
    // Only for entries without a year (movies): when the provider put it online.
    std::optional<QDateTime> addedAt;
    // Filled by the index: the year as a number, distinct words of 2+ characters, the first
    // entry with the same record id.
    std::optional<int> yearValue;
    std::optional<qint64> addedSecs;
    int wordCount{0};
    int slot{0};
};

// The lookup shared by the movie and series indexes; works on entry positions.
class TitleMatchIndexCore {
public:
    void add(MatchEntry entry, std::optional<qint64> tmdbId);

    std::optional<int> findMatch(const QString &key, const std::optional<QString> &year, bool scanWholeCatalog) const;
    std::optional<int> findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const;

private:
    struct Query;
    static bool addedContradicts(const MatchEntry &entry, const Query &query);
    std::optional<int> exactKeyMatch(const Query &query) const;
    // titlesRepresentSameFilm, skipping it where word counts, lengths or years rule a match out.
    bool representsSameFilm(const Query &query, int pos) const;
    // Compact copies of what the candidate loops test first.
    struct Brief {
        int slot{0};
        int year{0};
        int keyLength{0};
        int wordCount{0};
        qint64 addedSecs{0};
        // One bit per hashed character pair, and per hashed word of 2+ characters.
        quint64 bigrams{0};
        quint64 words{0};
    };
    bool briefRulesOut(const Query &query, const Brief &brief) const;

    QList<MatchEntry> m_entries;
    QHash<qint64, int> m_byTmdbId;
    QHash<QString, int> m_byKey;
    QHash<QString, QList<int>> m_keyDuplicates;
    QHash<QString, QList<int>> m_byWord;
    QHash<QString, QList<int>> m_byYear;
    QHash<qint64, int> m_slotById;
    std::vector<Brief> m_briefs;
    // Some record id is held by two or more entries.
    bool m_sharedIds{false};
    mutable std::unique_ptr<TitleFallbackScan> m_fallback;
    // Candidate set of one query, by slot: generation stamps instead of clearing.
    mutable std::vector<int> m_stamp;
    mutable std::vector<int> m_value;
    mutable std::vector<int> m_yearStamp;
    mutable int m_generation{0};
};

}  // namespace titlematch

class CatalogMovieTitleMatchIndex {
public:
    static CatalogMovieTitleMatchIndex fromMovies(const QList<Movie> &movies);

    // key: already normalised for comparison.
    std::optional<Movie> findMatch(const QString &key, const std::optional<QString> &year,
                                   bool scanWholeCatalog = true) const;
    std::optional<Movie> findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const;
    // Id, then title, then the original title; never the fallback scan.
    std::optional<Movie> matchTmdbMovie(const TmdbMovie &movie) const;

private:
    QList<Movie> m_records;
    titlematch::TitleMatchIndexCore m_core;
};

class CatalogSeriesTitleMatchIndex {
public:
    static CatalogSeriesTitleMatchIndex fromSeries(const QList<Series> &series);

    std::optional<Series> findMatch(const QString &key, const std::optional<QString> &year,
                                    bool scanWholeCatalog = true) const;
    std::optional<Series> findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const;
    // Id, then the show's name; the original name is not tried.
    std::optional<Series> matchTmdbShow(const TmdbShow &show) const;

private:
    QList<Series> m_records;
    titlematch::TitleMatchIndexCore m_core;
};

}  // namespace tavoro
