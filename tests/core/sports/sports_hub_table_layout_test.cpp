/*
 * Checks how a sports table is cut down, labelled and sized for display, and how club names are
 * reduced to keys for the standings. The builders at the top make synthetic tables, so a test
 * controls just the row count, the followed row and the number of groups. Each test passes such
 * values straight to free functions and compares the result. Tests share no state and can run in
 * any order. Many cases sit on either side of a limit, such as a row cap, a scale bound or the end
 * of a match.
 */
#include "core/sports/sports_hub_table_layout.h"
#include "core/sports/sports_standings_column.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// followedAt is a zero-based index while position is one-based text, so rows(20, 14) marks the row
// whose position is 15. The default -1 equals no index and leaves every row unfollowed.
QList<SportsHubTableRow> rows(int n, int followedAt = -1)
{
    QList<SportsHubTableRow> out;
    for (int i = 0; i < n; ++i) {
        SportsHubTableRow r;
        r.position = QString::number(i + 1);
        r.label = QStringLiteral("Team %1").arg(i + 1);
        r.followed = i == followedAt;
        out.append(r);
    }
    return out;
}

SportsHubTableGroup group(int n, const QString &title = {})
{
    SportsHubTableGroup g;
    g.title = title;
    // The six widths add up to 200. In the fit tests two such cards share a page 1344 wide but not
    // one 800 wide, so changing a width can change the expected cards per row.
    for (double w : {30, 30, 30, 30, 42, 38})
        g.columns.append(SportsHubColumn{.title = QStringLiteral("c"), .width = w});
    g.rows = rows(n);
    return g;
}

// Titles take their letter from the index, so index 2 is Group C. No row is followed until a test
// sets it.
SportsHubTable tableOf(int groups)
{
    SportsHubTable t;
    t.subtitle = QStringLiteral("Premier League");
    for (int i = 0; i < groups; ++i)
        t.groups.append(group(4, QStringLiteral("Group %1").arg(QChar(u'A' + i))));
    return t;
}

} // namespace

TEST(SportsHubTableWindow, TenRowsAroundTheFirstFollowedTeam)
{
    struct Case {
        int rows;
        int followedAt;
        int first;
        int count;
    };
    // A followed row among the first ten leaves the window at the top, so index 9 still gives
    // first 0. Beyond that the window starts five rows above it: 10 gives 5 and 14 gives 9. Near
    // the end the start is held at 20 - 10, so 18 gives 10 and not 13. Tables of ten rows or fewer
    // come back whole.
    const QList<Case> cases = {
        {20, 7, 0, 10},  {20, 14, 9, 10}, {20, 18, 10, 10}, {20, -1, 0, 10}, {20, 9, 0, 10}, {20, 10, 5, 10},
        {10, 9, 0, 10},  {6, 5, 0, 6},    {0, -1, 0, 0},
    };
    for (const Case &c : cases) {
        const QList<SportsHubTableRow> shown = sportsHubTableWindow(rows(c.rows, c.followedAt), 10);
        ASSERT_EQ(shown.size(), c.count) << c.rows << " " << c.followedAt;
        // front() needs a non-empty list, so the case with zero rows checks the size alone.
        if (c.count > 0)
            EXPECT_EQ(shown.front().position, QString::number(c.first + 1)) << c.rows << " " << c.followedAt;
    }
}

TEST(SportsHubTableCard, TabsNoteAndKeptGroupFollowTheGroupCount)
{
    for (const auto &[groups, tabs] : QList<std::pair<int, bool>>{{1, false}, {2, true}, {3, true}, {4, false}, {8, false}})
        EXPECT_EQ(sportsHubTableHasTabs(tableOf(groups)), tabs) << groups;
    EXPECT_EQ(sportsHubTableCardNote(tableOf(1), 0), QString("Premier League"));
    EXPECT_EQ(sportsHubTableCardNote(tableOf(3), 2), QString("Premier League"));
    // with four or more groups the note names the group shown
    EXPECT_EQ(sportsHubTableCardNote(tableOf(4), 2), QString("Group C"));
    SportsHubTable smaller = tableOf(2);
    smaller.groups[1].rows[2].followed = true;
    EXPECT_EQ(sportsHubTableKeptGroup(smaller, 1), 1);
    // Index 2 is past the end of two groups, so the choice falls to the group with a followed row.
    // With nothing followed, as in the next check, it falls to 0.
    EXPECT_EQ(sportsHubTableKeptGroup(smaller, 2), 1);
    EXPECT_EQ(sportsHubTableKeptGroup(tableOf(2), 5), 0);
}

TEST(SportsHubTableCard, ColumnTitlesShowForPositionsOrAVisibleTitledColumn)
{
    const SportsHubTableSpec spec = SportsHubTableSpec::desktop(1.0);
    SportsHubTableGroup g;
    // Neither column justifies a title line by itself: the first has a title but no width, the
    // second a width but no title.
    g.columns = {SportsHubColumn{.title = QStringLiteral("Pts"), .width = 0}, SportsHubColumn{.title = {}, .width = 40}};
    EXPECT_FALSE(sportsHubTableShowsTitles(spec, g, false));
    EXPECT_TRUE(sportsHubTableShowsTitles(spec, g, true));
    g.columns[1].title = QStringLiteral("W");
    EXPECT_TRUE(sportsHubTableShowsTitles(spec, g, false));
    // widths follow the row font
    EXPECT_DOUBLE_EQ(SportsHubTableSpec::desktop(1.3).columnWidth(SportsHubColumn{.width = 28}), 36.4);
    EXPECT_DOUBLE_EQ(SportsHubTableSpec::desktop(1.3).cornerRadius, 24);
}

TEST(SportsHubTablePage, SubtitleAndScale)
{
    SportsHubTable football;
    football.competition = QStringLiteral("Premier League");
    football.caption = QStringLiteral("MD12");
    EXPECT_EQ(sportsHubTableSubtitle(football), QString("Premier League · MD12"));
    SportsHubTable ufc;
    ufc.competition = QStringLiteral("UFC");
    ufc.subtitle = QStringLiteral("UFC 300");
    // A competition without a caption gives no line, even with a subtitle set. The subtitle is
    // used in the nfl case, where competition and caption are both unset.
    EXPECT_EQ(sportsHubTableSubtitle(ufc), std::nullopt);
    SportsHubTable formula1;
    formula1.caption = QStringLiteral("Round 4");
    EXPECT_EQ(sportsHubTableSubtitle(formula1), QString("Round 4"));
    SportsHubTable nfl;
    nfl.subtitle = QStringLiteral("NFL");
    EXPECT_EQ(sportsHubTableSubtitle(nfl), QString("NFL"));
    // 640 / 820 would shrink the page, so the scale is held at 1.0. 1000 / 820, about 1.22, is
    // used as it is, and 1080 / 820, about 1.317, is cut to 1.3.
    EXPECT_DOUBLE_EQ(sportsHubTablePageScale(1024, 640), 1.0);
    EXPECT_DOUBLE_EQ(sportsHubTablePageScale(1920, 1000), 1000.0 / 820);
    EXPECT_DOUBLE_EQ(sportsHubTablePageScale(1920, 1080), 1.3);
    EXPECT_DOUBLE_EQ(sportsHubTablePageScale(4000, 3000), 1.3);
}

TEST(SportsHubTableFit, TheWorkedFootballPageHalvesTheGroupAndCapsTheRow)
{
    // Twenty rows of 42 need 840, more than the 698 available, so the group becomes two cards of
    // ten. The rows then grow into the free height but stop at 1.2 * 42 = 50.4. several stays
    // false because both cards come from one group.
    const SportsHubTableFit fit = sportsHubTableFit({group(20)}, SportsHubTableSpec::desktop(1.0), 20, 698, 1344);
    EXPECT_FALSE(fit.several);
    EXPECT_EQ(fit.perRow, 2);
    ASSERT_EQ(fit.groups.size(), 2);
    EXPECT_EQ(fit.groups[0].rows.size(), 10);
    EXPECT_EQ(fit.groups[1].rows.size(), 10);
    EXPECT_EQ(fit.groups[1].rows.front().position, "11");
    EXPECT_DOUBLE_EQ(fit.spec.rowHeight, 50.4);
}

TEST(SportsHubTableFit, CardsPerRowAndRowHeight)
{
    const SportsHubTableSpec spec = SportsHubTableSpec::desktop(1.0);
    // 19 rows that do not fit: 10 and 9 side by side
    SportsHubTableFit fit = sportsHubTableFit({group(19)}, spec, 20, 600, 1344);
    ASSERT_EQ(fit.groups.size(), 2);
    EXPECT_EQ(fit.groups[0].rows.size(), 10);
    EXPECT_EQ(fit.groups[1].rows.size(), 9);
    // a narrow page: one card, and a row too short to read keeps the base height
    fit = sportsHubTableFit({group(20)}, spec, 20, 300, 800);
    EXPECT_EQ(fit.perRow, 1);
    EXPECT_EQ(fit.groups.size(), 1);
    // 300 shared by 20 rows is at most 15 each, so the height stays at 42 instead of shrinking to
    // fit.
    EXPECT_DOUBLE_EQ(fit.spec.rowHeight, 42);
    // two groups that do not fit side by side stack
    fit = sportsHubTableFit({group(4, "A"), group(4, "B")}, spec, 20, 2000, 800);
    EXPECT_TRUE(fit.several);
    EXPECT_EQ(fit.perRow, 1);
    EXPECT_DOUBLE_EQ(fit.spec.rowHeight, 1.2 * 42);
    fit = sportsHubTableFit({group(4, "A"), group(4, "B")}, spec, 20, 2000, 1344);
    EXPECT_EQ(fit.perRow, 2);
    // no groups: the base height, nothing halved
    fit = sportsHubTableFit({}, spec, 20, 698, 1344);
    EXPECT_TRUE(fit.groups.isEmpty());
    EXPECT_DOUBLE_EQ(fit.spec.rowHeight, 42);
}

TEST(SportsStandingsColumn, ClubKeysLoseTheirLegalWords)
{
    // Legal words go only as whole words, so fcbarcelona is untouched, and more than one can go,
    // as in fc sc lyon. A name made of nothing else is kept, since an empty key would make
    // unrelated clubs equal.
    const QList<std::pair<QString, QString>> cases = {
        {"fc barcelona", "barcelona"}, {"real madrid cf", "real madrid"}, {"sc freiburg", "freiburg"},
        {"afc bournemouth", "bournemouth"}, {"fc sc lyon", "lyon"}, {"fc", "fc"}, {"fcbarcelona", "fcbarcelona"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(stripClubLegalTokens(in), out) << in.toStdString();
    EXPECT_EQ(standingsClubKey("Real Madrid CF"), standingsClubKey("Real Madrid"));
    EXPECT_EQ(standingsClubKey("FC Barcelona"), standingsClubKey("Barcelona"));
    EXPECT_NE(standingsClubKey("Inter Milan"), standingsClubKey("Milan"));
}

TEST(SportsStandingsColumn, ClubsOnAirAndSignedGoalDifference)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    SportsFixture open;
    open.home = "FC Barcelona";
    open.away = "Real Madrid CF";
    // A kickoff 2 h 14 min ago still counts as on air, while 2 h 15 min ago does not, so the limit
    // itself is already outside. A match one minute before kickoff is not on air either.
    open.kickoff = now.addSecs(-(2 * 3600 + 14 * 60));
    SportsFixture ended = open;
    ended.home = "Lyon";
    ended.away = "Nice";
    ended.kickoff = now.addSecs(-(2 * 3600 + 15 * 60));
    SportsFixture later = open;
    later.home = "Arsenal";
    later.away = "Chelsea";
    later.kickoff = now.addSecs(60);
    const QSet<QString> onAir = standingsClubsOnAir({open, ended, later}, now);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(onAir, (QSet<QString>{standingsClubKey("Barcelona"), standingsClubKey("Real Madrid")}));
    for (const auto &[gd, text] : QList<std::pair<int, QString>>{{0, "0"}, {5, "+5"}, {-2, "-2"}, {1, "+1"}})
        EXPECT_EQ(signedGoalDifference(gd), text) << gd;
}
