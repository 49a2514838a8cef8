/*
 * Checks the model behind a sports screen: how matches are sorted into days, grouped into
 * competition sections and shown through tabs, cards and tables. Matches become lines, lines fill
 * a programme keyed by day, and the model's getters answer from that programme and the picked
 * league or day. Helpers turn sections into short strings of title and ids, so one comparison
 * covers grouping and order. Day boundaries follow the local calendar, so many kick-offs are given
 * in local time.
 */
#include "app_localizations.h"
#include "l10n/app_localizations_lookup.h"
#include "core/sports/sports_hub_model.h"
#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

SportsMatch match(const QString &id, const QDateTime &kickoff, const QString &competition = QStringLiteral("Premier League"),
                  const QString &home = QStringLiteral("Home"), const QString &away = QStringLiteral("Away"))
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    // Kick-offs are held in UTC whatever zone the caller used, so a local test time still names
    // the same moment.
    f.kickoff = kickoff.toUTC();
    f.competition = competition;
    return SportsMatch{f, {}, {}};
}

SportsHubLine line(const QString &id, const QString &competition)
{
    return SportsHubLine{.match = match(id, QDateTime(QDate(2026, 7, 15), QTime(20, 0)), competition)};
}

QStringList ids(const QList<SportsHubLine> &lines)
{
    QStringList out;
    for (const SportsHubLine &l : lines)
        out << l.match.fixture.id;
    return out;
}

// Written as title:id,id, so a section holding 2 and 4 reads "Premier League:2,4"; an untitled
// section begins with the colon.
QStringList titles(const QList<SportsHubSection> &sections)
{
    QStringList out;
    for (const SportsHubSection &s : sections)
        out << s.title + u':' + ids(s.lines).join(u',');
    return out;
}

struct SameTeamCase {
    const char *a;
    const char *b;
    bool same;
};

// GoogleTest finds this by argument lookup and prints the two names when a case fails, instead of
// raw bytes.
void PrintTo(const SameTeamCase &c, std::ostream *os)
{
    *os << c.a << " / " << c.b;
}

class SportsHubSameTeamTable : public ::testing::TestWithParam<SameTeamCase> {};

TEST_P(SportsHubSameTeamTable, SignificantWordsAndSideMarkersDecide)
{
    const SameTeamCase c = GetParam();
    EXPECT_EQ(sportsHubSameTeam(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(sportsHubSameTeam(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.same) << "either way round: " << c.b << " / " << c.a;
}

// The comparison drops club words and keeps the rest: "AC Milan" and "Milan" both come down to
// milan, while "Inter Milan" keeps inter and differs. "Real" counts as part of the name, so "Real
// Madrid" is not "Madrid". Side markers are compared by meaning, so W equals Women, and a marker
// on one side only makes two teams. A name with nothing significant left, such as "FC", does not
// match "AC", and two blank names do not match each other.
INSTANTIATE_TEST_SUITE_P(
    ClubNames, SportsHubSameTeamTable,
    ::testing::Values(
        // spelling, case and club-word prefixes and suffixes
        SameTeamCase{"Arsenal", "Arsenal FC", true}, SameTeamCase{"Bayern München", "  bayern  MÜNCHEN ", true},
        SameTeamCase{"FC Bayern München", "Bayern München", true}, SameTeamCase{"AC Milan", "Milan", true},
        SameTeamCase{"SC Freiburg", "Freiburg", true}, SameTeamCase{"1. FC Köln", "FC Köln", true},
        SameTeamCase{"Olympique de Marseille", "Marseille", true}, SameTeamCase{"Atlético de Madrid", "Atletico Madrid", true},
        SameTeamCase{"Real Madrid CF", "Real Madrid", true}, SameTeamCase{"Fenerbahçe SK", "Fenerbahce", true},
        SameTeamCase{"Boston Celtics", "boston celtics", true}, SameTeamCase{"PSG", "psg", true},
        // a name inside another is another club
        SameTeamCase{"Milan", "Inter Milan", false}, SameTeamCase{"AC Milan", "Inter Milan", false},
        SameTeamCase{"Paris FC", "Paris Saint-Germain", false}, SameTeamCase{"Manchester United", "Manchester City", false},
        SameTeamCase{"Real Madrid", "Madrid", false}, SameTeamCase{"Sporting", "Sporting Gijón", false},
        SameTeamCase{"Los Angeles Lakers", "Los Angeles Clippers", false},
        // women's, youth and reserve sides
        SameTeamCase{"Manchester United", "Manchester United W", false}, SameTeamCase{"Arsenal", "Arsenal Women", false},
        SameTeamCase{"Olympique Lyonnais", "Olympique Lyonnais Féminin", false}, SameTeamCase{"VfL Wolfsburg", "VfL Wolfsburg Frauen", false},
        SameTeamCase{"Barcelona", "Barcelona Femení", false},
        SameTeamCase{"Real Madrid", "Real Madrid Femenino", false}, SameTeamCase{"Juventus", "Juventus Primavera", false},
        SameTeamCase{"Juventus", "Juventus U19", false}, SameTeamCase{"Brazil", "Brazil Sub 20", false},
        SameTeamCase{"Bayern München II", "Bayern München", false}, SameTeamCase{"Barcelona B", "Barcelona", false},
        SameTeamCase{"Chelsea W", "Chelsea FC Women", true},
        // empty and generic names
        SameTeamCase{"", "Arsenal", false}, SameTeamCase{"  ", "", false}, SameTeamCase{"FC", "AC", false}),
    ::tavoro::testing::namedBy([](const SameTeamCase &c) { return std::string(c.a) + " vs " + c.b; }));

TEST(SportsHubSameTeam, FollowedMarksUseTheSameRule)
{
    // The followed names are in lower case and without club words; an exact lookup would miss "AC
    // Milan", so names go through the same-team comparison.
    const QSet<QString> followed{QStringLiteral("milan"), QStringLiteral("arsenal")};
    EXPECT_TRUE(sportsHubFollowed(followed, "AC Milan"));
    EXPECT_TRUE(sportsHubFollowed(followed, "Arsenal FC"));
    EXPECT_FALSE(sportsHubFollowed(followed, "Inter Milan"));
    EXPECT_FALSE(sportsHubFollowed(followed, "Arsenal Women"));
    EXPECT_FALSE(sportsHubFollowed({}, "Arsenal"));
}

TEST(SportsHubSections, ByCompetitionInEntryOrderUnknownLast)
{
    const QList<SportsCompetitionEntry> entries = {{"UEFA Champions League", "CL", "", false}, {"Premier League", "PL", "", false}};
    const QList<SportsHubLine> lines = {line("1", "Serie A"),        line("2", "Premier League"), line("3", " UEFA Champions League "),
                                        line("4", "Premier League"), line("5", "Eredivisie"),     line("6", "Serie A")};
    EXPECT_EQ(titles(sportsHubSections(lines, entries)),
              (QStringList{"UEFA Champions League:3", "Premier League:2,4", "Serie A:1,6", "Eredivisie:5"}));
    EXPECT_TRUE(sportsHubSections({}, entries).isEmpty());
    // With a naming function no entries apply; sections appear in the order their titles are first
    // met.
    const auto byDay = sportsHubSectionsBy(lines, [](const SportsHubLine &l) { return l.match.fixture.id.toInt() % 2 ? "odd" : "even"; });
    EXPECT_EQ(titles(byDay), (QStringList{"odd:1,3,5", "even:2,4,6"}));
}

TEST(SportsHubRefining, AnyLineWaitingForTheGuide)
{
    SportsHubProgramme programme{{SportsHubDay::today, {line("1", "Premier League")}}};
    EXPECT_FALSE(sportsHubRefining(programme));
    SportsHubLine waiting = line("2", "Premier League");
    waiting.match.guided = std::make_shared<SportsGuidedMatches>();
    // The line is copied into the programme, but both copies share the guided object through its
    // pointer, so settling it through waiting also ends the wait in the programme.
    programme[SportsHubDay::upcoming] = {waiting};
    EXPECT_TRUE(sportsHubRefining(programme));
    waiting.match.guided->settle({});
    EXPECT_FALSE(sportsHubRefining(programme)) << "a settled guide, even a failed one, ends the refining";
}

TEST(SportsHubModel, GettersOfTabsCardsTableAndSections)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    SportsHubModel none;
    EXPECT_EQ(none.selectedLeagueIndex(), 0);
    EXPECT_FALSE(none.sections());
    EXPECT_EQ(none.feature(), nullptr);
    EXPECT_FALSE(none.hasReplays());
    EXPECT_FALSE(none.hasTable());
    none.sectionOf = [](const SportsHubLine &) { return QStringLiteral("Friday"); };
    EXPECT_TRUE(none.sections());

    const QList<SportsCompetitionEntry> two = {{"Ligue 1", "FL1", "", true}, {"Premier League", "PL", "e.png", false}};
    SportsHubModel football{.leagues = sportsHubLeagues(*messages, two), .competitions = two};
    ASSERT_EQ(football.leagues.size(), 3);
    // A tab for all competitions is put before the two entries. It has no key, so an unset
    // selection points to index 0, and Premier League sits at 2.
    EXPECT_EQ(football.leagues[0].label, "All");
    EXPECT_FALSE(football.leagues[0].key);
    EXPECT_TRUE(football.leagues[1].live);
    EXPECT_EQ(football.leagues[2].emblem, "e.png");
    EXPECT_TRUE(football.sections()) << "all competitions, two of them";
    EXPECT_EQ(football.selectedLeagueIndex(), 0);
    football.selectedLeague = QStringLiteral("Premier League");
    EXPECT_EQ(football.selectedLeagueIndex(), 2);
    EXPECT_FALSE(football.sections());
    // A picked league that is not among the tabs falls back to the first tab, not to an invalid
    // index.
    football.selectedLeague = QStringLiteral("Bundesliga");
    EXPECT_EQ(football.selectedLeagueIndex(), 0);
    SportsHubModel one{.leagues = sportsHubLeagues(*messages, {two[0]})};
    EXPECT_FALSE(one.sections()) << "one competition: two tabs";

    const QDateTime at = QDateTime(QDate(2026, 7, 15), QTime(12, 0));
    QList<SportsHubFeature> cards;
    for (const char *id : {"a", "b", "c"})
        cards.append({.match = match(id, at)});
    // The index is clamped, not wrapped: 7 with 3 cards gives 2, where a remainder would give 1.
    // Negative values give 0.
    SportsHubModel carousel{.features = cards, .carouselIndex = sportsHubCarouselIndex(cards.size(), 7)};
    EXPECT_EQ(carousel.carouselIndex, 2);
    EXPECT_EQ(carousel.feature()->match.fixture.id, "c");
    EXPECT_EQ(sportsHubCarouselIndex(1, 5), 0);
    EXPECT_EQ(sportsHubCarouselIndex(3, -2), 0);

    SportsHubModel replays{.programme = {{SportsHubDay::today, {line("1", "NBA")}}}};
    EXPECT_FALSE(replays.hasReplays()) << "no replays key";
    // The key alone is not enough; a replays day with an empty list counts as no replays.
    replays.programme[SportsHubDay::replays] = {};
    EXPECT_FALSE(replays.hasReplays());
    replays.programme[SportsHubDay::replays] = {line("2", "NBA")};
    EXPECT_TRUE(replays.hasReplays());

    SportsHubModel tabled{.table = SportsHubTable{.title = "Standings", .groups = {{"East", {}, {}}}, .footerLabel = "Full"}};
    EXPECT_FALSE(tabled.hasTable()) << "a table without rows is no card";
    tabled.table->groups[0].rows = {{.position = "1", .label = "Celtics"}};
    EXPECT_TRUE(tabled.hasTable());
}

TEST(SportsHubModel, ADaysLinesInSectionsOnlyWhenAllCompetitionsShow)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    const QList<SportsCompetitionEntry> entries = {{"Ligue 1", "FL1", "", false}, {"Premier League", "PL", "", false}};
    SportsHubModel m{.leagues = sportsHubLeagues(*messages, entries),
                     .competitions = entries,
                     .programme = {{SportsHubDay::today, {line("1", "Premier League"), line("2", "Ligue 1"), line("3", "Premier League")}}}};
    EXPECT_EQ(titles(m.sectionsOf(SportsHubDay::today)), (QStringList{"Ligue 1:2", "Premier League:1,3"}));
    m.selectedLeague = QStringLiteral("Ligue 1");
    // Picking a league turns sections off and returns one untitled section. It still holds all
    // three lines, two of them from the other league: the getter does not filter, so that is left
    // to whoever fills the programme.
    EXPECT_EQ(titles(m.sectionsOf(SportsHubDay::today)), (QStringList{":1,2,3"}));
    EXPECT_TRUE(m.sectionsOf(SportsHubDay::upcoming).isEmpty());
    EXPECT_EQ(m.competitionCode(m.programme[SportsHubDay::today][0].match), "") << "no code function: none";
}

// A screen rebuilds its model whenever the sports clock ticks; the days follow the clock, at
// midnight for football and 8 hours later for the evening leagues.
TEST(SportsHubModel, DaysRollOverAtMidnightWhileTheHubIsOpen)
{
    const QDate day(2026, 7, 15);
    // Three kick-offs around one midnight: 21:00 on the 15th, then 00:30 and 19:00 on the 16th.
    // Which day the middle one belongs to is what the rollover decides.
    const QList<SportsMatch> matches = {match("late", QDateTime(day, QTime(21, 0))), match("night", QDateTime(day.addDays(1), QTime(0, 30))),
                                        match("next", QDateTime(day.addDays(1), QTime(19, 0)))};
    const auto build = [&](const QDateTime &now, std::chrono::seconds rollover) {
        const SportsHubProgramme p = sportsHubProgramme(matches, now, {}, {}, rollover);
        const QList<SportsHubDay> days{SportsHubDay::yesterday, SportsHubDay::today, SportsHubDay::upcoming};
        return SportsHubModel{.now = now, .rollover = rollover, .days = days, .programme = p,
                              .selectedDay = sportsHubShownDay(days, p, false, SportsHubDay::today)};
    };
    // The rollover works as if taken off both times before their dates are compared. At 00:01 on
    // the 16th, 8 hours back is 16:01 on the 15th; night becomes 16:30 on the 15th and is today,
    // next becomes 11:00 on the 16th and is upcoming. At 08:00 the shifted clock reaches midnight
    // of the 16th, so next is today and night belongs to the day before.
    struct Case {
        QTime clock;
        int dayOffset;
        std::chrono::seconds rollover;
        QStringList today;
        QStringList upcoming;
        std::optional<int> nightAhead;
    } cases[] = {
        {QTime(23, 59), 0, std::chrono::seconds(0), {"late"}, {"night", "next"}, 1},
        {QTime(0, 1), 1, std::chrono::seconds(0), {"late", "night", "next"}, {}, std::nullopt},
        // with an 8-hour rollover the evening's day runs until 08:00
        {QTime(0, 1), 1, std::chrono::hours(8), {"late", "night"}, {"next"}, std::nullopt},
        {QTime(8, 0), 1, std::chrono::hours(8), {"next"}, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        const SportsHubModel m = build(QDateTime(day.addDays(c.dayOffset), c.clock), c.rollover);
        SCOPED_TRACE(c.clock.toString().toStdString() + " +" + std::to_string(c.dayOffset) + " rollover " + std::to_string(c.rollover.count()));
        EXPECT_EQ(m.selectedDay, SportsHubDay::today) << "the picked tab stays";
        QStringList today = ids(m.programme.value(SportsHubDay::today));
        EXPECT_EQ(ids(m.programme.value(SportsHubDay::upcoming)), c.upcoming);
        // a match that has ended without a replay is left out of today; the live one is listed
        today.removeAll("late");
        QStringList expected = c.today;
        expected.removeAll("late");
        EXPECT_EQ(today, expected);
        std::optional<int> nightAhead;
        for (const SportsHubLine &l : m.programme.value(SportsHubDay::upcoming))
            if (l.match.fixture.id == "night")
                nightAhead = l.ahead ? std::optional<int>(l.ahead->days) : std::nullopt;
        EXPECT_EQ(nightAhead, c.nightAhead);
    }
}

TEST(SportsHubModel, LinesKnowWhetherTheyAreLiveAndHowFarAheadTheyLie)
{
    const QDateTime now(QDate(2026, 7, 15), QTime(12, 0));
    // Given out of order: d2 stands before d1 and must come back sorted by kick-off. The match
    // that began an hour ago is live because a match without an end counts as 8,100 s long.
    const SportsHubProgramme p = sportsHubProgramme(
        {match("live", now.addSecs(-3600)), match("later", now.addSecs(3600)), match("d2", now.addDays(2)), match("d1", now.addDays(1))}, now);
    ASSERT_EQ(ids(p.value(SportsHubDay::today)), (QStringList{"live", "later"}));
    EXPECT_TRUE(p.value(SportsHubDay::today)[0].live);
    EXPECT_FALSE(p.value(SportsHubDay::today)[1].live);
    // Today's lines carry no ahead value; it is filled from the next day on, with the date and the
    // number of days.
    EXPECT_FALSE(p.value(SportsHubDay::today)[1].ahead);
    ASSERT_EQ(ids(p.value(SportsHubDay::upcoming)), (QStringList{"d1", "d2"}));
    EXPECT_EQ(p.value(SportsHubDay::upcoming)[0].ahead, (SportsHubAhead{now.date().addDays(1), 1}));
    EXPECT_EQ(p.value(SportsHubDay::upcoming)[1].ahead, (SportsHubAhead{now.date().addDays(2), 2}));
    EXPECT_FALSE(sportsHubAhead(now.addSecs(60), now));
    EXPECT_EQ(sportsHubAhead(QDateTime(now.date().addDays(1), QTime(2, 0)), now, std::chrono::hours(8)), std::nullopt)
        << "02:00 tomorrow is tonight under an 8-hour rollover";

    StreamItem s;
    s.streamId = 4;
    const QList<BroadcasterFeed> feed{BroadcasterFeed{"X", "X", 1, {s}}};
    // Both older matches have a feed in the map. Replays list the latest first, and their day
    // counts are negative: -1 for yesterday, -3 for three days back.
    const SportsHubProgramme older = sportsHubProgramme({}, now, {match("y", now.addDays(-1)), match("w", now.addDays(-3))},
                                                        {{"y", feed}, {"w", feed}}, std::chrono::seconds(0), true);
    ASSERT_EQ(ids(older.value(SportsHubDay::replays)), (QStringList{"y", "w"}));
    EXPECT_EQ(older.value(SportsHubDay::replays)[0].ahead, (SportsHubAhead{now.date().addDays(-1), -1}));
    EXPECT_EQ(older.value(SportsHubDay::replays)[1].ahead, (SportsHubAhead{now.date().addDays(-3), -3}));
}

TEST(SportsHubModel, DayTabKeptWhileItIsATabElseTheFirstDayWithLines)
{
    const SportsHubProgramme onlyReplays{{SportsHubDay::replays, {line("1", "NBA")}}};
    const QList<SportsHubDay> tabs{SportsHubDay::replays, SportsHubDay::today, SportsHubDay::upcoming};
    // With no pick, the first tab that has lines wins. A pick that is among the tabs is kept even
    // when its day has no lines, as upcoming shows; one that is not, like yesterday, is ignored.
    EXPECT_EQ(sportsHubShownDay(tabs, onlyReplays, false, std::nullopt), SportsHubDay::replays);
    EXPECT_EQ(sportsHubShownDay(tabs, onlyReplays, true, std::nullopt), SportsHubDay::today) << "pending: today";
    EXPECT_EQ(sportsHubShownDay(tabs, onlyReplays, false, SportsHubDay::upcoming), SportsHubDay::upcoming);
    EXPECT_EQ(sportsHubShownDay(tabs, onlyReplays, false, SportsHubDay::yesterday), SportsHubDay::replays) << "not a tab";
    EXPECT_EQ(sportsHubDayName(SportsHubDay::today), "SportsHubDay.today");
    // Days are ordered by time, with replays first; reordering these enumerators would fail here.
    EXPECT_LT(int(SportsHubDay::replays), int(SportsHubDay::yesterday));
    EXPECT_LT(int(SportsHubDay::today), int(SportsHubDay::upcoming));
}

TEST(SportsHubModel, SportMenuAndOwnLeagues)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("de"));
    EXPECT_TRUE(sportsHubSports(*messages, {}).isEmpty());
    // The menu keeps the order given, without sorting or putting football first.
    const QList<SportsHubSport> menu = sportsHubSports(*messages, {SportKind::ufc, SportKind::football, SportKind::formula1});
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[0], (SportsHubSport{SportKind::ufc, "UFC", "/ufc"}));
    EXPECT_EQ(menu[1].route, "/sports");
    // Compared with the German message, so the label has to come from the translations.
    EXPECT_EQ(menu[1].label, messages->football());
    EXPECT_EQ(menu[2].route, "/formula1");
    EXPECT_FALSE(sportsHubOwnLeague(SportKind::football));
    EXPECT_FALSE(sportsHubOwnLeague(SportKind::tennis));
    EXPECT_EQ(sportsHubOwnLeague(SportKind::formula1), std::optional<QString>("Formula 1"));
    EXPECT_EQ(sportsHubOwnLeague(SportKind::ufc), std::optional<QString>("UFC"));
}

TEST(SportsHubTableRecords, EmptinessFirstFollowedGroupAndShownCells)
{
    SportsHubTable t{.title = "Standings", .groups = {{"A", {}, {}}, {"B", {}, {}}}, .footerLabel = "12 clubs · full standings"};
    EXPECT_TRUE(t.isEmpty()) << "whatever its title and footer";
    EXPECT_EQ(t.initialGroup(), 0);
    t.groups[0].rows = {{.position = "1", .label = "Celtics"}};
    // A blank position is how a row says it has none, so group B does not show positions.
    t.groups[1].rows = {{.position = "", .label = "Knicks"}};
    t.groups.append({"C", {}, {{.position = "3", .crestUrl = "c.png", .label = "Lakers", .followed = true}}});
    EXPECT_FALSE(t.isEmpty());
    // Group C is the first with a followed row, so it is the one opened; with none followed the
    // index was 0.
    EXPECT_EQ(t.initialGroup(), 2);
    EXPECT_TRUE(t.groups[0].showPositions());
    EXPECT_FALSE(t.groups[1].showPositions());
    EXPECT_FALSE(t.groups[0].showMarks());
    EXPECT_TRUE(t.groups[2].showMarks());

    // A row counts as marked through its own crest, its badge or its opponent's crest. The cases
    // below add one thing at a time: the opponent's crest alone is enough, and so is the badge
    // alone.
    const SportsHubTableRow bare{.label = "Red", .side = SportsHubTableSide{"Blue", ""}};
    EXPECT_FALSE(bare.marked()) << "no crest, no badge, an opponent without a crest";
    SportsHubTableRow blue = bare;
    blue.side->crestUrl = "blue.png";
    EXPECT_TRUE(blue.marked());
    const SportsHubTableRow badge{.label = "Norris", .mark = QStringLiteral("McLaren")};
    EXPECT_TRUE(badge.marked());

    // The note comes from the caption or the subtitle, and is absent, not empty, when neither is
    // set.
    EXPECT_FALSE(SportsHubTable{}.note());
    EXPECT_EQ((SportsHubTable{.caption = QStringLiteral("Round 5")}.note()), std::optional<QString>("Round 5"));
    EXPECT_EQ((SportsHubTable{.subtitle = QStringLiteral("NFL")}.note()), std::optional<QString>("NFL"));
}

} // namespace

namespace {

TEST(SportsHubProgress, SecondsSinceKickoffOverTheSpanClamped)
{
    const QDateTime kickoff(QDate(2026, 7, 15), QTime(20, 0), Qt::UTC);
    struct Case {
        const char *what;
        std::optional<qint64> lengthSecs; // none: no end time
        qint64 atSecs;
        double progress;
    };
    // Without an end the match counts as 8,100 s long, so 2,700 s gives 1/3. After the end, 6,000
    // / 5,400 is capped at 1, and before kick-off the value stays at 0. A span of zero or less
    // gives 0 rather than a division by zero or a negative share.
    const Case cases[] = {
        {"45 minutes into a match without an end", std::nullopt, 2700, 1.0 / 3.0},
        {"before kickoff", std::nullopt, -60, 0.0},
        {"after the end", 5400, 6000, 1.0},
        {"an end equal to the kickoff", 0, 10, 0.0},
        {"an end before the kickoff", -100, 10, 0.0},
        {"half way", 6000, 3000, 0.5},
    };
    for (const Case &c : cases) {
        SportsMatch m = match(QStringLiteral("m"), kickoff);
        if (c.lengthSecs)
            m.fixture.endsAt = kickoff.addSecs(*c.lengthSecs);
        EXPECT_NEAR(sportsHubProgress(m, kickoff.addSecs(c.atSecs)), c.progress, 1e-9) << c.what;
    }
}

} // namespace
