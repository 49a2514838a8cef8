/*
 * Turns a panel's HTTP 429 answers into a pause and keeps it per account. A "retry-after" text
 * becomes a delay, recordRateLimited() turns that delay or a ladder step into an end on the
 * monotonic clock, and ensureOpen() throws until that end has passed. Wall time appears only at
 * the edges: in HTTP dates, in the ends handed to callers and in the stored end, which the
 * constructor converts back. buildXtreamThrottle() ties a throttle to its stored end through the
 * account key.
 */
#include "xtream_throttle.h"

#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "framework/clock.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace tavoro {

namespace {

int xtreamThrottleMonthNumber(const QString &name)
{
    static const QStringList months{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                    QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                    QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                    QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    // An unknown name gives -1 + 1 = 0, a month QDate rejects, so the caller needs no check of its
    // own; "Nov" gives 10 + 1 = 11.
    return int(months.indexOf(name.toLower())) + 1;
}

std::optional<QDateTime> xtreamThrottleDateOf(int year, const QString &month, int day, int h, int m, int s)
{
    const QDate date(year, xtreamThrottleMonthNumber(month), day);
    const QTime time(h, m, s);
    // The patterns in parseHttpDate() check only the number of digits, so 31 Feb or 24:00:00 gets
    // this far and is turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

std::optional<QDateTime> parseHttpDate(const QString &input)
{
    const QString text = input.trimmed();
    // IMF-fixdate: Sun, 06 Nov 1994 08:49:37 GMT
    static const QRegularExpression imf(QStringLiteral(
        R"(^[A-Za-z]{3}, (\d{2}) ([A-Za-z]{3}) (\d{4}) (\d{2}):(\d{2}):(\d{2}) GMT$)"));
    // RFC 850: Sunday, 06-Nov-94 08:49:37 GMT
    static const QRegularExpression rfc850(QStringLiteral(
        R"(^[A-Za-z]{6,9}, (\d{2})-([A-Za-z]{3})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) GMT$)"));
    // asctime: Sun Nov  6 08:49:37 1994
    static const QRegularExpression asctime(QStringLiteral(
        R"(^[A-Za-z]{3} ([A-Za-z]{3}) ( \d|\d{2}) (\d{2}):(\d{2}):(\d{2}) (\d{4})$)"));
    if (auto m = imf.match(text); m.hasMatch())
        return xtreamThrottleDateOf(m.captured(3).toInt(), m.captured(2), m.captured(1).toInt(), m.captured(4).toInt(),
                                    m.captured(5).toInt(), m.captured(6).toInt());
    if (auto m = rfc850.match(text); m.hasMatch()) {
        // two-digit years: the RFC 7231 rule of "no more than 50 years in the future"
        int year = 1900 + m.captured(3).toInt();
        const int thisYear = fw::Clock::instance().now().date().year();
        // With 2025 as the current year the limit is 2075: "94" stays 1994 because 2094 is past
        // it, while "24" moves from 1924 to 2024.
        while (year + 100 <= thisYear + 50)
            year += 100;
        return xtreamThrottleDateOf(year, m.captured(2), m.captured(1).toInt(), m.captured(4).toInt(),
                                    m.captured(5).toInt(), m.captured(6).toInt());
    }
    if (auto m = asctime.match(text); m.hasMatch())
        return xtreamThrottleDateOf(m.captured(6).toInt(), m.captured(1), m.captured(2).trimmed().toInt(),
                                    m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    return std::nullopt;
}

std::optional<std::chrono::milliseconds> parseRetryAfter(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    const QString text = header->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?\d+$)"));
    if (integer.match(text).hasMatch()) {
        bool ok = false;
        const qint64 seconds = text.toLongLong(&ok);
        if (!ok)
            return std::chrono::milliseconds(qint64(xtream_throttle::maxPause.count()) * 1000 * 1000);
        // None rather than zero: recordRateLimited() then takes its delay from the ladder, whereas
        // a zero would mean no wait at all.
        if (seconds < 0)
            return std::nullopt;
        // The bound of 2^40 seconds keeps the product with 1000 inside 64 bits; the real limit,
        // maxPause, is applied later in recordRateLimited().
        return std::chrono::milliseconds(std::min<qint64>(seconds, qint64(1) << 40) * 1000);
    }
    const auto date = parseHttpDate(text);
    if (!date)
        return std::nullopt;
    const qint64 diff = fw::Clock::instance().now().msecsTo(*date);
    return std::chrono::milliseconds(std::max<qint64>(diff, 0));
}

QString xtreamAccountKey(const Credential &credential)
{
    return xtreamAccountKeyOfText(credential.baseUrl() + QLatin1Char('|') + credential.username);
}

// Hashes UTF-16 units, not UTF-8 bytes. The result names the stored pause, so a change to any step
// here would leave pauses stored under the former keys unread.
QString xtreamAccountKeyOfText(const QString &text)
{
    constexpr quint64 prime = 0x100000001b3ULL;
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : text) {
        hash ^= quint64(c.unicode());
        hash *= prime;
    }
    hash ^= 10;
    hash *= prime;
    const qint64 signedHash = qint64(hash);
    // The hash is written as a signed number: with the top bit set it becomes a minus sign and the
    // magnitude. Negating the unsigned value keeps this defined even for the smallest 64-bit
    // number.
    if (signedHash < 0)
        return QLatin1Char('-') + QString::number(quint64(0) - hash, 16);
    return QString::number(signedHash, 16);
}

XtreamThrottle::XtreamThrottle(std::optional<QDateTime> pausedUntil, StoreAction store)
    : m_store(std::move(store))
{
    if (!pausedUntil || !pausedUntil->isValid())
        return;
    const fw::Clock &clock = fw::Clock::instance();
    // A stored end already past clamps to 0 and starts no pause; one a day ahead is cut to 600000
    // ms. Strikes are not stored, so they start at 0 even when a pause is restored.
    const qint64 left = std::clamp<qint64>(clock.now().msecsTo(*pausedUntil), 0,
                                           std::chrono::milliseconds(xtream_throttle::maxPause).count());
    if (left > 0)
        m_pauseEnd = clock.monotonic() + std::chrono::milliseconds(left);
}

std::optional<std::chrono::milliseconds> XtreamThrottle::pauseLeft() const
{
    if (!m_pauseEnd)
        return std::nullopt;
    // An expired end is never cleared from m_pauseEnd; it simply counts as no pause from here on.
    const std::chrono::milliseconds left = *m_pauseEnd - fw::Clock::instance().monotonic();
    if (left <= std::chrono::milliseconds(0))
        return std::nullopt;
    return left;
}

std::optional<QDateTime> XtreamThrottle::pausedUntil() const
{
    // Worked out anew from the time left, so the wall time given shifts along when the system
    // clock is changed, while the length of the pause does not.
    if (const auto left = pauseLeft())
        return fw::Clock::instance().now().addMSecs(left->count());
    return std::nullopt;
}

void XtreamThrottle::ensureOpen() const
{
    if (const auto until = pausedUntil())
        throw XtreamRateLimitedException(*until);
}

QDateTime XtreamThrottle::recordRateLimited(std::optional<std::chrono::milliseconds> retryAfter)
{
    const fw::Clock &clock = fw::Clock::instance();
    const QDateTime now = clock.now();
    const auto current = pauseLeft();
    // Several requests refused during one pause count as a single strike; only a 429 that comes
    // after the pause has run out climbs the ladder.
    if (!current)
        ++m_strikes;
    // The first strike waits 15 s, the second 30 s, the fourth and later ones 120 s. The lower
    // clamp matters while a restored pause runs, when m_strikes can still be 0.
    const std::chrono::milliseconds delay =
        retryAfter ? *retryAfter : std::chrono::milliseconds(xtream_throttle::ladder[std::clamp(m_strikes - 1, 0, 3)]);
    const std::chrono::milliseconds capped = std::min<std::chrono::milliseconds>(delay, xtream_throttle::maxPause);
    // A running pause is never shortened: with 60 s left, a new delay of 30 s changes nothing and
    // is not stored.
    if (current && capped <= *current)
        return now.addMSecs(current->count());
    // A delay of zero ends at once, so pauseLeft() reports no pause, though the strike has been
    // counted.
    m_pauseEnd = clock.monotonic() + capped;
    const QDateTime end = now.addMSecs(capped.count());
    if (m_store)
        m_store(end);
    return end;
}

std::shared_ptr<XtreamThrottle> buildXtreamThrottle(fw::Ref &ref, const QString &accountKey)
{
    std::shared_ptr<LocalStorage> storage = ref.read(localStorageProvider);
    std::optional<QDateTime> stored;
    if (storage && LocalStorage::isInitialized())
        stored = storage->getXtreamPausedUntil(accountKey);
    // The action holds the storage itself, so it stays usable for as long as the throttle lives,
    // and it checks again at each write that storage is initialised.
    return std::make_shared<XtreamThrottle>(stored, [storage, accountKey](const QDateTime &end) {
        if (!storage || !LocalStorage::isInitialized())
            return;
        // not awaited: a failed write never reaches the throttle's callers
        storage->setXtreamPausedUntil(accountKey, end);
    });
}

// These match the extern template declarations in the header, and the two lists must change
// together: files that include it rely on the code generated here.
template class fw::detail::ValueNode<std::shared_ptr<XtreamThrottle>>;
template class fw::detail::FnNode<std::shared_ptr<XtreamThrottle>, QString>;
template class fw::detail::FamilyProvider<fw::detail::FnNode<std::shared_ptr<XtreamThrottle>, QString>, QString>;

} // namespace tavoro
