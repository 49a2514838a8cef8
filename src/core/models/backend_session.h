// The signed-in account session of the maker's backend (two tokens, when they were obtained,
// who signed in) and the account flags and information the backend reports with it.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

struct BackendAccountFlags {
    bool emailVerified{true};
    bool hasPassword{true};

    // The flags of the reply's "account" object; none when it has no such object.
    static std::optional<BackendAccountFlags> fromResponse(const QJsonObject &reply);
    // A missing or non-false value counts as true.
    static BackendAccountFlags fromJson(const QJsonObject &account);
    QJsonObject toJson() const;
    BackendAccountFlags withPasswordSet() const { return {emailVerified, true}; }
    friend bool operator==(const BackendAccountFlags &, const BackendAccountFlags &) = default;
};

// Flags compared with none are never equal.
bool sameAccountFlags(const std::optional<BackendAccountFlags> &a, const std::optional<BackendAccountFlags> &b);

struct BackendSession {
    QString accessToken;
    QString refreshToken;
    // The epoch (UTC) when unknown.
    QDateTime savedAt{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)};
    // Trimmed, never blank.
    std::optional<QString> accountEmail;
    std::optional<BackendAccountFlags> account;

    bool isValid() const { return !accessToken.isEmpty() && !refreshToken.isEmpty(); }
    bool savedAtKnown() const { return savedAt.isValid() && savedAt.toMSecsSinceEpoch() != 0; }

    // "access_token", "refresh_token", "saved_at" and, when set, "account_email", "account".
    QJsonObject toJson() const;
    // Reads snake_case and camelCase keys; a missing e-mail is taken from the tokens' payloads.
    static BackendSession fromJson(const QJsonObject &json);
    // savedAt is `now` (UTC); the e-mail is the given one, else the tokens' payloads'.
    static BackendSession fromTokens(const QString &accessToken, const QString &refreshToken,
                                     std::optional<BackendAccountFlags> account, const QDateTime &now,
                                     const std::optional<QString> &accountEmail = std::nullopt);

    struct Changes {
        std::optional<BackendAccountFlags> account;
        std::optional<QString> accountEmail; // blank keeps the old e-mail
    };
    BackendSession copyWith(const Changes &changes) const;
    friend bool operator==(const BackendSession &, const BackendSession &) = default;
};

// The e-mail of a JSON Web Token's payload ("email", "account_email" or "user_email"), when
// it is non-blank text with an "@"; none for anything undecodable.
std::optional<QString> emailFromJwt(const QString &token);

// What "/api/me" answers.
struct BackendAccountInfo {
    QString userId;
    std::optional<QString> email;
    std::optional<BackendAccountFlags> account;

    static BackendAccountInfo fromJson(const QJsonObject &json);
};

} // namespace tavoro
