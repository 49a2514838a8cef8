/*
 * Settles the home page's genre rows by asking the disk result first and turning to an in-memory
 * run when it has none. One cell sends history, category names and both catalogues as a JSON
 * request and gets back ranked title ids; the other turns those ids into full titles. Both watch
 * the same disk cell, so they agree on which path is taken, and a path that yields rows also
 * stores them.
 */
#include "home_genre_recommendations.h"

#include "home_cell_support.h"
#include "home_genre_disk_result.h"

#include "core/caches/derived_result_caches.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/discovery/home_genre_computation.h"
#include "core/prefs/interface_language.h"
#include "core/profiles/active_profile.h"
#include "framework/clock.h"

#include <QJsonArray>

namespace tavoro {

namespace {

QCoro::Task<_HomeGenreComputationResult> buildHomeGenreComputation(fw::Ref &ref)
{
    if (co_await ref.watchAsync(_homeGenreDiskResultProvider))
        co_await ref.untilRebuilt(); // read only while there is no disk result
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QString language = ref.watch(tmdbContentLanguageProvider);
    const WatchHistoryEntries history = co_await ref.watchAsync(watchHistoryProvider);
    const std::shared_ptr<PlaylistCatalogCache> cache = ref.read(playlistCatalogCacheProvider);

    QJsonArray historyPayload;
    for (const QVariantMap &entry : _homeGenreHistoryPayload(history, fw::Clock::instance().nowMs()))
        historyPayload.append(QJsonObject::fromVariantMap(entry));
    // The loaders hold the cache pointer and the profile by value, so both outlive the
    // suspensions. A load that throws a standard exception gives an empty name map and the run
    // goes on.
    const QHash<QString, QString> movieNames =
        co_await _categoryNames([cache, profileId] { return cache->getCachedVodCategories(profileId); });
    const QHash<QString, QString> seriesNames =
        co_await _categoryNames([cache, profileId] { return cache->getCachedSeriesCategories(profileId); });
    // Both lists are moved into the payload builders below and must not be used after the request
    // is built.
    QList<Movie> movies = co_await ref.watchAsync(vodMoviesCanonicalCatalogProvider);
    QList<Series> series = co_await ref.watchAsync(vodSeriesCanonicalCatalogProvider);
    const QJsonObject request{{QStringLiteral("movies"), co_await _movieHomeGenreCatalogPayload(std::move(movies))},
                              {QStringLiteral("series"), co_await _seriesHomeGenreCatalogPayload(std::move(series))},
                              {QStringLiteral("movieCategories"), homeCategoryNamesJson(movieNames)},
                              {QStringLiteral("seriesCategories"), homeCategoryNamesJson(seriesNames)},
                              {QStringLiteral("history"), historyPayload},
                              {QStringLiteral("lang"), language}};
    const QJsonObject answer =
        co_await gatedCatalogCompute(&homeGenreComputationInBackground, request, QStringLiteral("home_genre_recommendations"));
    // The parser takes family keys from the answer and makes the labels itself, in the language
    // that was sent with the request.
    _HomeGenreComputationResult result = _HomeGenreComputationResult::fromJson(answer, language);
    // Several awaits lie behind this point, so the callee checks that the cell is still mounted
    // before it reads through ref.
    _persistGenreAffinity(ref, result.movieScores, result.seriesScores);
    co_return result;
}

QCoro::Task<QList<HomeGenreRecommendationRow>> buildHomeGenreRows(fw::Ref &ref)
{
    if (const std::optional<_HomeGenreDiskResult> disk = co_await ref.watchAsync(_homeGenreDiskResultProvider)) {
        _persistCachedGenreRows(ref, disk->rows);
        co_return disk->rows;
    }
    const _HomeGenreComputationResult computed = co_await ref.watchAsync(_homeGenreComputationProvider);
    // Returning here skips the title lookups and leaves the cached rows of an earlier run in
    // place.
    if (computed.rows.isEmpty())
        co_return QList<HomeGenreRecommendationRow>{};
    // Ids are pooled per kind, so one walk of a catalogue serves all its rows and equal numbers of
    // a movie and a series stay apart: movie rows [5, 9] and [9, 2] with a series row [5] give
    // movieIds 5, 9, 9, 2 and seriesIds 5.
    QList<qint64> movieIds;
    QList<qint64> seriesIds;
    for (const _HomeGenreRowIds &row : computed.rows)
        (row.kind == HomeGenreRecommendationKind::series ? seriesIds : movieIds).append(row.ids);
    QHash<qint64, Movie> movies;
    QHash<qint64, Series> series;
    if (!movieIds.isEmpty())
        movies = co_await _movieSubsetByStreamIdCooperatively(co_await ref.watchAsync(vodMoviesCanonicalCatalogProvider),
                                                              movieIds);
    if (!seriesIds.isEmpty())
        series = co_await _seriesSubsetByIdCooperatively(co_await ref.watchAsync(vodSeriesCanonicalCatalogProvider),
                                                         seriesIds);
    // The hashes have no order of their own; rows and titles follow the order of the computed ids.
    const QList<HomeGenreRecommendationRow> rows = _rowsOfTitles(computed.rows, movies, series);
    _persistCachedGenreRows(ref, rows);
    co_return rows;
}

} // namespace

const fw::FutureProvider<_HomeGenreComputationResult> _homeGenreComputationProvider(&buildHomeGenreComputation,
                                                                                    {.name = "_homeGenreComputationProvider"});
const fw::FutureProvider<QList<HomeGenreRecommendationRow>> homeGenreRecommendationRowsProvider(
    &buildHomeGenreRows, {.name = "homeGenreRecommendationRowsProvider"});

} // namespace tavoro
