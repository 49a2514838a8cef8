#pragma once

// Finds the catalogue movie or series that an outside title (TMDB lists, credits, trending)
// names: by TMDB id, exact key, shared words and year, then optionally a fallback scan.
// An index is immutable once built and confined to the thread that built it.

#include "core/models/movie.h"
#include "core/models/series.h"
#include "title_fallback_scan.h"
#include "title_key_table.h"
#include "core/models/tmdb_title.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <bitset>
#include <functional>
#include <memory>
#include <span>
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
    std::optional<int> year;
    // Only for entries without a year (movies): when the provider put it online.
    std::optional<QDateTime> addedAt;
};

// The lookup shared by the movie and series indexes; works on entry positions.
class TitleMatchIndexCore {
public:
    void reserve(qsizetype count);
    static constexpr int kFirstYear = 1900;
    using Years = std::bitset<200>;
    // The entries are the part of a catalogue with unique record ids that can answer the keys
    // asked; the year narrowing still goes by the whole catalogue's years and word candidates.
    void setWholeCatalogYears(const Years &years) { m_wholeYears = years; }
    // Per key asked: the whole catalogue's entries holding one of its significant words.
    void setWholeCatalogWordCandidates(QHash<QString, qsizetype> counts) { m_wholeWordCandidates = std::move(counts); }
    void add(MatchEntry entry, std::optional<qint64> tmdbId);
    // Builds the lookup tables; call once after the last add.
    void finish();

    std::optional<int> findMatch(const QString &key, const std::optional<QString> &year, bool scanWholeCatalog) const;
    std::optional<int> findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const;

private:
    struct Query;
    bool addedContradicts(int pos, const Query &query) const;
    std::optional<int> exactKeyMatch(const Query &query) const;
    // titlesRepresentSameFilm and the added-date rule, decided from the tables where they rule it out.
    bool representsSameFilm(const Query &query, int pos) const;
    qsizetype sharedWords(const Query &query, int pos) const;
    // With one entry per record id: every entry that can match is found from the rarest query
    // words, the containment anchors and the exact key, then ranked as the candidate order would.
    std::optional<int> findAmongPossibleMatches(const Query &query, bool scanWholeCatalog) const;
    // Record ids held by several entries: the candidate map by record id, step by step.
    std::optional<int> findBySlots(const Query &query, bool scanWholeCatalog) const;
    bool wordCandidatesExceed(const Query &query, qsizetype limit) const;
    std::span<const int> yearBucket(int year) const;
    bool hasYearBucket(int year) const;

    std::vector<qint64> m_ids;
    std::vector<int> m_years;  // 0: none
    std::vector<qint64> m_addedSecs;  // 0: none
    QStringList m_pendingKeys;
    std::shared_ptr<const TitleKeyTable> m_table;
    QHash<qint64, int> m_byTmdbId;
    // Entry positions by year (1900..2099), ascending.
    std::vector<quint32> m_yearStart;
    std::vector<int> m_byYear;
    // Some record id is held by two or more entries; then the first entry of each id's position.
    bool m_sharedIds{false};
    std::vector<int> m_slots;
    std::optional<Years> m_wholeYears;
    QHash<QString, qsizetype> m_wholeWordCandidates;
    mutable std::unique_ptr<TitleFallbackScan> m_fallback;
    // Per-query scratch: generation stamps instead of clearing.
    mutable std::vector<int> m_stamp;
    mutable std::vector<int> m_value;
    mutable std::vector<int> m_yearStamp;
    mutable int m_generation{0};
    mutable std::vector<int> m_found;
    mutable std::vector<int> m_order;
    mutable std::vector<QStringView> m_queryWords;
};

}  // namespace titlematch

class CatalogMovieTitleMatchIndex {
public:
    static CatalogMovieTitleMatchIndex fromMovies(const QList<Movie> &movies);
    // Answers findMatch for these keys and findByTmdbId for these ids as fromMovies(movies) would,
    // holding only the films that can be among the answers: one pass instead of a whole index.
    static CatalogMovieTitleMatchIndex forQueries(const QList<Movie> &movies, const QStringList &keys,
                                                  const QSet<qint64> &tmdbIds);
    // Hands each film of a catalogue, in order, to its argument; may be asked twice.
    using MovieSource = std::function<void(const std::function<void(const Movie &)> &)>;
    // The same from films read one at a time, holding only the kept ones (a catalogue with ids
    // held by several films is read a second time, whole).
    static CatalogMovieTitleMatchIndex forQueries(const MovieSource &source, const QStringList &keys,
                                                  const QSet<qint64> &tmdbIds);

    // key: already normalised for comparison.
    std::optional<Movie> findMatch(const QString &key, const std::optional<QString> &year,
                                   bool scanWholeCatalog = true) const;
    std::optional<Movie> findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const;
    // Id, then title, then the original title; never the fallback scan.
    std::optional<Movie> matchTmdbMovie(const TmdbMovie &movie) const;

private:
    // False for a film without a key.
    bool addEntry(const Movie &movie, int record);

    // Shares the caller's list; entry position to record index only when some were skipped.
    QList<Movie> m_records;
    std::vector<int> m_recordOf;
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
    std::vector<int> m_recordOf;
    titlematch::TitleMatchIndexCore m_core;
};

}  // namespace tavoro
