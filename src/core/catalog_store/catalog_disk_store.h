// A viewer profile's catalogue as files under <app data>/catalog: raw JSON-lines lists per
// kind, the derived lists the build writes, per-category shards and small side files. Every
// name begins with the profile id and "__", which deletion and copying rely on.
// File operations are synchronous and cheap enough for the main thread; heavy reads and builds
// run on workers through the compute gate.
#pragma once

#include "catalog_disk_writer.h"
#include "catalog_yield.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

namespace catalogkind {
inline const QString movies = QStringLiteral("movies");
inline const QString series = QStringLiteral("series");
inline const QString live = QStringLiteral("live");
// The order in which every visit of all kinds runs.
inline const QStringList all = {movies, series, live};
} // namespace catalogkind

// How a published file's name ends while it is kept under a second name until it is deleted,
// once a newer file has been published in its place: no part of the catalogue, never copied.
inline const QString kCatalogReplacedSuffix = QStringLiteral(".replaced");

struct HeldEmptiedCategories {
    QStringList categoryIds; // in stored order, no repeats
    int refreshes{0};
    bool operator==(const HeldEmptiedCategories &) const = default;
};

// Size and modification time of a regular file; nothing for anything else or a missing file.
struct CatalogFileStat {
    qint64 size{0};
    qint64 modifiedMicros{0}; // since the epoch
    qint64 modifiedMs() const { return modifiedMicros / 1000; }
};
std::optional<CatalogFileStat> catalogFileStat(const QString &path);

class CatalogDiskStore {
public:
    explicit CatalogDiskStore(QString rootPath);

    const QString &rootPath() const { return m_rootPath; }
    bool operator==(const CatalogDiskStore &) const = default;
    QString catalogDir() const;

    // ---- paths (the profile id is used unchanged)
    QString _path(const QString &profileId, const QString &kind) const;
    QString canonicalPath(const QString &profileId, const QString &kind) const;
    QString searchIndexPath(const QString &profileId, const QString &kind) const;
    QString variantIndexPath(const QString &profileId, const QString &kind) const;
    QString scoringIndexPath(const QString &profileId, const QString &kind) const;
    QString derivedPath(const QString &profileId, const QString &name) const;
    QString _rawSkippedCategoriesPath(const QString &profileId, const QString &kind) const;
    QString _emptiedCategoriesHeldPath(const QString &profileId, const QString &kind) const;
    QString _derivedRepairPath(const QString &profileId, const QString &kind) const;
    QString _shardDir(const QString &profileId, const QString &kind) const;
    QString categoryShardPath(const QString &profileId, const QString &kind, const QString &categoryId) const;
    QString seriesInfoShardPath(const QString &profileId, const QString &seriesId) const;

    // Shard file name of a category id: unsafe units become "_", and whenever that changed the
    // id a hash of the original follows, so distinct ids never share a file and no id can
    // name a path outside the shard folder.
    static QString _sanitizeCategoryId(const QString &categoryId);

    // ---- existence tests (false for a blank id)
    bool hasRawCatalog(const QString &profileId) const;
    bool hasCanonicalCatalog(const QString &profileId) const;
    bool hasAnyCatalogFile(const QString &profileId) const;
    bool hasNonEmptyRawCatalog(const QString &profileId, const QString &kind) const;
    bool hasDerivedCatalogArtifactsForKind(const QString &profileId, const QString &kind) const;
    bool hasDerivedCatalogArtifacts(const QString &profileId) const;

    // ---- writing
    std::unique_ptr<CatalogDiskWriter> openWriter(const QString &profileId, const QString &kind) const;
    // Failures after the folder exists are absorbed (the draft is dropped); one bad shard must
    // not stop a refresh.
    template<typename Range>
    void writeCategoryShard(const QString &profileId, const QString &kind, const QString &categoryId,
                            const Range &items) const
    {
        writeShardWith(categoryShardPath(profileId, kind, categoryId),
                       [&items](CatalogDiskWriter &w) { w.addAll(items); });
    }
    void writeCategoryShardLines(const QString &profileId, const QString &kind, const QString &categoryId,
                                 const QList<QByteArray> &lines) const;
    // The same from views of lines held elsewhere (a mapped file).
    void writeCategoryShardSlices(const QString &profileId, const QString &kind, const QString &categoryId,
                                  const QList<QByteArrayView> &lines) const;
    void writeSeriesInfoShard(const QString &profileId, const QString &seriesId, const QByteArray &line) const;
    void pruneCategoryShards(const QString &profileId, const QString &kind, const QStringList &keepCategoryIds) const;
    std::optional<qint64> categoryShardSize(const QString &profileId, const QString &kind,
                                            const QString &categoryId) const;

    // ---- a kind's raw list and category shards published as one
    // A refresh writes a kind's new shards into a stage beside the published folder; publishKind
    // makes the raw list and the staged set current together, with a journal that lets
    // recovery finish the step after a kill, so readers meet each kind wholly old or wholly new.
    QString _shardStageDir(const QString &profileId, const QString &kind) const;
    QString _shardPublishJournalPath(const QString &profileId, const QString &kind) const;
    // Drops what an earlier run left staged and starts an empty stage.
    void openShardStage(const QString &profileId, const QString &kind) const;
    void writeStagedCategoryShardLines(const QString &profileId, const QString &kind, const QString &categoryId,
                                       const QList<QByteArray> &lines) const;
    void writeStagedCategoryShardSlices(const QString &profileId, const QString &kind, const QString &categoryId,
                                        const QList<QByteArrayView> &lines) const;
    // Seals the raw list's draft (none: a kind of shards only), keeps the published shards of
    // kept categories the stage lacks, drops staged ones not kept, then publishes the raw list
    // and the stage. Throws FileSystemError; a failure before the journal changes nothing.
    void publishKind(const QString &profileId, const QString &kind, CatalogDiskWriter *raw,
                     const QStringList &keepCategoryIds) const;
    void dropShardStage(const QString &profileId, const QString &kind) const;
    // Completes the publishes a kill interrupted; true when there was one. Meant for when the
    // profile's catalogue is opened and before a refresh writes anything.
    bool recoverShardPublishes(const QString &profileId) const;

    // ---- side files
    void setRawSkippedCategories(const QString &profileId, const QString &kind, const QStringList &categoryIds) const;
    std::optional<QSet<QString>> rawSkippedCategories(const QString &profileId, const QString &kind) const;
    void setHeldEmptiedCategories(const QString &profileId, const QString &kind, const QStringList &categoryIds,
                                  int refreshes) const;
    HeldEmptiedCategories heldEmptiedCategories(const QString &profileId, const QString &kind) const;

    // ---- derived health (CatalogDerivedHealth)
    // Size in bytes + ":" + modification time in microseconds since the epoch.
    std::optional<QString> rawCatalogStamp(const QString &profileId, const QString &kind) const;
    bool hasEmptyDerivedCatalog(const QString &profileId, const QString &kind) const;
    std::optional<QString> derivedRepairAttempt(const QString &profileId, const QString &kind) const;
    void setDerivedRepairAttempt(const QString &profileId, const QString &kind, const std::optional<QString> &stamp) const;

    // ---- per-profile maintenance (ids trimmed)
    void deleteProfile(const QString &profileId) const;
    void deleteAllExcept(const QString &keepProfileId) const;
    // Copies every file and shard folder of one profile to another (not drafts or replaced
    // files), dropping the target's own files first. True when at least one top-level entry was
    // copied.
    bool copyProfile(const QString &fromProfileId, const QString &toProfileId) const;

private:
    void writeShardWith(const QString &target, const std::function<void(CatalogDiskWriter &)> &fill) const;
    void deleteEntriesWhere(const std::function<bool(const QString &name)> &matches) const;

    QString m_rootPath;
};

// Encodes items to JSON lines, 500 per slice, yielding to the event loop between slices.
template<typename T, typename ToJson>
QCoro::Task<QList<QByteArray>> encodeCatalogJsonlLines(QList<T> items, ToJson toJson)
{
    constexpr qsizetype kSlice = 500;
    QList<QByteArray> lines;
    lines.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0 && i % kSlice == 0)
            co_await yieldToEventLoop();
        lines.append(toJson(items.at(i)));
    }
    co_return lines;
}

} // namespace tavoro
