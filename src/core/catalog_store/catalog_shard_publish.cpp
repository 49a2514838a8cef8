// A kind's raw list and its category shards made current as one step. The stage is a folder
// beside the published one; the journal names the kind while the raw draft and the stage are
// renamed into place, so that a kill between the two renames is finished at the next open.
#include "catalog_disk_store.h"

#include "atomic_file_replace.h"
#include "catalog_profile_retirement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>
#include <unistd.h>

namespace tavoro {

namespace {

const QString kStageSuffix = QStringLiteral(".next.tmp");
const QString kRetiredSuffix = QStringLiteral(".old.tmp");
const QString kShardSuffix = QStringLiteral(".jsonl");
// Kinds whose shards a refresh publishes; "series_info" holds the details of M3U shows.
const QStringList kShardKinds = {QStringLiteral("movies"), QStringLiteral("series"), QStringLiteral("live"),
                                 QStringLiteral("series_info")};

// A second name for a published shard inside the stage; a copy where links are not allowed.
void keepShardInStage(const QString &published, const QString &staged)
{
    if (::link(QFile::encodeName(published).constData(), QFile::encodeName(staged).constData()) == 0)
        return;
    copyFileOver(published, staged);
}

// The stage becomes the published folder; the folder it replaces is removed afterwards.
void swapInStage(const QString &stage, const QString &published)
{
    const QString retired = published + kRetiredSuffix;
    if (QFileInfo::exists(stage)) {
        QDir(retired).removeRecursively();
        if (QFileInfo::exists(published))
            renameFileOver(published, retired);
        renameFileOver(stage, published);
    } else if (!QFileInfo::exists(published) && QFileInfo::exists(retired)) {
        // killed between the two renames of a publish whose stage was already in place
        renameFileOver(retired, published);
    }
    QDir(retired).removeRecursively();
}

} // namespace

QString CatalogDiskStore::_shardStageDir(const QString &p, const QString &kind) const
{
    return _shardDir(p, kind) + kStageSuffix;
}

QString CatalogDiskStore::_shardPublishJournalPath(const QString &p, const QString &kind) const
{
    return derivedPath(p, kind + QStringLiteral("_shards_publish"));
}

void CatalogDiskStore::openShardStage(const QString &p, const QString &kind) const
{
    dropShardStage(p, kind);
    const QString stage = _shardStageDir(p, kind);
    ensureCatalogPathNotRetired(stage);
    if (!QDir().mkpath(stage))
        throw FileSystemError(QStringLiteral("cannot create %1").arg(stage), EACCES);
}

void CatalogDiskStore::dropShardStage(const QString &p, const QString &kind) const
{
    QDir(_shardStageDir(p, kind)).removeRecursively();
}

void CatalogDiskStore::writeStagedCategoryShardLines(const QString &p, const QString &kind, const QString &categoryId,
                                                     const QList<QByteArray> &lines) const
{
    writeShardWith(_shardStageDir(p, kind) + QLatin1Char('/') + _sanitizeCategoryId(categoryId) + kShardSuffix,
                   [&lines](CatalogDiskWriter &w) {
                       for (const QByteArray &line : lines)
                           w.addLine(QByteArrayView(line));
                   });
}

void CatalogDiskStore::writeStagedCategoryShardSlices(const QString &p, const QString &kind,
                                                      const QString &categoryId,
                                                      const QList<QByteArrayView> &lines) const
{
    writeShardWith(_shardStageDir(p, kind) + QLatin1Char('/') + _sanitizeCategoryId(categoryId) + kShardSuffix,
                   [&lines](CatalogDiskWriter &w) {
                       for (const QByteArrayView line : lines)
                           w.addLine(line);
                   });
}

void CatalogDiskStore::publishKind(const QString &p, const QString &kind, CatalogDiskWriter *raw,
                                   const QStringList &keepCategoryIds) const
{
    if (raw)
        raw->seal();
    const QString stage = _shardStageDir(p, kind);
    const QString published = _shardDir(p, kind);
    // a profile deleted while its refresh ran gets nothing back
    ensureCatalogPathNotRetired(stage);
    if (!QDir().mkpath(stage))
        throw FileSystemError(QStringLiteral("cannot create %1").arg(stage), EACCES);
    QSet<QString> kept;
    for (const QString &id : keepCategoryIds)
        kept.insert(_sanitizeCategoryId(id) + kShardSuffix);
    const QDir stageDir(stage);
    for (const QString &name : stageDir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!kept.contains(name))
            QFile::remove(stageDir.filePath(name));
    }
    // a category the refresh did not rewrite (skipped after its retries) keeps its shard
    for (const QString &name : std::as_const(kept)) {
        const QString from = published + QLatin1Char('/') + name;
        const QString to = stageDir.filePath(name);
        if (!QFileInfo::exists(to) && QFileInfo::exists(from))
            keepShardInStage(from, to);
    }

    const QString journal = _shardPublishJournalPath(p, kind);
    writeWholeFile(journal + QStringLiteral(".tmp"),
                   QJsonDocument(QJsonObject{{QStringLiteral("raw"), raw != nullptr}}).toJson(QJsonDocument::Compact));
    renameFileOver(journal + QStringLiteral(".tmp"), journal);
    // from here on the publish is decided: recovery finishes whatever a kill interrupts
    if (raw)
        raw->commit();
    swapInStage(stage, published);
    deleteFileQuietly(journal);
}

bool CatalogDiskStore::recoverShardPublishes(const QString &p) const
{
    if (p.trimmed().isEmpty())
        return false;
    bool recovered = false;
    for (const QString &kind : kShardKinds) {
        const QString journal = _shardPublishJournalPath(p, kind);
        deleteFileQuietly(journal + QStringLiteral(".tmp"));
        if (!QFileInfo::exists(journal))
            continue;
        try {
            const QString rawDraft = _path(p, kind) + QStringLiteral(".tmp");
            if (QFileInfo::exists(rawDraft))
                replaceFile(rawDraft, _path(p, kind));
            swapInStage(_shardStageDir(p, kind), _shardDir(p, kind));
            deleteFileQuietly(journal);
            recovered = true;
        } catch (const FileSystemError &) {
            // left for the next open; the journal still names the step
        }
    }
    return recovered;
}

} // namespace tavoro
