/*
 * Turns a provider's added text into a bounded UTC time, compares that time with a film's year or
 * release date, and separately tests titles for a leading marker. The added text passes one parse
 * and range check, and a value missing on either side makes a comparison false, so unknown data
 * never counts as too early. The title test reads a few characters in place and falls back to a
 * lowered copy on non-ASCII input. No state is kept between calls.
 */
#include "catalog_added_date.h"

#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QTimeZone>

namespace tavoro {

namespace {

constexpr qint64 kEarliestCredibleAddedSecs = 946684800;  // 2000-01-01T00:00:00Z
// Date-times are kept within ±8.64e15 ms of the epoch.
constexpr qint64 kLatestReadableAddedSecs = 8'640'000'000'000;
constexpr qint64 kReleaseMarginSecs = 2'592'000;

std::optional<QDateTime> addedParseReleaseDate(const QString &text)
{
    const QString t = textutil::trimmedString(text);
    if (t.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(t, Qt::ISODateWithMs);
    // Second try for a space between date and time: index 10 follows yyyy-MM-dd, so "2020-05-01
    // 12:30:00" is read as "2020-05-01T12:30:00".
    if (!parsed.isValid() && t.size() > 10 && t[10] == u' ') {
        QString withT = t;
        withT[10] = u'T';
        parsed = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    // Text that reads only as a date stands for the start of that day in local time.
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(t, Qt::ISODate);
        if (date.isValid())
            parsed = date.startOfDay();
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

}  // namespace

std::optional<qint64> catalogAddedSecs(const std::optional<QString> &added)
{
    if (!added)
        return std::nullopt;
    qint64 seconds = 0;
    if (!textutil::parseDecimalInt(*added, &seconds))
        return std::nullopt;
    // Both bounds are themselves accepted. The upper one times 1000 is exactly the millisecond
    // limit, so the later conversion cannot overflow.
    if (seconds < kEarliestCredibleAddedSecs || seconds > kLatestReadableAddedSecs)
        return std::nullopt;
    return seconds;
}

std::optional<QDateTime> catalogAddedAt(const std::optional<QString> &added)
{
    const auto seconds = catalogAddedSecs(added);
    if (!seconds)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc());
}

bool catalogOnlineBeforeYear(const std::optional<QDateTime> &addedAt, const std::optional<QString> &yearText)
{
    const std::optional<int> year = year4Value(yearText);
    if (!addedAt || !year)
        return false;
    // For 2020 the cutoff is 2019-01-01T00:00Z: an entry added one second earlier gives true, one
    // added at that instant gives false.
    const QDateTime cutoff(QDate(*year - 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    return *addedAt < cutoff;
}

bool catalogAddedPredatesYear(const std::optional<QString> &added, const std::optional<QString> &yearText)
{
    return catalogOnlineBeforeYear(catalogAddedAt(added), yearText);
}

bool catalogOnlineBeforeRelease(const std::optional<QDateTime> &addedAt, const std::optional<QString> &releaseText)
{
    if (!addedAt || !releaseText)
        return false;
    const auto release = addedParseReleaseDate(*releaseText);
    if (!release)
        return false;
    // For a release at 2020-03-31T00:00Z the cutoff is 2020-03-01T00:00Z, and the comparison is
    // strict.
    return *addedAt < release->addSecs(-kReleaseMarginSecs);
}

namespace {

bool adultMarkerAfterLowering(QStringView title)
{
    const QString lower = textutil::trimmedString(title).toLower();
    if (lower.isEmpty())
        return false;
    const auto isAlnum = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); };
    qsizetype i = 0;
    // Only ASCII letters and digits stop the skip, so an accented letter is passed over like
    // punctuation.
    while (i < lower.size() && !isAlnum(lower[i]))
        ++i;
    const QStringView rest = QStringView(lower).sliced(i);
    if (!rest.startsWith(u"xx"))
        return false;
    qsizetype after = 2;
    if (rest.size() > 2 && rest[2] == u'x')
        after = 3;
    if (rest.size() == after)
        return true;
    const QChar next = rest[after];
    // "xxxx" is no marker: with the optional third x taken, a fourth letter fails the rule.
    return !(next >= u'a' && next <= u'z');
}

}  // namespace

// Must agree with adultMarkerAfterLowering on ASCII titles, so a change to the rule belongs in
// both.
bool isLikelyAdultVodTitle(QStringView title)
{
    // Most titles decide on their first few ASCII characters; lowering and trimming those needs
    // no copy. Any other character there (which may lower to ASCII or be a blank the trim
    // removes) goes the exact way.
    const auto lowerAscii = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
    const auto isAlnum = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); };
    const qsizetype n = title.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = title[i].unicode();
        if (c >= 0x80)
            return adultMarkerAfterLowering(title);
        if (isAlnum(lowerAscii(c)))
            break;
    }
    // Four characters decide the rule: up to three x and the one behind them.
    qsizetype end = i;
    for (; end < n && end - i < 4; ++end) {
        if (title[end].unicode() >= 0x80)
            return adultMarkerAfterLowering(title);
    }
    const QStringView rest = title.sliced(i, end - i);
    if (rest.size() < 2 || lowerAscii(rest[0].unicode()) != u'x' || lowerAscii(rest[1].unicode()) != u'x')
        return false;
    qsizetype after = 2;
    if (rest.size() > 2 && lowerAscii(rest[2].unicode()) == u'x')
        after = 3;
    // The window is shorter than four here, so the title itself ends right after the marker.
    if (rest.size() == after)
        return true;
    // "XXX: A" and "xx2" pass, "xxl" does not.
    const char16_t next = lowerAscii(rest[after].unicode());
    return !(next >= u'a' && next <= u'z');
}

bool isLikelyAdultVodTitle(const QString &title)
{
    return isLikelyAdultVodTitle(QStringView(title));
}

bool isLikelyAdultVodTitle(const std::optional<QString> &title)
{
    return title && isLikelyAdultVodTitle(QStringView(*title));
}

}  // namespace tavoro
