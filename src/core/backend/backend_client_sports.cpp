// The sports endpoints of TavoroBackendClient: fixtures, standings and rankings of every league.
// Every code that goes into a query is checked first and encoded by QUrlQuery.
#include "tavoro_backend_client.h"

namespace tavoro {

namespace {

// Builds the query shared by the endpoints that take a country, so the country check cannot be
// forgotten in one of them. A pastDays of 3 adds "past_days=3"; 0 or a negative number adds
// nothing, which leaves the range to the backend.
QUrlQuery sportsCountryQuery(const QString &country, int pastDays = 0)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("country"), checkedSportsQueryCode(country));
    if (pastDays > 0)
        query.addQueryItem(QStringLiteral("past_days"), QString::number(pastDays));
    return query;
}

} // namespace

// The parser receives the country exactly as the caller gave it, not the checked form that went
// into the query.
QCoro::Task<SportsFixturesAnswer> TavoroBackendClient::fetchSportsFixtures(QString country, int pastDays)
{
    const QUrlQuery query = sportsCountryQuery(country, pastDays);
    co_return parseSportsFixturesAnswer(backendObject(co_await _get(QStringLiteral("/sports/fixtures"), query)), country);
}

// Both codes pass the same check. The query is put together by hand because sportsCountryQuery has
// no place for a competition.
QCoro::Task<SportsStandings> TavoroBackendClient::fetchSportsStandings(QString competition, QString country)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("competition"), checkedSportsQueryCode(competition));
    query.addQueryItem(QStringLiteral("country"), checkedSportsQueryCode(country));
    co_return parseSportsStandings(backendObject(co_await _get(QStringLiteral("/sports/standings"), query)));
}

// The reply goes through parseSportsFixturesPayload, which the NFL, NHL, tennis and cricket calls
// use too, so a change to that parser reaches all of them.
QCoro::Task<QList<SportsFixture>> TavoroBackendClient::fetchNba(QString country, int pastDays)
{
    const QUrlQuery query = sportsCountryQuery(country, pastDays);
    co_return parseSportsFixturesPayload(backendObject(co_await _get(QStringLiteral("/sports/nba"), query)));
}

// Takes no country and sends no query, like the NFL and NHL standings, so the answer cannot be
// narrowed by the caller.
QCoro::Task<NbaStandings> TavoroBackendClient::fetchNbaStandings()
{
    co_return NbaStandings::fromJson(backendObject(co_await _get(QStringLiteral("/sports/nba/standings"))));
}

QCoro::Task<QList<SportsFixture>> TavoroBackendClient::fetchNfl(QString country, int pastDays)
{
    const QUrlQuery query = sportsCountryQuery(country, pastDays);
    co_return parseSportsFixturesPayload(backendObject(co_await _get(QStringLiteral("/sports/nfl"), query)));
}

QCoro::Task<NflStandings> TavoroBackendClient::fetchNflStandings()
{
    co_return NflStandings::fromJson(backendObject(co_await _get(QStringLiteral("/sports/nfl/standings"))));
}

QCoro::Task<QList<SportsFixture>> TavoroBackendClient::fetchNhl(QString country, int pastDays)
{
    const QUrlQuery query = sportsCountryQuery(country, pastDays);
    co_return parseSportsFixturesPayload(backendObject(co_await _get(QStringLiteral("/sports/nhl"), query)));
}

QCoro::Task<NhlStandings> TavoroBackendClient::fetchNhlStandings()
{
    co_return NhlStandings::fromJson(backendObject(co_await _get(QStringLiteral("/sports/nhl/standings"))));
}

// The query is the same as for the team leagues, but the reply needs its own parser because it is
// read as events and not as fixtures.
QCoro::Task<QList<UfcEvent>> TavoroBackendClient::fetchUfc(QString country, int pastDays)
{
    const QUrlQuery query = sportsCountryQuery(country, pastDays);
    co_return parseUfcPayload(backendObject(co_await _get(QStringLiteral("/sports/ufc"), query)));
}

QCoro::Task<Formula1Weekend> TavoroBackendClient::fetchFormula1(QString country)
{
    // Not const like its neighbours, because one more item is added below. "previous" is sent with
    // every request; the caller cannot turn it off.
    QUrlQuery query = sportsCountryQuery(country);
    query.addQueryItem(QStringLiteral("previous"), QStringLiteral("1"));
    // The country is needed twice: in the query, and again by fromJson when it reads the weekend.
    // The standings call below uses it for the query only.
    co_return Formula1Weekend::fromJson(backendObject(co_await _get(QStringLiteral("/sports/f1"), query)), country);
}

QCoro::Task<Formula1Standings> TavoroBackendClient::fetchFormula1Standings(QString country)
{
    const QUrlQuery query = sportsCountryQuery(country);
    co_return Formula1Standings::fromJson(backendObject(co_await _get(QStringLiteral("/sports/f1/standings"), query)));
}

// There is no pastDays parameter, so the helper's default of 0 applies and "past_days" is not
// sent. The Formula 1 and cricket calls work the same way.
QCoro::Task<QList<SportsFixture>> TavoroBackendClient::fetchTennis(QString country)
{
    const QUrlQuery query = sportsCountryQuery(country);
    co_return parseSportsFixturesPayload(backendObject(co_await _get(QStringLiteral("/sports/tennis"), query)));
}

QCoro::Task<QList<TennisRankingRow>> TavoroBackendClient::fetchTennisRankings()
{
    co_return parseTennisRankings(backendObject(co_await _get(QStringLiteral("/sports/tennis/rankings"))));
}

QCoro::Task<TavoroBackendClient::CricketAnswer> TavoroBackendClient::fetchCricket(QString country)
{
    const QUrlQuery query = sportsCountryQuery(country);
    const QJsonObject reply = backendObject(co_await _get(QStringLiteral("/sports/cricket"), query));
    // Competitions and fixtures are both read from one reply, so the two lists describe the same
    // moment and cost a single request.
    co_return CricketAnswer{parseSportsCompetitions(reply), parseSportsFixturesPayload(reply)};
}

// The league code goes through the same check as the country and competition codes before it
// enters the query.
QCoro::Task<CricketStandings> TavoroBackendClient::fetchCricketStandings(QString league)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("league"), checkedSportsQueryCode(league));
    co_return CricketStandings::fromJson(backendObject(co_await _get(QStringLiteral("/sports/cricket/standings"), query)));
}

} // namespace tavoro
