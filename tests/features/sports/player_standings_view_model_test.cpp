#include "features/sports/player_standings_view_model.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(PlayerStandingsChoice, TheCompetitionNamesItsTable)
{
    struct Case {
        const char *competition;
        std::optional<StandingsChoice> expected;
    };
    const QList<Case> cases = {
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"nba", StandingsChoice{StandingsSource::nba, {}}},
        {"nfl", StandingsChoice{StandingsSource::nfl, {}}},
        {"nhl", StandingsChoice{StandingsSource::nhl, {}}},
        {"tennis", StandingsChoice{StandingsSource::tennis, {}}},
        {"formula1", StandingsChoice{StandingsSource::formula1, {}}},
        {"cricket:IPL", StandingsChoice{StandingsSource::cricket, "IPL"}},
        // any other key is a football competition
        {"PL", StandingsChoice{StandingsSource::football, "PL"}},
        {"NBA", StandingsChoice{StandingsSource::football, "NBA"}},
        // nothing but a plain code asks the backend for a table
        {"cricket:", std::nullopt},
        {"cricket:ipl&x=1", std::nullopt},
        {"pl&country=us", std::nullopt},
        {"premier league", std::nullopt},
        {"../../admin", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(standingsChoiceOf(QString::fromLatin1(c.competition)), c.expected) << c.competition;
}
