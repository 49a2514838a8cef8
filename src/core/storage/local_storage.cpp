#include "local_storage.h"

#include "box_errors.h"
#include "box_store.h"
#include "core/models/loose_values.h"
#include "core/models/whole_number.h"
#include "core/observability/report_error.h"
#include "core/storage/preference_keys.h"
#include "credential_adapter.h"
#include "framework/clock.h"
#include "framework/secret_store.h"
#include "local_storage_hidden_categories.h"
#include "framework/utf8_data.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>
#include <exception>

namespace tavoro {

struct LocalStorage::Shared {
    mutable AsyncMutex historyLock;
    std::optional<QString> activeProfileId;
    bool enrichmentPruneScheduled{false};
};

namespace {

struct LocalStorageProcessState {
    std::optional<QString> appDataFolder;
    QString storeFolder;
    bool initialized{false};
    LocalStorage::ProfileDownloadsCleaner downloadsCleaner;
};

LocalStorageProcessState &localStorageProcess()
{
    static LocalStorageProcessState state;
    return state;
}

// A failure carried as a value (tasks cannot return a bare exception_ptr).
struct LocalStorageOutcome {
    std::exception_ptr error;
};

// Opens one box on a worker thread; the error (if any) comes back as a value.
QCoro::Task<LocalStorageOutcome> localStorageOpenOnWorker(QString name)
{
    co_return co_await QtConcurrent::run([name]() -> LocalStorageOutcome {
        try {
            BoxStore::instance().openBox(name);
            return {};
        } catch (...) {
            return {std::current_exception()};
        }
    });
}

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

QStringList storagebox::all()
{
    return {credentials, favorites, watchHistory, offlineDownloads,
            tmdbEnrichmentCache, playlistCatalogCache, paletteColorCache, appPreferences};
}

LocalStorage::LocalStorage() : m_shared(std::make_shared<Shared>()) {}

LocalStorage::LocalStorage(const LocalStorage &parent, std::optional<QString> scopeOverride)
    : m_shared(parent.m_shared), m_hasScopeOverride(true), m_scopeOverride(std::move(scopeOverride))
{
}

// ---------------------------------------------------------------- start-up

QCoro::Task<> LocalStorage::init()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral(".tavorotv"));
    co_await init(folder);
}

QCoro::Task<> LocalStorage::init(QString appDataFolder)
{
    auto &process = localStorageProcess();
    const QString storeFolder = QDir(appDataFolder).filePath(QString::fromLatin1(kStoreFolderName));
    if (!QDir().mkpath(storeFolder))
        throw BoxIoError(QStringLiteral("Cannot create the store folder %1").arg(storeFolder), EACCES);
    BoxStore::instance().setFolder(storeFolder);
    process.appDataFolder = appDataFolder;
    process.storeFolder = storeFolder;

    credentialrecord::registerAdapter();

    // All eight boxes open at once; init fails with the first failure after all have ended.
    std::vector<QCoro::Task<LocalStorageOutcome>> opening;
    for (const QString &name : storagebox::all())
        opening.push_back(localStorageCapture(_openBoxOrReset(name)));
    std::exception_ptr firstFailure;
    for (auto &task : opening) {
        std::exception_ptr failure = (co_await std::move(task)).error;
        if (failure && !firstFailure)
            firstFailure = failure;
    }
    if (firstFailure) {
        BoxStore::instance().closeAll();
        std::rethrow_exception(firstFailure);
    }

    process.initialized = true;
    LocalStorage storage;
    co_await storage._moveLegacySecrets();
    co_await storage._migrateViewerProfilesIfNeeded();
    storage._migrateLegacyPlaybackBufferDefault();
    storage._dropRetiredPreferences();
}

bool LocalStorage::isInitialized()
{
    return localStorageProcess().initialized;
}

void LocalStorage::shutdown()
{
    BoxStore::instance().closeAll();
    auto &process = localStorageProcess();
    process.initialized = false;
}

std::optional<QString> LocalStorage::appDataDirectory()
{
    return localStorageProcess().appDataFolder;
}

QString LocalStorage::storeDirectory()
{
    return localStorageProcess().storeFolder;
}

BoxFile &LocalStorage::box(const QString &name)
{
    return BoxStore::instance().box(name);
}

QCoro::Task<> LocalStorage::_openBoxOrReset(QString name)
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
        co_await reportError(reason, QString(), QStringLiteral("box reset (unreadable): ") + name);
        try {
            co_await deleteUnreadableBox(name, BoxStore::instance().folder());
            BoxStore::instance().openBox(name);
        } catch (const BoxLockedError &) {
            throw AppAlreadyRunningError();
        }
    }
    const BoxFile &opened = BoxStore::instance().box(name);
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
        while (QFileInfo::exists(lockPath) && clock.monotonic() < deadline)
            co_await clock.delay(std::chrono::milliseconds(20));
    }
    const std::chrono::milliseconds retryDelays[] = {std::chrono::milliseconds(50), std::chrono::milliseconds(150),
                                                     std::chrono::milliseconds(400)};
    for (int attempt = 0;; ++attempt) {
        try {
            BoxStore::instance().deleteBoxFromDisk(name);
            co_return;
        } catch (const BoxLockedError &) {
            throw;
        } catch (const BoxIoError &) {
            if (attempt >= 3)
                throw;
        }
        co_await clock.delay(retryDelays[attempt]);
    }
}

void LocalStorage::_migrateLegacyPlaybackBufferDefault()
{
    if (readPreference(prefkeys::playbackBufferDefaultMigratedV1) == std::optional<BoxValue>(BoxValue(true)))
        return;
    if (auto stored = readPreference(prefkeys::playbackBufferMb)) {
        if (auto n = stored->toNumber()) {
            const qint64 mb = truncatedWholeNumber(*n).value_or(0);
            if (mb == 48 || mb == 96)
                deletePreference(prefkeys::playbackBufferMb);
        }
    }
    writePreference(prefkeys::playbackBufferDefaultMigratedV1, BoxValue(true));
}

void LocalStorage::_dropRetiredPreferences()
{
    for (const QString &key : prefkeys::retiredKeys) {
        if (box(storagebox::appPreferences).contains(key))
            deletePreference(key);
    }
}

void LocalStorage::setProfileDownloadsCleaner(ProfileDownloadsCleaner cleaner)
{
    localStorageProcess().downloadsCleaner = std::move(cleaner);
}

const LocalStorage::ProfileDownloadsCleaner &LocalStorage::profileDownloadsCleaner()
{
    return localStorageProcess().downloadsCleaner;
}

// ---------------------------------------------------------------- profile scope

void LocalStorage::setActiveProfileScope(const std::optional<QString> &profileId)
{
    m_shared->activeProfileId = profileId;
    migrateLegacyHiddenCategoriesIfNeeded(*this, profileId);
}

std::optional<QString> LocalStorage::activeProfileId() const
{
    return m_shared->activeProfileId;
}

std::optional<QString> LocalStorage::_scopedProfileId() const
{
    return m_hasScopeOverride ? m_scopeOverride : m_shared->activeProfileId;
}

std::optional<QString> LocalStorage::_profilePreferenceKey(const QString &key) const
{
    return _profilePreferenceKey(key, _scopedProfileId());
}

std::optional<QString> LocalStorage::_profilePreferenceKey(const QString &key, const std::optional<QString> &profileId) const
{
    if (!profileId || profileId->isEmpty())
        return std::nullopt;
    return QStringLiteral("profile:") + *profileId + QLatin1Char(':') + key;
}

std::optional<QString> LocalStorage::_scopedStoreKey(const QString &innerKey) const
{
    const auto id = _scopedProfileId();
    if (!id || id->isEmpty())
        return std::nullopt;
    return *id + QLatin1Char('|') + innerKey;
}

QString LocalStorage::_readProfileRaw(const QString &key) const
{
    auto value = readProfilePreference(key);
    return value ? value->toText().value_or(QString()) : QString();
}

void LocalStorage::_writeProfileRaw(const QString &key, const QString &text)
{
    writeProfilePreference(key, BoxValue(text));
}

AsyncMutex &LocalStorage::_historyLock() const
{
    return m_shared->historyLock;
}

// ---------------------------------------------------------------- preferences

std::optional<BoxValue> LocalStorage::readPreference(const QString &key) const
{
    return box(storagebox::appPreferences).get(key);
}

void LocalStorage::writePreference(const QString &key, const BoxValue &value)
{
    box(storagebox::appPreferences).put(key, value);
}

void LocalStorage::deletePreference(const QString &key)
{
    box(storagebox::appPreferences).remove(key);
}

std::optional<BoxValue> LocalStorage::readProfilePreference(const QString &key) const
{
    return readProfilePreferenceFor(_scopedProfileId(), key);
}

bool LocalStorage::writeProfilePreference(const QString &key, const BoxValue &value)
{
    return writeProfilePreferenceFor(_scopedProfileId(), key, value);
}

std::optional<BoxValue> LocalStorage::readProfilePreferenceFor(const std::optional<QString> &profileId,
                                                              const QString &key) const
{
    const auto fullKey = _profilePreferenceKey(key, profileId);
    if (!fullKey)
        return std::nullopt;
    return readPreference(*fullKey);
}

bool LocalStorage::writeProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key,
                                             const BoxValue &value)
{
    const auto fullKey = _profilePreferenceKey(key, profileId);
    if (!fullKey)
        return false;
    writePreference(*fullKey, value);
    return true;
}

void LocalStorage::deleteProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key)
{
    if (const auto fullKey = _profilePreferenceKey(key, profileId))
        deletePreference(*fullKey);
}

QString LocalStorage::getOrCreateRemoteDeviceId()
{
    if (auto stored = readPreference(prefkeys::remoteDeviceId)) {
        if (auto text = stored->toText(); text && !text->isEmpty())
            return *text;
    }
    static const char hex[] = "0123456789abcdef";
    QString id;
    id.reserve(32);
    for (int i = 0; i < 16; ++i) {
        const quint32 byte = QRandomGenerator::system()->bounded(256);
        id.append(QLatin1Char(hex[byte >> 4]));
        id.append(QLatin1Char(hex[byte & 0xF]));
    }
    try {
        writePreference(prefkeys::remoteDeviceId, BoxValue(id));
    } catch (const std::exception &e) {
        // The caller does not wait for this write; the id is still usable for this run.
        qWarning().noquote() << "[Storage] storing remote_device_id failed:" << e.what();
    }
    return id;
}

QStringList LocalStorage::_readIdList(const QString &key) const
{
    std::optional<BoxValue> stored;
    try {
        stored = readPreference(key);
    } catch (const std::exception &) {
        return {};
    }
    const auto text = stored ? stored->toText() : std::nullopt;
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    return normalizeCategoryIdList(doc.array().toVariantList());
}

bool LocalStorage::fitsStoreStringKey(const QString &text)
{
    return text.toUtf8().size() < 256;
}

QString LocalStorage::secretName(const QString &box, const QString &key, const QString &field)
{
    return box + QLatin1Char('/') + key + QLatin1Char('/') + field;
}

} // namespace tavoro
