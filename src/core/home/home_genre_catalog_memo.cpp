/*
 * Keeps the last genre index built for films and the last one for series, each with a text that
 * describes everything it was built from. A request computes that text first and gets the kept
 * index when it matches; otherwise the catalogue is streamed from disk into a new index. The text
 * is computed again after the read, and the index is kept only if nothing changed meanwhile. One
 * mutex guards both entries but is not held during a build, so a slow read does not block other
 * callers.
 */
#include "home_genre_catalog_memo.h"

#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_file_readers.h"

#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>

namespace tavoro {

namespace {

// The index is shared and const, so a caller can go on using it after the entry has been replaced
// or forgotten.
struct CatalogIndexMemo {
    QString version;
    std::shared_ptr<const HomeGenreCatalogIndex> index;
};

std::mutex g_memoLock;
std::optional<CatalogIndexMemo> g_movieMemo;
std::optional<CatalogIndexMemo> g_seriesMemo;
// Atomic because it is raised outside the lock, possibly by several workers at once.
std::atomic<int> g_builds{0};

// Returns a reference into the guarded globals, so the caller must hold g_memoLock for as long as
// it uses it.
std::optional<CatalogIndexMemo> &memoOf(DiscoveryContentKind kind)
{
    return kind == DiscoveryContentKind::series ? g_seriesMemo : g_movieMemo;
}

// Path, size and modification time in microseconds. A 2048-byte file gives "path:2048:time" and an
// absent one "path:-1:-1", so a scoring file that appears later changes the text.
QString fileVersion(const QString &path)
{
    const auto st = path.isEmpty() ? std::nullopt : catalogFileStat(path);
    return path + QLatin1Char(':') + QString::number(st ? st->size : -1) + QLatin1Char(':') +
           QString::number(st ? st->modifiedMicros : -1);
}

// Everything the index is made of; any change gives another text.
QString indexVersion(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hidden,
                     const QHash<QString, QString> &categoryNames, const QString &language)
{
    // Sets and hashes iterate in no fixed order; without sorting, equal contents could give
    // different texts and force a needless rebuild.
    QStringList hiddenIds(hidden.cbegin(), hidden.cend());
    hiddenIds.sort();
    QStringList names;
    for (auto it = categoryNames.cbegin(); it != categoryNames.cend(); ++it)
        names.append(it.key() + QLatin1Char('=') + it.value());
    names.sort();
    return QStringList{fileVersion(canonicalPath), fileVersion(scoringPath), hiddenIds.join(QLatin1Char(',')),
                       names.join(QChar(0x1f)), language}
        .join(QChar(0x1e));
}

// The file's titles handed to the index one batch at a time: the index keeps a little of each,
// so the titles' whole list is never held.
template<typename T>
HomeGenreCatalogIndex::TitleSource diskTitles(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hidden)
{
    // The closure refers to the caller's paths and hidden set instead of copying them, so it must
    // run while they are still alive. homeGenreCatalogIndexFromDisk uses it up within the same
    // call.
    return [&](const std::function<void(const HomeGenrePayloadItem &)> &add) {
        readCatalogScoringJsonlBatches(canonicalPath, scoringPath, [&](QList<QJsonObject> batch) {
            for (const QJsonObject &record : std::as_const(batch)) {
                const T item = T::discoveryFields(record);
                // A title without a category id cannot be hidden and stays in.
                if (item.categoryId && hidden.contains(*item.categoryId))
                    continue;
                add(homeGenrePayloadItem(item, record.value(QStringLiteral("sibling_category_ids")),
                                         record.value(QStringLiteral("_match"))));
            }
            return true;
        });
    };
}

} // namespace

std::shared_ptr<const HomeGenreCatalogIndex> homeGenreCatalogIndexFromDisk(DiscoveryContentKind kind, const QString &canonicalPath,
                                                                           const QString &scoringPath,
                                                                           const QSet<QString> &hiddenCategoryIds,
                                                                           const QHash<QString, QString> &categoryNames,
                                                                           const QString &language)
{
    if (canonicalPath.isEmpty())
        return std::make_shared<const HomeGenreCatalogIndex>(QList<HomeGenrePayloadItem>{}, categoryNames, kind, language);
    // Taken before the file is opened, so that the check after the build covers the whole read.
    const QString version = indexVersion(canonicalPath, scoringPath, hiddenCategoryIds, categoryNames, language);
    {
        const std::lock_guard lock(g_memoLock);
        const std::optional<CatalogIndexMemo> &memo = memoOf(kind);
        if (memo && memo->version == version)
            return memo->index;
    }
    const HomeGenreCatalogIndex::TitleSource titles =
        kind == DiscoveryContentKind::series ? diskTitles<Series>(canonicalPath, scoringPath, hiddenCategoryIds)
                                             : diskTitles<Movie>(canonicalPath, scoringPath, hiddenCategoryIds);
    // The line count is an estimate, taken from whichever file the scoring paths resolve to.
    std::shared_ptr<const HomeGenreCatalogIndex> index = HomeGenreCatalogIndex::fromTitles(
        titles, categoryNames, kind, language,
        estimateCatalogJsonlLineCount(catalogScoringSourcePath(canonicalPath, scoringPath)));
    ++g_builds;
    // a file rewritten while it was read is read again next time
    if (indexVersion(canonicalPath, scoringPath, hiddenCategoryIds, categoryNames, language) == version) {
        const std::lock_guard lock(g_memoLock);
        memoOf(kind) = CatalogIndexMemo{version, index};
    }
    // An index that was not kept is still returned: this caller gets what was read, and the next
    // one builds again.
    return index;
}

int homeGenreCatalogIndexBuilds()
{
    return g_builds.load();
}

// Only the entries go; indexes already handed out stay valid and the build count is left as it is.
void _forgetHomeGenreCatalogIndexes()
{
    const std::lock_guard lock(g_memoLock);
    g_movieMemo.reset();
    g_seriesMemo.reset();
}

} // namespace tavoro
