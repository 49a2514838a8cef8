/*
 * Checks how channels are matched to fixtures. sportsTitleDate reads a date out of a channel
 * title, dropStaleEventFeeds removes feeds whose event has passed, and narrowEventFeeds removes
 * feeds that name another match. sportsMatchesFromFeeds then looks up channels by broadcaster and
 * by competition and builds the sorted list of matches. The current time and the year are passed
 * in, which keeps the results fixed.
 */
#include "core/sports/sports_match.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

StreamItem matchChannel(qint64 id, const QString &name)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    return s;
}

// The feed takes its name from the first stream, so the list must not be empty: front() on an
// empty QList is undefined.
BroadcasterFeed matchFeed(const QString &brand, const QList<StreamItem> &streams)
{
    return {brand, streams.front().name, std::nullopt, streams};
}

SportsFixture matchFixture(const QString &id, const QString &home, const QString &away, const QDateTime &kickoff,
                           const QString &competition = QStringLiteral("Ligue 1"), QList<SportsBroadcaster> broadcasters = {})
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    f.kickoff = kickoff;
    f.competition = competition;
    f.broadcasters = std::move(broadcasters);
    return f;
}

TEST(SportsTitleDate, RealMonthSpellingsOnlyAndNeverAClockTime)
{
    struct Case {
        const char *title;
        std::optional<QDate> date;
    };
    // The first group holds words that merely begin like a month, and numbers beside a month that
    // belong to a clock time, such as the 21 in "Jan 21:00". Titles without a year take the 2025
    // passed in, while the ISO form keeps its own 2024. As February 2025 has 28 days, its 31st
    // becomes 3 March.
    const Case cases[] = {
        // team names and kick-off times are no dates
        {"Inter v Juventus 20:45", std::nullopt},
        {"Olympique de Marseille v Nice 21:00", std::nullopt},
        {"Mar del Plata v Aldosivi 19:00", std::nullopt},
        {"Junior v Millonarios 20:30", std::nullopt},
        {"Augsburg v Mainz 15:30", std::nullopt},
        {"Real Madrid v Sevilla Jan 21:00", std::nullopt},
        {"Man Utd v Everton 20:45 Mar", std::nullopt},
        {"Man Utd v Everton 20.45 Mar", std::nullopt},
        {"Atalanta v Bologna Mar 20.45", std::nullopt},
        // real dates in the languages of the app
        {"PPV 3: Lyon v Nice 13 Mar 21:00", QDate(2025, 3, 13)},
        {"Arsenal v Chelsea March 14 20:45", QDate(2025, 3, 14)},
        {"Arsenal v Chelsea Mar. 14 20:45", QDate(2025, 3, 14)},
        {"PSG - OM 16 mars 20:45", QDate(2025, 3, 16)},
        {"Bayern - Dortmund 15. März 18:30", QDate(2025, 3, 15)},
        {"Bayern - Dortmund März 15 18:30", QDate(2025, 3, 15)},
        {"Real Madrid - Barça 12 enero 21:00", QDate(2025, 1, 12)},
        {"Inter - Milan 2 febbraio 20:45", QDate(2025, 2, 2)},
        {"Benfica x Porto 9 março 20:30", QDate(2025, 3, 9)},
        {"Galatasaray - Fenerbahçe 24 Şubat 19:00", QDate(2025, 2, 24)},
        {"Зенит - Спартак 2 марта 19:30", QDate(2025, 3, 2)},
        {"Event 2024-03-10 18:00", QDate(2024, 3, 10)},
        // a day beyond the month rolls over, a day of 0 is none
        {"Lyon v Nice 31 Feb 21:00", QDate(2025, 3, 3)},
        {"Lyon v Nice 0 Feb 21:00", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto date = sportsTitleDate(QString::fromUtf8(c.title), 2025);
        if (c.date) {
            // The assertion must stop the test here, because the next line reads the optional.
            ASSERT_TRUE(date.has_value()) << c.title;
            EXPECT_EQ(date->date(), *c.date) << c.title;
        } else {
            // Reading the date in the message is fine although it is expected to be missing: the
            // streamed part is evaluated only when the check fails, and then there is a date.
            EXPECT_FALSE(date.has_value()) << c.title << " read as " << date->toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(SportsMatchFeeds, StaleEventChannels)
{
    const QDateTime now(QDate(2025, 3, 15), QTime(12, 0), Qt::UTC);
    // This event began 39 hours before now and is dropped, while the one on 14 March, 15 hours
    // back, is kept. The previous day alone does not make a feed stale.
    const BroadcasterFeed old = matchFeed("PPV", {matchChannel(1, "PPV 3: Lyon v Nice 13 Mar 21:00")});
    const BroadcasterFeed yesterday = matchFeed("PPV", {matchChannel(2, "PPV 4: Lyon v Nice 14 Mar 21:00")});
    // The title names a day but no time and does not count as dated, so the feed stays although 12
    // March has passed.
    const BroadcasterFeed undated = matchFeed("PPV", {matchChannel(3, "PPV 5: 12 Mar Lyon v Nice")});
    // One current stream keeps the whole feed, including its stream of 10 March.
    const BroadcasterFeed mixed = matchFeed("PPV", {matchChannel(4, "PPV 6: 10 Mar 20:00"), matchChannel(5, "PPV 6: 15 Mar 20:00")});
    const BroadcasterFeed iso = matchFeed("PPV", {matchChannel(6, "2025-03-10 18:00 Lens v Lille")});
    const BroadcasterFeed juve = matchFeed("DAZN", {matchChannel(7, "DAZN 1: Inter v Juventus 20:45")});
    const auto kept = dropStaleEventFeeds({old, yesterday, undated, mixed, iso, juve}, now);
    // The remaining feeds keep the order they came in, which the list comparison checks as well.
    EXPECT_EQ(kept, (QList<BroadcasterFeed>{yesterday, undated, mixed, juve}));
}

TEST(SportsMatchFeeds, EventFeedsOfABrandForOtherMatchesAreDropped)
{
    // The fixture uses full club names and the titles short ones, so "Lyon" has to match
    // "Olympique Lyonnais".
    const SportsFixture lyonNice = matchFixture("1", "Olympique Lyonnais", "OGC Nice", QDateTime(QDate(2025, 3, 16), QTime(20, 0), Qt::UTC));
    const BroadcasterFeed d1 = matchFeed("DAZN", {matchChannel(1, "DAZN 1: Lyon v Nice 21:00")});
    const BroadcasterFeed d2 = matchFeed("DAZN", {matchChannel(2, "DAZN 2: PSG v Lens 21:00")});
    const BroadcasterFeed d3 = matchFeed("DAZN", {matchChannel(3, "DAZN 3")});
    // d1 names this match, so d2, which names another, can go. d3 names no match and stays, as it
    // may still show this one.
    EXPECT_EQ(narrowEventFeeds(lyonNice, {d1, d2, d3}), (QList<BroadcasterFeed>{d1, d3}));
    // No channel names this match here, so nothing is removed. Otherwise a title that was not
    // recognised could cost a match its channels.
    EXPECT_EQ(narrowEventFeeds(lyonNice, {d2, d3}), (QList<BroadcasterFeed>{d2, d3}));
}

TEST(SportsMatchFeeds, MatchesFromFeeds)
{
    const QDateTime now(QDate(2025, 3, 15), QTime(12, 0), Qt::UTC);
    const StreamItem bein1 = matchChannel(1, "FR: beIN Sports 1");
    const StreamItem canal = matchChannel(2, "FR: Canal+");
    const StreamItem l1a = matchChannel(3, "Ligue 1 Pass 1");
    // The first map is keyed by brand and country, with nothing after the bar for a broadcaster
    // without a country. The second is keyed by competition. Channel 1 appears in both, to test
    // that it is not offered twice.
    const SportsFeeds feeds{
        {{"beIN Sports|fr", {matchFeed("beIN Sports", {bein1})}},
         {"beIN Sports|", {matchFeed("beIN Sports", {bein1})}},
         {"Canal+|fr", {matchFeed("Canal+", {canal})}}},
        {{"Ligue 1", {matchFeed("Ligue 1 Pass 1", {l1a}), matchFeed("beIN Sports 1", {bein1})}}},
        {}};
    // The fixtures are given out of order. They cover a broadcaster with a channel, one without a
    // channel but with feeds for the competition, one with neither, and a fixture that has no
    // broadcaster at all.
    const QList<SportsFixture> fixtures{
        matchFixture("late", "Stade Rennais", "FC Nantes", now.addSecs(7200), "Ligue 1",
                     {{"beIN Sports", QStringLiteral("fr"), false}, {"beIN Sports", std::nullopt, false}}),
        matchFixture("early", "RC Lens", "LOSC Lille", now.addSecs(3600), "Ligue 1", {{"DAZN", QStringLiteral("fr"), false}}),
        matchFixture("unserved", "Inter", "Juventus", now.addSecs(600), "Serie A", {{"DAZN", QStringLiteral("fr"), false}}),
        matchFixture("nobody", "AC Milan", "AS Roma", now.addSecs(600), "Serie A"),
    };
    const QList<SportsMatch> matches = sportsMatchesFromFeeds(fixtures, feeds, now, true, false);
    QStringList ids;
    for (const SportsMatch &m : matches)
        ids << m.fixture.id;
    // Matches are sorted by kickoff, 600, 3600 and 7200 seconds from now. The fixture with neither
    // broadcaster nor channel is left out.
    EXPECT_EQ(ids, (QStringList{"unserved", "early", "late"}));
    const SportsMatch &late = matches[2];
    // Both broadcaster entries lead to channel 1, which makes one feed. The competition offers
    // channels 3 and 1, and as 1 is already used, 3 remains as the alternate.
    ASSERT_EQ(late.feeds.size(), 1);
    ASSERT_EQ(late.alternates.size(), 1);
    EXPECT_EQ(late.alternates[0].primary().streamId, 3);
    const SportsMatch &early = matches[1];
    EXPECT_TRUE(early.feeds.isEmpty());
    // Without a feed from its broadcaster, the match offers the two competition feeds in first
    // place, so nothing is left to offer in addition.
    EXPECT_EQ(early.offered().size(), 2);
    EXPECT_TRUE(early.alsoOffered().isEmpty());
    EXPECT_TRUE(matches[0].offered().isEmpty());

    // The same fixture was listed above beside matches that have channels. When no match has one,
    // the whole list is empty.
    EXPECT_TRUE(sportsMatchesFromFeeds({fixtures[2]}, feeds, now, true, false).isEmpty());
}

} // namespace
