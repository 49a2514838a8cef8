/*
 * Builds the matches a viewer can open, sorted by kickoff, from fixtures and the feeds found for
 * them. sportsMatchesFromFeeds() collects each fixture's own feeds first and offers the
 * competition's other streams as alternates. While a fixture has not ended, dropStaleEventFeeds()
 * removes feeds whose titles carry a past date, read by sportsTitleDate(), and narrowEventFeeds()
 * then prefers event feeds that name a team. Days are compared in UTC throughout.
 */
#include "sports_match.h"

#include "competition_channel_index.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace tavoro {

namespace {

// Month spellings of the app's languages, lower case; a trailing dot is dropped before the
// lookup. Words that are also common words next to numbers ("set", "out", "ago", "gen") are left
// out: a wrong date would hide a live event channel.
const QHash<QString, int> &monthSpellings()
{
    static const QHash<QString, int> table = [] {
        // The position in the list is the month. Spellings must be lower case and without a
        // trailing dot, as monthOf() looks them up that way, and each may stand under one month
        // only, because a later insert replaces an earlier one.
        const QList<QStringList> months = {
            {"jan", "january", "janv", "janvier", "januar", "jän", "jänner", "ene", "enero", "gennaio", "janeiro", "ocak", "января", "январь", "يناير"},
            {"feb", "february", "févr", "fevr", "février", "fevrier", "februar", "febrero", "febbraio", "fev", "fevereiro", "şubat", "subat",
             "февраля", "февраль", "فبراير"},
            {"mar", "march", "mars", "märz", "maerz", "mär", "marzo", "março", "marco", "mart", "марта", "март", "مارس"},
            {"apr", "april", "avr", "avril", "abr", "abril", "aprile", "nisan", "апреля", "апрель", "أبريل"},
            {"may", "mai", "mayo", "maggio", "mag", "maio", "mayıs", "mayis", "мая", "май", "مايو"},
            {"jun", "june", "juin", "juni", "junio", "giugno", "giu", "junho", "haziran", "июня", "июнь", "يونيو"},
            {"jul", "july", "juil", "juillet", "juli", "julio", "luglio", "lug", "julho", "temmuz", "июля", "июль", "يوليو"},
            {"aug", "august", "août", "aout", "agosto", "ağustos", "agustos", "августа", "август", "أغسطس"},
            {"sep", "sept", "september", "septembre", "septiembre", "setiembre", "settembre", "setembro", "eylül", "eylul", "сентября",
             "сентябрь", "سبتمبر"},
            {"oct", "october", "octobre", "okt", "oktober", "octubre", "ottobre", "ott", "outubro", "ekim", "октября", "октябрь", "أكتوبر"},
            {"nov", "november", "novembre", "noviembre", "novembro", "kasım", "kasim", "ноября", "ноябрь", "نوفمبر"},
            {"dec", "december", "déc", "décembre", "decembre", "dez", "dezember", "dic", "diciembre", "dicembre", "dezembro", "aralık",
             "aralik", "декабря", "декабрь", "ديسمبر"},
        };
        QHash<QString, int> t;
        for (int m = 0; m < months.size(); ++m)
            for (const QString &s : months[m])
                t.insert(s, m + 1);
        return t;
    }();
    return table;
}

std::optional<int> monthOf(QStringView word)
{
    QString w = word.toString().toLower();
    if (w.endsWith(u'.'))
        w.chop(1);
    const auto it = monthSpellings().constFind(w);
    return it == monthSpellings().constEnd() ? std::nullopt : std::optional<int>(*it);
}

std::optional<QDateTime> dayOfYear(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // out-of-range days roll over into the next month
    return QDateTime(QDate(year, month, 1).addDays(day - 1), QTime(0, 0), Qt::UTC);
}

// The title's own year counts here.
std::optional<QDateTime> isoTitleDate(const QString &title)
{
    // Not anchored, so the date may stand anywhere in the title; only the first one is looked at.
    static const QRegularExpression iso(QStringLiteral(R"((\d{4})-(\d{2})-(\d{2}))"));
    const auto m = iso.match(title);
    if (!m.hasMatch())
        return std::nullopt;
    const int y = m.capturedView(1).toInt();
    // QDate has no year 0, so such a date would be invalid.
    if (y < 1)
        return std::nullopt;
    return dayOfYear(y, m.capturedView(2).toInt(), m.capturedView(3).toInt());
}

bool titleFeedsContain(const BroadcasterFeed &feed, const std::function<bool(const StreamItem &)> &test)
{
    return std::any_of(feed.streams.begin(), feed.streams.end(), test);
}

// True for a feed without streams, whereas titleFeedsContain() is false for it.
// dropStaleEventFeeds() therefore drops an empty feed.
bool titleFeedsAll(const BroadcasterFeed &feed, const std::function<bool(const StreamItem &)> &test)
{
    return std::all_of(feed.streams.begin(), feed.streams.end(), test);
}

// Keeps the order of the feeds. With stream 2 claimed, a feed of 1, 2 and 3 is copied with 1 and
// 3, and a feed of 2 alone disappears; a feed that loses nothing is passed on as it is.
QList<BroadcasterFeed> excludeClaimed(const QList<BroadcasterFeed> &feeds, const QSet<qint64> &claimed)
{
    if (claimed.isEmpty())
        return feeds;
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : feeds) {
        QList<StreamItem> kept;
        for (const StreamItem &s : f.streams)
            if (!claimed.contains(s.streamId))
                kept.append(s);
        if (kept.size() == f.streams.size())
            out.append(f);
        else if (!kept.isEmpty())
            out.append(f.withStreams(std::move(kept)));
    }
    return out;
}

} // namespace

std::optional<QDateTime> sportsTitleDate(const QString &title, int year)
{
    // A date in digits wins over month names. One that is out of range, such as month 13, gives
    // none here and the word patterns below still get their turn.
    if (auto iso = isoTitleDate(title))
        return iso;
    // a number touching a colon, a digit or a dotted digit is part of a clock time ("20:45",
    // "20.45") or a longer number
    static const QRegularExpression dayMonth(QStringLiteral(R"((?<![\d:.])(\d{1,2})\.?\s+(\p{L}+\.?)(?!\p{L}))"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    // The look-ahead also stops a shorter match: in "Oct 20:45" the 20 is refused for its colon
    // and the 2 for the digit after it, so no day is read.
    static const QRegularExpression monthDay(QStringLiteral(R"((?<!\p{L})(\p{L}+\.?)\s+(\d{1,2})(?![\d:]|\.\d))"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    // Numbers beside other words are passed over: in "Group 2 Final 12 Oct" the pair "2 Final"
    // names no month and "12 Oct" is used. The first pair with a month decides, even if its day is
    // out of range and the result is none.
    for (auto it = dayMonth.globalMatch(title); it.hasNext();) {
        const auto m = it.next();
        if (const auto month = monthOf(m.capturedView(2)))
            return dayOfYear(year, *month, m.capturedView(1).toInt());
    }
    for (auto it = monthDay.globalMatch(title); it.hasNext();) {
        const auto m = it.next();
        if (const auto month = monthOf(m.capturedView(1)))
            return dayOfYear(year, *month, m.capturedView(2).toInt());
    }
    return std::nullopt;
}

QString sportsBrandFeedKey(const QString &brand, const std::optional<QString> &scope)
{
    // The bar is kept without a scope, so a brand alone has the key "brand|". Entries of byBrand
    // are found only under this exact form.
    return brand + u'|' + scope.value_or(QString());
}

QList<BroadcasterFeed> dropStaleEventFeeds(const QList<BroadcasterFeed> &feeds, const QDateTime &now)
{
    const QDate today = now.toUTC().date();
    // Yesterday still counts as current, which keeps a match that runs past midnight. On 10 May
    // the cutoff is 9 May 00:00, so a title dated 8 May is stale and one dated 9 May is not.
    const QDateTime cutoff(today.addDays(-1), QTime(0, 0), Qt::UTC);
    const auto isStale = [&](const StreamItem &s) {
        // A title without a kickoff time is never stale, whatever date it carries, and neither is
        // one whose date cannot be read.
        if (!hasKickoffTime(s.name))
            return false;
        const auto date = sportsTitleDate(s.name, today.year());
        return date && *date < cutoff;
    };
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : feeds)
        if (!titleFeedsAll(f, isStale))
            out.append(f);
    return out;
}

QList<BroadcasterFeed> narrowEventFeeds(const SportsFixture &fixture, const QList<BroadcasterFeed> &feeds)
{
    // A single feed is kept even if it names neither team, so narrowing cannot take the only
    // choice away.
    if (feeds.size() <= 1)
        return feeds;
    const auto isEvent = [](const StreamItem &s) { return hasKickoffTime(s.name); };
    const auto namesMatch = [&fixture](const StreamItem &s) {
        const QString padded = paddedSportsText(s.name);
        return textNamesTeam(padded, fixture.home) || textNamesTeam(padded, fixture.away);
    };
    // Brands with an event feed naming a team must all be known before filtering, since that feed
    // may come after the ones it displaces.
    QSet<QString> brands;
    for (const BroadcasterFeed &f : feeds)
        if (titleFeedsAll(f, isEvent) && titleFeedsContain(f, namesMatch))
            brands.insert(f.brand);
    if (brands.isEmpty())
        return feeds;
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : feeds)
        if (!brands.contains(f.brand) || !titleFeedsAll(f, isEvent) || titleFeedsContain(f, namesMatch))
            out.append(f);
    return out;
}

QList<SportsMatch> sportsMatchesFromFeeds(const QList<SportsFixture> &fixtures, const SportsFeeds &found, const QDateTime &now,
                                          bool keepUnserved, bool matchEventFeeds)
{
    QList<SportsMatch> matches;
    QList<SportsFixture> unserved;
    const QDateTime at = now.toUTC();
    for (const SportsFixture &fixture : fixtures) {
        QList<BroadcasterFeed> feeds;
        QSet<qint64> firstStreams;
        const auto take = [&](const QList<BroadcasterFeed> &candidates) {
            for (const BroadcasterFeed &f : candidates) {
                // Feeds count as the same when their primary stream is the same, and the first one
                // taken wins: broadcasters in the fixture's order, then the feeds found for the
                // fixture itself.
                if (firstStreams.contains(f.primary().streamId))
                    continue;
                firstStreams.insert(f.primary().streamId);
                feeds.append(f);
            }
        };
        for (const SportsBroadcaster &b : fixture.broadcasters)
            take(found.byBrand.value(sportsBrandFeedKey(b.brand, b.scope)));
        if (matchEventFeeds)
            take(found.byFixture.value(fixture.id));
        // Collected before the title filters run, so a stream whose feed is dropped as stale below
        // does not come back as an alternate.
        QSet<qint64> claimed;
        for (const BroadcasterFeed &f : feeds)
            for (const StreamItem &s : f.streams)
                claimed.insert(s.streamId);
        QList<BroadcasterFeed> alternates = excludeClaimed(found.byCompetition.value(fixture.competition), claimed);
        // Once the fixture is over its feeds stay unfiltered, as their titles rightly carry a past
        // date.
        if (fixture.end() > at) {
            alternates = dropStaleEventFeeds(alternates, at);
            // Stale feeds go first; otherwise an old title naming a team could displace the
            // brand's current event feeds.
            feeds = narrowEventFeeds(fixture, dropStaleEventFeeds(feeds, at));
        }
        if (!feeds.isEmpty() || !alternates.isEmpty())
            matches.append({fixture, std::move(feeds), std::move(alternates)});
        else if (keepUnserved && !fixture.broadcasters.isEmpty())
            unserved.append(fixture);
    }
    // Fixtures without channels only accompany others that have some. If no fixture is served the
    // result is empty, even with keepUnserved.
    if (!matches.isEmpty())
        for (const SportsFixture &f : unserved)
            matches.append({f, {}, {}});
    // Unserved fixtures were appended last, so the sort puts them in their place. Being stable, it
    // keeps served matches ahead of unserved ones at the same kickoff, and the fixture order
    // within each group.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const SportsMatch &a, const SportsMatch &b) { return a.fixture.kickoff < b.fixture.kickoff; });
    return matches;
}

} // namespace tavoro
