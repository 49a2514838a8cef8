/*
 * Checks how league standings, rankings and fight cards become the tables and short notes of the
 * sports hub. The tests build small data sets by hand, run them through the per-league table
 * functions and compare titles, columns, rows and footers as text. The note functions look up one
 * competitor in the same kind of data and give a record or a ranking, or nothing. The wording
 * comes from the English messages, while percentages also need a language for their digits and
 * sign.
 */
#include "app_localizations.h"
#include "l10n/app_localizations_lookup.h"
#include "core/sports/league_hub.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// The rows differ where the output does: the second has seed 0 and no short name, and games behind
// comes as 0, 12.5 and a whole 3.0. Fields are filled by position, so a field added in the middle
// of the row type would shift the values.
NbaStandings nba()
{
    NbaStandings s;
    s.conferences = {
        {ConferenceKey::east,
         {NbaStandingsRow{1, "Boston Celtics", "Celtics", "https://c/bos.png", 52, 30, 0.634, 0},
          NbaStandingsRow{0, "New York Knicks", "", "", 40, 42, 0.488, 12.5}}},
        {ConferenceKey::west, {NbaStandingsRow{1, "Denver Nuggets", "Nuggets", "", 50, 32, 0.61, 3.0}}},
    };
    return s;
}

UfcEvent card(const QString &eventName, QList<UfcFight> fights)
{
    UfcEvent e;
    e.fixture.id = eventName;
    // The spaces test the trimming: a plain "UFC" is expected where the competition stands in for
    // a missing event name.
    e.fixture.competition = QStringLiteral(" UFC ");
    e.eventName = eventName;
    e.fights = std::move(fights);
    return e;
}

} // namespace

TEST(LeagueHubTable, NbaConferencesRowsAndFollowedTeams)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    // The followed team comes in as a lower-case full name and must still match the row's "Boston
    // Celtics".
    const SportsHubTable t = nbaHubTable({"boston celtics"}, *messages, "en", nba());
    EXPECT_EQ(t.title, "Standings");
    EXPECT_EQ(t.competition, std::optional<QString>("NBA"));
    EXPECT_FALSE(t.subtitle);
    ASSERT_EQ(t.groups.size(), 2);
    EXPECT_EQ(t.groups[0].title, "Eastern Conference");
    EXPECT_EQ(t.groups[1].title, "Western Conference");
    ASSERT_EQ(t.groups[0].columns.size(), 4);
    // Column 2 is the percentage, between losses and games behind.
    EXPECT_TRUE(t.groups[0].columns[2].emphasis);
    const SportsHubTableRow &celtics = t.groups[0].rows[0];
    EXPECT_EQ(celtics.label, "Celtics");
    EXPECT_TRUE(celtics.followed);
    // 0.634 is rounded to 63%, and 0 games behind shows as a dash.
    EXPECT_EQ(celtics.values, (QStringList{"52", "30", "63%", "-"}));
    // seed 0: no position, the values stay; no short name: the full name
    const SportsHubTableRow &knicks = t.groups[0].rows[1];
    EXPECT_EQ(knicks.position, "");
    EXPECT_EQ(knicks.label, "New York Knicks");
    EXPECT_EQ(knicks.values.last(), "12.5");
    EXPECT_FALSE(knicks.followed);
    EXPECT_EQ(t.groups[1].rows[0].values.last(), "3");
    // The footer counts the rows of both conferences: two in the East and one in the West make 3.
    EXPECT_EQ(t.footerLabel, messages->sportsHubFullStandings(3));
}

TEST(LeagueHubTable, GamesBehindAndPercentages)
{
    // Zero and negative values give a dash, and a whole number loses its decimal: 4.0 becomes 4
    // while 2.5 stays 2.5.
    const struct {
        double value;
        const char *text;
    } cases[] = {{0, "-"}, {-1, "-"}, {0.5, "0.5"}, {4.0, "4"}, {2.5, "2.5"}};
    for (const auto &c : cases)
        EXPECT_EQ(leagueGamesBehind(c.value), c.text) << c.value;
    EXPECT_EQ(leaguePercent(0.654, "en"), "65%");
    EXPECT_EQ(leaguePercent(0.5, "en"), "50%");
    EXPECT_NE(leaguePercent(0.5, "ar"), "50%"); // Arabic digits and sign
}

TEST(LeagueHubTable, NflAndNhlColumnsAndConferenceTitles)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    NflStandings nfl;
    nfl.conferences = {{ConferenceKey::afc, {NflStandingsRow{1, "Kansas City Chiefs", "Chiefs", "", 10, 6, 1, 0.62}}}};
    const SportsHubTable t = nflHubTable({}, *messages, "en", nfl);
    EXPECT_EQ(t.groups[0].title, "AFC");
    EXPECT_EQ(t.subtitle, std::optional<QString>("NFL"));
    // Ties take the third column and the percentage closes the row, so the NFL has no games
    // behind.
    EXPECT_EQ(t.groups[0].rows[0].values, (QStringList{"10", "6", "1", "62%"}));

    NhlStandings nhl;
    nhl.conferences = {{ConferenceKey::east, {}}, {ConferenceKey::west, {NhlStandingsRow{2, "Dallas Stars", "Stars", "", 64, 40, 20, 4, 84}}}};
    // No language is passed here: the row holds whole numbers and no percentage to format.
    const SportsHubTable h = nhlHubTable({}, *messages, nhl);
    // an empty conference keeps its title
    ASSERT_EQ(h.groups.size(), 2);
    EXPECT_TRUE(h.groups[0].rows.isEmpty());
    EXPECT_EQ(h.groups[1].rows[0].values, (QStringList{"64", "40", "20", "4", "84"}));
    EXPECT_TRUE(h.groups[1].columns.last().emphasis);
}

TEST(LeagueHubTable, TennisRankingAndUfcCards)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    const QList<TennisRankingRow> ranking{{1, "Jannik Sinner", "Sinner", "https://f/it.png", 11245},
                                          {2, "Carlos Alcaraz", "Alcaraz", "", 8850}};
    const SportsHubTable t = tennisHubTable({"carlos alcaraz"}, *messages, ranking);
    ASSERT_EQ(t.groups.size(), 1);
    // A ranking has no conferences, so its single group has an empty title. Its rows carry the
    // full name although a short one is given, unlike the team tables.
    EXPECT_EQ(t.groups[0].title, "");
    EXPECT_EQ(t.groups[0].rows[0].label, "Jannik Sinner");
    EXPECT_EQ(t.groups[0].rows[0].values, QStringList{"11245"});
    EXPECT_TRUE(t.groups[0].rows[1].followed);
    EXPECT_EQ(t.footerLabel, "Full standings");

    const UfcFight fight{"Lightweight", UfcFighter{"Islam Makhachev", "Makhachev", "https://f/ru.png", "26-1-0"},
                         UfcFighter{"Dustin Poirier", "Poirier", "https://f/us.png", ""}};
    // a followed fighter in the blue corner marks the row
    const SportsHubTable one = ufcHubTable({card("", {fight})}, {"dustin poirier"}, *messages);
    EXPECT_EQ(one.title, "Fight card");
    EXPECT_EQ(one.subtitle, std::optional<QString>("UFC")); // no event name: the competition
    EXPECT_EQ(one.groups[0].title, "UFC");
    const SportsHubTableRow &row = one.groups[0].rows[0];
    // The first fighter labels the row and the second goes into its side, both by short name. The
    // weight class is the row's single value.
    EXPECT_EQ(row.label, "Makhachev");
    EXPECT_EQ(row.values, QStringList{"Lightweight"});
    ASSERT_TRUE(row.side);
    EXPECT_EQ(row.side->label, "Poirier");
    EXPECT_TRUE(row.followed);
    EXPECT_EQ(one.footerLabel, "Full fight card");
    // With two cards no single event can head the table, so there is no subtitle and the groups
    // bear the event names. A card without fights still gets its group.
    const SportsHubTable two = ufcHubTable({card("UFC 320", {fight}), card("UFC 321", {})}, {}, *messages);
    EXPECT_FALSE(two.subtitle);
    EXPECT_EQ(two.groups[1].title, "UFC 321");
}

TEST(LeagueHubNote, RecordsRankingsAndFighters)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    // The team is looked up by its full name. Absent standings and an unknown team both give no
    // note.
    EXPECT_EQ(nbaHubNote(nba(), "Boston Celtics"), std::optional<QString>("52-30"));
    EXPECT_FALSE(nbaHubNote(std::nullopt, "Boston Celtics"));
    EXPECT_FALSE(nbaHubNote(nba(), "Miami Heat"));

    NflStandings nfl;
    nfl.conferences = {{ConferenceKey::afc,
                        {NflStandingsRow{1, "Kansas City Chiefs", "", "", 10, 6, 1, 0}, NflStandingsRow{2, "Buffalo Bills", "", "", 11, 6, 0, 0}}}};
    // The tie count is added when it is not zero: 10-6-1 here, but 11-6 for the team with 0 ties.
    EXPECT_EQ(nflHubNote(nfl, "Kansas City Chiefs"), std::optional<QString>("10-6-1"));
    EXPECT_EQ(nflHubNote(nfl, "Buffalo Bills"), std::optional<QString>("11-6"));

    NhlStandings nhl;
    nhl.conferences = {{ConferenceKey::west, {NhlStandingsRow{1, "Dallas Stars", "", "", 82, 40, 30, 0, 80}}}};
    // The third number stays even at 0, unlike the NFL's ties, and the 82 games played are left
    // out.
    EXPECT_EQ(nhlHubNote(nhl, "Dallas Stars"), std::optional<QString>("40-30-0"));

    const QList<TennisRankingRow> ranking{{3, "Alexander Zverev", "Zverev", "", 7000}};
    // The short name is enough to find the player here, though the row also holds a longer full
    // name.
    EXPECT_EQ(tennisHubNote(*messages, ranking, "Zverev"), messages->sportsHubRankPoints(3, 7000));
    EXPECT_FALSE(tennisHubNote(*messages, ranking, "Novak Djokovic"));

    const UfcFight fight{"Lightweight", UfcFighter{"Islam Makhachev", "Makhachev", "", "26-1-0"},
                         UfcFighter{"Dustin Poirier", "Poirier", "", ""}};
    // The record is the fighter's own text, passed on as it stands.
    EXPECT_EQ(ufcHubNote({card("UFC 320", {fight})}, "Islam Makhachev"), std::optional<QString>("26-1-0"));
    // a fighter without a record gets no note, even when named
    EXPECT_FALSE(ufcHubNote({card("UFC 320", {fight})}, "Dustin Poirier"));
}
