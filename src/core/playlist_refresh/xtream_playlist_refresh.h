// One refresh run of a profile's Xtream playlist: the three kinds ("live", "movies", "series")
// downloaded one after the other (whole list or category by category), written to the raw
// catalogue file and category shards, accepted or kept, built where their content changed, and
// at the end the category lists, caches and per-kind content signatures stored.
#pragma once

#include "core/api/xtream_service.h"
#include "core/catalog_build/catalog_disk_pipeline.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_disk_writer.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/lifecycle/app_foreground.h"
#include "emptied_category_guard.h"
#include "playlist_content_signature.h"
#include "refresh_request_pacing.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavoro {

class CatalogComputeGate;

// A kind came back with no item while a catalogue was stored: the stored one is kept.
struct EmptyCatalogDownload {
    QString kind;
    QString text() const;
};

// "Playlist refresh rate limited: 2 pauses, 31s waited"
QString rateLimitedRefreshCompletedText(int pauses, fw::Millis waited);

namespace xtream_refresh {
inline constexpr qint64 wholeListCapBytes = 536'870'912;
inline constexpr qint64 liveAtOnceMaxChars = 8'388'608;
inline constexpr int wholeListFromCategories = 20;
inline constexpr int startedAhead = 3;
} // namespace xtream_refresh

struct XtreamRefreshInputs {
    // without preferences no signature is made and nothing is built
    std::optional<CatalogProfilePreferences> preferences;
    // without a store nothing goes to disk and the lists are kept in the key-value caches
    std::optional<CatalogDiskStore> store;
    CatalogComputeGate *computeGate{nullptr};
    // every panel request waits for the foreground, and one that failed while the app went to
    // the background is asked again (none: always foreground)
    std::shared_ptr<AppForegroundGate> foregroundGate;
    HiddenCategoriesByKind hidden;
    std::function<bool()> isCancelled;
    // only for a profile without any catalogue
    std::function<void(const QString &kind)> onCategoriesPublished;
    std::function<void(const QString &kind, ColdCatalogStage stage)> onColdStage;
    std::function<void(double progress, const QString &label)> onProgress;
    QString profileId;
    std::shared_ptr<XtreamService> service;
    PlaylistCatalogCache *cache{nullptr};
    PlaylistRefreshState *refreshState{nullptr};
    std::optional<QString> credentialFingerprint;
    // builds overlap the next kind's download from this many processors up
    int processorCount{1};
};

struct XtreamRefreshResult {
    // kinds whose content changed
    QSet<QString> changed;
    // kinds whose download was thrown away; their stored catalogue stays
    QSet<QString> kept;
    // kinds with categories skipped after their retries (their previous titles were carried over)
    QSet<QString> partial;
};

class XtreamPlaylistRefresh {
public:
    XtreamPlaylistRefresh(XtreamRefreshInputs inputs, RateLimitPacing &pacing);
    ~XtreamPlaylistRefresh();
    XtreamPlaylistRefresh(const XtreamPlaylistRefresh &) = delete;
    XtreamPlaylistRefresh &operator=(const XtreamPlaylistRefresh &) = delete;

    // Throws PlaylistRefreshCancelled, XtreamRateLimitedException (pacing budget spent),
    // PanelRefusedAddress, CategoryDownloadError, or the category list's failure.
    QCoro::Task<XtreamRefreshResult> run();

    const CategoryFailures &failures(const QString &kind) const { return m_failures[kind]; }
    const QHash<QString, EmptiedCategoriesDownload> &emptied() const { return m_emptied; }

private:
    using Lines = QList<QByteArray>;
    using WholeMap = QHash<QString, XtreamWholeListLines>;

    QCoro::Task<> downloadKind(int index, const QString &kind);
    QCoro::Task<> loadByCategory(int kindIndex, const QString &kind);
    QCoro::Task<std::optional<WholeMap>> loadWhole(const QString &kind, const QList<Category> &visible);
    QCoro::Task<std::optional<QHash<QString, Lines>>> loadRemainingLiveAtOnce(QList<Category> rest);
    QCoro::Task<Lines> categoryLines(QString kind, QString categoryId);
    QCoro::Task<std::optional<XtreamWholeList>> wholeListOf(QString kind, QSet<QString> ids);
    QCoro::Task<Lines> quietRefetch(QString kind, QString categoryId);
    QCoro::Task<bool> addressBanned();
    QCoro::Task<> publishCategoriesEarly(QString kind);
    QCoro::Task<> saveCategories(QString kind);
    QCoro::Task<> writeCategory(QString kind, QString categoryId, Lines lines, bool shard);
    void carryOverSkipped(const QString &kind, const QString &categoryId);
    void onKindDownloaded(const QString &kind, qint64 elapsedMs);
    // The kind's drafts dropped: its raw list and shards stay as they were.
    void dropWrites(const QString &kind);
    void abortWrites();
    void enqueueBuild(const QString &kind);
    QCoro::Task<> runBuildChain();
    QCoro::Task<> drainBuilds();
    void emitBuildProgress();
    void progress(double value, const QString &label);
    bool cancelled() const { return m_in.isCancelled && m_in.isCancelled(); }
    QList<Category> visibleCategories(const QString &kind) const;
    QCoro::Task<> storeInMemoryLists();

    XtreamRefreshInputs m_in;
    RateLimitPacing &m_pacing;
    QHash<QString, QList<Category>> m_categories;
    QHash<QString, Lines> m_inMemory;
    std::map<QString, std::unique_ptr<CatalogDiskWriter>> m_writers;
    // kinds whose new shards wait in a stage until the raw list is published with them
    QSet<QString> m_staged;
    mutable QHash<QString, CategoryFailures> m_failures;
    QHash<QString, int> m_visibleCount;
    // the categories whose shards the kind's publish keeps (movies, series)
    QHash<QString, QStringList> m_shardKeep;
    QHash<QString, EmptiedCategoriesDownload> m_emptied;
    XtreamRefreshResult m_result;
    PlaylistKindSignatures m_previousSignatures;
    QHash<QString, QString> m_newSignatures;
    QHash<QString, QString> m_buildFailures;
    QStringList m_deferredBuilds;
    QStringList m_buildQueue;
    std::optional<QCoro::Task<>> m_buildChain;
    bool m_chainRunning{false};
    bool m_downloadsFinished{false};
    int m_buildsQueued{0};
    int m_buildsDone{0};
    std::unique_ptr<CatalogDiskPipeline> m_pipeline;
};

} // namespace tavoro
