// Viewer profiles in the store: the stored list, usage order, last active id, deleting a
// profile with all its data, and the first profile of a fresh installation.
#include "local_storage.h"

#include "framework/caught.h"

#include "box_store.h"
#include "core/storage/preference_keys.h"
#include "local_storage_shared.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavoro {

namespace {

// Entries written before profiles existed have no profile prefix; they go to the first profile.
void profilesMoveLegacyEntries(BoxFile &box, const QString &profileId)
{
    const std::vector<BoxKey> snapshot = box.keys();
    for (const BoxKey &key : snapshot) {
        const QString text = key.toString();
        if (text.contains(QLatin1Char('|')))
            continue;
        const auto value = box.get(key);
        if (!value || value->isNull())
            continue;
        box.put(ProfileEntries::storeKey(profileId, text), *value);
        box.remove(key);
    }
}

QString profilesIdListJson(const QStringList &ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

} // namespace

QList<ViewerProfile> LocalStorage::getViewerProfiles() const
{
    std::optional<BoxValue> stored;
    try {
        stored = readPreference(prefkeys::viewerProfilesJson);
    } catch (const std::exception &) {
        return {};
    }
    return ViewerProfile::listFromJsonString(stored ? stored->toText() : std::nullopt);
}

std::optional<ViewerProfile> LocalStorage::getViewerProfile(const QString &id) const
{
    for (const auto &p : getViewerProfiles())
        if (p.id == id)
            return p;
    return std::nullopt;
}

std::optional<ViewerProfile> LocalStorage::getActiveViewerProfile() const
{
    const auto id = scopedProfileId();
    if (!id || id->isEmpty())
        return std::nullopt;
    return getViewerProfile(*id);
}

void LocalStorage::saveViewerProfiles(const QList<ViewerProfile> &profiles)
{
    writePreference(prefkeys::viewerProfilesJson, BoxValue(ViewerProfile::listToJsonString(profiles)));
}

void LocalStorage::upsertViewerProfile(const ViewerProfile &profile)
{
    QList<ViewerProfile> profiles = getViewerProfiles();
    bool replaced = false;
    for (auto &p : profiles) {
        if (p.id == profile.id) {
            p = profile;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        profiles.append(profile);
    saveViewerProfiles(profiles);
}

QCoro::Task<bool> LocalStorage::removeViewerProfile(QString id)
{
    QList<ViewerProfile> profiles = getViewerProfiles();
    const qsizetype removed = profiles.removeIf([&](const ViewerProfile &p) { return p.id == id; });
    if (removed == 0)
        co_return false;
    saveViewerProfiles(profiles);
    co_await deleteAllDataForProfile(id);
    if (getLastActiveProfileId() == std::optional<QString>(id))
        setLastActiveProfileId(profiles.isEmpty() ? std::nullopt : std::optional<QString>(profiles.first().id));
    QStringList usage = getProfileUsageOrderIds();
    if (usage.removeAll(id) > 0)
        writePreference(prefkeys::viewerProfilesUsageOrderIds, BoxValue(profilesIdListJson(usage)));
    co_return true;
}

QCoro::Task<> LocalStorage::deleteAllDataForProfile(QString id)
{
    if (id.isEmpty())
        co_return;
    // first, so a refresh or build still running for the profile stops writing its files
    if (const ProfileCatalogCleaner catalog = m_shared->catalogCleaner)
        co_await catalog(id, true);
    if (const ProfileDownloadsCleaner cleaner = m_shared->downloadsCleaner)
        co_await cleaner(id);
    else
        profileEntriesFor(storagebox::offlineDownloads, id).removeAll();
    co_await deletePlaylistForProfile(id);
    profileEntriesFor(storagebox::favorites, id).removeAll();
    {
        auto guard = co_await historyLock().lock();
        profileEntriesFor(storagebox::watchHistory, id).removeAll();
    }
    deletePreferences(preferenceKeysWithPrefix(*profilePreferenceKey(QString(), id)));
}

void LocalStorage::setProfileDownloadsCleaner(ProfileDownloadsCleaner cleaner)
{
    m_shared->downloadsCleaner = std::move(cleaner);
}

void LocalStorage::setProfileCatalogCleaner(ProfileCatalogCleaner cleaner)
{
    m_shared->catalogCleaner = std::move(cleaner);
}

std::optional<QString> LocalStorage::getLastActiveProfileId() const
{
    try {
        const auto stored = readPreference(prefkeys::viewerProfilesLastActiveId);
        const auto text = stored ? stored->toText() : std::nullopt;
        if (text && !text->isEmpty())
            return text;
    } catch (const std::exception &) {
        fw::logCaught("tavoro.storage", "reading the last active profile");
    }
    return std::nullopt;
}

void LocalStorage::setLastActiveProfileId(const std::optional<QString> &id)
{
    if (id && !id->isEmpty())
        writePreference(prefkeys::viewerProfilesLastActiveId, BoxValue(*id));
    else
        deletePreference(prefkeys::viewerProfilesLastActiveId);
}

void LocalStorage::recordProfileUsage(const QString &id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty())
        return;
    QStringList usage{trimmed};
    for (const QString &other : getProfileUsageOrderIds())
        if (other != trimmed)
            usage.append(other);
    writePreference(prefkeys::viewerProfilesUsageOrderIds, BoxValue(profilesIdListJson(usage)));
}

QStringList LocalStorage::getProfileUsageOrderIds() const
{
    return readIdList(prefkeys::viewerProfilesUsageOrderIds);
}

QCoro::Task<> LocalStorage::migrateViewerProfilesIfNeeded()
{
    if (!getViewerProfiles().isEmpty())
        co_return;
    ViewerProfile profile;
    profile.id = ViewerProfile::newId();
    profile.name = QStringLiteral("Me");
    profile.accentColor = ViewerProfile::kFirstProfileAccentColor;
    profile.emoji = QStringLiteral("a01");
    auto &store = BoxStore::instance();
    profilesMoveLegacyEntries(store.box(storagebox::favorites), profile.id);
    {
        auto guard = co_await historyLock().lock();
        profilesMoveLegacyEntries(store.box(storagebox::watchHistory), profile.id);
    }
    saveViewerProfiles({profile});
    setLastActiveProfileId(profile.id);
}

} // namespace tavoro
