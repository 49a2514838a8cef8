// Stored results of slow computations: the home rows with their input signatures, TMDB
// recommendation and genre-popularity lists, and the metadata enrichment box
// "tmdb_enrichment_cache" with its size limit; plus the two clearing actions.
#pragma once

#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/storage/local_storage.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

namespace homerowkind {
inline const QString becauseYouWatched = QStringLiteral("home_because_you_watched");
inline const QString heroTrendingShows = QStringLiteral("home_hero_trending_shows");
inline const QString heroTrendingMovies = QStringLiteral("home_hero_trending_movies");
inline const QString genreRows = QStringLiteral("home_genre_rows");
} // namespace homerowkind

class DerivedResultCaches {
public:
    static constexpr int kEnrichmentScheduleAbove = 5500;
    static constexpr int kEnrichmentPruneAbove = 5000;
    static constexpr int kEnrichmentKeep = 4500;
    static constexpr int kEnrichmentYieldEvery = 250;
    static constexpr qint64 kRawRecsMaxAgeMs = 2'592'000'000;
    static constexpr qint64 kGenrePopularityMaxAgeMs = 604'800'000;

    DerivedResultCaches(LocalStorage &storage, PlaylistCatalogCache &catalogCache)
        : m_storage(storage), m_catalogCache(catalogCache)
    {
    }

    using OptId = std::optional<QString>;

    // ---- home computation signatures ("sig|" + profile id + "|" + kind)
    void setHomeComputeSignature(const QString &kind, const QString &signature, const OptId &profileId = {});
    std::optional<QString> getHomeComputeSignature(const QString &kind, const OptId &profileId = {}) const;

    // ---- cached home rows (chunked entries of "playlist_catalog_cache")
    QCoro::Task<> saveCachedHomeBecauseYouWatched(QList<QJsonObject> rows, OptId profileId = {});
    QCoro::Task<QList<QJsonObject>> getCachedHomeBecauseYouWatched(OptId profileId = {});
    QCoro::Task<> saveCachedHomeHeroTrendingShows(QList<QJsonObject> rows, OptId profileId = {});
    QCoro::Task<QList<QJsonObject>> getCachedHomeHeroTrendingShows(OptId profileId = {});
    QCoro::Task<> saveCachedHomeHeroTrendingMovies(QList<QJsonObject> rows, OptId profileId = {});
    QCoro::Task<QList<QJsonObject>> getCachedHomeHeroTrendingMovies(OptId profileId = {});
    QCoro::Task<> saveCachedHomeGenreRows(QList<QJsonObject> rows, OptId profileId = {});
    QCoro::Task<QList<QJsonObject>> getCachedHomeGenreRows(OptId profileId = {});

    // ---- metadata enrichment entries
    void setTmdbEnrichment(const QString &key, const QVariantMap &entry);
    // Several entries in one write to the box.
    void setTmdbEnrichments(const QList<std::pair<QString, QVariantMap>> &entries);
    std::optional<QVariantMap> getTmdbEnrichment(const QString &key) const;

    // ---- recommendations ("rawrecs:" kind ":" id) and genre popularity ("genrepop:v2:...")
    void saveCachedTmdbRawRecs(const QString &kind, qint64 tmdbId, const QList<QVariantMap> &items);
    std::optional<QList<QVariantMap>> getCachedTmdbRawRecs(const QString &kind, qint64 tmdbId) const;
    void saveCachedTmdbGenrePopularity(const QString &kind, const QString &familyKey, const QString &language,
                                       const QList<QVariantMap> &items);
    std::optional<QList<QVariantMap>> getCachedTmdbGenrePopularity(const QString &kind, const QString &familyKey,
                                                                   const QString &language) const;

    // ---- pruning of the enrichment box
    static QCoro::Task<> pruneTmdbEnrichmentCache();
    static void _scheduleTmdbEnrichmentPrune();
    static bool tmdbEnrichmentPruneScheduled();
    static qint64 _tmdbEnrichmentCachedAt(const BoxValue &entry);

    // ---- clearing
    QCoro::Task<> clearHistoryDerivedHomeRows(QString profileId);
    QCoro::Task<> clearRegenerableCaches();

private:
    // The box "tmdb_enrichment_cache", or none when it is not open.
    static std::optional<BoxEntries> tmdbBox();
    std::optional<QString> signatureKey(const QString &kind, const OptId &profileId) const;
    void saveTimedItems(const QString &key, const QList<QVariantMap> &items);
    std::optional<QList<QVariantMap>> readTimedItems(const QString &key, qint64 maxAgeMs) const;

    LocalStorage &m_storage;
    PlaylistCatalogCache &m_catalogCache;
};

} // namespace tavoro
