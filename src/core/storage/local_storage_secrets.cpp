// The account session and the TMDB key: box entries without their secrets, the secrets in the
// secure store; and the move of secrets that earlier versions kept inside box entries.
#include "local_storage.h"

#include "box_store.h"
#include "core/storage/preference_keys.h"
#include "framework/secret_store.h"
#include "framework/utf8_data.h"
#include "local_storage_shared.h"
#include "secret_names.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro {

namespace {

// Reads the session entry as stored, so tokens that still sit in the JSON come back with it. A
// missing, unreadable, empty or non-text entry, broken JSON and JSON that is not an object all
// give nullopt; callers treat each of them as no session.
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

// Takes the object by value, so the tokens are removed from a copy and the caller's object keeps
// them.
QString sessionJsonWithoutTokens(QJsonObject json)
{
    json.remove(secretnames::accessToken);
    json.remove(secretnames::refreshToken);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

} // namespace

// ---------------------------------------------------------------- account session

QCoro::Task<> LocalStorage::saveBackendSession(std::optional<BackendSession> session)
{
    // The tokens go to the secure store first and the box entry is written last. If the store
    // refuses either token, the throw leaves the entry as it was.
    auto &secrets = fw::SecretStore::instance();
    if (session && session->isValid()) {
        if (!co_await secrets.set(secretnames::session(secretnames::accessToken), session->accessToken) ||
            !co_await secrets.set(secretnames::session(secretnames::refreshToken), session->refreshToken))
            throw SecretStoreError("The account session could not be kept in the secure store");
        writePreference(prefkeys::backendSessionJson, BoxValue(sessionJsonWithoutTokens(session->toJson())));
        co_return;
    }
    // No session, or an invalid one, means sign-out. The entry goes first: getBackendSession stops
    // without it, so the session counts as gone even while the two removals are still awaited.
    deletePreference(prefkeys::backendSessionJson);
    co_await secrets.remove(secretnames::session(secretnames::accessToken));
    co_await secrets.remove(secretnames::session(secretnames::refreshToken));
}

// Joins the two halves again: the entry's JSON gives every field but the tokens, and the secure
// store fills those in before BackendSession is built and checked.
std::optional<BackendSession> LocalStorage::getBackendSession() const
{
    auto json = storedSessionObject(*this);
    if (!json)
        return std::nullopt;
    auto &secrets = fw::SecretStore::instance();
    bool legacy = false;
    for (const QString &field : {secretnames::accessToken, secretnames::refreshToken}) {
        const QString inJson = json->value(field).toString();
        // A token still inside the JSON has not been moved yet, so it is used as it is and the
        // secure store is not asked for that field.
        if (!inJson.isEmpty()) {
            legacy = true;
            continue;
        }
        // A token the store does not have becomes an empty string; isValid below then decides
        // whether the session can be used.
        json->insert(field, secrets.get(secretnames::session(field)).value_or(QString()));
    }
    // The move runs on its own and this call does not wait for it; the result comes from the JSON
    // already read.
    if (legacy)
        scheduleLegacySecretMove();
    BackendSession session = BackendSession::fromJson(*json);
    if (!session.isValid())
        return std::nullopt;
    return session;
}

// Does the full read, secure store included, so it can also set off the move of old tokens.
bool LocalStorage::hasBackendSession() const
{
    return getBackendSession().has_value();
}

// ---------------------------------------------------------------- TMDB key

QCoro::Task<> LocalStorage::setTmdbApiKey(QString key)
{
    auto &secrets = fw::SecretStore::instance();
    const QString trimmed = key.trimmed();
    // A key of blanks only counts as no key and clears both places.
    if (trimmed.isEmpty()) {
        deletePreference(prefkeys::tmdbApiKey);
        co_await secrets.remove(secretnames::tmdbKey());
        co_return;
    }
    if (!co_await secrets.set(secretnames::tmdbKey(), trimmed))
        throw SecretStoreError("The TMDB key could not be kept in the secure store");
    // The empty text is a marker: getTmdbApiKey looks in the secure store only when this entry
    // exists. It is written after the store took the key, so a refused key leaves the entry
    // unchanged.
    writePreference(prefkeys::tmdbApiKey, BoxValue(QString()));
}

// Three cases: no entry means no key; an entry with text is a key not yet moved, returned directly
// while the move is scheduled; an entry with empty text sends the read to the secure store.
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
    const QString secret = fw::SecretStore::instance().get(secretnames::tmdbKey()).value_or(QString()).trimmed();
    if (secret.isEmpty())
        return std::nullopt;
    return secret;
}

// ---------------------------------------------------------------- legacy secrets

void LocalStorage::scheduleLegacySecretMove() const
{
    // The flag lives in Shared, so all LocalStorage objects with the same Shared start one move at
    // a time, however often the getters ask.
    if (m_shared->legacySecretMoveRunning)
        return;
    m_shared->legacySecretMoveRunning = true;
    // Shared is passed as an argument and not captured: a coroutine copies its parameters into its
    // frame, while captures would die with the temporary lambda at the first suspension. Nothing
    // awaits the task, so a failure ends here as a warning.
    [](std::shared_ptr<Shared> shared) -> QCoro::Task<> {
        try {
            // A storage object of its own, because the one that scheduled the move may be gone
            // before the move ends.
            LocalStorage storage;
            co_await storage.moveLegacySecrets();
        } catch (const std::exception &e) {
            qWarning().noquote() << "[Storage] moving secrets out of boxes failed:" << e.what();
        }
        // Reached after success and after a caught failure, so a later read can schedule another
        // try.
        shared->legacySecretMoveRunning = false;
    }(m_shared);
}

// Every secret follows one order: store it securely, then rewrite the box entry without it. A
// refusal leaves the entry whole, so no secret is lost and the next run tries again; entries
// already moved are skipped, which makes repeated runs harmless.
QCoro::Task<> LocalStorage::moveLegacySecrets()
{
    auto &secrets = fw::SecretStore::instance();
    auto &store = BoxStore::instance();
    BoxFile &credentials = store.box(storagebox::credentials);

    QStringList names{secretnames::session(secretnames::accessToken), secretnames::session(secretnames::refreshToken),
                      secretnames::tmdbKey()};
    // This copy of the keys serves both the preload list and the loop below, so records added
    // while the move is suspended are not visited in this run.
    const std::vector<BoxKey> credentialKeys = credentials.keys();
    for (const BoxKey &key : credentialKeys)
        names.append(secretnames::credential(key.toString()));
    co_await secrets.preload(names);

    bool credentialsMoved = false;
    for (const BoxKey &key : credentialKeys) {
        // Looked up again for each key, since the record may have been changed or removed during
        // an earlier await; a record that is gone or has no password is skipped.
        const auto value = store.box(storagebox::credentials).get(key);
        const Credential *record = value ? value->recordAs<Credential>() : nullptr;
        if (!record || record->password.isEmpty())
            continue;
        // The password is cleared on a detached copy, which then replaces the record under the
        // same key.
        Credential stored = record->detachedCopy();
        if (!co_await secrets.set(secretnames::credential(key.toString()), stored.password)) {
            qWarning().noquote() << "[Storage] secure store refused a provider password; left in place";
            continue;
        }
        stored.password.clear();
        store.box(storagebox::credentials).put(key, BoxValue::record(std::move(stored)));
        credentialsMoved = true;
    }

    bool preferencesMoved = false;
    if (auto json = storedSessionObject(*this)) {
        const QString access = json->value(secretnames::accessToken).toString();
        const QString refresh = json->value(secretnames::refreshToken).toString();
        if (!access.isEmpty() || !refresh.isEmpty()) {
            // The entry is rewritten only if each token it holds was kept. If the access token is
            // taken and the refresh token refused, both stay in the JSON, and the next run stores
            // both again.
            bool ok = true;
            if (!access.isEmpty())
                ok = co_await secrets.set(secretnames::session(secretnames::accessToken), access);
            if (ok && !refresh.isEmpty())
                ok = co_await secrets.set(secretnames::session(secretnames::refreshToken), refresh);
            if (ok) {
                writePreference(prefkeys::backendSessionJson, BoxValue(sessionJsonWithoutTokens(*json)));
                preferencesMoved = true;
            } else {
                qWarning().noquote() << "[Storage] secure store refused the account tokens; left in place";
            }
        }
    }
    // Only a non-blank text is an unmoved key; the empty marker left by setTmdbApiKey or an
    // earlier move falls through.
    if (auto stored = readPreference(prefkeys::tmdbApiKey)) {
        const QString key = stored->toText().value_or(QString()).trimmed();
        if (!key.isEmpty()) {
            if (co_await secrets.set(secretnames::tmdbKey(), key)) {
                writePreference(prefkeys::tmdbApiKey, BoxValue(QString()));
                preferencesMoved = true;
            } else {
                qWarning().noquote() << "[Storage] secure store refused the TMDB key; left in place";
            }
        }
    }

    // Each box is compacted once, after all its rewrites, and not at all when nothing in it was
    // moved, which is the usual start.
    if (credentialsMoved)
        store.box(storagebox::credentials).compact();
    if (preferencesMoved)
        store.box(storagebox::appPreferences).compact();
}

} // namespace tavoro
