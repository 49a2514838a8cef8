// The stored end of an Xtream account's rate-limit pause.
#include "local_storage.h"

namespace tavoro {

namespace {
// The account key follows directly, so each account has a pause of its own.
const QString localStorageXtreamPausePrefix = QStringLiteral("xtream_paused_until_");
}

// Returns the stored end even if it has already passed; comparing it with the current time is left
// to the caller. A missing, non-integer, non-positive or unreadable value means no pause.
std::optional<QDateTime> LocalStorage::getXtreamPausedUntil(const QString &accountKey) const
{
    try {
        const auto stored = readPreference(localStorageXtreamPausePrefix + accountKey);
        if (!stored || stored->kind() != BoxValue::Kind::Int)
            return std::nullopt;
        const auto ms = stored->toInt();
        if (!ms || *ms <= 0)
            return std::nullopt;
        // Milliseconds since the epoch, read as UTC: 60000 gives one minute past midnight.
        return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<> LocalStorage::setXtreamPausedUntil(QString accountKey, QDateTime until)
{
    writePreference(localStorageXtreamPausePrefix + accountKey, BoxValue(until.toMSecsSinceEpoch()));
    co_return;
}

} // namespace tavoro
