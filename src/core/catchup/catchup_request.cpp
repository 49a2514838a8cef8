/*
 * Works out which stretch of the archive to request for a programme and a seek position. The
 * arithmetic runs in UTC on whole-minute starts, and the window start becomes panel wall-clock
 * time only at the end, ready to be printed for the address.
 */
#include "catchup_request.h"

#include <algorithm>

namespace tavoro {

namespace {

QDateTime catchupCutToMinute(const QDateTime &t)
{
    qint64 ms = t.toMSecsSinceEpoch();
    // The double modulo rounds down before 1970 too: -1 ms gives a remainder of 59999 and so
    // -60000, where a plain % would give 0.
    ms -= ((ms % 60000) + 60000) % 60000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

QDateTime catchupTimelineStart(const QDateTime &t)
{
    return catchupCutToMinute(t.toUTC().addSecs(-catchup::timelineLeadSeconds));
}

CatchupRequest CatchupRequest::at(const QDateTime &now, const CatchupPanelInfo &panel, qint64 positionMs,
                                  const QDateTime &programmeStart, const QDateTime &programmeStop)
{
    const QDateTime timelineStart = catchupTimelineStart(programmeStart);
    const QDateTime windowStart = catchupCutToMinute(timelineStart.addMSecs(std::max<qint64>(positionMs, 0)));
    const QDateTime lateEnd = programmeStop.toUTC().addSecs(catchup::lateEndSeconds);
    const QDateTime present = catchupTimelineStart(now);
    CatchupRequest request;
    QDateTime windowEnd;
    // For a programme from 20:00 to 21:00 and now at 21:03:30, the late end 21:05 is after the
    // present mark 21:02, so the window stays open and ends at 21:02, 63 minutes after the 19:59
    // timeline start.
    if (lateEnd > present) {
        windowEnd = present;
        request.openEnd = true;
    } else {
        windowEnd = lateEnd;
    }
    const qint64 s = windowStart.msecsTo(windowEnd) / 1000;
    // Rounds up, so 61 s asks for 2 minutes. A position at or past the end still asks for 1.
    request.minutes = s > 60 ? int((s + 59) / 60) : 1;
    request.start = panel.wallClockAt(windowStart);
    request.offsetMs = timelineStart.msecsTo(windowStart);
    return request;
}

QString CatchupRequest::xtreamStart() const
{
    const QDate d = start.date();
    const QTime t = start.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QString::number(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day()) +
           QLatin1Char(':') + two(t.hour()) + QLatin1Char('-') + two(t.minute());
}

} // namespace tavoro
