// The profile scope, preferences, the per-profile key scheme and the entries handed out.
#include "local_storage.h"

#include "box_store.h"
#include "core/models/loose_values.h"
#include "core/storage/preference_keys.h"
#include "framework/utf8_data.h"
#include "local_storage_hidden_categories.h"
#include "local_storage_shared.h"
#include "stored_json_array.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace tavoro {

namespace {

const QString kProfilePreferencePrefix = QStringLiteral("profile:");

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

std::optional<QString> LocalStorage::scopedProfileId() const
{
    return m_hasScopeOverride ? m_scopeOverride : m_shared->activeProfileId;
}

std::optional<QString> LocalStorage::profilePreferenceKey(const QString &key, const std::optional<QString> &profileId) const
{
    if (!profileId || profileId->isEmpty())
        return std::nullopt;
    return kProfilePreferencePrefix + *profileId + QLatin1Char(':') + key;
}

// ---------------------------------------------------------------- preferences

std::optional<BoxValue> LocalStorage::readPreference(const QString &key) const
{
    return BoxStore::instance().box(storagebox::appPreferences).get(key);
}

void LocalStorage::writePreference(const QString &key, const BoxValue &value)
{
    BoxStore::instance().box(storagebox::appPreferences).put(key, value);
}

void LocalStorage::deletePreference(const QString &key)
{
    BoxStore::instance().box(storagebox::appPreferences).remove(key);
}

QStringList LocalStorage::preferenceKeysWithPrefix(const QString &prefix) const
{
    QStringList out;
    for (const BoxKey &key : BoxStore::instance().box(storagebox::appPreferences).keys()) {
        if (key.isText() && key.text().startsWith(prefix))
            out.append(key.text());
    }
    return out;
}

void LocalStorage::deletePreferences(const QStringList &keys)
{
    BoxStore::instance().box(storagebox::appPreferences).removeAll(std::vector<BoxKey>(keys.cbegin(), keys.cend()));
}

QStringList LocalStorage::readIdList(const QString &key) const
{
    return normalizeCategoryIdList(readStoredJsonArray([&] { return readPreference(key); }).toVariantList());
}

std::optional<BoxValue> LocalStorage::readProfilePreference(const QString &key) const
{
    return readProfilePreferenceFor(scopedProfileId(), key);
}

bool LocalStorage::writeProfilePreference(const QString &key, const BoxValue &value)
{
    return writeProfilePreferenceFor(scopedProfileId(), key, value);
}

std::optional<BoxValue> LocalStorage::readProfilePreferenceFor(const std::optional<QString> &profileId,
                                                              const QString &key) const
{
    const auto fullKey = profilePreferenceKey(key, profileId);
    if (!fullKey)
        return std::nullopt;
    return readPreference(*fullKey);
}

bool LocalStorage::writeProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key,
                                             const BoxValue &value)
{
    const auto fullKey = profilePreferenceKey(key, profileId);
    if (!fullKey)
        return false;
    writePreference(*fullKey, value);
    return true;
}

void LocalStorage::deleteProfilePreferenceFor(const std::optional<QString> &profileId, const QString &key)
{
    if (const auto fullKey = profilePreferenceKey(key, profileId))
        deletePreference(*fullKey);
}

QString LocalStorage::readProfileText(const QString &key) const
{
    auto value = readProfilePreference(key);
    return value ? value->toText().value_or(QString()) : QString();
}

void LocalStorage::writeProfileText(const QString &key, const QString &text)
{
    writeProfilePreference(key, BoxValue(text));
}

QStringList LocalStorage::readProfileIdList(const QString &key) const
{
    const auto fullKey = profilePreferenceKey(key, scopedProfileId());
    return fullKey ? readIdList(*fullKey) : QStringList();
}

QStringList LocalStorage::profilesWithPreference(const QString &key) const
{
    const QString tail = QLatin1Char(':') + key;
    QStringList ids;
    for (const QString &k : preferenceKeysWithPrefix(kProfilePreferencePrefix)) {
        if (k.endsWith(tail) && k.size() >= kProfilePreferencePrefix.size() + tail.size())
            ids.append(k.mid(kProfilePreferencePrefix.size(), k.size() - kProfilePreferencePrefix.size() - tail.size()));
    }
    return ids;
}

// ---------------------------------------------------------------- other boxes

ProfileEntries LocalStorage::profileEntries(const QString &boxName) const
{
    return profileEntriesFor(boxName, scopedProfileId());
}

ProfileEntries LocalStorage::profileEntriesFor(const QString &boxName, const std::optional<QString> &profileId) const
{
    auto &store = BoxStore::instance();
    BoxFile *file = store.isOpen(boxName) ? &store.box(boxName) : nullptr;
    return ProfileEntries(file, profileId);
}

std::optional<BoxEntries> LocalStorage::cacheEntries(const QString &boxName)
{
    if (boxName == storagebox::credentials || boxName == storagebox::appPreferences)
        return std::nullopt;
    auto &store = BoxStore::instance();
    if (!store.isOpen(boxName))
        return std::nullopt;
    return BoxEntries(store.box(boxName));
}

AsyncMutex &LocalStorage::historyLock() const
{
    return m_shared->historyLock;
}

bool LocalStorage::fitsStoreStringKey(const QString &text)
{
    return text.toUtf8().size() < 256;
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

} // namespace tavoro
