#include "match_day_labels.h"

#include "app_localizations.h"

namespace tavoro {

namespace {

// A CLDR skeleton ("EEEE", "MMMEd") in the locale's own pattern, in local time; the locale's
// short date where it has none. The pattern is built once per locale and skeleton: built at each
// label, it cost a ms or more a line in a list of later days.
QString sportsSkeletonLabel(const DisplayContext &context, const char *skeleton, const QDateTime &time)
{
    const QString label = skeletonLabel(context.locale, skeleton, time);
    return label.isEmpty() ? context.locale.toString(time.toLocalTime().date(), QLocale::ShortFormat) : label;
}

// the local date of the instant less the rollover: the local time's date after addSecs, which
// moves the instant itself
QDate localDateMinus(const QDateTime &instant, std::chrono::seconds rollover)
{
    return MatchDayCache::localDate(rollover.count() == 0 ? instant : instant.addSecs(-rollover.count()));
}

thread_local MatchDayCache *t_matchDayCache = nullptr;

constexpr qint64 kHourMs = 3600 * 1000;

QDateTime localNoonOf(const QDate &date)
{
    // noon: a date formatted through a time zone never slips to the day before
    return QDateTime(date, QTime(12, 0), Qt::LocalTime);
}

} // namespace

MatchDayCache::MatchDayCache()
    : m_outer(t_matchDayCache)
{
    t_matchDayCache = this;
}

MatchDayCache::~MatchDayCache()
{
    t_matchDayCache = m_outer;
}

int MatchDayCache::offsetAt(qint64 hour)
{
    auto it = m_offsets.constFind(hour);
    if (it == m_offsets.cend())
        it = m_offsets.insert(hour, QDateTime::fromMSecsSinceEpoch(hour * kHourMs, Qt::LocalTime).offsetFromUtc());
    return *it;
}

QDate MatchDayCache::localDate(const QDateTime &instant)
{
    MatchDayCache *cache = t_matchDayCache;
    if (!cache || !instant.isValid())
        return instant.toLocalTime().date();
    const qint64 ms = instant.toMSecsSinceEpoch();
    const qint64 hour = ms >= 0 ? ms / kHourMs : -((-ms + kHourMs - 1) / kHourMs);
    const int offset = cache->offsetAt(hour);
    // an hour that holds a change of offset (its end differs from its start) is worked out exactly
    if (cache->offsetAt(hour + 1) != offset)
        return instant.toLocalTime().date();
    return QDateTime::fromMSecsSinceEpoch(ms + qint64(offset) * 1000, Qt::UTC).date();
}

QDateTime localTimeAtItsOffset(const QDateTime &instant)
{
    const QDateTime local = instant.toLocalTime();
    return local.isValid() ? local.toOffsetFromUtc(local.offsetFromUtc()) : local;
}

QDate matchDayKey(const QDateTime &instant, std::chrono::seconds rollover)
{
    return localDateMinus(instant, rollover);
}

QString matchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now,
                      std::chrono::seconds rollover)
{
    const QDate match = localDateMinus(instant, rollover);
    const qint64 d = localDateMinus(now, rollover).daysTo(match);
    if (d == 0)
        return messages.catchupDayToday();
    if (d == 1)
        return messages.sportsTomorrow();
    if (d >= 2 && d <= 6)
        return sportsSkeletonLabel(context, "EEEE", localNoonOf(match));
    return sportsSkeletonLabel(context, "MMMEd", localNoonOf(match));
}

QString pastMatchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now)
{
    const QDate match = MatchDayCache::localDate(instant);
    const qint64 d = match.daysTo(MatchDayCache::localDate(now));
    if (d < 1)
        return messages.catchupDayToday();
    if (d == 1)
        return messages.sportsHubYesterday();
    if (d <= 6)
        return sportsSkeletonLabel(context, "EEEE", localNoonOf(match));
    return sportsSkeletonLabel(context, "MMMEd", localNoonOf(match));
}

QString aheadDayLabel(const AppLocalizations &messages, const DisplayContext &context, int dayOffset, const QDate &date)
{
    if (dayOffset == 1)
        return messages.sportsTomorrow();
    if (dayOffset == -1)
        return messages.sportsHubYesterday();
    if (dayOffset < -6 || dayOffset > 6)
        return sportsSkeletonLabel(context, "MMMEd", localNoonOf(date));
    return sportsSkeletonLabel(context, "EEEE", localNoonOf(date));
}

void warmUpMatchLabels()
{
    warmUpLabelFormats({"EEEE", "MMMEd"});
}

QString matchKickoffTime(const DisplayContext &context, const QDateTime &instant)
{
    // the clock label formats the instant in the zone itself
    return clockLabel(context, instant);
}

QString matchKickoffLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now)
{
    return matchDayLabel(messages, context, instant, now) + u' ' + matchKickoffTime(context, instant);
}

} // namespace tavoro
