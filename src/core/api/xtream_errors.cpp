#include "xtream_errors.h"

namespace tavoro {

QString xtreamIsoUtc(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

XtreamRateLimitedException::XtreamRateLimitedException(QDateTime until)
    : m_until(std::move(until)),
      m_what((QStringLiteral("XtreamRateLimitedException: rate limited until ") + xtreamIsoUtc(m_until)).toStdString())
{
}

XtreamResponseTooLargeException::XtreamResponseTooLargeException(qint64 cap)
    : m_cap(cap),
      m_what("XtreamResponseTooLargeException: body over " + std::to_string(cap) + " characters")
{
}

} // namespace tavoro
