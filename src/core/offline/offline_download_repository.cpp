/*
 * Stores and finds download records in one box shared by the profiles, whose keys join profile id
 * and inner key with a bar. Calls about a single profile mostly go through the storage's view of
 * that profile, while questions about the whole device scan the box with readEntries, which
 * filters on the key before it decodes. A damaged entry is skipped by scans and looks absent to
 * get; filesNamedOnDevice instead refuses to answer. Reads and writes for an empty profile id do
 * nothing.
 */
#include "offline_download_repository.h"

#include "core/storage/local_storage.h"
#include "framework/clock.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

namespace tavoro {

namespace {

constexpr QChar kSeparator{u'|'};

struct StoredRecord {
    QString key;
    OfflineDownloadRecord record;
};

// Every entry whose text key passes `keep`, read; unreadable ones are skipped and counted.
template<typename Keep>
std::vector<StoredRecord> readEntries(const Keep &keep, int *unreadableOut = nullptr)
{
    std::vector<StoredRecord> out;
    auto entries = LocalStorage::cacheEntries(storagebox::offlineDownloads);
    if (!entries)
        return out;
    // One time for the whole scan, so records that lack their own tie with each other in the sort.
    const qint64 now = fw::Clock::instance().nowMs();
    int unreadable = 0;
    for (const BoxKey &k : entries->keys()) {
        // Entries the filter turns down are not decoded, so damage in them is neither counted nor
        // logged.
        if (!k.isText() || !keep(k.text()))
            continue;
        const auto value = entries->get(k);
        if (!value)
            continue;
        try {
            out.push_back({k.text(), OfflineDownloadRecord::fromBox(*value, now)});
        } catch (const OfflineRecordTypeError &) {
            ++unreadable;
        }
    }
    if (unreadableOut)
        *unreadableOut = unreadable;
    if (unreadable > 0)
        qWarning().noquote() << "[Downloads] skipped" << unreadable << "unreadable download record(s)";
    return out;
}

// The sort is stable: records with equal times keep the order they were read in.
void newestFirst(QList<OfflineDownloadRecord> &list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const OfflineDownloadRecord &a, const OfflineDownloadRecord &b) { return a.updatedAtMs > b.updatedAtMs; });
}

} // namespace

QString OfflineDownloadRepository::recordKey(const QString &profileId, const QString &innerKey)
{
    return profileId + kSeparator + innerKey;
}

QList<OfflineDownloadRecord> OfflineDownloadRepository::listForProfile(const QString &profileId) const
{
    if (profileId.isEmpty())
        return {};
    // The bar belongs to the prefix; without it profile "p1" would also list the records of "p12".
    const QString prefix = profileId + kSeparator;
    QList<OfflineDownloadRecord> list;
    for (auto &s : readEntries([&](const QString &k) { return k.startsWith(prefix); }))
        list.push_back(std::move(s.record));
    newestFirst(list);
    return list;
}

QList<OfflineDownloadRecord> OfflineDownloadRepository::listCompletedOnDevice() const
{
    QList<OfflineDownloadRecord> list;
    // Holds positions in the list, which stay valid as it grows and as entries are replaced in
    // place.
    QHash<QString, qsizetype> byInner;
    // keys come in key order, so on equal times the first in that order stays
    for (auto &s : readEntries([](const QString &) { return true; })) {
        if (!s.record.isCompleted())
            continue;
        const QString inner = s.record.innerKey();
        const auto it = byInner.constFind(inner);
        if (it == byInner.cend()) {
            // The size before the append is the index the record is about to get.
            byInner.insert(inner, list.size());
            list.push_back(std::move(s.record));
        } else if (s.record.updatedAtMs > list[*it].updatedAtMs) {
            // If two profiles completed vod_7 at times 100 and 250, the record of 250 remains,
            // whichever was read first.
            list[*it] = std::move(s.record);
        }
    }
    newestFirst(list);
    return list;
}

std::optional<OfflineDownloadRecord> OfflineDownloadRepository::get(const QString &profileId, const QString &innerKey) const
{
    if (profileId.isEmpty())
        return std::nullopt;
    const auto value = m_storage.profileEntriesFor(storagebox::offlineDownloads, profileId).get(innerKey);
    if (!value)
        return std::nullopt;
    try {
        return OfflineDownloadRecord::fromBox(*value, fw::Clock::instance().nowMs());
    } catch (const OfflineRecordTypeError &) {
        // To the caller this looks like a record that was never stored; the log line is the only
        // difference.
        qWarning().noquote() << "[Downloads] an unreadable download record was skipped";
        return std::nullopt;
    }
}

// Writes the record as given: setting updatedAtMs and passing the inner key that matches the
// record are up to the caller.
void OfflineDownloadRepository::put(const QString &profileId, const QString &innerKey, const OfflineDownloadRecord &record)
{
    if (profileId.isEmpty())
        return;
    m_storage.profileEntriesFor(storagebox::offlineDownloads, profileId).put(innerKey, record.toBox());
}

void OfflineDownloadRepository::remove(const QString &profileId, const QString &innerKey)
{
    if (profileId.isEmpty())
        return;
    m_storage.profileEntriesFor(storagebox::offlineDownloads, profileId).remove(innerKey);
}

void OfflineDownloadRepository::deleteCompletedOnDevice(const QString &innerKey)
{
    const QString suffix = kSeparator + innerKey;
    auto entries = LocalStorage::cacheEntries(storagebox::offlineDownloads);
    if (!entries)
        return;
    std::vector<BoxKey> doomed;
    // isCompleted also asks for a local path, so a record marked completed without one stays, as
    // does an unreadable one.
    for (const auto &s : readEntries([&](const QString &k) { return k.endsWith(suffix); }))
        if (s.record.isCompleted())
            doomed.emplace_back(s.key);
    if (!doomed.empty())
        entries->removeAll(doomed);
}

void OfflineDownloadRepository::deleteAllForProfile(const QString &profileId)
{
    if (profileId.isEmpty())
        return;
    m_storage.profileEntriesFor(storagebox::offlineDownloads, profileId).removeAll();
}

bool OfflineDownloadRepository::fileNamedByOtherProfile(const QString &except, const QString &innerKey) const
{
    const QString suffix = kSeparator + innerKey;
    const QString own = except + suffix;
    // The record's status plays no part: a failed download that still has a path counts too.
    for (const auto &s : readEntries([&](const QString &k) { return k.endsWith(suffix) && k != own; }))
        if (s.record.localPath && !s.record.localPath->isEmpty())
            return true;
    return false;
}

std::optional<QSet<QString>> OfflineDownloadRepository::filesNamedOnDevice() const
{
    int unreadable = 0;
    QSet<QString> named;
    for (const auto &s : readEntries([](const QString &) { return true; }, &unreadable)) {
        // Paths are made absolute without resolving symbolic links, so compare them with paths
        // built the same way.
        for (const auto &path : {s.record.localPath, s.record.posterLocalPath})
            if (path && !path->isEmpty())
                named.insert(QFileInfo(*path).absoluteFilePath());
    }
    // Distinct from an empty set, which is a real answer: no record names a file.
    if (unreadable > 0)
        return std::nullopt;
    return named;
}

} // namespace tavoro
