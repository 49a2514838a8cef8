/*
 * Flips the session gate and keeps the start-up profile choice. The choice is two preferences, the
 * profile id and a stamp of the account that made it, and a read returns the id only while the
 * stamp matches the present account. The notifier writes both, then publishes what a read gives
 * back.
 */
#include "profile_session.h"

#include <QCryptographicHash>

namespace tavoro {

namespace {

const QString kProfileSessionStartupKey = QStringLiteral("startup_profile_id");
const QString kStartupAccountKey = QStringLiteral("startup_profile_account");

// Which account a choice belongs to, without keeping its e-mail a second time; empty without one.
QString accountStamp(const LocalStorage &storage)
{
    const auto session = storage.getBackendSession();
    if (!session)
        return {};
    const QString email = session->accountEmail.value_or(QString()).trimmed().toLower();
    // Trimmed and lower-cased first, so spelling variants share a stamp. A session without an
    // e-mail still gets a non-empty one.
    return QString::fromLatin1(QCryptographicHash::hash(email.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

void ProfileSessionNotifier::confirmSession()
{
    // A repeated call emits nothing, so changed() always means a real flip.
    if (m_confirmed)
        return;
    m_confirmed = true;
    Q_EMIT changed();
}

void ProfileSessionNotifier::resetSession()
{
    if (!m_confirmed)
        return;
    m_confirmed = false;
    Q_EMIT changed();
}

std::optional<QString> getStartupProfileId(const LocalStorage &storage)
{
    try {
        const auto v = storage.readPreference(kProfileSessionStartupKey);
        const auto text = v ? v->toText() : std::nullopt;
        if (!text || text->isEmpty())
            return std::nullopt;
        const auto owner = storage.readPreference(kStartupAccountKey);
        // A missing stamp reads as empty, which equals accountStamp() without a session.
        const QString ownerStamp = owner ? owner->toText().value_or(QString()) : QString();
        return ownerStamp == accountStamp(storage) ? text : std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void setStartupProfileId(LocalStorage &storage, const std::optional<QString> &profileId)
{
    if (!profileId || profileId->isEmpty()) {
        storage.deletePreference(kProfileSessionStartupKey);
        storage.deletePreference(kStartupAccountKey);
        return;
    }
    storage.writePreference(kProfileSessionStartupKey, BoxValue(*profileId));
    const QString stamp = accountStamp(storage);
    // An old stamp left here would tie a choice made without an account to the earlier one.
    if (stamp.isEmpty())
        storage.deletePreference(kStartupAccountKey);
    else
        storage.writePreference(kStartupAccountKey, BoxValue(stamp));
}

void StartupProfileNotifier::setProfileId(const std::optional<QString> &profileId)
{
    LocalStorage &storage = *ref().read(localStorageProvider);
    setStartupProfileId(storage, profileId);
    setState(getStartupProfileId(storage));
}

} // namespace tavoro
