#include "profile_session.h"

namespace tavoro {

namespace {
const QString kProfileSessionStartupKey = QStringLiteral("startup_profile_id");
} // namespace

void ProfileSessionNotifier::confirmSession()
{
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
        return text && !text->isEmpty() ? text : std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void setStartupProfileId(LocalStorage &storage, const std::optional<QString> &profileId)
{
    if (!profileId || profileId->isEmpty())
        storage.deletePreference(kProfileSessionStartupKey);
    else
        storage.writePreference(kProfileSessionStartupKey, BoxValue(*profileId));
}

void StartupProfileNotifier::setProfileId(const std::optional<QString> &profileId)
{
    LocalStorage &storage = *ref().read(localStorageProvider);
    setStartupProfileId(storage, profileId);
    setState(getStartupProfileId(storage));
}

} // namespace tavoro
