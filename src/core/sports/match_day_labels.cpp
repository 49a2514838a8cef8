#include "match_day_labels.h"

#include "app_localizations.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace tavoro {

namespace {

// A CLDR skeleton ("EEEE", "MMMEd") in the locale's own pattern, in local time.
QString sportsSkeletonLabel(const DisplayContext &context, const char *skeleton, const QDateTime &time)
{
    const icu::Locale locale(context.locale.name().toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return context.locale.toString(time.toLocalTime().date(), QLocale::ShortFormat);
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return context.locale.toString(time.toLocalTime().date(), QLocale::ShortFormat);
    format.adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString out;
    format.format(static_cast<UDate>(time.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QDateTime localMinus(const QDateTime &instant, std::chrono::seconds rollover)
{
    return instant.toLocalTime().addSecs(-rollover.count());
}

QDateTime localNoonOf(const QDate &date)
{
    // noon: a date formatted through a time zone never slips to the day before
    return QDateTime(date, QTime(12, 0), Qt::LocalTime);
}

} // namespace

QDate matchDayKey(const QDateTime &instant, std::chrono::seconds rollover)
{
    return localMinus(instant, rollover).date();
}

QString matchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now,
                      std::chrono::seconds rollover)
{
    const QDateTime match = localMinus(instant, rollover);
    const qint64 d = localMinus(now, rollover).date().daysTo(match.date());
    if (d == 0)
        return messages.catchupDayToday();
    if (d == 1)
        return messages.sportsTomorrow();
    if (d >= 2 && d <= 6)
        return sportsSkeletonLabel(context, "EEEE", localNoonOf(match.date()));
    return sportsSkeletonLabel(context, "MMMEd", localNoonOf(match.date()));
}

QString pastMatchDayLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now)
{
    const QDate match = instant.toLocalTime().date();
    const qint64 d = match.daysTo(now.toLocalTime().date());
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

QString matchKickoffTime(const DisplayContext &context, const QDateTime &instant)
{
    return clockLabel(context, instant.toLocalTime());
}

QString matchKickoffLabel(const AppLocalizations &messages, const DisplayContext &context, const QDateTime &instant, const QDateTime &now)
{
    return matchDayLabel(messages, context, instant, now) + u' ' + matchKickoffTime(context, instant);
}

} // namespace tavoro
