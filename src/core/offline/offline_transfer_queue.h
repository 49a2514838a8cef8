// The downloads that were queued or running, kept in a small SQLite table beside the boxes so
// they go on after the application was closed or killed. A task holds the stream reference and
// the target file, never the stream's address (which carries the account's password).
#pragma once

#include "offline_stream_source.h"

#include "framework/cells.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>

struct sqlite3;

namespace tavoro {

struct OfflineTransferTask {
    QString profileId;
    QString taskId; // the record's inner key
    OfflineStreamRef source;
    QString filePath;
    qint64 createdAtMs{0};
    bool operator==(const OfflineTransferTask &) const = default;
};

class OfflineTransferQueue {
public:
    // Opens (or creates) the table in that file; an unreadable file is replaced by an empty one.
    explicit OfflineTransferQueue(const QString &databasePath);
    ~OfflineTransferQueue();
    OfflineTransferQueue(const OfflineTransferQueue &) = delete;
    OfflineTransferQueue &operator=(const OfflineTransferQueue &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Replaces a task of the same profile and id.
    void add(const OfflineTransferTask &task);
    void remove(const QString &profileId, const QString &taskId);
    void removeAllFor(const QString &profileId);
    // Oldest first.
    QList<OfflineTransferTask> tasksFor(const QString &profileId) const;
    QList<OfflineTransferTask> all() const;

    static QString defaultPath();

private:
    bool exec(const char *sql) const;
    QList<OfflineTransferTask> select(const QString *profileId) const;

    sqlite3 *m_db{nullptr};
    mutable std::mutex m_mutex;
};

// The queue of this process, in the application data folder.
std::shared_ptr<OfflineTransferQueue> buildOfflineTransferQueue(fw::Ref &ref);
inline const auto offlineTransferQueueProvider =
    fw::Provider<std::shared_ptr<OfflineTransferQueue>>(&buildOfflineTransferQueue, {.name = "offlineTransferQueueProvider"});

} // namespace tavoro
