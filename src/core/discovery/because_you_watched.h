// Because-you-watched rows: up to 12 seed titles from the recent history, TMDB's
// recommendations for each, seeds that mostly repeat an earlier one dropped, every recommended
// title matched to the catalogue at once, then at most three movie and three show rows of up to
// 18 titles, no title in two full rows. The computation takes its seams as functions so the
// home cell and the benchmark drive the same code.
#pragma once

#include "detail_recommendations.h"
#include "discovery_genre_families.h"

#include <QJsonObject>

#include <functional>
#include <optional>

namespace tavoro {

struct BecauseYouWatchedRow {
    QString watchedTitle;
    std::optional<qint64> seedTmdbId;
    QList<MatchedRecommendedMovie> movies;
    QList<MatchedRecommendedShow> shows;
    bool operator==(const BecauseYouWatchedRow &) const = default;
};

struct SeedRecs {
    DiscoveryHistoryEntry seed;
    qint64 tmdbId{0};
    QList<TmdbMovie> movies;
    QList<TmdbShow> shows;
};

namespace becauseyouwatched {
inline constexpr int maxSeeds = 12;
inline constexpr int rowsPerKind = 3;
inline constexpr int titlesPerRow = 18;
inline constexpr int fullRowTitles = 6;
inline constexpr int fetchBatch = 5;
inline constexpr std::chrono::seconds fetchTimeout{8};
inline constexpr double redundantOverlap = 0.5;
inline const QString cacheKind = QStringLiteral("home_because_you_watched");
} // namespace becauseyouwatched

int _seedEngagementRank(double progress);
// The first 12 distinct seeds in history order, then by engagement and time.
QList<DiscoveryHistoryEntry> pickBecauseYouWatchedSeeds(const QList<DiscoveryHistoryEntry> &entries);
QList<SeedRecs> _dropRedundantSeeds(const QList<SeedRecs> &seeds);
std::optional<BecauseYouWatchedRow> _buildRowFromMatches(const SeedRecs &seed, const QHash<qint64, MatchedRecommendedMovie> &movies,
                                                         const QHash<qint64, MatchedRecommendedShow> &shows);
std::optional<BecauseYouWatchedRow> _dedupeRowAgainstCatalog(const BecauseYouWatchedRow &row, const QSet<qint64> &consumedMovies,
                                                             const QSet<qint64> &consumedShows);
QList<BecauseYouWatchedRow> cutBecauseYouWatchedRows(const QList<SeedRecs> &seeds, const QHash<qint64, MatchedRecommendedMovie> &movies,
                                                     const QHash<qint64, MatchedRecommendedShow> &shows);

QJsonObject _rowToJson(const BecauseYouWatchedRow &row);
std::optional<BecauseYouWatchedRow> _rowFromJson(const QJsonObject &json);
std::optional<BecauseYouWatchedRow> _watchableRow(const BecauseYouWatchedRow &row, const QStringList &languages);

struct BecauseYouWatchedSeams {
    // A seed's recommendations; none when it has none. Throws when the answer could not be had.
    std::function<QCoro::Task<std::optional<SeedRecs>>(DiscoveryHistoryEntry seed)> fetchSeedRecs;
    std::function<QCoro::Task<QList<MatchedRecommendedMovie>>(QList<TmdbMovie>)> matchMovies;
    std::function<QCoro::Task<QList<MatchedRecommendedShow>>(QList<TmdbShow>)> matchShows;
};

struct BecauseYouWatchedResult {
    QList<BecauseYouWatchedRow> rows;
    // Some seed's answer failed or timed out: the rows may be storable but not as final.
    bool incomplete{false};
};

// Seeds from the snapshot's entries, recommendations five at a time, matching and cutting.
QCoro::Task<BecauseYouWatchedResult> computeBecauseYouWatchedRows(QList<DiscoveryHistoryEntry> entries, QStringList languages,
                                                                  BecauseYouWatchedSeams seams);

} // namespace tavoro
