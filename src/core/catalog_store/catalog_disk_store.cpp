/*
 * Maps a profile id and a catalogue kind to names inside one catalogue folder, and checks, writes,
 * prunes, copies and deletes what lies there under those names. The object holds only the root
 * path, so each answer reflects the disk at the moment of the call. Names begin with the profile
 * id and a separator, and the maintenance methods find a profile's files by that prefix alone.
 * Failures are handled in two ways: lost side files and shard contents are dropped silently, while
 * a shard folder that cannot be made or a profile copy that breaks off throws to the caller.
 */
#include "catalog_disk_store.h"

#include "atomic_file_replace.h"
#include "catalog_hash.h"
#include "catalog_profile_retirement.h"
#include "framework/caught.h"
#include "framework/utf8_data.h"

#include "core/models/whole_number.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace tavoro {

namespace {
const QString kCatalogFolder = QStringLiteral("catalog");
// Part of the prefix match, not just decoration: "p1__" finds "p1__live.jsonl" but not
// "p10__live.jsonl", which a bare "p1" would also match.
const QString kProfileSeparator = QStringLiteral("__");
const QString kJsonlSuffix = QStringLiteral(".jsonl");
// Marks unfinished files: copying a profile passes over them and pruning shards removes them.
const QString kTmpSuffix = QStringLiteral(".tmp");

// Guards the existence checks: a blank id would otherwise be looked up under names that carry no
// profile, such as "__live.jsonl".
bool catalogStoreBlank(const QString &id)
{
    return id.trimmed().isEmpty();
}

bool catalogStoreExists(const QString &path)
{
    return QFileInfo::exists(path);
}

// A regular file of length 0; a missing file is not an empty file.
bool catalogStoreIsEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() == 0;
}

void catalogStoreMakeFolder(const QString &path)
{
    // Comes before mkpath so that no folder is created for a path this check refuses by throwing.
    ensureCatalogPathNotRetired(path);
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath reports only success or failure, so the code is EACCES whatever the real cause was. A
    // folder that already exists counts as success.
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("cannot create %1").arg(folder), EACCES);
}

// Side files: file-system failures are dropped, the next refresh writes them again.
void catalogStoreWriteSideFile(const QString &path, const QByteArray &bytes)
{
    // Covers the folder step as well as the write. Only FileSystemError is dropped; an exception
    // of another type still reaches the caller.
    try {
        catalogStoreMakeFolder(path);
        writeWholeFile(path, bytes);
    } catch (const FileSystemError &) {
        fw::logCaught("tavoro.catalog", "writing a catalogue side file");
    }
}

// A file that is missing, cannot be opened or does not parse gives nullopt alike. Whether the
// document is an array or an object is left for the caller to check.
std::optional<QJsonDocument> catalogStoreReadJsonFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument doc = fw::parseJsonData(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

// Copies a folder tree into place, overwriting files of the same name but not clearing others from
// the target. A failure throws midway and leaves what was copied so far.
void catalogStoreCopyDirectory(const QString &from, const QString &to)
{
    // Runs again for each subfolder, because the recursion enters here with the subfolder's own
    // target path.
    ensureCatalogPathNotRetired(to);
    if (!QDir().mkpath(to))
        throw FileSystemError(QStringLiteral("cannot create %1").arg(to), EACCES);
    // Hidden entries are left out by default, so they are asked for. System also lists broken
    // links and special files, which the isSymLink and isFile tests below pass over.
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Skipping links keeps the recursion inside the source tree and stops a link to a parent
        // folder from making it endless.
        if (entry.fileName().endsWith(kTmpSuffix) || entry.isSymLink())
            continue;
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            catalogStoreCopyDirectory(entry.filePath(), target);
        else if (entry.isFile())
            copyFileOver(entry.filePath(), target);
    }
}
} // namespace

CatalogDiskStore::CatalogDiskStore(QString rootPath) : m_rootPath(std::move(rootPath)) {}

QString CatalogDiskStore::catalogDir() const
{
    return QDir(m_rootPath).filePath(kCatalogFolder);
}

// ---------------------------------------------------------------- paths

QString CatalogDiskStore::_path(const QString &profileId, const QString &kind) const
{
    // Profile "p1" and kind "live" give "<root>/catalog/p1__live.jsonl", the raw list. The other
    // line files reuse this by passing a longer kind.
    return catalogDir() + QLatin1Char('/') + profileId + kProfileSeparator + kind + kJsonlSuffix;
}

QString CatalogDiskStore::canonicalPath(const QString &p, const QString &kind) const
{
    // For "movies" the name becomes "p1__movies_canonical.jsonl", beside the raw file and under
    // the same profile prefix.
    return _path(p, kind + QStringLiteral("_canonical"));
}

QString CatalogDiskStore::searchIndexPath(const QString &p, const QString &kind) const
{
    return _path(p, kind + QStringLiteral("_search_index"));
}

QString CatalogDiskStore::variantIndexPath(const QString &p, const QString &kind) const
{
    return _path(p, kind + QStringLiteral("_variant_index"));
}

QString CatalogDiskStore::scoringIndexPath(const QString &p, const QString &kind) const
{
    return _path(p, kind + QStringLiteral("_scoring"));
}

QString CatalogDiskStore::derivedPath(const QString &p, const QString &name) const
{
    // Ends in ".json" rather than ".jsonl"; the side files below, each read and written whole,
    // take their paths from here.
    return catalogDir() + QLatin1Char('/') + p + kProfileSeparator + name + QStringLiteral(".json");
}

QString CatalogDiskStore::_rawSkippedCategoriesPath(const QString &p, const QString &kind) const
{
    return derivedPath(p, kind + QStringLiteral("_raw_skipped_categories"));
}

QString CatalogDiskStore::_emptiedCategoriesHeldPath(const QString &p, const QString &kind) const
{
    return derivedPath(p, kind + QStringLiteral("_emptied_categories_held"));
}

QString CatalogDiskStore::_derivedRepairPath(const QString &p, const QString &kind) const
{
    return derivedPath(p, kind + QStringLiteral("_derived_repair"));
}

QString CatalogDiskStore::_shardDir(const QString &p, const QString &kind) const
{
    // Starts with the profile prefix like the plain files, so deleting or copying a profile takes
    // the whole shard folder as one entry.
    return catalogDir() + QLatin1Char('/') + p + kProfileSeparator + kind + QStringLiteral("__shards");
}

QString CatalogDiskStore::categoryShardPath(const QString &p, const QString &kind, const QString &categoryId) const
{
    return _shardDir(p, kind) + QLatin1Char('/') + _sanitizeCategoryId(categoryId) + kJsonlSuffix;
}

QString CatalogDiskStore::seriesInfoShardPath(const QString &p, const QString &seriesId) const
{
    // "series_info" stands where a kind would, so these shards get a folder of their own and
    // pruning a kind's category shards does not touch them.
    return _shardDir(p, QStringLiteral("series_info")) + QLatin1Char('/') + _sanitizeCategoryId(seriesId) + kJsonlSuffix;
}

// Turns an id into a file name of ASCII letters, digits, "_" and "-". An id made only of these
// stays as it is: "12" gives "12". Others also get a hash, since "a/b" and "a b" would both become
// "a_b". An empty id stays empty and gives the file name ".jsonl". If this rule changes, shards
// already on disk are no longer found, and the next prune deletes them.
QString CatalogDiskStore::_sanitizeCategoryId(const QString &categoryId)
{
    QString out = categoryId;
    bool changed = false;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool safe = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                          u == u'_' || u == u'-';
        if (!safe) {
            c = QLatin1Char('_');
            changed = true;
        }
    }
    // Hashes the untouched categoryId, not out: after the replacement, ids that collide are equal
    // and would hash alike.
    if (changed)
        out += QLatin1Char('_') + signedHex64(fnv1aCombineString(kFnvOffsetBasis, categoryId));
    return out;
}

// ---------------------------------------------------------------- existence

bool CatalogDiskStore::hasRawCatalog(const QString &p) const
{
    if (catalogStoreBlank(p))
        return false;
    // Existence is enough here, so a file of length 0 counts; hasNonEmptyRawCatalog is the
    // stricter test for one kind.
    return std::all_of(catalogkind::all.begin(), catalogkind::all.end(),
                       [&](const QString &k) { return catalogStoreExists(_path(p, k)); });
}

bool CatalogDiskStore::hasCanonicalCatalog(const QString &p) const
{
    if (catalogStoreBlank(p))
        return false;
    return std::all_of(catalogkind::all.begin(), catalogkind::all.end(),
                       [&](const QString &k) { return catalogStoreExists(canonicalPath(p, k)); });
}

// Looks at raw and canonical files only. A profile left with nothing but indexes, shards or side
// files gives false.
bool CatalogDiskStore::hasAnyCatalogFile(const QString &p) const
{
    if (catalogStoreBlank(p))
        return false;
    for (const QString &k : catalogkind::all) {
        if (catalogStoreExists(_path(p, k)) || catalogStoreExists(canonicalPath(p, k)))
            return true;
    }
    return false;
}

bool CatalogDiskStore::hasNonEmptyRawCatalog(const QString &p, const QString &kind) const
{
    if (catalogStoreBlank(p))
        return false;
    const QFileInfo info(_path(p, kind));
    return info.exists() && info.size() > 0;
}

bool CatalogDiskStore::hasDerivedCatalogArtifactsForKind(const QString &p, const QString &kind) const
{
    if (catalogStoreBlank(p))
        return false;
    if (!catalogStoreExists(canonicalPath(p, kind)) || !catalogStoreExists(searchIndexPath(p, kind)))
        return false;
    // Live needs only the canonical list and the search index; the other kinds also need the
    // variant and scoring indexes.
    if (kind == catalogkind::live)
        return true;
    return catalogStoreExists(variantIndexPath(p, kind)) && catalogStoreExists(scoringIndexPath(p, kind));
}

bool CatalogDiskStore::hasDerivedCatalogArtifacts(const QString &p) const
{
    for (const QString &k : catalogkind::all) {
        if (!hasDerivedCatalogArtifactsForKind(p, k))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- writing

std::unique_ptr<CatalogDiskWriter> CatalogDiskStore::openWriter(const QString &p, const QString &kind) const
{
    // Ownership passes to the caller. Unlike writeShardWith, nothing here makes the folder,
    // commits or aborts.
    return std::make_unique<CatalogDiskWriter>(_path(p, kind));
}

void CatalogDiskStore::writeShardWith(const QString &target, const std::function<void(CatalogDiskWriter &)> &fill) const
{
    // Outside the try on purpose of the contract: a folder that cannot be made throws to the
    // caller, while later failures do not.
    catalogStoreMakeFolder(target);
    // Declared before the try so the handler can reach it; it is still null there when the
    // constructor itself threw.
    std::unique_ptr<CatalogDiskWriter> writer;
    try {
        writer = std::make_unique<CatalogDiskWriter>(target);
        fill(*writer);
        writer->commit();
    } catch (const std::exception &) {
        // The failure ends here and the method returns nothing, so a caller cannot tell a failed
        // shard from a written one by the call alone.
        if (writer)
            writer->abort();
    }
}

void CatalogDiskStore::writeCategoryShardLines(const QString &p, const QString &kind, const QString &categoryId,
                                               const QList<QByteArray> &lines) const
{
    writeShardWith(categoryShardPath(p, kind, categoryId), [&lines](CatalogDiskWriter &w) {
        for (const QByteArray &line : lines)
            w.addLine(QByteArrayView(line));
    });
}

// The views own no bytes: the buffer they point into must stay alive and unchanged until this
// returns. The lines are added before that, so nothing has to outlive the call.
void CatalogDiskStore::writeCategoryShardSlices(const QString &p, const QString &kind, const QString &categoryId,
                                                const QList<QByteArrayView> &lines) const
{
    writeShardWith(categoryShardPath(p, kind, categoryId), [&lines](CatalogDiskWriter &w) {
        for (const QByteArrayView line : lines)
            w.addLine(line);
    });
}

void CatalogDiskStore::writeSeriesInfoShard(const QString &p, const QString &seriesId, const QByteArray &line) const
{
    writeShardWith(seriesInfoShardPath(p, seriesId), [&line](CatalogDiskWriter &w) { w.addLine(QByteArrayView(line)); });
}

void CatalogDiskStore::pruneCategoryShards(const QString &p, const QString &kind, const QStringList &keepCategoryIds) const
{
    const QDir dir(_shardDir(p, kind));
    if (!dir.exists())
        return;
    // Built with the same sanitising and suffix as categoryShardPath, so the names compare
    // exactly. Keeping "12" leaves "12.jsonl" and removes "13.jsonl" and "12.jsonl.tmp". An empty
    // keep list removes every file listed.
    QSet<QString> kept;
    for (const QString &id : keepCategoryIds)
        kept.insert(_sanitizeCategoryId(id) + kJsonlSuffix);
    // Hidden matters for the shard of an empty id, whose name ".jsonl" starts with a dot.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.endsWith(kTmpSuffix) || !kept.contains(name))
            QFile::remove(dir.filePath(name));
    }
}

// Gives 0 for a shard that exists without content and nullopt for one that does not exist, so the
// two must not be merged.
std::optional<qint64> CatalogDiskStore::categoryShardSize(const QString &p, const QString &kind,
                                                          const QString &categoryId) const
{
    const QFileInfo info(categoryShardPath(p, kind, categoryId));
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.size();
}

// ---------------------------------------------------------------- side files

void CatalogDiskStore::setRawSkippedCategories(const QString &p, const QString &kind, const QStringList &categoryIds) const
{
    QStringList sorted = categoryIds;
    // Sorting makes the file's bytes independent of the order the ids came in. Duplicates are kept
    // and only collapse in the set that rawSkippedCategories builds.
    std::sort(sorted.begin(), sorted.end()); // QString compares by UTF-16 code units
    catalogStoreWriteSideFile(_rawSkippedCategoriesPath(p, kind),
                              QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact));
}

std::optional<QSet<QString>> CatalogDiskStore::rawSkippedCategories(const QString &p, const QString &kind) const
{
    const auto doc = catalogStoreReadJsonFile(_rawSkippedCategoriesPath(p, kind));
    // nullopt means there is no usable record, while a stored "[]" gives an empty set: recorded,
    // with nothing skipped.
    if (!doc || !doc->isArray())
        return std::nullopt;
    QSet<QString> ids;
    for (const QJsonValue &v : doc->array()) {
        if (v.isString())
            ids.insert(v.toString());
    }
    return ids;
}

void CatalogDiskStore::setHeldEmptiedCategories(const QString &p, const QString &kind, const QStringList &categoryIds,
                                                int refreshes) const
{
    const QString path = _emptiedCategoriesHeldPath(p, kind);
    // A count below 1 ends the hold: the file is removed, and the next read gives the default
    // value.
    if (refreshes < 1) {
        deleteFileQuietly(path);
        return;
    }
    // Drops repeats but keeps the order of first appearance: "7", "3", "7" is stored as "7", "3".
    QStringList unique;
    for (const QString &id : categoryIds) {
        if (!unique.contains(id))
            unique.append(id);
    }
    QJsonObject o;
    o.insert(QStringLiteral("category_ids"), QJsonArray::fromStringList(unique));
    o.insert(QStringLiteral("refreshes"), refreshes);
    catalogStoreWriteSideFile(path, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

HeldEmptiedCategories CatalogDiskStore::heldEmptiedCategories(const QString &p, const QString &kind) const
{
    // Reads leniently: a missing or malformed file gives the default value, and entries that are
    // not strings or repeat an earlier id are passed over.
    const auto doc = catalogStoreReadJsonFile(_emptiedCategoriesHeldPath(p, kind));
    if (!doc || !doc->isObject())
        return {};
    const QJsonObject o = doc->object();
    HeldEmptiedCategories held;
    for (const QJsonValue &v : o.value(QStringLiteral("category_ids")).toArray()) {
        if (v.isString() && !held.categoryIds.contains(v.toString()))
            held.categoryIds.append(v.toString());
    }
    const QJsonValue r = o.value(QStringLiteral("refreshes"));
    // A count that is absent or not a whole number leaves the default in place, while the ids
    // already read are kept.
    if (const auto refreshes = jsonExactWholeNumber<int>(r))
        held.refreshes = *refreshes;
    return held;
}

// ---------------------------------------------------------------- derived health

std::optional<CatalogFileStat> catalogFileStat(const QString &path)
{
    // stat follows links, so a link to a regular file reports the file behind it. Folders and
    // special files give nullopt, as a missing file does.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Nanoseconds are cut down to whole microseconds: 5 s and 1500 ns become 5000001.
    return CatalogFileStat{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000 + qint64(st.st_mtim.tv_nsec) / 1000};
}

std::optional<QString> CatalogDiskStore::rawCatalogStamp(const QString &p, const QString &kind) const
{
    const auto st = catalogFileStat(_path(p, kind));
    if (!st)
        return std::nullopt;
    // A file of 120 bytes modified at 5000001 gives "120:5000001". The content is not read, so
    // equal stamps mean equal size and time, not compared bytes.
    return QString::number(st->size) + QLatin1Char(':') + QString::number(st->modifiedMicros);
}

// True when the raw list has content but the canonical list, or the scoring index of a kind other
// than live, exists with length 0. A derived file that is missing altogether does not count here;
// hasDerivedCatalogArtifactsForKind tells that.
bool CatalogDiskStore::hasEmptyDerivedCatalog(const QString &p, const QString &kind) const
{
    if (!hasNonEmptyRawCatalog(p, kind))
        return false;
    if (catalogStoreIsEmptyFile(canonicalPath(p, kind)))
        return true;
    return kind != catalogkind::live && catalogStoreIsEmptyFile(scoringIndexPath(p, kind));
}

std::optional<QString> CatalogDiskStore::derivedRepairAttempt(const QString &p, const QString &kind) const
{
    QFile f(_derivedRepairPath(p, kind));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(f.readAll());
    // An empty file reads as no attempt, so storing an empty stamp has the same effect for readers
    // as clearing it.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void CatalogDiskStore::setDerivedRepairAttempt(const QString &p, const QString &kind,
                                               const std::optional<QString> &stamp) const
{
    const QString path = _derivedRepairPath(p, kind);
    // nullopt forgets the attempt by deleting the file.
    if (!stamp) {
        deleteFileQuietly(path);
        return;
    }
    catalogStoreWriteSideFile(path, stamp->toUtf8());
}

// ---------------------------------------------------------------- maintenance

void CatalogDiskStore::deleteEntriesWhere(const std::function<bool(const QString &)> &matches) const
{
    const QDir dir(catalogDir());
    if (!dir.exists())
        return;
    // The full list is taken before anything is deleted, so removals do not disturb the loop. Only
    // names at the top level are matched, and a matching folder goes with all it holds. Results of
    // the removals are ignored.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (!matches(entry.fileName()))
            continue;
        // A link is removed itself, never what it points to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

void CatalogDiskStore::deleteProfile(const QString &profileId) const
{
    const QString id = profileId.trimmed();
    // Without this return a blank id would leave the bare separator as the prefix.
    if (id.isEmpty())
        return;
    const QString prefix = id + kProfileSeparator;
    deleteEntriesWhere([&prefix](const QString &name) { return name.startsWith(prefix); });
}

void CatalogDiskStore::deleteAllExcept(const QString &keepProfileId) const
{
    const QString id = keepProfileId.trimmed();
    const QString prefix = id + kProfileSeparator;
    // A blank id keeps nothing: every entry in the catalogue folder is deleted. With an id,
    // entries that carry no profile prefix go too.
    deleteEntriesWhere([&](const QString &name) { return id.isEmpty() || !name.startsWith(prefix); });
}

// Replaces the target profile with a copy of the source. False means nothing was copied. A file
// failure throws and leaves the target partly filled, with its earlier files already gone.
bool CatalogDiskStore::copyProfile(const QString &fromProfileId, const QString &toProfileId) const
{
    const QString from = fromProfileId.trimmed();
    const QString to = toProfileId.trimmed();
    const QDir dir(catalogDir());
    // Must come before deleteProfile: with equal ids the source itself would be deleted, and with
    // no catalogue folder there is nothing to copy.
    if (from.isEmpty() || to.isEmpty() || from == to || !dir.exists())
        return false;
    // Clears the target first, so files the source lacks do not survive beside the copied ones.
    deleteProfile(to);
    const QString fromPrefix = from + kProfileSeparator;
    const QString toPrefix = to + kProfileSeparator;
    bool copied = false;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(fromPrefix) || name.endsWith(kTmpSuffix) || name.endsWith(kCatalogReplacedSuffix)
            || entry.isSymLink())
            continue;
        // Swaps only the prefix: from "p1" to "p2", "p1__live.jsonl" loses its first 4 characters
        // and becomes "p2__live.jsonl".
        const QString target = dir.filePath(toPrefix + name.mid(fromPrefix.size()));
        if (entry.isDir()) {
            catalogStoreCopyDirectory(entry.filePath(), target);
            // Set for a folder even when it held nothing to copy.
            copied = true;
        } else if (entry.isFile()) {
            copyFileOver(entry.filePath(), target);
            copied = true;
        }
    }
    return copied;
}

} // namespace tavoro
