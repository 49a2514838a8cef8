// Genre affinity rows of the home page: the row records, the per-profile disk result file
// ("home_genre") and its reading, the cached rows kept in the catalogue cache for an instant
// first paint, the viewer's stored genre scores, and the inputs gathered for the computation
// (history payload, category names, catalogue payloads).
#pragma once

#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/models/category.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "framework/cells.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

enum class HomeGenreRecommendationKind { movie, series };
QString toString(HomeGenreRecommendationKind kind); // "HomeGenreRecommendationKind.movie"

struct HomeGenreScore {
    QString familyKey; // never empty once read
    QString label;     // in the metadata language
    int score{0};
    bool operator==(const HomeGenreScore &) const = default;
};

struct HomeGenreRecommendationRow {
    HomeGenreRecommendationKind kind{HomeGenreRecommendationKind::movie};
    HomeGenreScore score;
    QList<Movie> movies;  // movie rows only
    QList<Series> series; // series rows only
    bool operator==(const HomeGenreRecommendationRow &) const = default;
};

// All four empty: no stored affinity.
struct HomeGenrePreferenceScores {
    QList<HomeGenreScore> movieScores;
    QList<HomeGenreScore> seriesScores;
    QSet<qint64> watchedMovieIds;
    QSet<qint64> watchedSeriesIds;
    bool operator==(const HomeGenrePreferenceScores &) const = default;
};

struct _HomeGenreDiskResult {
    HomeGenrePreferenceScores preferences;
    QList<HomeGenreRecommendationRow> rows;
    bool operator==(const _HomeGenreDiskResult &) const = default;
};

struct _HomeGenreRowIds {
    HomeGenreRecommendationKind kind{HomeGenreRecommendationKind::movie};
    HomeGenreScore score;
    QList<qint64> ids;
    bool operator==(const _HomeGenreRowIds &) const = default;
};

struct _HomeGenreComputationResult {
    QList<HomeGenreScore> movieScores;
    QList<HomeGenreScore> seriesScores;
    QList<_HomeGenreRowIds> rows;
    static _HomeGenreComputationResult fromJson(const QJsonObject &answer, const QString &language);
    bool operator==(const _HomeGenreComputationResult &) const = default;
};

// The display label of a family in a language (the empty text for an empty key).
QString homeGenreFamilyLabel(const QString &familyKey, const QString &language);

// ---- reading loosely typed JSON
qint64 _readJsonInt(const QJsonValue &value);
QList<HomeGenreScore> _scoresFromRaw(const QJsonValue &raw, const QString &language);
QList<qint64> _intListFromRaw(const QJsonValue &raw);
QSet<qint64> _intSetFromRaw(const QJsonValue &raw);
QList<_HomeGenreRowIds> _rowIdsFromRaw(const QJsonValue &raw, const QString &language);

// ---- the disk result file
// The parsed object, or nothing for a missing, unreadable or non-object file.
std::optional<QJsonObject> _readHomeGenreCacheFile(const QString &path);
_HomeGenreDiskResult _diskResultFromRaw(const QJsonObject &raw, const QString &language);
QString homeGenreDiskPath(const CatalogDiskStore &store, const QString &profileId);
// Generation per output path; a computation publishes only while its generation is current.
int takeHomeGenreCacheGeneration(const QString &outputPath);
int homeGenreCacheGeneration(const QString &outputPath);
// Raises the generation (so a running computation never publishes) and deletes the file.
QCoro::Task<> deleteHomeGenreDiskCache(std::optional<CatalogDiskStore> store, QString profileId);

// ---- cached rows ("home_genre_rows")
QJsonObject _genreRowToJson(const HomeGenreRecommendationRow &row);
std::optional<HomeGenreRecommendationRow> _genreRowFromJson(const QJsonObject &map, const QString &language);
// Titles of hidden categories removed; rows left empty dropped.
QList<HomeGenreRecommendationRow> withoutHiddenGenreTitles(QList<HomeGenreRecommendationRow> rows,
                                                            const QSet<QString> &hiddenMovieCategoryIds,
                                                            const QSet<QString> &hiddenSeriesCategoryIds);
QCoro::Task<QList<HomeGenreRecommendationRow>> buildCachedHomeGenreRows(fw::Ref &ref);
inline const auto cachedHomeGenreRowsProvider = fw::FutureProvider<QList<HomeGenreRecommendationRow>>(
    &buildCachedHomeGenreRows, {.name = "cachedHomeGenreRowsProvider"});
// Stores non-empty rows for the active profile without waiting.
void _persistCachedGenreRows(fw::Ref &ref, const QList<HomeGenreRecommendationRow> &rows);

// ---- stored genre affinity ("genre_affinity")
QString _encodeGenreAffinity(const QList<HomeGenreScore> &movieScores, const QList<HomeGenreScore> &seriesScores);
// Stores the scores when they differ from the stored ones and then pushes the preferences;
// nothing once the asking cell was rebuilt or disposed. Not awaited by the caller.
void _persistGenreAffinity(fw::Ref &ref, const QList<HomeGenreScore> &movieScores,
                           const QList<HomeGenreScore> &seriesScores);

// ---- computation inputs
// One map per usable entry: "type", "id", "seriesId", "name", "progress"; entries older than a
// year (by a positive timestamp), with a negative progress, another type or no id are left out.
QList<QVariantMap> _homeGenreHistoryPayload(const WatchHistoryEntries &history, qint64 nowMs);
// Category id -> name for ids that are not blank; any failure gives an empty map.
QCoro::Task<QHash<QString, QString>> _categoryNames(std::function<QCoro::Task<QList<Category>>()> loader);
QCoro::Task<QJsonArray> _movieHomeGenreCatalogPayload(QList<Movie> movies);
QCoro::Task<QJsonArray> _seriesHomeGenreCatalogPayload(QList<Series> series);
// The first catalogue entry of each wanted id; stops once every id was found.
QCoro::Task<QHash<qint64, Movie>> _movieSubsetByStreamIdCooperatively(QList<Movie> catalog, QList<qint64> ids);
QCoro::Task<QHash<qint64, Series>> _seriesSubsetByIdCooperatively(QList<Series> catalog, QList<qint64> ids);
// Rows of ids to rows of titles, in id order; rows without any title dropped.
QList<HomeGenreRecommendationRow> _rowsOfTitles(const QList<_HomeGenreRowIds> &rows,
                                                 const QHash<qint64, Movie> &movies,
                                                 const QHash<qint64, Series> &series);

} // namespace tavoro
