// The stored account session: the two tokens of the maker's backend and who signed in.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavoro {

struct BackendSession {
    QString accessToken;
    QString refreshToken;
    QDateTime savedAt;
    std::optional<QString> accountEmail;
    std::optional<QJsonValue> account;

    bool isValid() const { return !accessToken.isEmpty() && !refreshToken.isEmpty(); }
    // "access_token", "refresh_token", "saved_at" and, when present, "account_email", "account".
    QJsonObject toJson() const;
    static BackendSession fromJson(const QJsonObject &json);
};

} // namespace tavoro
