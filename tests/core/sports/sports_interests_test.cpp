/*
 * Checks how watched matches become a list of followed sports, competitions and teams. record adds
 * a watch and returns a new value, reset marks a moment before which watches stop counting, and
 * follows works out the result for a given time. encode and decode carry the same state as text,
 * and mergedWith joins two copies of it. Times are passed in as milliseconds, so nothing here
 * depends on the clock.
 */
#include "core/sports/sports_interests.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

constexpr qint64 kDay = 24LL * 3600 * 1000;
// Day 400 leaves room for watches 200 days back without negative times. In milliseconds it is
// 34,560,000,000, which needs 64 bits.
constexpr qint64 kNow = 400 * kDay;

// The fixture key joins the sport's wire name and the given id, as in "football:1", so the same id
// in two sports stays two matches.
SportsWatch watch(const QString &fixture, qint64 at, const QString &home, const QString &away,
                  const QString &competition = QStringLiteral("Premier League"), SportKind sport = SportKind::football)
{
    return SportsWatch{sport, competition, {home, away}, sportWireName(sport) + u':' + fixture, at};
}

// Watches are recorded in the order given, which matters: a later one can replace an earlier one
// or push it out of the window.
SportsInterests recorded(std::initializer_list<SportsWatch> watches)
{
    SportsInterests i;
    for (const SportsWatch &w : watches)
        i = i.record(w);
    return i;
}

TEST(SportsInterests, UnreadableTextIsEmpty)
{
    // The last text is valid JSON whose "w" and "r" hold the wrong types. It too must give an
    // empty value and not an error.
    for (const char *text : {"", "   ", "[]", "{", "nope", "42", R"({"w":{"a":1},"r":5})"})
        EXPECT_TRUE(SportsInterests::decode(QString::fromUtf8(text)).isEmpty()) << text;
}

TEST(SportsInterests, EntriesWithoutTheirValuesAreDroppedOthersKept)
{
    // The first watch survives with its blank team removed and the number 7 read as text. The
    // others carry a capitalised sport, an empty fixture key, a fractional time and a time too
    // large for 64 bits. Among the resets, an unknown level and an empty key are dropped.
    const auto interests = SportsInterests::decode(QStringLiteral(
        R"({"w":[{"s":"football","c":"PL","t":["A"," ",7],"f":"football:1","a":86400000},)"
        R"({"s":"Football","f":"x","a":1},{"s":"nba","f":"","a":1},{"s":"nba","f":"nba:2","a":1.5},{"s":"nba","f":"nba:3","a":1e300}],)"
        R"("r":[{"l":"c","k":"serie a","a":5},{"l":"x","k":"a","a":1},{"l":"t","k":"","a":1}]})"));
    ASSERT_EQ(interests.watches().size(), 1);
    const SportsWatch &w = interests.watches().front();
    EXPECT_EQ(w.teams, (QStringList{"A", "7"}));
    EXPECT_EQ(w.atMs, 86400000) << "milliseconds since the epoch";
    ASSERT_EQ(interests.resets().size(), 1);
    EXPECT_EQ(interests.resets().front().id(), "c:serie a");
    EXPECT_EQ(SportsInterests::decode(interests.encode()), interests);
    // Pins the stored text itself: QJsonObject would sort its keys, while here the order is s, c,
    // t, f, a. The time must print as a plain integer, without an exponent.
    EXPECT_TRUE(interests.encode().startsWith(R"({"w":[{"s":"football","c":"PL","t":["A","7"],"f":"football:1","a":86400000}],"r":)"));
}

TEST(SportsInterests, RecordKeepsOneWatchPerMatchWithinTheWindow)
{
    // Match 2 survives the third watch, being 179 days older than it, and goes with the fourth,
    // which makes it 180. Match 1 is watched twice and moves to its later time.
    const auto i = recorded({watch("1", kNow - 200 * kDay, "A", "B"), watch("2", kNow - 180 * kDay, "A", "C"),
                             watch("1", kNow - kDay, "A", "B"), watch("3", kNow, "C", "D")});
    QStringList keys;
    for (const SportsWatch &w : i.watches())
        keys << w.fixtureKey;
    // exactly 180 days older than the new watch is dropped
    EXPECT_EQ(keys, (QStringList{"football:3", "football:1"}));
    EXPECT_EQ(i.watches()[1].atMs, kNow - kDay);
}

TEST(SportsInterests, FollowsNeedTwoMatchesOrTwoOpponents)
{
    const auto once = recorded({watch("1", kNow, "Arsenal", "Chelsea")});
    EXPECT_TRUE(once.follows(kNow).isEmpty());
    // Two different fixtures of the same pair are enough for the sport and the competition, but
    // leave the team with one opponent.
    const auto sameOpponent = recorded({watch("1", kNow - kDay, "Arsenal", "Chelsea"), watch("2", kNow, "Arsenal", "Chelsea")});
    const SportsFollows f = sameOpponent.follows(kNow);
    EXPECT_TRUE(f.competitions.contains("premier league"));
    EXPECT_TRUE(f.sports.contains(SportKind::football));
    EXPECT_TRUE(f.teams.isEmpty()) << "twice against the same opponent";
    // Team names are compared trimmed and in lower case, so " arsenal " adds the second opponent
    // to "Arsenal".
    const auto twoOpponents = recorded({watch("1", kNow - kDay, "Arsenal", "Chelsea"), watch("2", kNow, " arsenal ", "Everton")});
    EXPECT_EQ(twoOpponents.follows(kNow).teams, (QSet<QString>{"arsenal"}));
    // a watch exactly 180 days before now still counts
    const auto edge = recorded({watch("1", kNow - 180 * kDay, "A", "B"), watch("2", kNow - 100 * kDay, "A", "C")});
    // The two limits differ at the edge: record drops a watch exactly 180 days old, follows still
    // counts it.
    EXPECT_TRUE(edge.follows(kNow).teams.contains("a"));
}

TEST(SportsInterests, ResetsHideOlderWatchesOnly)
{
    const auto watched = recorded({watch("1", kNow - 3 * kDay, "A", "B"), watch("2", kNow - 2 * kDay, "A", "C")});
    // The reset lies one day back, after both watches, so it hides them. A sport reset takes the
    // competitions of that sport along.
    const SportsFollows sportReset = watched.reset(SportsInterestLevel::sport, "football", kNow - kDay).follows(kNow);
    EXPECT_TRUE(sportReset.sports.isEmpty());
    EXPECT_TRUE(sportReset.competitions.isEmpty());
    EXPECT_TRUE(sportReset.mutedSports.contains(SportKind::football));
    const SportsFollows competitionReset =
        watched.reset(SportsInterestLevel::competition, "premier league", kNow - kDay).follows(kNow);
    EXPECT_TRUE(competitionReset.competitions.isEmpty());
    EXPECT_TRUE(competitionReset.sports.isEmpty()) << "a competition reset takes its watches out of the sport too";
    EXPECT_TRUE(competitionReset.teams.contains("a")) << "but not out of their teams";
    EXPECT_TRUE(competitionReset.mutedCompetitions.contains("premier league"));
    // One watch newer than the reset lifts the mute, although a single match is too little to
    // follow the sport again.
    const auto again = watched.reset(SportsInterestLevel::sport, "football", kNow - kDay).record(watch("3", kNow, "E", "F"));
    EXPECT_FALSE(again.follows(kNow).mutedSports.contains(SportKind::football)) << "watched since the reset";
}

TEST(SportsInterests, WeightsFadeWithAHalfLifeOf45Days)
{
    EXPECT_DOUBLE_EQ(sportsInterestFreshness(kNow, kNow), 1);
    // The weight is 0.5 to the power of age / 45 days. A watch dated in the future counts as new
    // and does not rise above 1.
    EXPECT_DOUBLE_EQ(sportsInterestFreshness(kNow - 45 * kDay, kNow), 0.5);
    EXPECT_DOUBLE_EQ(sportsInterestFreshness(kNow - 90 * kDay, kNow), 0.25);
    EXPECT_DOUBLE_EQ(sportsInterestFreshness(kNow + kDay, kNow), 1);
}

TEST(SportsInterests, MergeKeepsNewestWatchesWithinTheWindowAndTheCap)
{
    SportsInterests local;
    // The watches lie one millisecond apart, so their order by time is definite and the cap has a
    // clear oldest end to cut.
    for (int i = 0; i < 130; ++i)
        local = local.record(watch(QString::number(i), 200 * kDay + i, "A", "B"));
    local = local.reset(SportsInterestLevel::team, "a", 5);
    SportsInterests remote = recorded({watch("old", 19 * kDay, "A", "B"), watch("0", 300 * kDay, "A", "B")});
    remote = remote.reset(SportsInterestLevel::team, "b", 250 * kDay);
    // The newest watch is at day 300, which puts the cutoff at day 120. The local watches at day
    // 200 and the reset at day 250 stay, while the reset at 5 ms falls out.
    const auto merged = local.mergedWith(remote);
    ASSERT_EQ(merged.watches().size(), SportsInterests::kMaxWatches);
    // Match 0 exists on both sides, at day 200 and at day 300. The later time is kept and moves it
    // to the front of the newest-first list.
    EXPECT_EQ(merged.watches().first().fixtureKey, "football:0") << "the newer watch wins";
    EXPECT_EQ(merged.watches().first().atMs, 300 * kDay);
    for (const auto &w : merged.watches())
        EXPECT_NE(w.fixtureKey, "football:old") << "more than 180 days before the newest";
    ASSERT_EQ(merged.resets().size(), 1) << "resets older than the cutoff go";
    EXPECT_EQ(merged.resets().front().key, "b");
    // Without a watch there is no newest time to count back from, so even resets from the first
    // milliseconds survive.
    const auto noWatches = SportsInterests().reset(SportsInterestLevel::team, "x", 1).mergedWith(SportsInterests().reset(SportsInterestLevel::team, "y", 2));
    EXPECT_EQ(noWatches.resets().size(), 2);
}

} // namespace
