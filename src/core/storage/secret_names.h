// Names of the secure-store items that hold what box entries leave out: box, key and field.
#pragma once

#include "core/storage/preference_keys.h"
#include "local_storage.h"

#include <QString>

namespace tavoro::secretnames {

inline const QString password = QStringLiteral("password");
inline const QString accessToken = QStringLiteral("access_token");
inline const QString refreshToken = QStringLiteral("refresh_token");
inline const QString value = QStringLiteral("value");

inline QString of(const QString &box, const QString &key, const QString &field)
{
    return box + QLatin1Char('/') + key + QLatin1Char('/') + field;
}

inline QString credential(const QString &key)
{
    return of(storagebox::credentials, key, password);
}

inline QString session(const QString &field)
{
    return of(storagebox::appPreferences, prefkeys::backendSessionJson, field);
}

inline QString tmdbKey()
{
    return of(storagebox::appPreferences, prefkeys::tmdbApiKey, value);
}

} // namespace tavoro::secretnames
