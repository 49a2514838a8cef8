// Credentials, the account session and the TMDB key: box entries without their secrets,
// the secrets themselves in the secure store.
#include "local_storage.h"

#include "box_errors.h"
#include "core/storage/preference_keys.h"
#include "framework/secret_store.h"
#include "framework/utf8_data.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro {

namespace {

const QString kSecretPassword = QStringLiteral("password");
const QString kSecretAccessToken = QStringLiteral("access_token");
const QString kSecretRefreshToken = QStringLiteral("refresh_token");
const QString kSecretValue = QStringLiteral("value");

QString credentialSecretName(const QString &key)
{
    return LocalStorage::secretName(storagebox::credentials, key, kSecretPassword);
}

QString sessionSecretName(const QString &field)
{
    return LocalStorage::secretName(storagebox::appPreferences, prefkeys::backendSessionJson, field);
}

QString tmdbSecretName()
{
    return LocalStorage::secretName(storagebox::appPreferences, prefkeys::tmdbApiKey, kSecretValue);
}

bool &legacySecretMoveRunning()
{
    static bool running = false;
    return running;
}

// A secret found inside a box entry is moved out in the background; the reader already has it.
void scheduleLegacySecretMove()
{
    if (legacySecretMoveRunning())
        return;
    [] () -> QCoro::Task<> {
        legacySecretMoveRunning() = true;
        try {
            LocalStorage storage;
            co_await storage._moveLegacySecrets();
        } catch (const std::exception &e) {
            qWarning().noquote() << "[Storage] moving secrets out of boxes failed:" << e.what();
        }
        legacySecretMoveRunning() = false;
    }();
}

std::optional<QJsonObject> storedSessionObject(const LocalStorage &storage)
{
    std::optional<BoxValue> stored;
    try {
        stored = storage.readPreference(prefkeys::backendSessionJson);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    const auto text = stored ? stored->toText() : std::nullopt;
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString sessionJsonWithoutTokens(QJsonObject json)
{
    json.remove(kSecretAccessToken);
    json.remove(kSecretRefreshToken);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

} // namespace

// ---------------------------------------------------------------- credentials

std::optional<Credential> LocalStorage::getCredential(const std::optional<QString> &profileId) const
{
    const QString key = (!profileId || profileId->isEmpty()) ? QStringLiteral("active") : QStringLiteral("profile:") + *profileId;
    const auto value = box(storagebox::credentials).get(key);
    const Credential *record = value ? value->recordAs<Credential>() : nullptr;
    if (!record)
        return std::nullopt;
    Credential credential = record->detachedCopy();
    if (!credential.password.isEmpty()) {
        scheduleLegacySecretMove();
        return credential;
    }
    if (auto secret = fw::SecretStore::instance().get(credentialSecretName(key)))
        credential.password = *secret;
    return credential;
}

QCoro::Task<> LocalStorage::storeCredentialAt(QString key, Credential credential)
{
    auto &secrets = fw::SecretStore::instance();
    const QString name = credentialSecretName(key);
    if (!credential.password.isEmpty()) {
        if (!co_await secrets.set(name, credential.password))
            throw SecretStoreError("The provider password could not be kept in the secure store");
    } else {
        co_await secrets.remove(name);
    }
    Credential stored = credential.detachedCopy();
    stored.password.clear();
    box(storagebox::credentials).put(key, BoxValue::record(std::move(stored)));
}

QCoro::Task<> LocalStorage::deleteCredentialAt(QString key)
{
    box(storagebox::credentials).remove(key);
    co_await fw::SecretStore::instance().remove(credentialSecretName(key));
}

QCoro::Task<> LocalStorage::saveCredential(Credential credential, std::optional<QString> profileId)
{
    const std::optional<QString> scoped = _scopedProfileId();
    const std::optional<QString> target = profileId ? profileId : scoped;
    if (!profileId || profileId == scoped)
        co_await storeCredentialAt(QStringLiteral("active"), credential);
    if (target && !target->isEmpty())
        co_await storeCredentialAt(QStringLiteral("profile:") + *target, credential);
}

QCoro::Task<> LocalStorage::deleteCredential(QString profileId)
{
    if (profileId.isEmpty()) {
        co_await deleteCredentialAt(QStringLiteral("active"));
    } else {
        co_await deleteCredentialAt(QStringLiteral("profile:") + profileId);
        if (std::optional<QString>(profileId) == _scopedProfileId())
            co_await deleteCredentialAt(QStringLiteral("active"));
    }
    // Frames written by earlier versions may still hold a password; drop them from disk.
    box(storagebox::credentials).compact();
}

QCoro::Task<> LocalStorage::deleteAllCredentials()
{
    co_await deleteCredentialAt(QStringLiteral("active"));
    for (const BoxKey &key : box(storagebox::credentials).keys()) {
        if (key.isText() && key.text().startsWith(QLatin1String("profile:")))
            co_await deleteCredentialAt(key.text());
    }
    box(storagebox::credentials).compact();
}

QCoro::Task<> LocalStorage::deletePlaylistForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    co_await deleteCredential(profileId);
    for (const QString &key : {prefkeys::playlistRefreshFrequency, prefkeys::playlistLastSuccessfulRefreshAt,
                               prefkeys::playlistCacheInvalidated, prefkeys::playlistContentSignature})
        deleteProfilePreferenceFor(profileId, key);
}

// ---------------------------------------------------------------- account session

QCoro::Task<> LocalStorage::saveBackendSession(std::optional<BackendSession> session)
{
    auto &secrets = fw::SecretStore::instance();
    if (session && session->isValid()) {
        if (!co_await secrets.set(sessionSecretName(kSecretAccessToken), session->accessToken) ||
            !co_await secrets.set(sessionSecretName(kSecretRefreshToken), session->refreshToken))
            throw SecretStoreError("The account session could not be kept in the secure store");
        writePreference(prefkeys::backendSessionJson, BoxValue(sessionJsonWithoutTokens(session->toJson())));
        co_return;
    }
    deletePreference(prefkeys::backendSessionJson);
    co_await secrets.remove(sessionSecretName(kSecretAccessToken));
    co_await secrets.remove(sessionSecretName(kSecretRefreshToken));
}

std::optional<BackendSession> LocalStorage::getBackendSession() const
{
    auto json = storedSessionObject(*this);
    if (!json)
        return std::nullopt;
    auto &secrets = fw::SecretStore::instance();
    bool legacy = false;
    for (const QString &field : {kSecretAccessToken, kSecretRefreshToken}) {
        const QString inJson = json->value(field).toString();
        if (!inJson.isEmpty()) {
            legacy = true;
            continue;
        }
        json->insert(field, secrets.get(sessionSecretName(field)).value_or(QString()));
    }
    if (legacy)
        scheduleLegacySecretMove();
    BackendSession session = BackendSession::fromJson(*json);
    if (!session.isValid())
        return std::nullopt;
    return session;
}

bool LocalStorage::hasBackendSession() const
{
    return getBackendSession().has_value();
}

// ---------------------------------------------------------------- TMDB key

QCoro::Task<> LocalStorage::setTmdbApiKey(QString key)
{
    auto &secrets = fw::SecretStore::instance();
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty()) {
        deletePreference(prefkeys::tmdbApiKey);
        co_await secrets.remove(tmdbSecretName());
        co_return;
    }
    if (!co_await secrets.set(tmdbSecretName(), trimmed))
        throw SecretStoreError("The TMDB key could not be kept in the secure store");
    writePreference(prefkeys::tmdbApiKey, BoxValue(QString()));
}

std::optional<QString> LocalStorage::getTmdbApiKey() const
{
    std::optional<BoxValue> stored;
    try {
        stored = readPreference(prefkeys::tmdbApiKey);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    const auto text = stored ? stored->toText() : std::nullopt;
    if (!text)
        return std::nullopt;
    if (!text->trimmed().isEmpty()) {
        scheduleLegacySecretMove();
        return text->trimmed();
    }
    const QString secret = fw::SecretStore::instance().get(tmdbSecretName()).value_or(QString()).trimmed();
    if (secret.isEmpty())
        return std::nullopt;
    return secret;
}

// ---------------------------------------------------------------- legacy secrets

QCoro::Task<> LocalStorage::_moveLegacySecrets()
{
    auto &secrets = fw::SecretStore::instance();
    BoxFile &credentials = box(storagebox::credentials);

    QStringList names{sessionSecretName(kSecretAccessToken), sessionSecretName(kSecretRefreshToken), tmdbSecretName()};
    const std::vector<BoxKey> credentialKeys = credentials.keys();
    for (const BoxKey &key : credentialKeys)
        names.append(credentialSecretName(key.toString()));
    co_await secrets.preload(names);

    bool credentialsMoved = false;
    for (const BoxKey &key : credentialKeys) {
        const auto value = box(storagebox::credentials).get(key);
        const Credential *record = value ? value->recordAs<Credential>() : nullptr;
        if (!record || record->password.isEmpty())
            continue;
        Credential stored = record->detachedCopy();
        if (!co_await secrets.set(credentialSecretName(key.toString()), stored.password)) {
            qWarning().noquote() << "[Storage] secure store refused a provider password; left in place";
            continue;
        }
        stored.password.clear();
        box(storagebox::credentials).put(key, BoxValue::record(std::move(stored)));
        credentialsMoved = true;
    }

    bool preferencesMoved = false;
    if (auto json = storedSessionObject(*this)) {
        const QString access = json->value(kSecretAccessToken).toString();
        const QString refresh = json->value(kSecretRefreshToken).toString();
        if (!access.isEmpty() || !refresh.isEmpty()) {
            bool ok = true;
            if (!access.isEmpty())
                ok = co_await secrets.set(sessionSecretName(kSecretAccessToken), access);
            if (ok && !refresh.isEmpty())
                ok = co_await secrets.set(sessionSecretName(kSecretRefreshToken), refresh);
            if (ok) {
                writePreference(prefkeys::backendSessionJson, BoxValue(sessionJsonWithoutTokens(*json)));
                preferencesMoved = true;
            } else {
                qWarning().noquote() << "[Storage] secure store refused the account tokens; left in place";
            }
        }
    }
    if (auto stored = readPreference(prefkeys::tmdbApiKey)) {
        const QString key = stored->toText().value_or(QString()).trimmed();
        if (!key.isEmpty()) {
            if (co_await secrets.set(tmdbSecretName(), key)) {
                writePreference(prefkeys::tmdbApiKey, BoxValue(QString()));
                preferencesMoved = true;
            } else {
                qWarning().noquote() << "[Storage] secure store refused the TMDB key; left in place";
            }
        }
    }

    if (credentialsMoved)
        box(storagebox::credentials).compact();
    if (preferencesMoved)
        box(storagebox::appPreferences).compact();
}

} // namespace tavoro
