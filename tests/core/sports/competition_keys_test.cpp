/*
 * Checks the step from a competition's many spellings to one key, and what builds on it: display
 * order, bundled emblems and glow colours, and the list of competitions for a window of matches
 * around a fixed time.
 */
#include "core/sports/competition_keys.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

TEST(CompetitionKeys, SpellingsInManyLanguagesGiveOneKey)
{
    struct Case {
        const char *name;
        std::optional<QString> key;
    };
    // Accents, letter case and a sponsor's name do not change the key, but extra words are not
    // ignored in general: Ligue 1 McDonald's is the league, Ligue 1 Live is not.
    const Case cases[] = {
        {"Ligue 1", QStringLiteral("domestic-fr")},       {"ligue1", QStringLiteral("domestic-fr")},
        {"LIGUE 1", QStringLiteral("domestic-fr")},       {"Ligue 1 McDonald's", QStringLiteral("domestic-fr")},
        {"Coupe de France", std::nullopt},               {"Ligue 1 Live", std::nullopt},
        {"Liga dos Campeões", QStringLiteral("ucl")},     {"UEFA Champions League", QStringLiteral("ucl")},
        {"Ligue Europa Conférence", QStringLiteral("uecl")}, {"Fórmula 1", QStringLiteral("formula1")},
        {"Formel 1", QStringLiteral("formula1")},         {"Primera División", QStringLiteral("domestic-es")},
        {"Fußball-Bundesliga", QStringLiteral("domestic-de")},             {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(competitionKeyOf(QString::fromUtf8(c.name)), c.key) << c.name;
}

TEST(CompetitionKeys, DisplayOrderPutsTheViewersLeagueSecond)
{
    const QStringList names{"Premier League", "LaLiga", "Champions League", "Copa del Rey"};
    EXPECT_EQ(sortedCompetitions(names, QStringLiteral("ES")), (QStringList{"Champions League", "LaLiga", "Premier League", "Copa del Rey"}));
    EXPECT_EQ(sortedCompetitions(names, std::nullopt), (QStringList{"Champions League", "Premier League", "LaLiga", "Copa del Rey"}));
    // Eredivisie and Copa del Rey have no rank, so they follow the NBA in the order given, not by
    // alphabet.
    EXPECT_EQ(sortedCompetitions({"Eredivisie", "Copa del Rey", "NBA"}, QStringLiteral(" ")), (QStringList{"NBA", "Eredivisie", "Copa del Rey"}));
}

TEST(CompetitionKeys, EmblemsAndGlows)
{
    // A recognised competition may lack an emblem, so a key is no proof that there is one to draw.
    EXPECT_EQ(bundledCompetitionEmblem("International Cricket"), std::nullopt);
    EXPECT_EQ(competitionKeyOf("International Cricket"), QStringLiteral("cricket-international"));
    EXPECT_EQ(bundledCompetitionEmblem("Serie A"), QStringLiteral("assets/icons/competitions/serie_a.svg"));
    EXPECT_EQ(bundledCompetitionGlowColor("Serie A"), 0xFF0373FFu);
    EXPECT_EQ(bundledCompetitionGlowColor("Champions League"), std::nullopt);
    EXPECT_TRUE(bundledEmblemSpellsName("NBA"));
    EXPECT_FALSE(bundledEmblemSpellsName("Ligue 1"));
    EXPECT_TRUE(isChampionsLeague("Ligue des Champions"));
}

TEST(CompetitionKeys, EntriesOfAWindow)
{
    const QDateTime now(QDate(2025, 3, 16), QTime(20, 0), Qt::UTC);
    const auto match = [&](const char *competition, int minutesFromNow) {
        SportsMatch m;
        m.fixture.competition = QString::fromUtf8(competition);
        m.fixture.kickoff = now.addSecs(60 * minutesFromNow);
        return m;
    };
    // No end times are set, so kick-off alone decides: a match begun 120 minutes ago still counts,
    // one begun 135 minutes ago does not. The blank name is skipped although its kick-off is near.
    const QList<SportsMatch> matches{match("Ligue 1", -120), match("Premier League", -135), match("Serie A", 60),
                                     match("Coupe de France", -180), match(" ", 10)};
    // The Ligue 1 name appears twice, once padded with spaces and without a crest, once without a
    // code. The first wins whole: the entry keeps FL1 and an empty crest instead of borrowing the
    // other's crest.
    const QList<SportsCompetition> competitions{{"CL", "UEFA Champions League", "https://crests.example.net/CL.png"},
                                                {"FL1", " Ligue 1 ", ""},
                                                {"", "Ligue 1", "https://crests.example.net/FL1.png"}};
    const QList<SportsCompetitionEntry> entries = sportsCompetitionEntries(QStringLiteral("it"), matches, now, competitions);
    EXPECT_EQ(entries, (QList<SportsCompetitionEntry>{{"UEFA Champions League", "CL", "https://crests.example.net/CL.png", false},
                                                      {"Serie A", "", "", false},
                                                      {"Ligue 1", "FL1", "", true}}));
}

} // namespace
