/*
 * Each exception builds its message once, in its constructor, so what() only returns a pointer
 * into the stored string.
 */
#include "xtream_errors.h"

namespace tavoro {

QString xtreamIsoUtc(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// The message is built from m_until, not from the moved-from parameter; this relies on m_until
// being declared before m_what.
XtreamRateLimitedException::XtreamRateLimitedException(QDateTime until)
    : m_until(std::move(until)),
      m_what((QStringLiteral("XtreamRateLimitedException: rate limited until ") + xtreamIsoUtc(m_until)).toStdString())
{
}

XtreamResponseTooLargeException::XtreamResponseTooLargeException(qint64 cap, Unit unit)
    : m_cap(cap),
      m_what(unit == Unit::characters
                 ? "XtreamResponseTooLargeException: body over " + std::to_string(cap) + " characters"
                 : "XtreamResponseTooLargeException: answer too large (over " + std::to_string(cap) + " bytes)")
{
}

} // namespace tavoro
