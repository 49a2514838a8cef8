// The sports endpoints of the client against the fake backend: queries, codes that never reach
// it, and every league's answer read back into records.
#include "backend_test_support.h"

#include <QJsonArray>

namespace tavoro::testing {
namespace {

// Calls the client's sports endpoints on a signed-in account and checks both directions: the query
// that reached the fake backend and the records read from its answer. The backend's clock is set
// to a fixed instant, so the matches it builds around "now" can be judged live or not by passing
// the same instant to isLiveAt(). Query checks look at the latest request, so they must directly
// follow the call they are about. Refused codes, failed replies and wrongly shaped answers are
// expected to throw out of run().
class BackendSportsTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn();
        backend.setNow(QDateTime(QDate(2025, 3, 15), QTime(18, 0), Qt::UTC));
    }
    // Reads the latest request, whichever call made it, and needs at least one to exist; signIn()
    // in SetUp() sees to that.
    QUrlQuery lastQuery() const { return backend.lastRequest()->query; }
};

TEST_F(BackendSportsTest, FixturesOfACoveredMarketCarryItsBroadcasters)
{
    const SportsFixturesAnswer answer = run(client->fetchSportsFixtures(QStringLiteral("fr")));
    EXPECT_EQ(backend.lastRequest()->path, "/sports/fixtures");
    // The whole query is compared, so this also shows that past_days is left out when the caller
    // gives none.
    EXPECT_EQ(lastQuery().query(), "country=fr");
    EXPECT_EQ(answer.country, "fr");
    EXPECT_EQ(answer.covered, true);
    EXPECT_EQ(answer.competitions.size(), 6);
    EXPECT_EQ(answer.competitions[1].code, "FL1");
    ASSERT_EQ(answer.fixtures.size(), 3 * backend.sportsFixturesPerDay);
    // Brands are gathered over all fixtures, since a single match need not be shown by each of the
    // three looked for below.
    QSet<QString> brands;
    for (const SportsFixture &f : answer.fixtures) {
        EXPECT_FALSE(f.home.isEmpty());
        EXPECT_NE(f.home, f.away);
        for (const SportsBroadcaster &b : f.broadcasters) {
            brands.insert(b.brand);
            EXPECT_EQ(b.scope, QStringLiteral("fr"));
        }
    }
    EXPECT_TRUE(brands.contains("beIN Sports") && brands.contains("Canal+") && brands.contains("DAZN"));

    // Without past days the answer spans 3 days; asking for 7 more gives 3 + 7 = 10 days of
    // sportsFixturesPerDay matches.
    const SportsFixturesAnswer past = run(client->fetchSportsFixtures(QStringLiteral("gb"), 7));
    EXPECT_EQ(lastQuery().queryItemValue("past_days"), "7");
    EXPECT_EQ(past.fixtures.size(), 10 * backend.sportsFixturesPerDay);

    // A market without coverage is an ordinary answer, with covered false and no fixtures, and not
    // a failure.
    const SportsFixturesAnswer morocco = run(client->fetchSportsFixtures(QStringLiteral("ma")));
    EXPECT_EQ(morocco.covered, false);
    EXPECT_TRUE(morocco.fixtures.isEmpty());
}

TEST_F(BackendSportsTest, EdgeCasesOnRequestMatchesOnAirWithAndWithoutAnEndAndClubsThatShareWords)
{
    // Must be the instant given to setNow() in SetUp(): the fake places its live matches by that
    // clock, while isLiveAt() judges by the time passed in.
    const QDateTime now = QDateTime(QDate(2025, 3, 15), QTime(18, 0), Qt::UTC);
    EXPECT_EQ(run(client->fetchSportsFixtures(QStringLiteral("fr"))).fixtures.size(), 3 * backend.sportsFixturesPerDay) << "off by default";
    backend.sportsEdgeCases = true;
    QHash<QString, SportsFixture> byId;
    // The loop binds to a member of the temporary answer, which keeps the whole answer alive until
    // the loop ends.
    for (const SportsFixture &f : run(client->fetchSportsFixtures(QStringLiteral("fr"))).fixtures)
        byId.insert(f.id, f);
    // Asserted before the lookups because operator[] on a QHash inserts an empty record for a
    // missing key, and the later checks would then describe a match that never arrived.
    ASSERT_TRUE(byId.contains("fx-live-ends") && byId.contains("fx-live-open") && byId.contains("fx-women"));
    EXPECT_TRUE(byId["fx-live-ends"].isLiveAt(now));
    EXPECT_TRUE(byId["fx-live-ends"].endsAt.has_value());
    EXPECT_TRUE(byId["fx-live-open"].isLiveAt(now));
    // A match without an end time can still be live, so isLiveAt() may not depend on endsAt being
    // set.
    EXPECT_FALSE(byId["fx-live-open"].endsAt.has_value());
    // One club's name is contained in the other's, so both must come through whole and on their
    // own side.
    EXPECT_EQ(byId["fx-live-ends"].home, "Inter Milan");
    EXPECT_EQ(byId["fx-live-ends"].away, "Milan");
    EXPECT_EQ(byId["fx-women"].home, "Manchester United W");
    EXPECT_FALSE(byId["fx-live-ends"].broadcasters.isEmpty());

    const QList<UfcEvent> cards = run(client->fetchUfc(QStringLiteral("fr")));
    // The edge cases add a card: there are two here against the single one in
    // EveryLeagueAnswerReads, and the first is under way.
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(cards[0].fixture.isLiveAt(now));
    EXPECT_FALSE(cards[0].fights.isEmpty());
    EXPECT_FALSE(cards[1].fixture.isLiveAt(now));
}

TEST_F(BackendSportsTest, CodesOutsideTheAllowedLettersNeverReachTheBackend)
{
    // Taken after SetUp(), so the sign-in request is already part of the count.
    const int before = int(backend.requests().size());
    // One code for each way to go wrong: a second query parameter, a climb out of the path,
    // nothing at all, a space, a percent escape, a letter beyond ASCII, and forty plain letters,
    // which are too many. Each goes through three calls, and all 21 must be refused without a
    // request.
    for (const QString &code : {QStringLiteral("fr&past_days=999"), QStringLiteral("../x"), QStringLiteral(""), QStringLiteral("f r"),
                                QStringLiteral("ligue%201"), QStringLiteral("é"), QString(40, u'a')}) {
        EXPECT_THROW(run(client->fetchSportsFixtures(code)), SportsCodeRefused) << code.toStdString();
        // The country is valid here, so the refusal can come from the competition code alone.
        EXPECT_THROW(run(client->fetchSportsStandings(code, QStringLiteral("fr"))), SportsCodeRefused);
        EXPECT_THROW(run(client->fetchCricketStandings(code)), SportsCodeRefused);
    }
    EXPECT_EQ(int(backend.requests().size()), before);

    // Capitals and digits are accepted, and the code is sent on as written.
    const SportsStandings table = run(client->fetchSportsStandings(QStringLiteral("FL1"), QStringLiteral("fr")));
    EXPECT_EQ(lastQuery().queryItemValue("competition"), "FL1");
    EXPECT_EQ(lastQuery().queryItemValue("country"), "fr");
    ASSERT_EQ(table.groups.size(), 1);
    EXPECT_EQ(table.groups[0].rows.size(), 18);
    EXPECT_EQ(table.latestRound(), 26);
}

TEST_F(BackendSportsTest, EveryLeagueAnswerReads)
{
    EXPECT_EQ(run(client->fetchNba(QStringLiteral("us"), 3)).size(), 2 * 6);
    EXPECT_EQ(lastQuery().query(), "country=us&past_days=3");
    EXPECT_FALSE(run(client->fetchNbaStandings()).isEmpty());
    EXPECT_EQ(run(client->fetchNfl(QStringLiteral("gb"))).size(), 2 * 3);
    // No past days were given, so the country stands alone, unlike the NBA query above with its
    // past_days=3.
    EXPECT_EQ(lastQuery().query(), "country=gb");
    EXPECT_EQ(run(client->fetchNflStandings()).conferences.size(), 2);
    EXPECT_FALSE(run(client->fetchNhl(QStringLiteral("de"))).isEmpty());
    EXPECT_EQ(run(client->fetchNhlStandings()).conferences[1].rows[0].points, 100);
    const QList<UfcEvent> ufc = run(client->fetchUfc(QStringLiteral("fr")));
    ASSERT_EQ(ufc.size(), 1);
    EXPECT_EQ(ufc[0].fights.size(), 2);
    const Formula1Weekend weekend = run(client->fetchFormula1(QStringLiteral("gb")));
    // The caller passed just the country; the client adds previous=1 itself.
    EXPECT_EQ(lastQuery().queryItemValue("previous"), "1");
    ASSERT_TRUE(weekend.grandPrix.has_value());
    EXPECT_EQ(weekend.grandPrix->sessions.size(), 5);
    // Sessions keep their running order, so the race comes last of the five.
    EXPECT_EQ(weekend.grandPrix->sessions.last().kind, Formula1SessionKind::race);
    const Formula1Standings standings = run(client->fetchFormula1Standings(QStringLiteral("gb")));
    EXPECT_EQ(standings.drivers.size(), 11);
    EXPECT_EQ(standings.constructors.size(), 10);
    // decimals and names with letters beyond ASCII read as given
    EXPECT_EQ(standings.drivers[3].points, 22.5);
    EXPECT_EQ(standings.drivers[9].familyName, QString::fromUtf8("Hülkenberg"));
    EXPECT_FALSE(run(client->fetchTennis(QStringLiteral("es"))).isEmpty());
    EXPECT_EQ(run(client->fetchTennisRankings())[0].label, "Sinner");
    const auto cricket = run(client->fetchCricket(QStringLiteral("gb")));
    EXPECT_EQ(cricket.competitions.size(), 1);
    EXPECT_EQ(cricket.fixtures[0].detail, QStringLiteral("T20 \u00B7 Indian Premier League 2025"));
    EXPECT_EQ(run(client->fetchCricketStandings(QStringLiteral("ipl"))).rows[0].label(), "GT");
    EXPECT_EQ(lastQuery().query(), "league=ipl");
}

TEST_F(BackendSportsTest, FailuresAndWrongShapesFailTheCall)
{
    // This failure serves one request. The next call gets past it and meets the reply set below.
    backend.failNext(QStringLiteral("^/sports/fixtures$"), FakeReply::json(R"({"error":"upstream"})", 503));
    EXPECT_ANY_THROW(run(client->fetchSportsFixtures(QStringLiteral("fr"))));
    // Valid JSON with text where a list belongs: it must raise the type error and not read as a
    // day without matches.
    backend.setSportsReply(QStringLiteral("/sports/fixtures"), QJsonObject{{"fixtures", "soon"}});
    EXPECT_THROW(run(client->fetchSportsFixtures(QStringLiteral("fr"))), SportsPayloadTypeError);
    // A bare empty list at the top level is refused as well; taking it for "no games" would hide a
    // broken answer.
    backend.failNext(QStringLiteral("^/sports/nba$"), FakeReply::json("[]"));
    EXPECT_ANY_THROW(run(client->fetchNba(QStringLiteral("fr"))));
}

} // namespace
} // namespace tavoro::testing
