// The fake backend's sports endpoints: listings made at request time from the fake's clock, so
// that "today" always has matches, with real-looking clubs, competitions and the broadcasters
// of each market.
#include "fake_tavoro_backend.h"

#include "fake_film_library.h"
#include "fake_tavoro_backend_util.h"

#include <QRegularExpression>

namespace tavoro::fakes {

using namespace backendfake;

namespace {

// Makes up sports answers on request: fixtures, standings, rankings and event cards built from
// fixed team lists and the date on the fake's clock, so one date gives the same listing each time.
// sportsRoute wraps sportsAnswer, which checks session, method and query codes, then gives a
// scripted reply if the path has one, and otherwise calls the generators. Broadcasters come from
// tables keyed by competition or league and by country. Crest addresses point at a closed loopback
// port until setSportsImageBase names another base, which sportsRoute then writes into the
// finished body.
struct FakeCompetition {
    // The code ties the tables together: it selects the broadcasters, matches the competition
    // parameter of the standings, and forms part of fixture ids and emblem addresses.
    const char *code;
    const char *name;
    // Names are UTF-8 bytes, some with accents, so they are read with QString::fromUtf8; a Latin-1
    // reading would garble "Atlético". Their order is the order of the standings table, and
    // fixtures pick teams by position.
    QList<const char *> teams;
};

const QList<FakeCompetition> &fakeFootballCompetitions()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. Reordering competitions or teams changes which matches a given day shows. Each
    // list holds twelve teams.
    static const QList<FakeCompetition> list = {
        {"CL", "UEFA Champions League",
         {"Paris Saint-Germain", "Liverpool FC", "Real Madrid", "FC Barcelona", "Bayern München", "Inter", "Arsenal", "Borussia Dortmund",
          "Atlético de Madrid", "Aston Villa", "PSV Eindhoven", "Club Brugge"}},
        {"FL1", "Ligue 1",
         {"Olympique Lyonnais", "OGC Nice", "Olympique de Marseille", "AS Monaco", "LOSC Lille", "RC Lens", "Stade Rennais",
          "FC Nantes", "Stade Brestois 29", "RC Strasbourg Alsace", "Toulouse FC", "Montpellier HSC"}},
        {"PL", "Premier League",
         {"Manchester City", "Chelsea", "Newcastle United", "Tottenham Hotspur", "Manchester United", "Brighton & Hove Albion",
          "Nottingham Forest", "Fulham", "AFC Bournemouth", "Brentford", "West Ham United", "Everton"}},
        {"PD", "LaLiga",
         {"Athletic Club", "Villarreal CF", "Real Betis", "Real Sociedad", "Girona FC", "Sevilla FC", "Valencia CF", "RC Celta",
          "CA Osasuna", "Rayo Vallecano", "Getafe CF", "RCD Mallorca"}},
        {"BL1", "Bundesliga",
         {"Bayer 04 Leverkusen", "Eintracht Frankfurt", "RB Leipzig", "VfB Stuttgart", "SC Freiburg", "VfL Wolfsburg",
          "1. FSV Mainz 05", "Borussia Mönchengladbach", "Werder Bremen", "1. FC Union Berlin", "FC Augsburg", "TSG Hoffenheim"}},
        {"SA", "Serie A",
         {"Juventus", "AC Milan", "SSC Napoli", "Atalanta", "AS Roma", "SS Lazio", "ACF Fiorentina", "Bologna FC 1909", "Torino FC",
          "Udinese Calcio", "Genoa CFC", "Como 1907"}},
    };
    return list;
}

// Who carries which competition, per market.
QStringList fakeBroadcastersOf(const QString &country, const QString &code)
{
    static const QMap<QString, QMap<QString, QStringList>> rights = {
        {"fr", {{"CL", {"Canal+"}}, {"FL1", {"DAZN", "beIN Sports"}}, {"PL", {"Canal+"}}, {"PD", {"beIN Sports"}},
                {"BL1", {"beIN Sports"}}, {"SA", {"beIN Sports"}}}},
        {"gb", {{"CL", {"TNT Sports", "Amazon Prime Video"}}, {"FL1", {"beIN Sports"}}, {"PL", {"Sky Sports", "TNT Sports"}},
                {"PD", {"Premier Sports"}}, {"BL1", {"Sky Sports"}}, {"SA", {"TNT Sports"}}}},
        {"de", {{"CL", {"DAZN", "Amazon Prime Video"}}, {"FL1", {"DAZN"}}, {"PL", {"Sky Sport"}}, {"PD", {"DAZN"}},
                {"BL1", {"Sky Sport", "DAZN"}}, {"SA", {"DAZN"}}}},
        {"es", {{"CL", {"Movistar Plus+"}}, {"FL1", {"Movistar Plus+"}}, {"PL", {"DAZN"}}, {"PD", {"DAZN", "Movistar Plus+"}},
                {"BL1", {"Movistar Plus+"}}, {"SA", {"Movistar Plus+"}}}},
        {"it", {{"CL", {"Sky Sport", "Amazon Prime Video"}}, {"FL1", {"DAZN"}}, {"PL", {"Sky Sport"}}, {"PD", {"DAZN"}},
                {"BL1", {"Sky Sport"}}, {"SA", {"DAZN", "Sky Sport"}}}},
        {"us", {{"CL", {"CBS Sports"}}, {"FL1", {"beIN Sports"}}, {"PL", {"NBC Sports", "Peacock"}}, {"PD", {"ESPN"}},
                {"BL1", {"ESPN"}}, {"SA", {"CBS Sports"}}}},
    };
    // value() gives an empty map or list for a missing key, so an unknown country or competition
    // means no broadcasters and not an error. This can be seen when setSportsCovered turns on a
    // country the table does not know.
    return rights.value(country).value(code);
}

QJsonArray fakeBroadcasterList(const QStringList &brands, const QString &country)
{
    // Each brand is marked as holding the rights across the country, with per_match false, since
    // the tables know competitions and not single matches.
    QJsonArray out;
    for (const QString &brand : brands)
        out.append(QJsonObject{{"brand", brand}, {"scope", country}, {"per_match", false}});
    return out;
}

// https as the backend's are, on the loopback address with a closed port: an image load fails at
// once and nothing leaves the machine (setSportsImageBase names a server that answers).
constexpr char kFakeClosedImageBase[] = "https://127.0.0.1:9";

QString fakeCrest(const QString &team)
{
    // The number comes from the team's name, so a club has one address within a run wherever it
    // appears. The result lies between 0 and 99999, digits that the image route's pattern accepts.
    return QStringLiteral("%1/crests/teams/%2.png").arg(QLatin1String(kFakeClosedImageBase)).arg(qHash(team) % 100000);
}

// Kick-off slots of a football day, UTC.
constexpr int kFakeKickoffMinutes[] = {11 * 60 + 30, 14 * 60, 16 * 60 + 30, 19 * 60, 20 * 60};

QJsonArray fakeFootballFixtures(const QString &country, const QDate &first, const QDate &last, int perDay)
{
    QJsonArray out;
    const auto &competitions = fakeFootballCompetitions();
    // Both ends are included: a first day equal to last gives one day of matches, and a first day
    // after last gives none.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // The seed depends on the date alone, so repeated requests agree with each other while
        // neighbouring days differ.
        const int seed = int(day.toJulianDay() % 997);
        for (int n = 0; n < perDay; ++n) {
            // Consecutive matches walk through the six competitions, starting at a point set by
            // the day. Take seed 100 and n = 7: 107 % 6 = 5 picks Serie A.
            const FakeCompetition &c = competitions[(n + seed) % competitions.size()];
            // Counts how many times the walk has gone round the competitions, so that a second
            // match of one competition gets other teams. With n = 7 the round is 1.
            const int round = n / competitions.size();
            const int teams = int(c.teams.size());
            // Moves two places on for each round. In the same example (2 + 100) % 12 = 6, so ACF
            // Fiorentina is at home.
            const int homeAt = (2 * round + seed) % teams;
            // The distance from the home team runs from 1 to teams - 1, so it cannot come back to
            // the home team. With seed 100 it is 1 + 100 % 11 = 2, which gives place 8, Torino FC.
            const int awayAt = (homeAt + 1 + (seed % (teams - 1))) % teams;
            const QString home = QString::fromUtf8(c.teams[homeAt]);
            const QString away = QString::fromUtf8(c.teams[awayAt == homeAt ? (awayAt + 1) % teams : awayAt]);
            // Adding the round shifts the slot on each lap of the competitions. For n = 7 and
            // round 1 the slot is 8 % 5 = 3, the 19:00 kick-off.
            const int minutes = kFakeKickoffMinutes[(n + round) % std::size(kFakeKickoffMinutes)];
            const QDateTime kickoff(day, QTime(minutes / 60, minutes % 60), Qt::UTC);
            // Date, code and n make the id unique within a listing and the same on each request,
            // as long as the day's seed and the order of competitions stay as they are.
            QJsonObject f{{"id", QStringLiteral("fx-%1-%2-%3").arg(day.toString("yyyyMMdd"), QLatin1String(c.code)).arg(n)},
                          {"competition", QString::fromUtf8(c.name)},
                          {"home", home},
                          {"away", away},
                          {"home_crest", fakeCrest(home)},
                          {"away_crest", fakeCrest(away)},
                          {"kickoff", isoTime(kickoff)},
                          {"broadcasters", fakeBroadcasterList(fakeBroadcastersOf(country, QLatin1String(c.code)), country)}};
            // Matches 0, 3, 6 and so on carry an end, 6900 seconds or 115 minutes after kick-off.
            // The others have none, so a client meets both forms in one day.
            if (n % 3 == 0)
                f.insert("ends_at", isoTime(kickoff.addSecs(6900)));
            out.append(f);
        }
    }
    return out;
}

// Matches on air at now (one with an end, one left to the default length), and clubs whose names
// hold each other's words: the same-team rule must keep them apart.
QJsonArray fakeFootballEdgeCases(const QString &country, const QDateTime &now)
{
    // Writes the same fields as the generated fixtures, with ends_at present only when a time is
    // passed in. The code argument is used for the broadcasters and does not appear in the
    // fixture.
    const auto fixture = [&](const char *id, const char *code, const char *competition, const char *home, const char *away,
                             const QDateTime &kickoff, std::optional<QDateTime> endsAt) {
        QJsonObject f{{"id", QLatin1String(id)},
                      {"competition", QString::fromUtf8(competition)},
                      {"home", QString::fromUtf8(home)},
                      {"away", QString::fromUtf8(away)},
                      {"home_crest", fakeCrest(QString::fromUtf8(home))},
                      {"away_crest", fakeCrest(QString::fromUtf8(away))},
                      {"kickoff", isoTime(kickoff)},
                      {"broadcasters", fakeBroadcasterList(fakeBroadcastersOf(country, QLatin1String(code)), country)}};
        if (endsAt)
            f.insert("ends_at", isoTime(*endsAt));
        return f;
    };
    const QDateTime utc = now.toUTC();
    // Times hang on now, so the first two matches are on air whenever they are asked for: one
    // began 30 minutes ago and ends in 75, the other began 45 minutes ago with no end. The third
    // starts in three hours.
    return {fixture("fx-live-ends", "SA", "Serie A", "Inter Milan", "Milan", utc.addSecs(-30 * 60), utc.addSecs(75 * 60)),
            fixture("fx-live-open", "PL", "Premier League", "Manchester United", "Manchester City", utc.addSecs(-45 * 60), std::nullopt),
            fixture("fx-women", "PL", "Premier League", "Manchester United W", "Arsenal Women", utc.addSecs(3 * 3600), std::nullopt)};
}

QJsonArray fakeFootballCompetitionList()
{
    QJsonArray out;
    // Listed in the order of the competition table, with the emblem under the same closed base as
    // the team crests, so sportsRoute rewrites both alike.
    for (const FakeCompetition &c : fakeFootballCompetitions())
        out.append(QJsonObject{{"code", QLatin1String(c.code)},
                               {"name", QString::fromUtf8(c.name)},
                               {"emblem", QStringLiteral("%1/crests/competitions/%2.png").arg(QLatin1String(kFakeClosedImageBase), QLatin1String(c.code))}});
    return out;
}

// Fixtures of a league between two teams of a list, one or two a day.
QJsonArray fakeLeagueFixtures(const QString &league, const QString &competition, const QStringList &teams, const QStringList &brands,
                              const QString &country, const QDate &first, const QDate &last, int hourUtc)
{
    QJsonArray out;
    // Two matches are made for each day, both ends included.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const int seed = int(day.toJulianDay() % 101);
        for (int n = 0; n < 2; ++n) {
            // The day's seed picks four neighbouring places in the list: with seed 7 and ten
            // teams, place 7 meets 8 and place 9 meets 0. The list needs at least four teams for
            // nobody to play twice in a day, and must not be empty, as its size is the divisor.
            const QString home = teams[(seed + 2 * n) % teams.size()];
            const QString away = teams[(seed + 2 * n + 1) % teams.size()];
            // The second match starts three hours after the first, and the modulo keeps the hour
            // valid for QTime. A start of 23 makes the second 26 % 24 = 2, which is 02:00 on the
            // same date.
            const QDateTime kickoff(day, QTime((hourUtc + 3 * n) % 24, 0), Qt::UTC);
            // The short names are the last word of the full ones: "Los Angeles Lakers" becomes
            // "Lakers" and "Toronto Maple Leafs" becomes "Leafs". A name of one word would stay
            // whole.
            out.append(QJsonObject{{"id", QStringLiteral("%1-%2-%3").arg(league, day.toString("yyyyMMdd")).arg(n)},
                                   {"competition", competition},
                                   {"home", home},
                                   {"away", away},
                                   {"home_short", home.section(u' ', -1)},
                                   {"away_short", away.section(u' ', -1)},
                                   {"kickoff", isoTime(kickoff)},
                                   {"broadcasters", fakeBroadcasterList(brands, country)}});
        }
    }
    return out;
}

QJsonArray fakeConferenceRows(const QStringList &teams, bool hockey)
{
    QJsonArray rows;
    for (int i = 0; i < teams.size(); ++i) {
        // Place in the list is the seed. Wins fall by four and losses rise by four from row to
        // row, so their sum stays 64: 50 and 14, then 46 and 18. Beyond thirteen teams the wins
        // would turn negative.
        QJsonObject r{{"seed", i + 1}, {"team", teams[i]}, {"short_name", teams[i].section(u' ', -1)},
                      {"crest", fakeCrest(teams[i])}, {"wins", 50 - 4 * i}, {"losses", 14 + 4 * i}};
        if (hockey) {
            r.insert("games_played", 64);
            r.insert("ot_losses", i % 4);
            // Two points a win and one for each overtime loss. The third team has 42 wins and 2
            // overtime losses, hence 86.
            r.insert("points", 2 * (50 - 4 * i) + i % 4);
        } else {
            // 64 is the constant sum of wins and losses above, so the second team gets 46 / 64 =
            // 0.71875.
            r.insert("win_pct", double(50 - 4 * i) / 64.0);
            r.insert("games_behind", 2.0 * i);
            r.insert("ties", 0);
        }
        rows.append(r);
    }
    return rows;
}

// The order within each of these lists is the seeding shown in the standings. leagueListings joins
// the two lists of a league, so its fixtures also pair teams across conferences where the lists
// meet.
const QStringList kFakeNbaEast{"Cleveland Cavaliers", "Boston Celtics", "New York Knicks", "Milwaukee Bucks", "Indiana Pacers"};
const QStringList kFakeNbaWest{"Oklahoma City Thunder", "Houston Rockets", "Denver Nuggets", "Los Angeles Lakers", "Memphis Grizzlies"};
const QStringList kFakeNflAfc{"Kansas City Chiefs", "Buffalo Bills", "Baltimore Ravens", "Houston Texans"};
const QStringList kFakeNflNfc{"Detroit Lions", "Philadelphia Eagles", "Minnesota Vikings", "Washington Commanders"};
const QStringList kFakeNhlEast{"Washington Capitals", "Toronto Maple Leafs", "Florida Panthers", "Tampa Bay Lightning"};
const QStringList kFakeNhlWest{"Winnipeg Jets", "Dallas Stars", "Vegas Golden Knights", "Colorado Avalanche"};

QStringList fakeLeagueBrands(const QString &league, const QString &country)
{
    static const QMap<QString, QMap<QString, QStringList>> rights = {
        {"nba", {{"fr", {"beIN Sports"}}, {"gb", {"TNT Sports"}}, {"de", {"DAZN"}}, {"es", {"Movistar Plus+"}}, {"it", {"Sky Sport"}},
                 {"us", {"ESPN", "TNT"}}}},
        {"nfl", {{"fr", {"beIN Sports"}}, {"gb", {"Sky Sports"}}, {"de", {"RTL"}}, {"us", {"CBS", "FOX"}}}},
        {"nhl", {{"fr", {"beIN Sports"}}, {"gb", {"Premier Sports"}}, {"de", {"Sky Sport"}}, {"us", {"ESPN"}}}},
        {"ufc", {{"fr", {"RMC Sport"}}, {"gb", {"TNT Sports"}}, {"de", {"DAZN"}}, {"us", {"ESPN+"}}}},
        {"tennis", {{"fr", {"beIN Sports"}}, {"gb", {"Sky Sports"}}, {"de", {"Sky Sport"}}, {"es", {"Movistar Plus+"}},
                    {"it", {"Sky Sport"}}, {"us", {"Tennis Channel"}}}},
        {"cricket", {{"gb", {"Sky Sports"}}, {"us", {"Willow"}}, {"fr", {"beIN Sports"}}}},
        {"f1", {{"fr", {"Canal+"}}, {"gb", {"Sky Sports F1"}}, {"de", {"Sky Sport"}}, {"es", {"DAZN"}}, {"it", {"Sky Sport"}},
                {"us", {"ESPN"}}}},
    };
    // A league that a country does not carry, such as the NFL in Spain, gives an empty list. The
    // fixtures are then still listed, without broadcasters. For Formula 1 the empty list also
    // means "not covered".
    return rights.value(league).value(country);
}

bool fakeSportsCodeOk(const QString &code)
{
    // Letters, digits and hyphens, at least one of them: "CL" and "fr" pass, an empty value or one
    // with a space or slash does not. The expression is compiled once.
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9-]+$"));
    return ok.match(code).hasMatch();
}

} // namespace

void FakeTavoroBackend::setSportsCovered(const QString &country, bool covered)
{
    std::lock_guard lock(m_stateMutex);
    // Overrides the default list of covered countries in either direction. Requests have their
    // country lowered before the lookup, so the key should be lower case, "pt" and not "PT".
    m_sportsCoverage.insert(country, covered);
}

void FakeTavoroBackend::setSportsReply(const QString &path, const QJsonObject &reply)
{
    std::lock_guard lock(m_stateMutex);
    // The key is the path without its query, so one scripted reply serves that path for all
    // countries and competitions until it is replaced.
    m_sportsReplies.insert(path, reply);
}

QJsonArray FakeTavoroBackend::footballListings(const QString &country, const QDate &first, const QDate &last, int perDay)
{
    return fakeFootballFixtures(country, first, last, perDay);
}

QJsonArray FakeTavoroBackend::leagueListings(const QString &league, const QString &country, const QDate &first, const QDate &last)
{
    // The last argument is the hour of the day's first match in UTC: the NBA plays at 00:00 and
    // 03:00, the NFL at 18:00 and 21:00. A league not named here gives an empty array.
    if (league == QLatin1String("nba"))
        return fakeLeagueFixtures("nba", "NBA", kFakeNbaEast + kFakeNbaWest, fakeLeagueBrands("nba", country), country, first, last, 0);
    if (league == QLatin1String("nfl"))
        return fakeLeagueFixtures("nfl", "NFL", kFakeNflAfc + kFakeNflNfc, fakeLeagueBrands("nfl", country), country, first, last, 18);
    if (league == QLatin1String("nhl"))
        return fakeLeagueFixtures("nhl", "NHL", kFakeNhlEast + kFakeNhlWest, fakeLeagueBrands("nhl", country), country, first, last, 23);
    return {};
}

QJsonObject FakeTavoroBackend::sportsFixtures(const QString &country, int pastDays) const
{
    // Takes the mutex itself, which is why sportsRoute locks after sportsAnswer has returned and
    // not around the call.
    std::lock_guard lock(m_stateMutex);
    static const QStringList byDefault{"fr", "gb", "de", "es", "it", "us"};
    // An explicit setting wins; otherwise the six countries that the football rights table knows
    // are covered.
    const bool covered = m_sportsCoverage.value(country, byDefault.contains(country));
    QJsonObject answer{{"country", country}, {"covered", covered}, {"competitions", fakeFootballCompetitionList()}};
    if (!covered) {
        // An uncovered country still gets the list of competitions and an empty fixtures array, so
        // the answer keeps its shape and the client reads the covered flag.
        answer.insert("fixtures", QJsonArray());
        return answer;
    }
    const QDate today = nowLocked().date();
    // A negative pastDays counts as 0. The window runs to the day after tomorrow, so with no past
    // days it holds three days.
    QJsonArray fixtures = fakeFootballFixtures(country, today.addDays(-std::max(pastDays, 0)), today.addDays(2), sportsFixturesPerDay);
    // The special matches come after the generated ones, so the listing is not in order of
    // kick-off while they are on.
    if (sportsEdgeCases)
        for (const QJsonValue &f : fakeFootballEdgeCases(country, nowLocked()))
            fixtures.append(f);
    answer.insert("fixtures", fixtures);
    return answer;
}

void FakeTavoroBackend::setSportsImageBase(const QString &imageBase)
{
    std::lock_guard lock(m_stateMutex);
    // An empty base switches the rewriting off, and the addresses go out with the closed port
    // again. The base is joined directly to "/crests/", so it should carry no slash at its end.
    m_sportsImageBase = imageBase;
}

void fakeSportsImageRoutes(FakeServer &server)
{
    // "/crests/teams/<n>.png", "/crests/competitions/<code>.png": a drawn shield per name (a BMP,
    // whatever the name says, as the panel's posters are)
    server.routeRegex("GET", QRegularExpression(QStringLiteral("^/crests/(teams|competitions)/[A-Za-z0-9_-]+\\.png$")),
                      [](const FakeRequest &r) { return FakeReply::bytes(fakeCrestImage(r.path), "image/bmp"); });
}

FakeReply FakeTavoroBackend::sportsRoute(const FakeRequest &request)
{
    // The answer is built with the closed base and rewritten as bytes afterwards, so the
    // generators need not know where images are served. Scripted replies pass through here too,
    // and their crest addresses are changed if they use the same closed base.
    FakeReply reply = sportsAnswer(request);
    std::lock_guard lock(m_stateMutex);
    // Only answers with status 200 are touched; errors go out as they were made.
    if (!m_sportsImageBase.isEmpty() && reply.status == 200)
        reply.body.replace(QByteArray(kFakeClosedImageBase) + "/crests/", m_sportsImageBase.toUtf8() + "/crests/");
    return reply;
}

FakeReply FakeTavoroBackend::sportsAnswer(const FakeRequest &request)
{
    FakeReply refusal;
    // The account itself is not used, the call is just the gate. It comes first, so a request
    // without a session is refused before its method or its codes are looked at.
    if (!authorised(request, refusal))
        return refusal;
    if (request.method != "GET")
        return errorReply(405, QStringLiteral("method_not_allowed"));
    // Each query value has to look like a code, whatever its key, and the error names the key:
    // country=f%20r gives invalid_country. past_days is exempt and falls to toInt(), which turns
    // text that is not a number into 0.
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (key != QLatin1String("past_days") && !fakeSportsCodeOk(value))
            return errorReply(400, QStringLiteral("invalid_%1").arg(key));
    }
    const QString &path = request.path;
    // Scripted replies come after the session, method and code checks and before the generators,
    // so a script can replace any path below, or add one that has no generator, but cannot get
    // past a refusal.
    if (m_sportsReplies.contains(path))
        return jsonReply(m_sportsReplies.value(path));
    // Lower case to fit the keys of the broadcaster tables and of the coverage settings, so FR and
    // fr give the same answer.
    const QString country = request.param(QStringLiteral("country")).toLower();
    const int pastDays = request.param(QStringLiteral("past_days")).toInt();
    const QDate today = nowLocked().date();
    // The same window as in sportsFixtures, used by the leagues and tennis below. Standings and
    // rankings do not depend on it.
    const QDate first = today.addDays(-std::max(pastDays, 0));
    const QDate last = today.addDays(2);

    if (path == QLatin1String("/sports/fixtures"))
        return jsonReply(sportsFixtures(country, pastDays));
    if (path == QLatin1String("/sports/standings")) {
        // Raised to upper case because the competition codes are stored so; "fl1" finds Ligue 1.
        const QString code = request.param(QStringLiteral("competition")).toUpper();
        for (const FakeCompetition &c : fakeFootballCompetitions()) {
            if (code != QLatin1String(c.code))
                continue;
            QStringList teams;
            for (const char *t : c.teams)
                teams.append(QString::fromUtf8(t));
            // a league of 18, so that a team far down the table shows the card's window round it
            if (code == QLatin1String("FL1"))
                teams << "Le Havre AC" << "AJ Auxerre" << "Angers SCO" << "AS Saint-Étienne" << "FC Lorient" << "Paris FC";
            // The figures agree with each other: wins, draws and losses add up to 26, and points
            // are three a win plus the three draws. Place 18 has i = 17, so 3 won, 3 drawn, 20
            // lost and 12 points. A table of more than 21 teams would give negative wins.
            const auto rowOf = [](const QString &team, int place) {
                const int i = place - 1;
                return QJsonObject{{"position", place}, {"team", team}, {"short_name", team},
                                   {"crest", fakeCrest(team)}, {"played", 26}, {"won", 20 - i}, {"draw", 3},
                                   {"lost", 3 + i}, {"goal_difference", 30 - 5 * i}, {"points", 63 - 3 * i}};
            };
            QJsonArray groups;
            if (code == QLatin1String("CL")) {
                // the cup in groups of four: the card's tabs
                for (int g = 0; g * 4 < teams.size(); ++g) {
                    QJsonArray rows;
                    // Places restart at 1 in each group. The second group's third row is list
                    // place 6, Arsenal, with position 3, 18 wins and 57 points. The bound on the
                    // list lets a last group be shorter than four.
                    for (int i = 0; i < 4 && g * 4 + i < teams.size(); ++i)
                        rows.append(rowOf(teams[g * 4 + i], i + 1));
                    // Groups are lettered from A; twelve teams make A, B and C.
                    groups.append(QJsonObject{{"name", QString(QChar(u'A' + g))}, {"rows", rows}});
                }
            } else {
                QJsonArray rows;
                for (int i = 0; i < teams.size(); ++i)
                    rows.append(rowOf(teams[i], i + 1));
                // A league is sent as one group named after the competition, so a client reads the
                // same structure for a cup and for a league.
                groups.append(QJsonObject{{"name", QString::fromUtf8(c.name)}, {"rows", rows}});
            }
            return jsonReply(QJsonObject{{"competition", code}, {"matchday", 26}, {"groups", groups}});
        }
        // A well-formed but unknown code is not an error: it gets status 200, matchday 0 and no
        // groups.
        return jsonReply(QJsonObject{{"competition", code}, {"matchday", 0}, {"groups", QJsonArray()}});
    }
    if (path == QLatin1String("/sports/nba"))
        return jsonReply(QJsonObject{{"fixtures", leagueListings("nba", country, first, last)}});
    if (path == QLatin1String("/sports/nfl"))
        return jsonReply(QJsonObject{{"fixtures", leagueListings("nfl", country, first, last)}});
    if (path == QLatin1String("/sports/nhl"))
        return jsonReply(QJsonObject{{"fixtures", leagueListings("nhl", country, first, last)}});
    if (path == QLatin1String("/sports/tennis"))
        return jsonReply(QJsonObject{{"fixtures", fakeLeagueFixtures("atp", "ATP Tour", {"Jannik Sinner", "Carlos Alcaraz", "Alexander Zverev",
                                                                                         "Taylor Fritz", "Novak Djokovic", "Casper Ruud"},
                                                                     fakeLeagueBrands("tennis", country), country, first, last, 12)}});
    if (path == QLatin1String("/sports/cricket")) {
        // Starts at today and not at first, so past_days has no effect on cricket. Matches are at
        // 14:00 and 17:00.
        QJsonArray fixtures = fakeLeagueFixtures("ipl", "Indian Premier League", {"Mumbai Indians", "Chennai Super Kings", "Gujarat Titans",
                                                                                  "Royal Challengers Bengaluru", "Kolkata Knight Riders"},
                                                 fakeLeagueBrands("cricket", country), country, today, last, 14);
        // The generator knows nothing of formats, so the two cricket fields are added here.
        // toObject() gives a copy, and the changed object has to be assigned back to reach the
        // array.
        for (qsizetype i = 0; i < fixtures.size(); ++i) {
            QJsonObject f = fixtures[i].toObject();
            f.insert("format", "t20");
            f.insert("series", "Indian Premier League 2025");
            fixtures[i] = f;
        }
        return jsonReply(QJsonObject{{"competitions", QJsonArray{QJsonObject{{"code", "IPL"}, {"name", "Indian Premier League"}}}},
                                     {"fixtures", fixtures}});
    }
    if (path == QLatin1String("/sports/ufc")) {
        // the coming Saturday's card: one that has begun would have no fights left to list
        QDateTime kickoff(today.addDays((6 - today.dayOfWeek() + 7) % 7), QTime(3, 0), Qt::UTC);
        // Qt counts Monday as 1, so on a Wednesday (6 - 3 + 7) % 7 = 3 days remain and on a
        // Saturday 0. From 03:00 on that Saturday the card has begun, and the next week's is given
        // instead.
        if (kickoff <= nowLocked())
            kickoff = kickoff.addDays(7);
        // The first fight has every field, the second lacks main_card and the fighters' records,
        // so a client has to cope with their absence.
        const QJsonArray fights{
            QJsonObject{{"weight_class", "Light Heavyweight"}, {"main_card", true},
                        {"red", QJsonObject{{"name", "Alex Pereira"}, {"short", "Pereira"}, {"record", "12-2-0"}}},
                        {"blue", QJsonObject{{"name", "Magomed Ankalaev"}, {"short", "Ankalaev"}, {"record", "19-1-1"}}}},
            QJsonObject{{"weight_class", "Lightweight"},
                        {"red", QJsonObject{{"name", "Justin Gaethje"}, {"short", "Gaethje"}}},
                        {"blue", QJsonObject{{"name", "Rafael Fiziev"}, {"short", "Fiziev"}}}}};
        // The id holds the date of the card, so it changes when the listing moves on to the next
        // week. The two main fighters fill the home and away fields that team fixtures use.
        QJsonArray cards{QJsonObject{{"id", "ufc-" + kickoff.date().toString("yyyyMMdd")},
                                     {"event_name", "UFC 313: Pereira vs. Ankalaev"},
                                     {"competition", "UFC"},
                                     {"home", "Alex Pereira"},
                                     {"away", "Magomed Ankalaev"},
                                     {"kickoff", isoTime(kickoff)},
                                     {"broadcasters", fakeBroadcasterList(fakeLeagueBrands("ufc", country), country)},
                                     {"fights", fights}}};
        if (sportsEdgeCases) {
            // a card on air now: it began an hour ago and runs three more
            const QDateTime began = nowLocked().toUTC().addSecs(-3600);
            const QJsonArray live{QJsonObject{{"weight_class", "Welterweight"},
                                              {"red", QJsonObject{{"name", "Belal Muhammad"}, {"short", "Muhammad"}, {"record", "24-3-0"}}},
                                              {"blue", QJsonObject{{"name", "Jack Della Maddalena"}, {"short", "Della Maddalena"}}}}};
            // Put in front of the coming card, which stays in the list. Its id has no date, so it
            // is the same on each request.
            cards.prepend(QJsonObject{{"id", QStringLiteral("ufc-live")},
                                      {"event_name", "UFC Fight Night: Muhammad vs. Della Maddalena"},
                                      {"competition", "UFC"},
                                      {"home", "Belal Muhammad"},
                                      {"away", "Jack Della Maddalena"},
                                      {"kickoff", isoTime(began)},
                                      {"ends_at", isoTime(began.addSecs(4 * 3600))},
                                      {"broadcasters", fakeBroadcasterList(fakeLeagueBrands("ufc", country), country)},
                                      {"fights", live}});
        }
        return jsonReply(QJsonObject{{"fixtures", cards}});
    }
    if (path == QLatin1String("/sports/f1")) {
        // this weekend's grand prix until its race (7:00, two hours) has begun, then the next one, so
        // a session is always still to come (one on air offers no reminder)
        QDate sunday = today.addDays(7 - today.dayOfWeek());
        // Sunday is day 7, so on a Sunday the sum above gives today. At 06:59 UTC today's race is
        // still the answer, from 07:00 the next Sunday's is. The earlier sessions move with it,
        // since they are placed relative to this date.
        if (sunday == today && nowLocked().toUTC().time() >= QTime(7, 0))
            sunday = sunday.addDays(7);
        // The sessions of the weekend share one list of broadcasters, and each has a start without
        // an end.
        const auto session = [&](const char *id, const char *kind, const QDate &day, int hour) {
            return QJsonObject{{"id", QLatin1String(id)}, {"kind", QLatin1String(kind)},
                               {"starts_at", isoTime(QDateTime(day, QTime(hour, 0), Qt::UTC))},
                               {"broadcasters", fakeBroadcasterList(fakeLeagueBrands("f1", country), country)}};
        };
        // Two sessions on the Friday, two on the Saturday and the race on the Sunday, in order of
        // time. The race hour has to stay the same as the 7:00 tested above, or the weekend would
        // change too early or too late.
        const QJsonObject gp{{"round", 2}, {"name", "Chinese Grand Prix"}, {"circuit", "Shanghai International Circuit"}, {"locality", "Shanghai"},
                             {"sessions", QJsonArray{session("gp-fp1", "fp1", sunday.addDays(-2), 3), session("gp-sq", "sprint_qualifying", sunday.addDays(-2), 7),
                                                     session("gp-sprint", "sprint", sunday.addDays(-1), 3), session("gp-q", "qualifying", sunday.addDays(-1), 7),
                                                     session("gp-race", "race", sunday, 7)}}};
        // covered follows from the broadcaster table here, and setSportsCovered does not affect
        // it. The grand prix is sent even when the country is not covered.
        return jsonReply(QJsonObject{{"country", country}, {"covered", !fakeLeagueBrands("f1", country).isEmpty()},
                                     {"competition", QJsonObject{{"name", "Formula 1"}}}, {"grand_prix", gp}});
    }
    if (path == QLatin1String("/sports/f1/standings")) {
        // the teams as standings spell them: title sponsors, "F1 Team" endings, a sponsor's
        // name for a team the app has no identity for, and the same team named two ways
        const auto driver = [](int position, const char *code, const char *given, const char *family, const char *team, double points,
                               int wins) {
            return QJsonObject{{"position", position}, {"code", code},     {"given_name", given}, {"family_name", family},
                               {"team", team},         {"points", points}, {"wins", wins}};
        };
        // Has no code and no short name, so a client has to match these teams to the drivers' by
        // the team text, which differs between the two lists: "Haas F1 Team" here, with a sponsor
        // in front there.
        const auto constructor = [](int position, const char *team, double points, int wins) {
            return QJsonObject{{"position", position}, {"team", team}, {"points", points}, {"wins", wins}};
        };
        return jsonReply(QJsonObject{
            {"round", 2},
            {"drivers", QJsonArray{driver(1, "NOR", "Lando", "Norris", "McLaren F1 Team", 44, 1),
                                   driver(2, "VER", "Max", "Verstappen", "Oracle Red Bull Racing", 36, 1),
                                   driver(3, "LEC", "Charles", "Leclerc", "Scuderia Ferrari HP", 27, 0),
                                   driver(4, "RUS", "George", "Russell", "Mercedes-AMG PETRONAS F1 Team", 22.5, 0),
                                   driver(5, "HAD", "Isack", "Hadjar", "Visa Cash App Racing Bulls F1 Team", 12, 0),
                                   driver(6, "OCO", "Esteban", "Ocon", "MoneyGram Haas F1 Team", 10, 0),
                                   driver(7, "ALO", "Fernando", "Alonso", "Aston Martin Aramco F1 Team", 8, 0),
                                   driver(8, "GAS", "Pierre", "Gasly", "BWT Alpine F1 Team", 6, 0),
                                   driver(9, "ALB", "Alexander", "Albon", "Atlassian Williams Racing", 4, 0),
                                   driver(10, "HUL", "Nico", "Hülkenberg", "Stake F1 Team Kick Sauber", 2, 0),
                                   driver(11, "ZHO", "", "Zhou", "Sauber", 0, 0)}},
            {"constructors", QJsonArray{constructor(1, "McLaren", 70, 1), constructor(2, "Red Bull Racing", 48, 1),
                                        constructor(3, "Ferrari", 45, 0), constructor(4, "Mercedes", 39.5, 0),
                                        constructor(5, "Racing Bulls", 14, 0), constructor(6, "Haas F1 Team", 12, 0),
                                        constructor(7, "Aston Martin", 10, 0), constructor(8, "Alpine F1 Team", 8, 0),
                                        constructor(9, "Williams", 6, 0), constructor(10, "Kick Sauber", 2, 0)}}});
    }
    if (path == QLatin1String("/sports/nba/standings"))
        return jsonReply(QJsonObject{{"season", 2025}, {"conferences", QJsonArray{QJsonObject{{"key", "west"}, {"rows", fakeConferenceRows(kFakeNbaWest, false)}},
                                                                                  QJsonObject{{"key", "east"}, {"rows", fakeConferenceRows(kFakeNbaEast, false)}}}}});
    if (path == QLatin1String("/sports/nfl/standings"))
        return jsonReply(QJsonObject{{"conferences", QJsonArray{QJsonObject{{"key", "afc"}, {"rows", fakeConferenceRows(kFakeNflAfc, false)}},
                                                                QJsonObject{{"key", "nfc"}, {"rows", fakeConferenceRows(kFakeNflNfc, false)}}}}});
    if (path == QLatin1String("/sports/nhl/standings"))
        return jsonReply(QJsonObject{{"conferences", QJsonArray{QJsonObject{{"key", "east"}, {"rows", fakeConferenceRows(kFakeNhlEast, true)}},
                                                                QJsonObject{{"key", "west"}, {"rows", fakeConferenceRows(kFakeNhlWest, true)}}}}});
    if (path == QLatin1String("/sports/tennis/rankings"))
        return jsonReply(QJsonObject{{"rankings", QJsonArray{QJsonObject{{"rank", 1}, {"player", "Jannik Sinner"}, {"short_name", "Sinner"}, {"points", 11330}},
                                                             QJsonObject{{"rank", 2}, {"player", "Alexander Zverev"}, {"short_name", "Zverev"}, {"points", 7645}},
                                                             QJsonObject{{"rank", 3}, {"player", "Carlos Alcaraz"}, {"short_name", "Alcaraz"}, {"points", 7010}}}}});
    if (path == QLatin1String("/sports/cricket/standings"))
        return jsonReply(QJsonObject{{"season", 2025},
                                     {"rows", QJsonArray{QJsonObject{{"position", 1}, {"team", "Gujarat Titans"}, {"short_name", "GT"}, {"played", 8}, {"won", 6}, {"lost", 2}, {"points", 12}, {"net_run_rate", 1.104}, {"qualified", true}},
                                                         QJsonObject{{"position", 2}, {"team", "Mumbai Indians"}, {"short_name", "MI"}, {"played", 8}, {"won", 5}, {"lost", 3}, {"points", 10}, {"net_run_rate", 0.483}}}}});
    // Reached after the session, method and code checks, so a 404 here means that the request was
    // well formed but its path has neither a generator nor a scripted reply.
    return errorReply(404, QStringLiteral("not_found"));
}

} // namespace tavoro::fakes
