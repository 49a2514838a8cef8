// The box "playlist_catalog_cache": per profile, the provider's category lists, raw lists (only
// without the disk store), canonical lists with their input signature and the derived home rows.
// Large lists are stored in chunks of 250 behind a header; a small memo keeps the last four
// decoded lists. Also the maintenance of the box and of the profile's catalogue files.
#pragma once

#include "catalog_disk_store.h"
#include "core/models/category.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "core/storage/local_storage.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <any>
#include <list>
#include <optional>

namespace tavoro {

namespace catalogcachekind {
inline const QString liveCategories = QStringLiteral("live_categories");
inline const QString vodCategories = QStringLiteral("vod_categories");
inline const QString seriesCategories = QStringLiteral("series_categories");
inline const QString liveStreams = QStringLiteral("live_streams");
inline const QString vodMovies = QStringLiteral("vod_movies");
inline const QString series = QStringLiteral("series");
inline const QString liveCanonical = QStringLiteral("live_canonical");
inline const QString vodCanonicalMovies = QStringLiteral("vod_canonical_movies");
inline const QString seriesCanonical = QStringLiteral("series_canonical");
inline const QString vodCanonicalIds = QStringLiteral("vod_canonical_ids"); // older kind, only deleted
} // namespace catalogcachekind

template<typename T>
struct CachedCanonical {
    QList<T> items;
    QString signature;
};

// Decodes a chunk's or header's element map; the header's chunks, then its inline list.
class PlaylistCatalogCache {
public:
    static constexpr int kChunkSize = 250;
    static constexpr int kMemoSize = 4;

    explicit PlaylistCatalogCache(LocalStorage &storage);

    // Rooted at the application data folder; nothing when it is unknown.
    std::optional<CatalogDiskStore> _catalogDiskStore() const;

    // ---- list operations (profileId: default the scoped profile)
    using OptId = std::optional<QString>;
    QCoro::Task<> saveCachedLiveCategories(QList<Category> items, OptId profileId = {});
    QCoro::Task<QList<Category>> getCachedLiveCategories(OptId profileId = {});
    QCoro::Task<> saveCachedVodCategories(QList<Category> items, OptId profileId = {});
    QCoro::Task<QList<Category>> getCachedVodCategories(OptId profileId = {});
    QCoro::Task<> saveCachedSeriesCategories(QList<Category> items, OptId profileId = {});
    QCoro::Task<QList<Category>> getCachedSeriesCategories(OptId profileId = {});
    QCoro::Task<> saveCachedLiveStreams(QList<StreamItem> items, OptId profileId = {});
    QCoro::Task<QList<StreamItem>> getCachedLiveStreams(OptId profileId = {});
    std::optional<qint64> getCachedLiveStreamsVersion(OptId profileId = {}) const;
    QCoro::Task<> saveCachedVodMovies(QList<Movie> items, OptId profileId = {});
    QCoro::Task<QList<Movie>> getCachedVodMovies(OptId profileId = {});
    std::optional<qint64> getCachedVodMoviesVersion(OptId profileId = {}) const;
    QCoro::Task<> saveCachedSeries(QList<Series> items, OptId profileId = {});
    QCoro::Task<QList<Series>> getCachedSeries(OptId profileId = {});
    std::optional<qint64> getCachedSeriesVersion(OptId profileId = {}) const;

    // ---- canonical lists with their input signature
    QCoro::Task<> saveCachedCanonicalLiveStreams(QString signature, QList<StreamItem> items, OptId profileId = {});
    QCoro::Task<std::optional<CachedCanonical<StreamItem>>> getCachedCanonicalLiveStreams(OptId profileId = {});
    QCoro::Task<> saveCachedCanonicalVodMovies(QString signature, QList<Movie> items, OptId profileId = {});
    QCoro::Task<std::optional<CachedCanonical<Movie>>> getCachedCanonicalVodMovies(OptId profileId = {});
    QCoro::Task<> saveCachedCanonicalSeries(QString signature, QList<Series> items, OptId profileId = {});
    QCoro::Task<std::optional<CachedCanonical<Series>>> getCachedCanonicalSeries(OptId profileId = {});

    // ---- generic forms (also the home rows, whose elements are plain maps)
    QCoro::Task<> _saveCachedCatalog(QString kind, QList<QJsonObject> items, OptId profileId = {});
    QCoro::Task<QList<QJsonObject>> _readCachedCatalog(QString kind, OptId profileId = {});
    std::optional<qint64> _readCachedCatalogVersion(const QString &kind, OptId profileId = {}) const;
    QCoro::Task<> _saveCachedCanonicalCatalog(QString kind, QString signature, QList<QJsonObject> items,
                                              OptId profileId = {});
    QCoro::Task<std::optional<CachedCanonical<QJsonObject>>> _readCachedCanonicalCatalog(QString kind,
                                                                                         OptId profileId = {});
    std::optional<QString> _catalogCacheKey(const QString &kind, const OptId &profileId) const;

    // ---- maintenance
    QCoro::Task<> deleteDiskBackedRawPlaylistCacheForProfile(QString profileId);
    QCoro::Task<> deleteDiskBackedCanonicalPlaylistCacheForProfile(QString profileId);
    QCoro::Task<> deletePlaylistCatalogCacheForProfile(QString profileId);
    QCoro::Task<> _deletePlaylistCatalogCacheExcept();
    QCoro::Task<bool> copyPlaylistCatalogCacheFromProfile(QString sourceProfileId, QString targetProfileId);
    bool hasAnyPlaylistCatalogContent(const QString &profileId) const;
    QCoro::Task<> pruneDiskBackedPlaylistPayloadCache();
    void _compactPlaylistCatalogBox();
    QCoro::Task<> _deleteCatalogCacheEntry(QString entryKey);

    // How many decodings the memo has spared or not (for tests of the memo).
    int decodeCount() const { return m_decodeCount; }

private:
    // The box "playlist_catalog_cache", or none when it is not open.
    std::optional<BoxEntries> cacheBox() const;
    struct MemoEntry {
        QString key;
        qint64 version;
        std::any items; // QList<T> of the reader's element type
    };

    template<typename T, typename Decode>
    QCoro::Task<QList<T>> readTyped(QString kind, OptId profileId, Decode decode);
    template<typename T>
    QCoro::Task<> saveTyped(QString kind, QList<T> items, OptId profileId);
    template<typename T, typename Decode>
    QCoro::Task<std::optional<CachedCanonical<T>>> readCanonicalTyped(QString kind, OptId profileId, Decode decode);
    template<typename T>
    QCoro::Task<> saveCanonicalTyped(QString kind, QString signature, QList<T> items, OptId profileId);

    QCoro::Task<QList<QJsonObject>> readChunkedMaps(QString key, std::optional<qint64> *version);
    QCoro::Task<> deleteChunkSet(QString prefix, std::optional<qint64> count);
    void forgetMemoKey(const QString &key);
    void forgetMemoPrefix(const QString &prefix);
    const std::any *memoLookup(const QString &key, qint64 version);
    void memoRemember(const QString &key, qint64 version, std::any items);
    QString newChunkPrefix(const QString &base) const;

    LocalStorage &m_storage;
    std::list<MemoEntry> m_memo; // most recent at the back
    int m_decodeCount{0};
};

// Conversions between JSON and box values: whole numbers are stored as integers.
BoxValue catalogJsonToBox(const QJsonValue &value);
QJsonValue catalogBoxToJson(const BoxValue &value);

} // namespace tavoro
