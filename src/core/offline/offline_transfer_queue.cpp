#include "offline_transfer_queue.h"

#include "core/storage/local_storage.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace tavoro {

namespace {

constexpr const char *kSchema = "CREATE TABLE IF NOT EXISTS transfer_tasks ("
                                " profile_id TEXT NOT NULL, task_id TEXT NOT NULL, kind TEXT NOT NULL,"
                                " stream_id INTEGER NOT NULL, ext TEXT NOT NULL, file_path TEXT NOT NULL,"
                                " created_ms INTEGER NOT NULL, PRIMARY KEY (profile_id, task_id))";

// One prepared statement, finalised on every path.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    explicit operator bool() const { return m_stmt != nullptr; }
    void bind(int i, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    int step() { return sqlite3_step(m_stmt); }
    QString text(int col) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
    }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }

private:
    sqlite3_stmt *m_stmt{nullptr};
};

sqlite3 *openDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

} // namespace

OfflineTransferQueue::OfflineTransferQueue(const QString &databasePath)
{
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    m_db = openDatabase(databasePath);
    if (m_db && exec(kSchema))
        return;
    // a damaged file only loses the list of waiting downloads; their records say "interrupted"
    qWarning().noquote() << "[Downloads] the transfer queue could not be read; starting an empty one";
    sqlite3_close(m_db);
    QFile::remove(databasePath);
    m_db = openDatabase(databasePath);
    if (m_db && !exec(kSchema)) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

OfflineTransferQueue::~OfflineTransferQueue() { sqlite3_close(m_db); }

bool OfflineTransferQueue::exec(const char *sql) const { return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void OfflineTransferQueue::add(const OfflineTransferTask &task)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "INSERT OR REPLACE INTO transfer_tasks (profile_id, task_id, kind, stream_id, ext, file_path, created_ms)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!s)
        return;
    s.bind(1, task.profileId);
    s.bind(2, task.taskId);
    s.bind(3, task.source.kind);
    s.bind(4, task.source.streamId);
    s.bind(5, task.source.ext);
    s.bind(6, task.filePath);
    s.bind(7, task.createdAtMs);
    if (s.step() != SQLITE_DONE)
        qWarning().noquote() << "[Downloads] a transfer could not be kept for the next start";
}

void OfflineTransferQueue::remove(const QString &profileId, const QString &taskId)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "DELETE FROM transfer_tasks WHERE profile_id = ?1 AND task_id = ?2");
    if (!s)
        return;
    s.bind(1, profileId);
    s.bind(2, taskId);
    s.step();
}

void OfflineTransferQueue::removeAllFor(const QString &profileId)
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "DELETE FROM transfer_tasks WHERE profile_id = ?1");
    if (!s)
        return;
    s.bind(1, profileId);
    s.step();
}

QList<OfflineTransferTask> OfflineTransferQueue::select(const QString *profileId) const
{
    std::lock_guard lock(m_mutex);
    Statement s(m_db, profileId ? "SELECT profile_id, task_id, kind, stream_id, ext, file_path, created_ms FROM transfer_tasks"
                                  " WHERE profile_id = ?1 ORDER BY created_ms, rowid"
                                : "SELECT profile_id, task_id, kind, stream_id, ext, file_path, created_ms FROM transfer_tasks"
                                  " ORDER BY created_ms, rowid");
    QList<OfflineTransferTask> out;
    if (!s)
        return out;
    if (profileId)
        s.bind(1, *profileId);
    while (s.step() == SQLITE_ROW) {
        OfflineTransferTask t;
        t.profileId = s.text(0);
        t.taskId = s.text(1);
        t.source = {.kind = s.text(2), .streamId = s.integer(3), .ext = s.text(4)};
        t.filePath = s.text(5);
        t.createdAtMs = s.integer(6);
        out.push_back(std::move(t));
    }
    return out;
}

QList<OfflineTransferTask> OfflineTransferQueue::tasksFor(const QString &profileId) const { return select(&profileId); }

QList<OfflineTransferTask> OfflineTransferQueue::all() const { return select(nullptr); }

QString OfflineTransferQueue::defaultPath()
{
    return QDir(LocalStorage::appDataDirectory().value_or(QDir::currentPath())).filePath(QStringLiteral("offline_transfers.sqlite"));
}

std::shared_ptr<OfflineTransferQueue> buildOfflineTransferQueue(fw::Ref &ref)
{
    ref.watch(localStorageProvider);
    return std::make_shared<OfflineTransferQueue>(OfflineTransferQueue::defaultPath());
}

} // namespace tavoro
