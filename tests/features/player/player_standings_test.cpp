/*
 * Pins two plain functions by value: the standings card's geometry for a window size, and the rule
 * for offering the card, which wants live content, a competition that is not blank and a page to
 * load.
 */
#include "features/player/player_standings.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(PlayerStandings, TheCardSitsClearOfTheBarsInEveryChrome)
{
    struct Case {
        double width, height;
        StandingsCardGeometry expected;
    };
    // Both wide windows share one fixed card, while 360 less two insets of 10 gives 340.
    const QList<Case> cases = {
        {1280, 720, {548, 64, 32, 162, false}},
        {1920, 1080, {548, 64, 32, 162, false}},
        {700, 900, {672, 64, 14, 108, true}}, // compact portrait: the width less the insets
        {700, 400, {336, 64, 14, 108, true}}, // compact landscape: half of it
        {360, 640, {340, 64, 10, 108, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(standingsCardGeometry(c.width, c.height), c.expected) << c.width << "x" << c.height;
    // The last argument adds to the bottom reserve: 108 + 20 = 128.
    EXPECT_EQ(standingsCardGeometry(700, 900, 0, 20).bottomReserve, 128);
}

TEST(PlayerStandings, OfferedOnlyOnALiveMatchWithACompetition)
{
    const QString page = QStringLiteral("Sports/PlayerStandingsCard.qml");
    EXPECT_TRUE(standingsOffered("live", "nba", page));
    EXPECT_TRUE(standingsOffered("live", "cricket:IPL", page));
    EXPECT_FALSE(standingsOffered("live", "  ", page));
    EXPECT_FALSE(standingsOffered("live", "", page));
    EXPECT_FALSE(standingsOffered("movie", "nba", page));
    EXPECT_FALSE(standingsOffered("live", "nba", QString()));
}
