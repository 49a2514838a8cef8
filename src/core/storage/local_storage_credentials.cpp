// Provider credentials: the box entry without its password, the password in the secure store.
#include "local_storage.h"

#include "box_store.h"
#include "core/storage/preference_keys.h"
#include "framework/secret_store.h"
#include "local_storage_shared.h"
#include "secret_names.h"

namespace tavoro {

namespace {

const QString kActiveCredential = QStringLiteral("active");

QString profileCredentialKey(const QString &profileId)
{
    return QStringLiteral("profile:") + profileId;
}

BoxFile &credentialsBox()
{
    return BoxStore::instance().box(storagebox::credentials);
}

} // namespace

std::optional<Credential> LocalStorage::getCredential(const std::optional<QString> &profileId) const
{
    const QString key = (!profileId || profileId->isEmpty()) ? kActiveCredential : profileCredentialKey(*profileId);
    const auto value = credentialsBox().get(key);
    const Credential *record = value ? value->recordAs<Credential>() : nullptr;
    if (!record)
        return std::nullopt;
    Credential credential = record->detachedCopy();
    if (!credential.password.isEmpty()) {
        scheduleLegacySecretMove();
        return credential;
    }
    if (auto secret = fw::SecretStore::instance().get(secretnames::credential(key)))
        credential.password = *secret;
    return credential;
}

QCoro::Task<> LocalStorage::storeCredentialAt(QString key, Credential credential)
{
    auto &secrets = fw::SecretStore::instance();
    const QString name = secretnames::credential(key);
    if (!credential.password.isEmpty()) {
        if (!co_await secrets.set(name, credential.password))
            throw SecretStoreError("The provider password could not be kept in the secure store");
    } else {
        co_await secrets.remove(name);
    }
    Credential stored = credential.detachedCopy();
    stored.password.clear();
    credentialsBox().put(key, BoxValue::record(std::move(stored)));
}

QCoro::Task<> LocalStorage::deleteCredentialAt(QString key)
{
    credentialsBox().remove(key);
    co_await fw::SecretStore::instance().remove(secretnames::credential(key));
}

QCoro::Task<> LocalStorage::saveCredential(Credential credential, std::optional<QString> profileId)
{
    const std::optional<QString> scoped = scopedProfileId();
    const std::optional<QString> target = profileId ? profileId : scoped;
    if (!profileId || profileId == scoped)
        co_await storeCredentialAt(kActiveCredential, credential);
    if (target && !target->isEmpty())
        co_await storeCredentialAt(profileCredentialKey(*target), credential);
}

QCoro::Task<> LocalStorage::deleteCredential(QString profileId)
{
    if (profileId.isEmpty()) {
        co_await deleteCredentialAt(kActiveCredential);
    } else {
        co_await deleteCredentialAt(profileCredentialKey(profileId));
        if (std::optional<QString>(profileId) == scopedProfileId())
            co_await deleteCredentialAt(kActiveCredential);
    }
    // Frames written by earlier versions may still hold a password; drop them from disk.
    credentialsBox().compact();
}

QCoro::Task<> LocalStorage::deleteAllCredentials()
{
    co_await deleteCredentialAt(kActiveCredential);
    for (const BoxKey &key : credentialsBox().keys()) {
        if (key.isText() && key.text().startsWith(QLatin1String("profile:")))
            co_await deleteCredentialAt(key.text());
    }
    credentialsBox().compact();
}

QCoro::Task<> LocalStorage::deletePlaylistForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    if (const ProfileCatalogCleaner catalog = m_shared->catalogCleaner)
        co_await catalog(profileId, false);
    co_await deleteCredential(profileId);
    for (const QString &key : {prefkeys::playlistRefreshFrequency, prefkeys::playlistLastSuccessfulRefreshAt,
                               prefkeys::playlistCacheInvalidated, prefkeys::playlistContentSignature})
        deleteProfilePreferenceFor(profileId, key);
}

} // namespace tavoro
