#include "features/sports/sports_discovery_view_model.h"

#include "app_localizations.h"
#include "core/sports/formula1_hub.h"
#include "l10n/language_controller.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

using Emblem = SportsDiscoveryViewModel::SportCardEmblem;

QStringList namesOf(const QList<Emblem> &emblems)
{
    QStringList out;
    for (const Emblem &e : emblems)
        out << e.kind + QLatin1Char(':') + e.name;
    return out;
}

TEST(SportsDiscoveryCards, FootballBadgesFollowThePlaylistsFirstMarket)
{
    struct Case {
        std::optional<QString> market;
        QStringList badges;
    };
    const Case cases[] = {
        {QStringLiteral("gb"), {"badge:Premier League", "badge:Champions League", "badge:LaLiga"}},
        {QStringLiteral("fr"), {"badge:Ligue 1", "badge:Champions League", "badge:Premier League"}},
        {QStringLiteral("de"), {"badge:Bundesliga", "badge:Champions League", "badge:Premier League"}},
        {QStringLiteral("us"), {"badge:Champions League", "badge:Premier League", "badge:LaLiga"}},
        {std::nullopt, {"badge:Champions League", "badge:Premier League", "badge:LaLiga"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(SportsDiscoveryViewModel::sportCardEmblems(SportKind::football, c.market)), c.badges)
            << c.market.value_or(QStringLiteral("none")).toStdString();
}

TEST(SportsDiscoveryCards, EachSportsEmblemGroup)
{
    EXPECT_EQ(namesOf(SportsDiscoveryViewModel::sportCardEmblems(SportKind::cricket, std::nullopt)),
              (QStringList{"badge:IPL", "badge:Big Bash League", "badge:Pakistan Super League"}));
    const QList<Emblem> teams = SportsDiscoveryViewModel::sportCardEmblems(SportKind::formula1, std::nullopt);
    EXPECT_EQ(namesOf(teams), (QStringList{"team:Ferrari", "team:McLaren", "team:Mercedes"}));
    ASSERT_EQ(teams.size(), 3);
    EXPECT_EQ(teams[0].logo, QStringLiteral("assets/icons/formula1_teams/ferrari.webp"));
    EXPECT_EQ(teams[2].logo, QStringLiteral("assets/icons/formula1_teams/mercedes.webp"));
    EXPECT_EQ(namesOf(SportsDiscoveryViewModel::sportCardEmblems(SportKind::tennis, std::nullopt)), QStringList{"league:ATP"});
    for (const SportKind sport : {SportKind::nba, SportKind::nhl, SportKind::nfl, SportKind::ufc})
        EXPECT_TRUE(SportsDiscoveryViewModel::sportCardEmblems(sport, QStringLiteral("gb")).isEmpty());
}

TEST(SportsDiscoveryCards, TheLabelGivesWayOnlyToAnEmblemThatSpellsItsLeague)
{
    struct Case {
        SportKind sport;
        const char *label;
        double width;
        bool shown;
    };
    const Case cases[] = {
        {SportKind::nhl, "NHL", 250, true},        // the NHL's emblem does not spell its name
        {SportKind::nfl, "NFL", 340, true},
        {SportKind::ufc, "UFC", 340, false},       // the English label is the league's name
        {SportKind::formula1, "Formula 1", 340, false},
        {SportKind::formula1, "Formel 1", 340, true}, // another name, and room for it
        {SportKind::formula1, "Formel 1", 319, false},
        {SportKind::nba, "NBA", 250, true},        // the NBA always keeps its label
        {SportKind::football, "Football", 250, true},
        {SportKind::tennis, "Tennis", 250, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SportsDiscoveryViewModel::sportCardShowsLabel(c.sport, QString::fromUtf8(c.label), c.width), c.shown)
            << c.label << " at " << c.width;
}

// A Formula 1 card is headed by its weekend and names the session alone, or nothing when the
// session is not known; a match is headed by its competition over its two teams.
TEST(SportsDiscoveryCards, ForYouTextOfASessionAndOfAMatch)
{
    const AppLocalizations &messages = LanguageController::instance()->catalogue();
    SportsCandidate race;
    race.sport = SportKind::formula1;
    race.headline = QStringLiteral("Monaco Grand Prix");
    race.sessionKind = Formula1SessionKind::qualifying;
    race.match.fixture.competition = QStringLiteral("Formula 1");
    race.match.fixture.home = QStringLiteral("Monaco Grand Prix - Qualifying");
    SportsCandidate unknownSession = race;
    unknownSession.sessionKind.reset();
    SportsCandidate match;
    match.sport = SportKind::football;
    match.match.fixture.competition = QStringLiteral(" Premier League ");
    match.match.fixture.home = QStringLiteral("Arsenal");
    match.match.fixture.away = QStringLiteral("Chelsea");

    struct Case {
        const SportsCandidate &candidate;
        QString heading;
        QStringList lines;
    };
    const Case cases[] = {
        {race, QStringLiteral("Monaco Grand Prix"), {formula1SessionLabel(messages, Formula1SessionKind::qualifying)}},
        {unknownSession, QStringLiteral("Monaco Grand Prix"), {}},
        {match, QStringLiteral("Premier League"), {QStringLiteral("Arsenal"), QStringLiteral("Chelsea")}},
    };
    for (const Case &c : cases) {
        const auto text = SportsDiscoveryViewModel::forYouText(c.candidate, messages);
        EXPECT_EQ(text.heading, c.heading);
        EXPECT_EQ(text.lines, c.lines) << c.heading.toStdString();
    }
}

} // namespace
} // namespace tavoro
