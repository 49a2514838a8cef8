/*
 * Checks how JSON answers about fixtures, tables, rankings and race weekends are turned into typed
 * values. The parsers are lenient with single values: a bad number becomes 0, and a row without a
 * position or a name is dropped. They are strict with structure: an array key of another type
 * throws and fails the whole answer. Input comes partly from JSON files in the fixtures directory
 * and partly from objects built in place. Expected times go through utc, so comparisons are made
 * in one zone.
 */
#include "core/sports/sports_payloads.h"
#include "core/sports/sports_standings.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// The directory macro must be a string literal, since it is joined to "/" by the compiler. A file
// that cannot be opened records a failure but does not stop the test, which goes on with an empty
// object, so later checks fail too.
QJsonObject sportsFixtureFile(const char *name)
{
    QFile file(QStringLiteral(TAVORO_SPORTS_FIXTURES_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QJsonDocument::fromJson(file.readAll()).object();
}

QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODate).toUTC();
}

TEST(SportsPayloads, FixturesAnswerReadsLenientlyAndSkipsFixturesWithoutKickoff)
{
    // The country passed in is a fallback: the answer names "fr" itself, and that wins over "de".
    const SportsFixturesAnswer answer = parseSportsFixturesAnswer(sportsFixtureFile("fixtures_fr.json"), QStringLiteral("de"));
    EXPECT_EQ(answer.country, "fr");
    // The value is optional, so comparing with true also rules out an answer that does not say
    // whether it is covered.
    EXPECT_EQ(answer.covered, true);
    ASSERT_EQ(answer.competitions.size(), 2);
    EXPECT_EQ(answer.competitions[0], (SportsCompetition{"FL1", "Ligue 1", "https://crests.example.net/competitions/FL1.png"}));
    EXPECT_EQ(answer.competitions[1].name, "UEFA Champions League");
    EXPECT_EQ(answer.competitions[1].emblem, "");

    ASSERT_EQ(answer.fixtures.size(), 3);
    const SportsFixture &lyon = answer.fixtures[0];
    EXPECT_EQ(lyon.id, "4711");
    EXPECT_EQ(lyon.kickoff, utc("2025-03-16T19:45:00Z"));
    EXPECT_EQ(lyon.homeCrest, "https://crests.example.net/teams/523.png");
    EXPECT_EQ(lyon.awayCrest, "");
    EXPECT_EQ(lyon.homeShort, "Lyon");
    EXPECT_EQ(lyon.broadcasters,
              (QList<SportsBroadcaster>{{"DAZN", QStringLiteral("fr"), true}, {"beIN Sports", QStringLiteral("fr"), false}}));

    const SportsFixture &psg = answer.fixtures[1];
    // No end is given here, so end() works it out from the kickoff, while endsAt stays empty to
    // show that the end is an assumption.
    EXPECT_FALSE(psg.endsAt.has_value());
    EXPECT_EQ(psg.end(), utc("2025-03-11T23:15:00Z"));
    ASSERT_EQ(psg.broadcasters.size(), 3);
    EXPECT_FALSE(psg.broadcasters[2].scope.has_value());

    // A missing id does not cost a fixture its place, so callers cannot rely on the id being set
    // or unique.
    EXPECT_EQ(answer.fixtures[2].id, "");
    EXPECT_EQ(answer.fixtures[2].endsAt, utc("2025-03-16T21:40:00Z"));
}

TEST(SportsPayloads, CountryCoverageAndFallbacks)
{
    // A country code must have exactly two letters. It is trimmed and put in lower case, and a
    // longer or shorter one gives an empty text, which lets the fallback step in.
    EXPECT_EQ(parseSportsCountry(QJsonObject{{"country", "fra"}}), "");
    EXPECT_EQ(parseSportsCountry(QJsonObject{{"country", "f"}}), "");
    EXPECT_EQ(parseSportsCountry(QJsonObject{{"country", " GB "}}), "gb");
    // The text "true" is not a boolean and counts as unknown, which is a different answer from
    // false.
    EXPECT_EQ(parseSportsCoverage(QJsonObject{{"covered", "true"}}), std::nullopt);
    EXPECT_EQ(parseSportsCoverage(QJsonObject{{"covered", false}}), false);
    const SportsFixturesAnswer empty = parseSportsFixturesAnswer(QJsonObject{}, QStringLiteral("it"));
    EXPECT_EQ(empty.country, "it");
    EXPECT_TRUE(empty.fixtures.isEmpty());
    EXPECT_FALSE(empty.covered.has_value());
}

TEST(SportsPayloads, ArrayKeysOfAnotherTypeFailTheWholeAnswer)
{
    EXPECT_THROW(parseSportsFixturesPayload(QJsonObject{{"fixtures", "none today"}}), SportsPayloadTypeError);
    EXPECT_THROW(parseSportsCompetitions(QJsonObject{{"competitions", QJsonObject{}}}), SportsPayloadTypeError);
    // The wrong type sits inside one fixture, yet the error is not confined to that fixture and
    // reaches the caller.
    const QJsonObject badBroadcasters{{"kickoff", "2025-03-16T20:00:00Z"}, {"broadcasters", "DAZN"}};
    EXPECT_THROW(parseSportsFixturesPayload(QJsonObject{{"fixtures", QJsonArray{badBroadcasters}}}), SportsPayloadTypeError);
    // Null counts as a missing list and gives an empty result, unlike a text or an object.
    EXPECT_TRUE(parseSportsFixturesPayload(QJsonObject{{"fixtures", QJsonValue::Null}}).isEmpty());
}

TEST(SportsPayloads, KickoffForms)
{
    struct Case {
        const char *kickoff;
        std::optional<QDateTime> expected;
    };
    // An offset is taken off to reach UTC: 19:00 at +02:00 is 17:00, and 19:00 at -01:30 is 20:30.
    // Microseconds are cut to milliseconds. Forms without a zone mean local time, so their
    // expected values are built with Qt::LocalTime and follow the machine's zone. 30 February is
    // refused here, while a date in a channel title rolls over.
    const Case cases[] = {
        {"2025-03-16T19:00:00+02:00", utc("2025-03-16T17:00:00Z")},
        {"2025-03-16 19:00Z", utc("2025-03-16T19:00:00Z")},
        {"2025-03-16T19:00:00.123456-0130", utc("2025-03-16T20:30:00.123Z")},
        {"2025-03-16", QDateTime(QDate(2025, 3, 16), QTime(0, 0), Qt::LocalTime).toUTC()},
        {"2025-03-16T19:00", QDateTime(QDate(2025, 3, 16), QTime(19, 0), Qt::LocalTime).toUTC()},
        {"2025-02-30T19:00:00Z", std::nullopt},
        {"2025-03-16T25:00:00Z", std::nullopt},
        {"16/03/2025 21:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        const QJsonObject json{{"kickoff", QLatin1String(c.kickoff)}};
        if (c.expected) {
            EXPECT_EQ(SportsFixture::fromJson(json).kickoff, *c.expected) << c.kickoff;
        } else {
            EXPECT_THROW(SportsFixture::fromJson(json), SportsFormatError) << c.kickoff;
        }
    }
}

TEST(SportsPayloads, LiveAndUpcomingAreHalfOpen)
{
    SportsFixture f;
    f.kickoff = utc("2025-03-16T20:00:00Z");
    EXPECT_TRUE(f.isLiveAt(f.kickoff));
    EXPECT_FALSE(f.isUpcomingAt(f.kickoff));
    EXPECT_TRUE(f.isUpcomingAt(f.kickoff.addSecs(-1)));
    // Without endsAt a match lasts 8100 seconds, or 2 h 15 min. Second 8099 is still live and
    // second 8100 is not, so a match that starts at the end of another never overlaps it.
    EXPECT_TRUE(f.isLiveAt(f.kickoff.addSecs(8099)));
    EXPECT_FALSE(f.isLiveAt(f.kickoff.addSecs(8100)));
    // compared in UTC whatever the zone of the instant
    EXPECT_TRUE(f.isLiveAt(f.kickoff.addSecs(60).toOffsetFromUtc(3600)));
    f.endsAt = f.kickoff.addSecs(600);
    // A given end replaces the assumed length, and it is excluded in the same way.
    EXPECT_FALSE(f.isLiveAt(f.kickoff.addSecs(600)));
}

TEST(SportsPayloads, CricketDetailAndCardFighters)
{
    struct Case {
        QJsonObject json;
        QString detail;
    };
    // The detail joins the format and the series with a middle dot. "ODI" and "Test" are shown as
    // labels after trimming and fixing the case, while t10 adds nothing to its series.
    const Case cases[] = {
        {{{"format", "t20"}, {"series", ""}}, ""},
        {{{"format", " ODI "}, {"series", "Ashes"}}, QStringLiteral("ODI \u00B7 Ashes")},
        {{{"format", "test"}, {"series", "Border-Gavaskar Trophy"}}, QStringLiteral("Test \u00B7 Border-Gavaskar Trophy")},
        {{{"format", "t10"}, {"series", "Abu Dhabi T10"}}, "Abu Dhabi T10"},
        {{{"series", "Indian Premier League"}}, "Indian Premier League"},
    };
    for (const Case &c : cases) {
        QJsonObject json = c.json;
        // fromJson throws without a kickoff, so one is added to a copy of the case.
        json.insert("kickoff", "2025-03-16T10:00:00Z");
        EXPECT_EQ(SportsFixture::fromJson(json).detail, c.detail);
    }

    const QList<UfcEvent> events = parseUfcPayload(sportsFixtureFile("ufc.json"));
    ASSERT_EQ(events.size(), 2);
    // This list holds six names, but the same event has just two fights with four corners in the
    // test of UfcEvent further down. The two must not be matched by index.
    EXPECT_EQ(events[0].fixture.fighters, (QStringList{"Pereira", "Ankalaev", "Rafael Fiziev", "Mairon Santos", "TBA", "Rei Tsuruya"}));
}

TEST(SportsStandingsPayloads, FootballTableDropsRowsWithoutPositionOrTeamAndSorts)
{
    const SportsStandings s = parseSportsStandings(sportsFixtureFile("standings_fl1.json"));
    EXPECT_EQ(s.matchday, 26);
    ASSERT_EQ(s.groups.size(), 1);
    EXPECT_EQ(s.groups[0].name, "Ligue 1");
    QStringList teams;
    for (const StandingsRow &r : s.groups[0].rows)
        teams << r.team;
    // The rows come out ordered by position.
    EXPECT_EQ(teams, (QStringList{"Paris Saint-Germain", "AS Monaco", "Olympique de Marseille"}));
    EXPECT_EQ(s.groups[0].rows[1].crest, "");
    EXPECT_EQ(s.groups[0].rows[0].drawn, 5);
    EXPECT_EQ(s.latestRound(), 26);
    EXPECT_FALSE(s.isEmpty());

    EXPECT_TRUE(SportsStandings{}.isEmpty());
    SportsStandings unplayed;
    unplayed.matchday = 12;
    unplayed.groups = {{"A", {{1, "Team", {}, {}, 0}}}};
    // No round has been played in this table, so latestRound falls back to the matchday of the
    // answer.
    EXPECT_EQ(unplayed.latestRound(), 12);
    EXPECT_THROW(parseSportsStandings(QJsonObject{{"groups", QJsonArray{QJsonObject{{"rows", 3}}}}}), SportsPayloadTypeError);
}

TEST(SportsStandingsPayloads, LenientNumbers)
{
    struct Case {
        QJsonValue value;
        qint64 integer;
        double decimal;
    };
    // Whole numbers are cut towards zero, so 12.9 gives 12 and -3.7 gives -3. A text must be a
    // whole number to be read as one: "12.0" is 0 as an integer but 12 as a decimal. 1e300 does
    // not fit 64 bits and gives 0, and so do "nan" and true.
    const Case cases[] = {
        {12, 12, 12.0},          {"12", 12, 12.0},   {"12.0", 0, 12.0}, {12.9, 12, 12.9},
        {-3.7, -3, -3.7},        {"n/a", 0, 0.0},    {"0.512", 0, 0.512}, {QJsonValue::Null, 0, 0.0},
        {1e300, 0, 1e300},       {"nan", 0, 0.0},    {true, 0, 0.0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sportsjson::lenientInt(c.value), c.integer) << c.value.toVariant().toString().toStdString();
        EXPECT_DOUBLE_EQ(sportsjson::lenientDouble(c.value), c.decimal) << c.value.toVariant().toString().toStdString();
    }
}

TEST(SportsStandingsPayloads, ConferencesKeepRowOrderAndSortByKey)
{
    const NbaStandings nba = NbaStandings::fromJson(sportsFixtureFile("nba_standings.json"));
    ASSERT_EQ(nba.conferences.size(), 2);
    EXPECT_EQ(nba.conferences[0].key, ConferenceKey::east);
    EXPECT_EQ(nba.conferences[0].rows[0].team, "Boston Celtics");
    // The second row has seed 1: rows are not sorted by seed, so the place in the list says
    // nothing about it.
    EXPECT_EQ(nba.conferences[0].rows[1].seed, 1);
    const auto &west = nba.conferences[1].rows;
    ASSERT_EQ(west.size(), 2);
    // A row with seed 0 is kept here, whereas the football table drops rows without a position.
    EXPECT_EQ(west[1].seed, 0);
    EXPECT_EQ(west[1].label, "Houston Rockets");
    EXPECT_DOUBLE_EQ(west[1].gamesBehind, 12.5);
    // A conference without rows does not count as content, so the standings are empty although
    // they list one.
    EXPECT_TRUE(NflStandings::fromJson(QJsonObject{{"conferences", QJsonArray{QJsonObject{{"key", "nfc"}}}}}).isEmpty());
}

TEST(SportsStandingsPayloads, TennisCricketAndFormula1Rows)
{
    // Rank 0 and a missing player each cost a row its place, which leaves two of four. They arrive
    // as 2, 1 and must come out as 1, 2.
    const QJsonArray rankings{QJsonObject{{"rank", 2}, {"player", "Carlos Alcaraz"}, {"short_name", "Alcaraz"}},
                              QJsonObject{{"rank", 0}, {"player", "Nobody"}},
                              QJsonObject{{"rank", 1}, {"player", "Jannik Sinner"}, {"flag", "http://flags.example.net/it.png"}},
                              QJsonObject{{"rank", 3}}};
    const auto tennis = parseTennisRankings(QJsonObject{{"rankings", rankings}});
    ASSERT_EQ(tennis.size(), 2);
    EXPECT_EQ(tennis[0].label, "Jannik Sinner");
    // The flag's address is plain http and comes out empty, although sportsWebImageAddress keeps
    // such addresses.
    EXPECT_EQ(tennis[0].flag, "");
    EXPECT_EQ(tennis[1].label, "Alcaraz");

    // A number may be sent as text, so "0.512" is read, but a boolean may not: "true" in quotes
    // leaves the row unqualified. The label prefers the short name.
    const auto cricket = CricketStandings::fromJson(QJsonObject{
        {"rows", QJsonArray{QJsonObject{{"position", 2}, {"team", "Mumbai Indians"}, {"qualified", "true"}, {"net_run_rate", "0.512"}},
                            QJsonObject{{"position", 1}, {"team", "Gujarat Titans"}, {"short_name", "GT"}, {"qualified", true}}}}});
    ASSERT_EQ(cricket.rows.size(), 2);
    EXPECT_EQ(cricket.rows[0].label(), "GT");
    EXPECT_TRUE(cricket.rows[0].qualified);
    EXPECT_FALSE(cricket.rows[1].qualified);
    EXPECT_DOUBLE_EQ(cricket.rows[1].netRunRate, 0.512);

    // "P1" is not a number and reads as 0, which drops the driver, while 1.0 and the text "2" are
    // accepted as positions.
    const auto f1 = Formula1Standings::fromJson(QJsonObject{
        {"drivers", QJsonArray{QJsonObject{{"position", "P1"}, {"family_name", "Norris"}},
                               QJsonObject{{"position", 1.0}, {"family_name", "Piastri"}, {"points", "44.5"}}}},
        {"constructors", QJsonArray{QJsonObject{{"position", "2"}, {"team", "Mercedes"}}, QJsonObject{{"position", 0}}}}});
    ASSERT_EQ(f1.drivers.size(), 1);
    EXPECT_EQ(f1.drivers[0].position, 1);
    EXPECT_DOUBLE_EQ(f1.drivers[0].points, 44.5);
    ASSERT_EQ(f1.constructors.size(), 1);
    EXPECT_EQ(f1.constructors[0].position, 2);
}

TEST(SportsStandingsPayloads, UfcAndFormula1Weekend)
{
    const QList<UfcEvent> events = parseUfcPayload(sportsFixtureFile("ufc.json"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].eventName, "UFC 313: Pereira vs. Ankalaev");
    ASSERT_EQ(events[0].fights.size(), 2);
    EXPECT_EQ(events[0].fights[0].red.label, "Pereira");
    // the table label falls back to the name, unlike the card line of the fixture
    EXPECT_EQ(events[0].fights[1].red.label, "Justin Gaethje");
    EXPECT_EQ(events[0].fights[1].blue.label, "Rafael Fiziev");
    EXPECT_EQ(events[1].fixture.id, "ufc-314");
    // A number in place of the fights fails the payload, although the fixture around it has a
    // valid kickoff.
    EXPECT_THROW(parseUfcPayload(QJsonObject{{"fixtures", QJsonArray{QJsonObject{{"kickoff", "2025-04-13T02:00:00Z"}, {"fights", 1}}}}}),
                 SportsPayloadTypeError);

    const Formula1Weekend w = Formula1Weekend::fromJson(sportsFixtureFile("f1_weekend.json"), QStringLiteral("fr"));
    EXPECT_EQ(w.country, "fr");
    EXPECT_FALSE(w.covered);
    EXPECT_EQ(w.competitionName, "Formula 1");
    EXPECT_FALSE(w.previousGrandPrix.has_value());
    // The test must stop here if there is no grand prix, since the lines below read the optional.
    ASSERT_TRUE(w.grandPrix.has_value());
    EXPECT_EQ(w.grandPrix->round, 2);
    ASSERT_EQ(w.grandPrix->sessions.size(), 2);
    EXPECT_EQ(w.grandPrix->sessions[0].kind, Formula1SessionKind::sprintQualifying);
    EXPECT_EQ(w.grandPrix->sessions[0].endsAt, utc("2025-03-21T09:30:00Z"));
    EXPECT_EQ(w.grandPrix->sessions[1].broadcasters.size(), 2);
}

} // namespace
