/*
 * Checks how a Formula 1 team name is led to a fixed identity with a key, a logo and colours. A
 * fold strips punctuation, spaces and the team ending, and the identity lookup must also see past
 * sponsors that the fold leaves in place. A missing identity is an ordinary result, for which the
 * badge still has a letter.
 */
#include "core/sports/formula1_team_identity.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// The names the standings used this season and the last ones, sponsors and endings included.
TEST(Formula1TeamIdentity, SponsorAndTeamEndingSpellingsFoldToOneTeam)
{
    struct Case {
        const char *name;
        const char *key; // null: no identity
    };
    // Short keys are the hard part. RBPT in a Red Bull name must not give rb, Saudi contains audi
    // and Herbie contains rb, so a bare substring search would fail these rows. AlphaTauri does
    // not contain rb at all and has to be known as a name of that team.
    const Case cases[] = {
        {"McLaren", "mclaren"},
        {"McLaren F1 Team", "mclaren"},
        {"McLaren Formula 1 Team", "mclaren"},
        {"Ferrari", "ferrari"},
        {"Scuderia Ferrari HP", "ferrari"},
        {"Scuderia Ferrari", "ferrari"},
        {"Red Bull", "redbull"},
        {"Red Bull Racing", "redbull"},
        {"Oracle Red Bull Racing", "redbull"},
        {"Red Bull Racing Honda RBPT", "redbull"},
        {"Mercedes", "mercedes"},
        {"Mercedes-AMG PETRONAS F1 Team", "mercedes"},
        {"Aston Martin", "astonmartin"},
        {"Aston Martin Aramco F1 Team", "astonmartin"},
        {"Aston Martin Aramco Cognizant F1 Team", "astonmartin"},
        {"Alpine F1 Team", "alpine"},
        {"BWT Alpine F1 Team", "alpine"},
        {"Haas F1 Team", "haas"},
        {"Haas F1", "haas"},
        {"MoneyGram Haas F1 Team", "haas"},
        {"TGR Haas F1 Team", "haas"},
        {"RB F1 Team", "rb"},
        {"Visa Cash App RB F1 Team", "rb"},
        {"Visa Cash App RB", "rb"},
        {"Racing Bulls", "rb"},
        {"Visa Cash App Racing Bulls F1 Team", "rb"},
        {"Scuderia AlphaTauri", "rb"},
        {"Williams", "williams"},
        {"Williams Racing", "williams"},
        {"Atlassian Williams Racing", "williams"},
        {"Audi", "audi"},
        {"Audi Revolut F1 Team", "audi"},
        {"Cadillac F1 Team", "cadillac"},
        {"  mclaren  ", "mclaren"},
        {"McLAREN-F1-TEAM", "mclaren"},
        {"Kick Sauber", nullptr},
        {"Stake F1 Team Kick Sauber", nullptr},
        {"Sauber", nullptr},
        {"Alfa Romeo", nullptr},
        // a known name inside another word is not that team
        {"Saudi Motorsport", nullptr},
        {"Herbie Racing", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<Formula1TeamIdentity> identity = formula1TeamIdentity(QString::fromUtf8(c.name));
        if (c.key) {
            ASSERT_TRUE(identity) << c.name;
            EXPECT_EQ(identity->key, QString::fromLatin1(c.key)) << c.name;
        } else {
            // Reading identity->key is valid here because googletest evaluates the streamed
            // message only when the expectation fails, which means that an identity exists.
            EXPECT_FALSE(identity) << c.name << " gave " << qPrintable(identity->key);
        }
    }
}

TEST(Formula1TeamIdentity, FoldingRemovesPunctuationSpacesAndTheTeamEnding)
{
    EXPECT_EQ(formula1TeamKey("Haas F1 Team"), "haas");
    EXPECT_EQ(formula1TeamKey("Haas F1"), "haas");
    // The fold gives haas despite the sponsor, yet keeps oracle in the last line. A folded name is
    // therefore not always a team's key: oracleredbullracing becomes redbull only in the identity
    // lookup.
    EXPECT_EQ(formula1TeamKey("MoneyGram Haas F1 Team"), "haas");
    EXPECT_EQ(formula1TeamKey("Aston Martin"), "astonmartin");
    EXPECT_EQ(formula1TeamKey("Oracle Red Bull Racing"), "oracleredbullracing");
}

TEST(Formula1TeamIdentity, ColoursAndLogosOfTheTable)
{
    const auto rb = formula1TeamIdentity("Racing Bulls");
    ASSERT_TRUE(rb);
    // The file name does not follow the key, which is rb, so a logo path cannot be built from the
    // key.
    EXPECT_EQ(rb->logo, "assets/icons/formula1_teams/racingbulls.webp");
    EXPECT_EQ(rb->colour, 0xFF6692FFu);
    EXPECT_EQ(rb->darkColour, 0xFF0038C2u);
    const auto haas = formula1TeamIdentity("Haas F1 Team");
    ASSERT_TRUE(haas);
    EXPECT_EQ(haas->logo, "assets/icons/formula1_teams/haasf1team.webp");
    EXPECT_EQ(haas->darkColour, 0xFF667175u);
    EXPECT_EQ(formula1TeamIdentity("Visa Cash App RB"), rb);
}

// A team we do not know, or a sponsor's new name we cannot place, still draws a letter; so does a
// known team while its mark cannot be drawn.
TEST(Formula1TeamIdentity, BadgeWithoutIdentityShowsTheFirstLetter)
{
    struct Case {
        const char *team;
        bool identity;
        const char *letter;
    };
    // The letter comes from the name as given, so Oracle Red Bull Racing has O although its key is
    // redbull. Leading spaces are skipped, a small k becomes K, and a blank name gives an empty
    // letter.
    const Case cases[] = {
        {"Sauber", false, "S"},       {"  kick sauber", false, "K"}, {"Stake F1 Team Kick Sauber", false, "S"},
        {"ساوبر", false, "س"},        {"", false, ""},              {"   ", false, ""},
        {"Oracle Red Bull Racing", true, "O"},
    };
    for (const Case &c : cases) {
        const Formula1TeamBadgeLook look = formula1TeamBadgeLook(QString::fromUtf8(c.team));
        EXPECT_EQ(look.identity.has_value(), c.identity) << c.team;
        EXPECT_EQ(look.letter, QString::fromUtf8(c.letter)) << c.team;
    }
}

} // namespace
