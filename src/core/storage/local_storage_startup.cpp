// Start-up: opening the eight boxes (an unreadable one is reported and reset), the one-time
// migrations, and the end of the process.
#include "local_storage.h"

#include "box_errors.h"
#include "box_store.h"
#include "core/models/whole_number.h"
#include "core/observability/report_error.h"
#include "core/storage/preference_keys.h"
#include "credential_adapter.h"
#include "framework/clock.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>

namespace tavoro {

namespace {

// Beside the process-wide set of open boxes: where they are and whether they were opened.
struct StoreLocation {
    // Empty until init has created the store folder; shutdown leaves both paths in place.
    std::optional<QString> appDataFolder;
    QString storeFolder;
    bool initialized{false};
};

// A function-local static is built at first use, so it does not depend on the initialization order
// of other files.
StoreLocation &storeLocation()
{
    static StoreLocation location;
    return location;
}

// A failure carried as a value (tasks cannot return a bare exception_ptr).
struct LocalStorageOutcome {
    // Null means success.
    std::exception_ptr error;
};

// Opens one box on a worker thread; the error (if any) comes back as a value.
QCoro::Task<LocalStorageOutcome> localStorageOpenOnWorker(QString name)
{
    // The name is copied into the lambda because the work runs on another thread. Every exception
    // is caught there and handed back as a value, so the awaiting side decides what it means.
    co_return co_await QtConcurrent::run([name]() -> LocalStorageOutcome {
        try {
            BoxStore::instance().openBox(name);
            return {};
        } catch (...) {
            return {std::current_exception()};
        }
    });
}

// Turns a task that may throw into one that returns its error, so init can await all its openings
// without leaving at the first failure.
QCoro::Task<LocalStorageOutcome> localStorageCapture(QCoro::Task<> task)
{
    std::exception_ptr error;
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return LocalStorageOutcome{error};
}

} // namespace

QCoro::Task<> LocalStorage::init()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral(".tavorotv"));
    co_await init(folder);
}

// The order matters: the folder must be set before a box opens, the credential adapter registered
// before records are read, and all boxes open before the migrations, which read and write them.
QCoro::Task<> LocalStorage::init(QString appDataFolder)
{
    auto &location = storeLocation();
    const QString storeFolder = QDir(appDataFolder).filePath(QString::fromLatin1(kStoreFolderName));
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // ends here.
    if (!QDir().mkpath(storeFolder))
        throw BoxIoError(QStringLiteral("Cannot create the store folder %1").arg(storeFolder), EACCES);
    BoxStore::instance().setFolder(storeFolder);
    location.appDataFolder = appDataFolder;
    location.storeFolder = storeFolder;

    credentialrecord::registerAdapter();

    // All eight boxes open at once; init fails with the first failure after all have ended.
    std::vector<QCoro::Task<LocalStorageOutcome>> opening;
    for (const QString &name : storagebox::all())
        opening.push_back(localStorageCapture(openBoxOrReset(name)));
    std::exception_ptr firstFailure;
    // The tasks are awaited in list order, so the failure kept is the first in the list, not the
    // earliest in time. If the second and fifth boxes fail, the second one's error is thrown.
    for (auto &task : opening) {
        std::exception_ptr failure = (co_await std::move(task)).error;
        if (failure && !firstFailure)
            firstFailure = failure;
    }
    if (firstFailure) {
        // Boxes that did open are closed again before the error leaves init.
        BoxStore::instance().closeAll();
        std::rethrow_exception(firstFailure);
    }

    location.initialized = true;
    LocalStorage storage;
    // Awaited here, unlike the move a getter schedules, so the profile migration starts only after
    // it has ended.
    co_await storage.moveLegacySecrets();
    co_await storage.migrateViewerProfilesIfNeeded();
    storage.migrateLegacyPlaybackBufferDefault();
    storage.dropRetiredPreferences();
}

bool LocalStorage::isInitialized()
{
    return storeLocation().initialized;
}

// Only the open boxes and the flag are reset; the two directory getters keep answering with the
// last paths.
void LocalStorage::shutdown()
{
    BoxStore::instance().closeAll();
    storeLocation().initialized = false;
}

std::optional<QString> LocalStorage::appDataDirectory()
{
    return storeLocation().appDataFolder;
}

// An empty string until init has set the folder.
QString LocalStorage::storeDirectory()
{
    return storeLocation().storeFolder;
}

// Opens the box on a worker; if it is unreadable, reports the reason, deletes it and opens a new
// one. An error that is neither a box error nor a decode error is not caught below, so it reaches
// init with the box left on disk.
QCoro::Task<> LocalStorage::openBoxOrReset(QString name)
{
    std::exception_ptr failure = (co_await localStorageOpenOnWorker(name)).error;
    if (failure) {
        QString reason;
        try {
            std::rethrow_exception(failure);
        } catch (const BoxLockedError &) {
            // Held by a running instance: not damage, so nothing is reset or deleted.
            throw AppAlreadyRunningError();
        } catch (const BoxError &e) {
            reason = QString::fromUtf8(e.what());
        } catch (const BoxDecodeError &e) {
            // A sound frame that does not decode is as unreadable as a store error.
            reason = QString::fromUtf8(e.what());
        }
        // The handlers above only collect the reason, because C++ does not allow co_await inside a
        // catch block. The report comes before the deletion.
        co_await reportError(reason, QString(), QStringLiteral("box reset (unreadable): ") + name);
        try {
            co_await deleteUnreadableBox(name, BoxStore::instance().folder());
            // This second opening runs on the calling thread and is not retried; a failure other
            // than a lock goes on to init.
            BoxStore::instance().openBox(name);
        } catch (const BoxLockedError &) {
            throw AppAlreadyRunningError();
        }
    }
    // Reached after a normal opening and after a reset. The box is usable here; skipped entries
    // and a cut tail are only reported and do not make init fail.
    const BoxFile &opened = BoxStore::instance().box(name);
    if (opened.skippedEntries() > 0) {
        const QString message = QStringLiteral("skipped %1 entries nested too deeply").arg(opened.skippedEntries());
        qWarning().noquote() << "[Storage] box" << name << message;
        co_await reportError(message, QString(), QStringLiteral("box entries skipped: ") + name, true);
    }
    if (opened.droppedTailBytes() > 0) {
        const QString message = QStringLiteral("cut a damaged tail of %1 bytes").arg(opened.droppedTailBytes());
        qWarning().noquote() << "[Storage] box" << name << message;
        co_await reportError(message, QString(), QStringLiteral("box tail repaired: ") + name, true);
    }
}

QCoro::Task<> LocalStorage::deleteUnreadableBox(QString name, QString storeFolder)
{
    auto &clock = fw::Clock::instance();
    if (!storeFolder.isEmpty()) {
        const QString lockPath = BoxFile::lockFilePath(storeFolder, name);
        const auto deadline = clock.monotonic() + std::chrono::seconds(2);
        // Polls every 20 ms, for about 2 s at most, until the lock file is gone. If it is still
        // there after that, the deletion is tried anyway.
        while (QFileInfo::exists(lockPath) && clock.monotonic() < deadline)
            co_await clock.delay(std::chrono::milliseconds(20));
    }
    // Four tries in all, with waits of 50, 150 and 400 ms between them, 600 ms together. The limit
    // of 3 in the handler belongs to this array: attempts 0 to 2 index it, and attempt 3 throws
    // before the wait.
    const std::chrono::milliseconds retryDelays[] = {std::chrono::milliseconds(50), std::chrono::milliseconds(150),
                                                     std::chrono::milliseconds(400)};
    for (int attempt = 0;; ++attempt) {
        try {
            BoxStore::instance().deleteBoxFromDisk(name);
            co_return;
        } catch (const BoxLockedError &) {
            // A lock held by another instance is passed on at once and not waited out like an I/O
            // error.
            throw;
        } catch (const BoxIoError &) {
            if (attempt >= 3)
                throw;
        }
        // The wait stands outside the handler because co_await is not allowed in a catch block.
        co_await clock.delay(retryDelays[attempt]);
    }
}

// Runs once per store. A stored 48 or 96 is deleted so that the default applies again, while 64,
// for example, stays. Once the flag is written, a user who picks 96 keeps it.
void LocalStorage::migrateLegacyPlaybackBufferDefault()
{
    // A missing flag reads as nullopt, which differs from true, so the migration runs.
    if (readPreference(prefkeys::playbackBufferDefaultMigratedV1) == std::optional<BoxValue>(BoxValue(true)))
        return;
    if (auto stored = readPreference(prefkeys::playbackBufferMb)) {
        if (auto n = stored->toNumber()) {
            // A number with no whole value becomes 0, which matches neither case, so the entry
            // stays.
            const qint64 mb = truncatedWholeNumber(*n).value_or(0);
            if (mb == 48 || mb == 96)
                deletePreference(prefkeys::playbackBufferMb);
        }
    }
    // Written even when nothing was deleted, otherwise a later choice of 48 or 96 would be dropped
    // at the next start.
    writePreference(prefkeys::playbackBufferDefaultMigratedV1, BoxValue(true));
}

void LocalStorage::dropRetiredPreferences()
{
    auto &preferences = BoxStore::instance().box(storagebox::appPreferences);
    for (const QString &key : prefkeys::retiredKeys) {
        // The check avoids a needless deletion at every start once the key is gone.
        if (preferences.contains(key))
            deletePreference(key);
    }
}

} // namespace tavoro
