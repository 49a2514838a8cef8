// The diagnostic trace of sign-in and token refresh ("[TavoroAuth] " lines), the only form in
// which tokens appear in logs (a short fingerprint), and the session-loss report.
#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace tavoro {

void authTrace(const QString &line);
// "none" for an empty token, else 6 lower-case hex digits of its 64-bit FNV-1a hash.
QString authTokenFingerprint(const QString &token);
// "unknown", "<1h", "<1d", "<7d", "<30d" or ">=30d".
QString tokenAgeBucket(std::optional<std::chrono::milliseconds> age);

// Reported (never thrown) when a refresh token was definitively refused.
struct SessionLossReport {
    std::optional<int> refreshStatus;
    std::optional<std::chrono::milliseconds> tokenAge;

    QString text() const;
    QHash<QString, QString> reportTags() const;
};

} // namespace tavoro
