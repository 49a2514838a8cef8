/*
 * Converts the backend's account JSON and tokens into session, flag and account values, and
 * sessions and flags back into JSON. Reading is tolerant: alternative key spellings are accepted,
 * and fields that are absent or unusable end as a default or none. A session without a usable
 * e-mail gets one from the payload of its access token or, failing that, its refresh token.
 */
#include "backend_session.h"

#include "json_read.h"

#include "framework/utf8_data.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QStringList>

namespace tavoro {

namespace {

std::optional<QString> nonBlankTrimmed(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Only a JSON false gives false here. The text "false", the number 0 and an absent key all read as
// true, so an incomplete reply does not mark an account as unverified or without a password.
bool notExactlyFalse(const QJsonObject &o, const char *key, const char *alternative)
{
    const QJsonValue v = jsonFirstPresent(o, {key, alternative});
    return !(v.isBool() && !v.toBool());
}

std::optional<QString> givenEmail(const std::optional<QString> &email)
{
    if (!email)
        return std::nullopt;
    const QString t = email->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<QString> emailFromTokens(const QString &access, const QString &refresh)
{
    // The refresh token is consulted only when the access token yields no e-mail, which includes a
    // payload whose address has no "@".
    if (auto e = emailFromJwt(access))
        return e;
    return emailFromJwt(refresh);
}

} // namespace

std::optional<BackendAccountFlags> BackendAccountFlags::fromResponse(const QJsonObject &reply)
{
    const QJsonValue account = reply.value(QStringLiteral("account"));
    if (!account.isObject())
        return std::nullopt;
    return fromJson(account.toObject());
}

BackendAccountFlags BackendAccountFlags::fromJson(const QJsonObject &account)
{
    return {notExactlyFalse(account, "email_verified", "emailVerified"), notExactlyFalse(account, "has_password", "hasPassword")};
}

QJsonObject BackendAccountFlags::toJson() const
{
    return QJsonObject{{QStringLiteral("email_verified"), emailVerified}, {QStringLiteral("has_password"), hasPassword}};
}

bool sameAccountFlags(const std::optional<BackendAccountFlags> &a, const std::optional<BackendAccountFlags> &b)
{
    // Two absent values count as different as well, unlike the == of std::optional, so a true
    // result means both sides hold known flags.
    return a && b && *a == *b;
}

QJsonObject BackendSession::toJson() const
{
    // An invalid time is written as the epoch, which savedAtKnown reports as unknown once it is
    // read back.
    const QDateTime at = savedAt.isValid() ? savedAt.toUTC() : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QJsonObject o{{QStringLiteral("access_token"), accessToken},
                  {QStringLiteral("refresh_token"), refreshToken},
                  {QStringLiteral("saved_at"), at.toString(Qt::ISODateWithMs)}};
    if (accountEmail)
        o.insert(QStringLiteral("account_email"), *accountEmail);
    if (account)
        o.insert(QStringLiteral("account"), account->toJson());
    return o;
}

BackendSession BackendSession::fromJson(const QJsonObject &json)
{
    BackendSession s;
    s.accessToken = jsonTextOr(jsonFirstPresent(json, {"access_token", "accessToken"}));
    s.refreshToken = jsonTextOr(jsonFirstPresent(json, {"refresh_token", "refreshToken"}));
    s.accountEmail = nonBlankTrimmed(jsonFirstPresent(json, {"account_email", "accountEmail", "email"}));
    // Both tokens must have been read by now, since the fallback decodes them.
    if (!s.accountEmail)
        s.accountEmail = emailFromTokens(s.accessToken, s.refreshToken);
    // The flags sit in a nested "account" object, the same shape toJson writes, so stored sessions
    // and backend replies go through one reader.
    s.account = BackendAccountFlags::fromResponse(json);
    const QString savedAt = jsonTextOr(json.value(QStringLiteral("saved_at"))).trimmed();
    QDateTime at = QDateTime::fromString(savedAt, Qt::ISODateWithMs);
    // Unparsable text leaves the default epoch in place. A valid time is moved to UTC: 12:00 at
    // +02:00 is kept as 10:00 UTC.
    if (at.isValid())
        s.savedAt = at.toUTC();
    return s;
}

BackendSession BackendSession::fromTokens(const QString &accessToken, const QString &refreshToken,
                                          std::optional<BackendAccountFlags> account, const QDateTime &now,
                                          const std::optional<QString> &accountEmail)
{
    BackendSession s;
    s.accessToken = accessToken;
    s.refreshToken = refreshToken;
    s.savedAt = now.toUTC();
    s.account = account;
    s.accountEmail = givenEmail(accountEmail);
    if (!s.accountEmail)
        s.accountEmail = emailFromTokens(accessToken, refreshToken);
    return s;
}

BackendSession BackendSession::copyWith(const Changes &changes) const
{
    BackendSession s = *this;
    // An absent member means "keep the old value", so this method can replace the flags or the
    // e-mail but cannot clear them.
    if (changes.account)
        s.account = changes.account;
    if (auto e = givenEmail(changes.accountEmail))
        s.accountEmail = e;
    return s;
}

std::optional<QString> emailFromJwt(const QString &token)
{
    // A token reads header.payload.signature, so the payload is part 1; two parts are enough to go
    // on.
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return std::nullopt;
    // Token payloads use the URL alphabet of Base64. Without the abort option Qt skips invalid
    // characters and would return bytes from damaged text; with it the result converts to false.
    const auto decoded = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject payload = doc.object();
    const auto email = nonBlankTrimmed(jsonFirstPresent(payload, {"email", "account_email", "user_email"}));
    if (!email || !email->contains(QLatin1Char('@')))
        return std::nullopt;
    return email;
}

BackendAccountInfo BackendAccountInfo::fromJson(const QJsonObject &json)
{
    BackendAccountInfo info;
    info.userId = jsonTextOr(jsonFirstPresent(json, {"user_id", "userId", "id"}));
    info.email = nonBlankTrimmed(jsonFirstPresent(json, {"email", "account_email", "accountEmail"}));
    info.account = BackendAccountFlags::fromResponse(json);
    return info;
}

} // namespace tavoro
