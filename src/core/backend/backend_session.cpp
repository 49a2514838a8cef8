/*
 * Converts a session to a JSON object and back under the same keys. The optional members are
 * written only when they hold something, so a missing key reads back as unset.
 */
#include "backend_session.h"

namespace tavoro {

QJsonObject BackendSession::toJson() const
{
    // The time is written in UTC with milliseconds. An invalid time becomes empty text, which
    // fromJson parses back to an invalid one.
    QJsonObject o{{QStringLiteral("access_token"), accessToken},
                  {QStringLiteral("refresh_token"), refreshToken},
                  {QStringLiteral("saved_at"), savedAt.isValid() ? savedAt.toUTC().toString(Qt::ISODateWithMs) : QString()}};
    if (accountEmail)
        o.insert(QStringLiteral("account_email"), *accountEmail);
    if (account && !account->isNull() && !account->isUndefined())
        o.insert(QStringLiteral("account"), *account);
    return o;
}

BackendSession BackendSession::fromJson(const QJsonObject &json)
{
    BackendSession s;
    // A missing or non-text token reads as empty text, without an error.
    s.accessToken = json.value(QStringLiteral("access_token")).toString();
    s.refreshToken = json.value(QStringLiteral("refresh_token")).toString();
    s.savedAt = QDateTime::fromString(json.value(QStringLiteral("saved_at")).toString(), Qt::ISODateWithMs);
    if (const QJsonValue email = json.value(QStringLiteral("account_email")); email.isString())
        s.accountEmail = email.toString();
    if (const QJsonValue account = json.value(QStringLiteral("account")); !account.isNull() && !account.isUndefined())
        s.account = account;
    return s;
}

} // namespace tavoro
