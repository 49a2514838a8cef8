/*
 * Turns tokens, token ages and refused refreshes into short texts for logs and reports. Trace
 * lines pass through the scrubber before they are written.
 */
#include "auth_trace.h"

#include "framework/scrubber.h"

#include <QDebug>

namespace tavoro {

void authTrace(const QString &line)
{
    qInfo().noquote() << QStringLiteral("[TavoroAuth] ") + fw::scrubSensitiveText(line);
}

QString authTokenFingerprint(const QString &token)
{
    if (token.isEmpty())
        return QStringLiteral("none");
    quint64 hash = 0xcbf29ce484222325ULL;
    // Mixes in whole UTF-16 units, which equals the bytewise hash for ASCII text only.
    for (const QChar unit : token) {
        hash ^= quint64(unit.unicode());
        hash *= 0x100000001b3ULL;
    }
    // Keeps the lowest 24 bits, padded with zeros: 0xab reads "0000ab".
    return QStringLiteral("%1").arg(hash & 0xffffffULL, 6, 16, QLatin1Char('0'));
}

QString tokenAgeBucket(std::optional<std::chrono::milliseconds> age)
{
    using namespace std::chrono;
    // A negative age, as after a clock set back, counts as unknown. The limits are then tested in
    // rising order, so 90 minutes gives "<1d".
    if (!age || *age < milliseconds(0))
        return QStringLiteral("unknown");
    if (*age < hours(1))
        return QStringLiteral("<1h");
    if (*age < hours(24))
        return QStringLiteral("<1d");
    if (*age < hours(24 * 7))
        return QStringLiteral("<7d");
    if (*age < hours(24 * 30))
        return QStringLiteral("<30d");
    return QStringLiteral(">=30d");
}

QString SessionLossReport::text() const
{
    return QStringLiteral("Session lost: refresh token rejected (status %1, token age %2)")
        .arg(refreshStatus ? QString::number(*refreshStatus) : QStringLiteral("none"), tokenAgeBucket(tokenAge));
}

QHash<QString, QString> SessionLossReport::reportTags() const
{
    // Carries the same two values as text(), as separate tags.
    return {{QStringLiteral("refresh_status"), refreshStatus ? QString::number(*refreshStatus) : QStringLiteral("none")},
            {QStringLiteral("token_age"), tokenAgeBucket(tokenAge)}};
}

} // namespace tavoro
