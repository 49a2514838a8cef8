/*
 * Keeps a process-wide set of retired id prefixes and tests path components against it. Retiring
 * an id adds to the set and nothing here takes one out; the throwing check is the path test turned
 * into a FileSystemError. A mutex guards the set, and an atomic flag lets callers skip it while
 * the set is empty.
 */
#include "catalog_profile_retirement.h"

#include "atomic_file_replace.h"

#include <QSet>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace tavoro {

namespace {

// Ending the prefix with the separator keeps a retired "ab" from matching a folder named
// "abc__movies".
constexpr QLatin1StringView kRetiredIdSeparator("__");

struct Retired {
    std::mutex mutex;
    QSet<QString> prefixes;
    // writers on workers ask on every file; the common case is "nothing retired"
    std::atomic<bool> any{false};
};

Retired &retired()
{
    static Retired r;
    return r;
}

} // namespace

void retireCatalogProfile(const QString &profileId)
{
    const QString id = profileId.trimmed();
    if (id.isEmpty())
        return;
    Retired &r = retired();
    std::lock_guard lock(r.mutex);
    r.prefixes.insert(id + kRetiredIdSeparator);
    r.any = true;
}

bool isRetiredCatalogPath(const QString &path)
{
    Retired &r = retired();
    // A thread that reads true still takes the mutex below, so it sees the set complete.
    if (!r.any.load(std::memory_order_acquire))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::lock_guard lock(r.mutex);
    for (const QString &part : parts) {
        for (const QString &prefix : std::as_const(r.prefixes)) {
            if (part.startsWith(prefix))
                return true;
        }
    }
    return false;
}

void ensureCatalogPathNotRetired(const QString &path)
{
    if (isRetiredCatalogPath(path))
        throw FileSystemError(QStringLiteral("the profile of %1 was deleted").arg(path), ENOENT);
}

} // namespace tavoro
