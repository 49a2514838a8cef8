/*
 * Checks how the sports' guide rules judge one programme text against one fixture: as announcing
 * it, naming it, showing just the sport, or being about something else. A table of cases runs
 * through judged(), which builds a four-hour programme starting at kickoff and hands
 * slotVerdictOf() the words excluded for that fixture. Cricket has its own helper, cricketSlot(),
 * because there the programme's length changes the verdict. Further tests pin the rules' constants
 * and the stretch of guide to read on each day of a long match. All fixtures share one kickoff, so
 * expected times are plain offsets from it.
 */
#include "core/sports/league_guide_rules.h"

#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Must stay above the fixture constants: objects in one file are initialised in order of
// definition, and fixture() reads this while kNba and the others are being built.
const QDateTime kKickoff = QDateTime(QDate(2026, 3, 1), QTime(19, 30), Qt::UTC);

// Leaves detail and endsAt as the struct makes them; cricket() fills them in for its own matches.
SportsFixture fixture(const QString &home, const QString &away, const QString &homeShort = {}, const QString &awayShort = {},
                      const QString &competition = {})
{
    SportsFixture f;
    f.id = QStringLiteral("g1");
    f.home = home;
    f.away = away;
    f.homeShort = homeShort;
    f.awayShort = awayShort;
    f.competition = competition;
    f.kickoff = kKickoff;
    return f;
}

// The verdict as the guide gives it: the rule's own, then its excluded words for the fixture.
GuideVerdict judged(SportKind sport, const QString &text, const SportsFixture &f, bool ownChannel = false,
                    const QStringList &others = {})
{
    // The sport must have a guide rule, as the result is dereferenced below. The excluded words
    // are asked for with the same fixture that is being judged.
    const auto rule = leagueGuideRule(sport);
    const XmltvProgramme p = sportsGuideProgramme(QStringLiteral("c"), f.kickoff, f.kickoff.addSecs(4 * 3600), text);
    return slotVerdictOf(*rule, p, f, rule->excludedWordsFor(f), others, ownChannel);
}

// The name serves twice: as the message of a failing check and as the source of the test's name,
// which gtest wants unique within the suite.
struct RuleCase {
    const char *name;
    SportKind sport;
    SportsFixture fixture;
    const char *text;
    bool ownChannel;
    GuideVerdict expected;
};

// A text can mix one full and one short name, as "Comets - Shelbyville Hawks" does. That mix
// counts on the game's own channel or beside the league word, and is elsewhere without either.
const SportsFixture kNba = fixture("Springfield Comets", "Shelbyville Hawks", "Comets", "Hawks");
const SportsFixture kNfl = fixture("Capital City Wildcats", "Ogdenville Rams", "Wildcats", "Rams");
const SportsFixture kUfc = fixture("Jon Kowalski", "Mateus Pereira", "Kowalski", "Pereira");
// The tournament is evidence too: "ATP Monte Carlo quarter-finals" gives named through the city,
// despite the hyphen in the competition. "ATP Masters live" shares just a common word and gives
// elsewhere.
const SportsFixture kTennis = fixture("Carlos Alcaraz", "Jannik Sinner", "Alcaraz", "Sinner", "Monte-Carlo Masters");
const SportsFixture kNoShort = fixture("Springfield Comets", "Shelbyville Hawks");
// Each word of these names has two letters. Even with both full names, the league word and the
// right channel, the expected verdict is elsewhere.
const SportsFixture kShortWords = fixture("LA FC", "NY SC");

class LeagueGuideRuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LeagueGuideRuleTable, JudgesTheSlot)
{
    const RuleCase &c = GetParam();
    EXPECT_EQ(judged(c.sport, QString::fromUtf8(c.text), c.fixture, c.ownChannel), c.expected) << c.name;
}

// Several rows differ in one thing, so a failure points to one condition: "Grand Prix de Monaco"
// goes from elsewhere to announced when ownChannel turns true. The Formula 1 rows borrow kNba
// because their texts name no side; the verdict rests on the text and the channel. Exclusions win
// over names: with highlights, a weigh-in or doubles in the text, both sides and the right channel
// still give elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Rules, LeagueGuideRuleTable,
    ::testing::Values(
        RuleCase{"empty text", SportKind::nba, kNba, "", true, GuideVerdict::elsewhere},
        RuleCase{"both full names anywhere", SportKind::nba, kNba, "Springfield Comets at Shelbyville Hawks", false,
                 GuideVerdict::announced},
        RuleCase{"a short name off its channel", SportKind::nba, kNba, "Comets - Shelbyville Hawks", false, GuideVerdict::elsewhere},
        RuleCase{"a short name on its channel", SportKind::nba, kNba, "Comets - Shelbyville Hawks", true, GuideVerdict::announced},
        RuleCase{"a short name with the league word", SportKind::nba, kNba, "NBA: Comets - Shelbyville Hawks", false,
                 GuideVerdict::announced},
        RuleCase{"an empty short name never counts", SportKind::nba, kNoShort, "Comets - Shelbyville Hawks", true,
                 GuideVerdict::elsewhere},
        RuleCase{"one side only", SportKind::nba, kNba, "NBA: Springfield Comets live", true, GuideVerdict::elsewhere},
        RuleCase{"names of short words are never named", SportKind::nba, kShortWords, "NBA LA FC v NY SC", true,
                 GuideVerdict::elsewhere},
        RuleCase{"football is another sport for the NBA", SportKind::nba, kNba, "Springfield Comets v Shelbyville Hawks football",
                 false, GuideVerdict::elsewhere},
        RuleCase{"football is the NFL's league word", SportKind::nfl, kNfl, "Football: Wildcats @ Ogdenville Rams", false,
                 GuideVerdict::announced},
        RuleCase{"highlights are not the game", SportKind::nfl, kNfl, "Capital City Wildcats v Ogdenville Rams highlights", true,
                 GuideVerdict::elsewhere},
        RuleCase{"UFC fighters by family name on the card's channel", SportKind::ufc, kUfc, "Kowalski vs Pereira", true,
                 GuideVerdict::announced},
        RuleCase{"UFC weigh-in", SportKind::ufc, kUfc, "Jon Kowalski v Mateus Pereira weigh in", true, GuideVerdict::elsewhere},
        RuleCase{"tennis both players with the sport", SportKind::tennis, kTennis, "ATP: Alcaraz - Sinner", false,
                 GuideVerdict::announced},
        RuleCase{"tennis both players without it", SportKind::tennis, kTennis, "Alcaraz - Sinner", false, GuideVerdict::elsewhere},
        RuleCase{"tennis tournament city", SportKind::tennis, kTennis, "ATP Monte Carlo quarter-finals", false,
                 GuideVerdict::named},
        RuleCase{"tennis common tournament words only", SportKind::tennis, kTennis, "ATP Masters live", false,
                 GuideVerdict::elsewhere},
        RuleCase{"tennis doubles", SportKind::tennis, kTennis, "ATP Alcaraz Sinner doubles", true, GuideVerdict::elsewhere},
        RuleCase{"Formula 1 by name", SportKind::formula1, kNba, "Formule 1 : Grand Prix de Monaco", false,
                 GuideVerdict::announced},
        RuleCase{"grand prix off the session's channel", SportKind::formula1, kNba, "Grand Prix de Monaco", false,
                 GuideVerdict::elsewhere},
        RuleCase{"grand prix on the session's channel", SportKind::formula1, kNba, "Grand Prix de Monaco", true,
                 GuideVerdict::announced},
        RuleCase{"Formula 2 is not Formula 1", SportKind::formula1, kNba, "F1 weekend: Formula 2 sprint", true,
                 GuideVerdict::elsewhere}),
    ::tavoro::testing::namedBy([](const RuleCase &c) { return std::string(c.name); }));

TEST(LeagueGuideRules, TennisGivesUpOnAnotherPlayersFamilyName)
{
    // The ATP and the tournament's city would give named, as in the table. The other player's
    // family name turns that to elsewhere, although the list holds the full name and the text just
    // its last word.
    EXPECT_EQ(judged(SportKind::tennis, QStringLiteral("ATP Monte Carlo: Zverev"), kTennis, false, {QStringLiteral("Alexander Zverev")}),
              GuideVerdict::elsewhere);
}

TEST(LeagueGuideRules, OnlyCricketSettlesAndHasItsOwnSlots)
{
    // In seconds: 6300 is 1 h 45 min, 9000 is 2 h 30 min and 3300 is 55 min. A sport that is not
    // listed is not checked, so a new rule needs its own entry.
    const QList<std::pair<SportKind, qint64>> slots = {{SportKind::nba, 6300}, {SportKind::nhl, 6300}, {SportKind::nfl, 9000},
                                                        {SportKind::ufc, 5400}, {SportKind::tennis, 3600},
                                                        {SportKind::formula1, 3300}, {SportKind::cricket, 5400}};
    for (const auto &[sport, secs] : slots) {
        EXPECT_EQ(leagueGuideRule(sport)->minSlotSecs(), secs) << sportWireName(sport).toStdString();
        EXPECT_EQ(leagueGuideRule(sport)->guideSettles(), sport == SportKind::cricket);
    }
    EXPECT_EQ(leagueGuideRule(SportKind::tennis)->id(), QStringLiteral("atp"));
}

// ---- cricket

SportsFixture cricket(const QString &home, const QString &away, const QString &detail, qint64 lengthSecs)
{
    // No short names are given, so codes such as IND cannot come from the fixture; the rule has to
    // relate them to the full country names.
    SportsFixture f = fixture(home, away, {}, {}, QStringLiteral("Border-Gavaskar Trophy"));
    f.detail = detail;
    // The span runs from kickoff to here: 5 x 86400 is a five-day match, 4 x 3600 one that ends
    // the same day.
    f.endsAt = f.kickoff.addSecs(lengthSecs);
    return f;
}

GuideVerdict cricketSlot(const QString &text, const SportsFixture &f, qint64 slotSecs, bool own = false)
{
    const auto rule = leagueGuideRule(SportKind::cricket);
    const XmltvProgramme p = sportsGuideProgramme(QStringLiteral("c"), f.kickoff, f.kickoff.addSecs(slotSecs), text);
    // Sri Lanka is passed as another side in each call, so a text naming it is judged to be about
    // another match.
    return slotVerdictOf(*rule, p, f, rule->excludedWordsFor(f), {QStringLiteral("Sri Lanka")}, own);
}

TEST(CricketGuideRule, CountryCodesPairedOnAnyChannel)
{
    // These slots last 7 h, or 25,200 s, above the 24,300 s at which an unnamed programme of the
    // format counts. The elsewhere verdicts below therefore come from the text, not from a short
    // slot.
    const SportsFixture indAus = cricket("India", "Australia", "Test", 5 * 86400);
    const SportsFixture engPak = cricket("England", "Pakistan", "Test", 5 * 86400);
    EXPECT_EQ(cricketSlot("Cricket: IND v AUS, day 1", indAus, 7 * 3600), GuideVerdict::announced);
    EXPECT_EQ(cricketSlot("Cricket: AUS vs IND, day 1", indAus, 7 * 3600), GuideVerdict::announced);
    EXPECT_EQ(cricketSlot("Cricket: IND v AUS, day 1", engPak, 7 * 3600), GuideVerdict::elsewhere);
    // codes alone, off the match's channel, say nothing of the sport
    EXPECT_EQ(cricketSlot("IND v AUS", indAus, 7 * 3600), GuideVerdict::elsewhere);
    // The match's own channel takes the place of the word cricket.
    EXPECT_EQ(cricketSlot("IND v AUS", indAus, 7 * 3600, true), GuideVerdict::announced);
}

TEST(CricketGuideRule, ALongProgrammeOfTheFormatAirsTheMatchUnnamed)
{
    const SportsFixture test = cricket("India", "Australia", "Test · Border-Gavaskar Trophy", 5 * 86400);
    // 4 x length >= 3 x the day capped at 9 h: 24,300 s
    EXPECT_EQ(cricketSlot("Live Cricket: Test match day 2", test, 24300), GuideVerdict::named);
    // One second short: 4 x 24,299 is 97,196, below 3 x 32,400 = 97,200, so the same text falls
    // back to sport.
    EXPECT_EQ(cricketSlot("Live Cricket: Test match day 2", test, 24299), GuideVerdict::sport);
    EXPECT_EQ(cricketSlot("Live Cricket: Test match day 2", test, 3600), GuideVerdict::sport);
    // The slot is long enough, but the text gives another format, which leaves just the sport.
    EXPECT_EQ(cricketSlot("Live Cricket: ODI", test, 24300), GuideVerdict::sport);
    // A single country decides here: Sri Lanka gives elsewhere, while India, a side of this match,
    // gives named on the next line without any format in the text.
    EXPECT_EQ(cricketSlot("Cricket: Sri Lanka innings", test, 24300), GuideVerdict::elsewhere);
    EXPECT_EQ(cricketSlot("Cricket: India innings", test, 24300), GuideVerdict::named);
    // Neither country is in the list of others, yet a pair that is not this match's still gives
    // elsewhere.
    EXPECT_EQ(cricketSlot("Cricket: England v New Zealand", test, 24300), GuideVerdict::elsewhere);
    EXPECT_EQ(cricketSlot("Women's cricket: India v Australia", test, 24300), GuideVerdict::elsewhere);
}

TEST(CricketGuideRule, ReadsTheCurrentDayOfAMultiDayMatch)
{
    const CricketGuideRule rule;
    const SportsFixture test = cricket("India", "Australia", "Test", 5 * 86400);
    struct Case {
        qint64 nowAfterKickoff;
        std::optional<qint64> startAfterKickoff;
    };
    // Days are counted in steps of 86,400 s from kickoff. Two days and 300 s in is before day
    // three's ten-minute mark, so the window starts at 172,800 + 600 s; at 5,000 s into that day
    // it starts at once. Nine hours into day one, the next day's mark is used.
    const QList<Case> cases = {
        {0, 600},                          // before the first ball: ten minutes in
        {3600, 3600},                      // during day one: now
        {9 * 3600, 86400 + 600},           // nine hours into a day: the next day
        {2 * 86400 + 300, 2 * 86400 + 600}, // the third day's start
        {2 * 86400 + 5000, 2 * 86400 + 5000},
        {5 * 86400, std::nullopt},         // over
    };
    for (const Case &c : cases) {
        const auto w = rule.readWindow(test, kKickoff.addSecs(c.nowAfterKickoff));
        // ASSERT leaves the test on a mismatch, so past this line a set w means that the expected
        // start is set too.
        ASSERT_EQ(w.has_value(), c.startAfterKickoff.has_value()) << c.nowAfterKickoff;
        if (w) {
            EXPECT_EQ(w->start, kKickoff.addSecs(*c.startAfterKickoff)) << c.nowAfterKickoff;
            EXPECT_EQ(w->start.secsTo(w->end), 3600);
        }
    }
    // a one-day match keeps the plain window
    const SportsFixture t20 = cricket("India", "Australia", "T20I", 4 * 3600);
    EXPECT_EQ(rule.readWindow(t20, kKickoff.addSecs(2 * 3600))->start, kKickoff.addSecs(2 * 3600));
}

} // namespace
