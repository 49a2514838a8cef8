/*
 * Turns JSON payloads into league tables, a tennis ranking, UFC cards and Formula 1 data. The
 * public parsers walk an array, skip entries that are not objects and pass the rest to small
 * readers in the unnamed namespace; a reader that returns an empty optional costs the result just
 * that entry. The three conference leagues share one template and hand it a callback for their own
 * columns. Football, cricket and tennis rows are sorted here, while conference rows and Formula 1
 * standings keep payload order. No state is kept between calls.
 */
#include "sports_standings.h"

#include "core/models/json_read.h"
#include "core/models/text_utils.h"

#include <algorithm>
#include <limits>

namespace tavoro {

namespace {

using namespace sportsjson;

// The fallback is the full name the caller has already trimmed, so a missing or blank short name
// still leaves something to show.
QString standingsLabel(const QJsonObject &o, const char *shortKey, const QString &fallback)
{
    const QString shortName = trimmed(o.value(QLatin1String(shortKey)));
    return shortName.isEmpty() ? fallback : shortName;
}

// Positions beyond an int are no real table; they clamp and sort last.
int standingsPosition(const QJsonValue &v)
{
    // The clamp has to come before the cast: narrowing 4294967297 straight to int would give 1 and
    // put that row at the top. Clamped, it becomes 2147483647, and a hugely negative value stays
    // below 1, which the row readers reject.
    return int(std::clamp<qint64>(lenientInt(v), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Gives no row when the position is below 1 or the team is blank. The other fields are optional
// and do not decide whether the row is kept.
std::optional<StandingsRow> footballRow(const QJsonObject &o)
{
    StandingsRow r;
    r.position = standingsPosition(o.value(QStringLiteral("position")));
    r.team = trimmed(o.value(QStringLiteral("team")));
    if (r.position < 1 || r.team.isEmpty())
        return std::nullopt;
    r.shortName = trimmed(o.value(QStringLiteral("short_name")));
    r.crest = httpsUrl(o.value(QStringLiteral("crest")));
    r.played = lenientInt(o.value(QStringLiteral("played")));
    r.won = lenientInt(o.value(QStringLiteral("won")));
    // The wire key is "draw" although the field is called drawn.
    r.drawn = lenientInt(o.value(QStringLiteral("draw")));
    r.lost = lenientInt(o.value(QStringLiteral("lost")));
    // Taken as sent, not worked out from other columns; it may be negative.
    r.goalDifference = lenientInt(o.value(QStringLiteral("goal_difference")));
    r.points = lenientInt(o.value(QStringLiteral("points")));
    return r;
}

// Same gate as footballRow: a position of at least 1 and a team name, checked before the optional
// columns are read.
std::optional<CricketStandingsRow> cricketRow(const QJsonObject &o)
{
    CricketStandingsRow r;
    r.position = standingsPosition(o.value(QStringLiteral("position")));
    r.team = trimmed(o.value(QStringLiteral("team")));
    if (r.position < 1 || r.team.isEmpty())
        return std::nullopt;
    r.shortName = trimmed(o.value(QStringLiteral("short_name")));
    r.crest = httpsUrl(o.value(QStringLiteral("crest")));
    r.played = lenientInt(o.value(QStringLiteral("played")));
    r.won = lenientInt(o.value(QStringLiteral("won")));
    r.lost = lenientInt(o.value(QStringLiteral("lost")));
    r.noResult = lenientInt(o.value(QStringLiteral("no_result")));
    r.points = lenientInt(o.value(QStringLiteral("points")));
    r.netRunRate = lenientDouble(o.value(QStringLiteral("net_run_rate")));
    // Counts as qualified on a JSON true alone; the number 1, the text "true" or a missing key
    // gives false.
    r.qualified = o.value(QStringLiteral("qualified")) == QJsonValue(true);
    return r;
}

// Works for row types with a position member. Being stable, it leaves teams that share a position
// in payload order: positions 2, 1, 2 come out as 1, then the two 2s as they arrived.
template<typename Row>
void sortByPosition(QList<Row> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.position < b.position; });
}

// Shared reader for the NBA, NFL and NHL tables. Standings needs a conferences list and Row the
// seed, team, label and crest members; readRow fills the columns that differ per league. The keys
// list maps wire texts to ConferenceKey and also acts as the filter for which conferences are
// accepted.
template<typename Standings, typename Row, typename ReadRow>
Standings conferenceStandings(const QJsonObject &payload, std::initializer_list<std::pair<const char *, ConferenceKey>> keys,
                              ReadRow readRow)
{
    Standings out;
    for (const QJsonValue &c : arrayAt(payload, QStringLiteral("conferences"))) {
        if (!c.isObject())
            continue;
        const QJsonObject co = c.toObject();
        const QString keyText = textForm(co.value(QStringLiteral("key"))).value_or(QString());
        std::optional<ConferenceKey> key;
        for (const auto &[text, k] : keys)
            if (keyText == QLatin1String(text))
                key = k;
        // A key outside the league's own list, such as "afc" in an NBA payload, drops the whole
        // conference with its rows. The comparison is case-sensitive.
        if (!key)
            continue;
        Conference<Row> conference;
        conference.key = *key;
        for (const QJsonValue &r : arrayAt(co, QStringLiteral("rows"))) {
            if (!r.isObject())
                continue;
            const QJsonObject ro = r.toObject();
            Row row;
            // The seed is not checked, so a row with seed 0 is kept; here the team name alone
            // decides.
            row.seed = lenientInt(ro.value(QStringLiteral("seed")));
            row.team = trimmed(ro.value(QStringLiteral("team")));
            if (row.team.isEmpty())
                continue;
            row.label = standingsLabel(ro, "short_name", row.team);
            row.crest = httpsUrl(ro.value(QStringLiteral("crest")));
            // Runs after the shared fields are set, so the callback receives a row that already
            // has its team and label.
            readRow(ro, row);
            conference.rows.append(std::move(row));
        }
        // A known conference is added even if no row survived, unlike a football group. That is
        // why ConferenceStandings::isEmpty looks at the rows and not at the list.
        out.conferences.append(std::move(conference));
    }
    // The order comes from the declaration order of ConferenceKey, so a payload with west before
    // east comes out east, west. Reordering the enum changes the order of the tables.
    std::stable_sort(out.conferences.begin(), out.conferences.end(),
                     [](const auto &a, const auto &b) { return int(a.key) < int(b.key); });
    return out;
}

// A value that is not an object is read as an empty one, so the fighter comes back without a name
// and parseUfcPayload drops the fight.
UfcFighter ufcFighter(const QJsonValue &v)
{
    const QJsonObject o = v.isObject() ? v.toObject() : QJsonObject();
    UfcFighter f;
    f.name = trimmed(o.value(QStringLiteral("name")));
    f.label = standingsLabel(o, "short", f.name);
    f.flag = httpsUrl(o.value(QStringLiteral("flag")));
    f.record = trimmed(o.value(QStringLiteral("record")));
    return f;
}

// A session needs a known kind, a readable start and an id; otherwise formula1GrandPrix leaves it
// out and keeps its other sessions.
std::optional<Formula1Session> formula1Session(const QJsonObject &o)
{
    const auto kind = formula1SessionKindFromWire(textForm(o.value(QStringLiteral("kind"))).value_or(QString()));
    const auto start = dateTime(o.value(QStringLiteral("starts_at")));
    const QString id = textForm(o.value(QStringLiteral("id"))).value_or(QString());
    if (!kind || !start || id.isEmpty())
        return std::nullopt;
    Formula1Session s;
    s.id = id;
    s.kind = *kind;
    s.startsAt = *start;
    // Without a readable end the session is taken to last 7200 s: a 14:00 start ends at 16:00.
    // Reading start here relies on the check above.
    s.endsAt = dateTime(o.value(QStringLiteral("ends_at"))).value_or(start->addSecs(7200));
    // the fixture's broadcaster rule: a list or nothing, objects only, blank brands dropped
    for (const QJsonValue &b : arrayAt(o, QStringLiteral("broadcasters"))) {
        if (!b.isObject())
            continue;
        SportsBroadcaster broadcaster = SportsBroadcaster::fromJson(b.toObject());
        if (!broadcaster.brand.isEmpty())
            s.broadcasters.append(std::move(broadcaster));
    }
    return s;
}

// Empty when the value is not an object or the name is blank. A grand prix with a name but no
// usable session is still returned, with an empty session list.
std::optional<Formula1GrandPrix> formula1GrandPrix(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    Formula1GrandPrix gp;
    gp.name = trimmed(o.value(QStringLiteral("name")));
    if (gp.name.isEmpty())
        return std::nullopt;
    for (const QJsonValue &s : arrayAt(o, QStringLiteral("sessions"))) {
        if (!s.isObject())
            continue;
        if (auto session = formula1Session(s.toObject()))
            gp.sessions.append(std::move(*session));
    }
    // Sessions are ordered by time, not by kind, so callers can walk the weekend from first to
    // last; equal starts keep payload order.
    std::stable_sort(gp.sessions.begin(), gp.sessions.end(),
                     [](const Formula1Session &a, const Formula1Session &b) { return a.startsAt < b.startsAt; });
    gp.round = lenientInt(o.value(QStringLiteral("round")));
    gp.circuit = trimmed(o.value(QStringLiteral("circuit")));
    gp.locality = trimmed(o.value(QStringLiteral("locality")));
    return gp;
}

// A number (truncated) or an integer text; none otherwise, and none below 1.
std::optional<int> formula1Position(const QJsonValue &v)
{
    std::optional<qint64> n;
    // Truncation happens before the range check: 1.9 counts as 1, while 0.9 becomes 0 and is
    // rejected.
    if (v.isDouble()) {
        n = lenientInt(v);
    } else if (const auto text = textForm(v)) {
        qint64 parsed = 0;
        if (textutil::parseDecimalInt(*text, &parsed))
            n = parsed;
    }
    if (!n || *n < 1)
        return std::nullopt;
    // Just the upper bound needs limiting, because values below 1 have already returned.
    return int(std::min<qint64>(*n, std::numeric_limits<int>::max()));
}

} // namespace

// The highest number of games played by any team in any group, so teams with a game in hand do not
// hold it back: with 12 and 13 played the result is 13, even if matchday says 14.
qint64 SportsStandings::latestRound() const
{
    qint64 best = 0;
    for (const StandingsGroup &g : groups)
        for (const StandingsRow &r : g.rows)
            best = std::max(best, r.played);
    // Before any game has been played the maximum is 0, and the payload's matchday is used
    // instead.
    return best < 1 ? matchday : best;
}

// True for no groups as well as for groups that hold no rows.
bool SportsStandings::isEmpty() const
{
    return std::all_of(groups.begin(), groups.end(), [](const StandingsGroup &g) { return g.rows.isEmpty(); });
}

// Reads the groups one by one, sorting rows inside each group; the groups themselves stay in
// payload order.
SportsStandings parseSportsStandings(const QJsonObject &payload)
{
    SportsStandings out;
    for (const QJsonValue &g : arrayAt(payload, QStringLiteral("groups"))) {
        if (!g.isObject())
            continue;
        const QJsonObject go = g.toObject();
        StandingsGroup group;
        for (const QJsonValue &r : arrayAt(go, QStringLiteral("rows"))) {
            if (r.isObject())
                if (auto row = footballRow(r.toObject()))
                    group.rows.append(std::move(*row));
        }
        // Groups left without a valid row are dropped before their name is read. A blank name does
        // not drop a group.
        if (group.rows.isEmpty())
            continue;
        sortByPosition(group.rows);
        group.name = trimmed(go.value(QStringLiteral("name")));
        out.groups.append(std::move(group));
    }
    out.matchday = lenientInt(payload.value(QStringLiteral("matchday")));
    return out;
}

// Cricket has a single table, so rows sit directly in the payload without groups.
CricketStandings CricketStandings::fromJson(const QJsonObject &payload)
{
    CricketStandings out;
    out.season = lenientInt(payload.value(QStringLiteral("season")));
    for (const QJsonValue &r : arrayAt(payload, QStringLiteral("rows"))) {
        if (r.isObject())
            if (auto row = cricketRow(r.toObject()))
                out.rows.append(std::move(*row));
    }
    sortByPosition(out.rows);
    return out;
}

NbaStandings NbaStandings::fromJson(const QJsonObject &payload)
{
    return conferenceStandings<NbaStandings, NbaStandingsRow>(
        payload, {{"east", ConferenceKey::east}, {"west", ConferenceKey::west}}, [](const QJsonObject &o, NbaStandingsRow &r) {
            r.wins = lenientInt(o.value(QStringLiteral("wins")));
            r.losses = lenientInt(o.value(QStringLiteral("losses")));
            r.winPct = lenientDouble(o.value(QStringLiteral("win_pct")));
            // A double because half games occur, as in 2.5.
            r.gamesBehind = lenientDouble(o.value(QStringLiteral("games_behind")));
        });
}

NflStandings NflStandings::fromJson(const QJsonObject &payload)
{
    return conferenceStandings<NflStandings, NflStandingsRow>(
        payload, {{"afc", ConferenceKey::afc}, {"nfc", ConferenceKey::nfc}}, [](const QJsonObject &o, NflStandingsRow &r) {
            r.wins = lenientInt(o.value(QStringLiteral("wins")));
            r.losses = lenientInt(o.value(QStringLiteral("losses")));
            r.ties = lenientInt(o.value(QStringLiteral("ties")));
            r.winPct = lenientDouble(o.value(QStringLiteral("win_pct")));
        });
}

// Points are read as sent and not derived from wins and overtime losses.
NhlStandings NhlStandings::fromJson(const QJsonObject &payload)
{
    return conferenceStandings<NhlStandings, NhlStandingsRow>(
        payload, {{"east", ConferenceKey::east}, {"west", ConferenceKey::west}}, [](const QJsonObject &o, NhlStandingsRow &r) {
            r.gamesPlayed = lenientInt(o.value(QStringLiteral("games_played")));
            r.wins = lenientInt(o.value(QStringLiteral("wins")));
            r.losses = lenientInt(o.value(QStringLiteral("losses")));
            r.otLosses = lenientInt(o.value(QStringLiteral("ot_losses")));
            r.points = lenientInt(o.value(QStringLiteral("points")));
        });
}

QList<TennisRankingRow> parseTennisRankings(const QJsonObject &payload)
{
    QList<TennisRankingRow> out;
    for (const QJsonValue &r : arrayAt(payload, QStringLiteral("rankings"))) {
        if (!r.isObject())
            continue;
        const QJsonObject o = r.toObject();
        TennisRankingRow row;
        row.rank = lenientInt(o.value(QStringLiteral("rank")));
        row.player = trimmed(o.value(QStringLiteral("player")));
        // The rank is kept as a 64-bit number, so it needs no clamping like the int positions; 0
        // and below means no usable rank.
        if (row.rank <= 0 || row.player.isEmpty())
            continue;
        row.label = standingsLabel(o, "short_name", row.player);
        row.flag = httpsUrl(o.value(QStringLiteral("flag")));
        row.points = lenientInt(o.value(QStringLiteral("points")));
        out.append(std::move(row));
    }
    std::stable_sort(out.begin(), out.end(), [](const TennisRankingRow &a, const TennisRankingRow &b) { return a.rank < b.rank; });
    return out;
}

// Each entry is read twice from the same object: once as an ordinary fixture, then for the fights
// and event name that come on top. Events stay in payload order.
QList<UfcEvent> parseUfcPayload(const QJsonObject &payload)
{
    QList<UfcEvent> out;
    for (const QJsonValue &e : arrayAt(payload, QStringLiteral("fixtures"))) {
        if (!e.isObject())
            continue;
        const QJsonObject o = e.toObject();
        UfcEvent event;
        try {
            event.fixture = SportsFixture::fromJson(o);
        } catch (const SportsFormatError &) {
            // A malformed fixture costs its own card and the loop goes on. The fights are read
            // outside this try, so a "fights" key of the wrong type still fails the whole read.
            continue;
        }
        for (const QJsonValue &f : arrayAt(o, QStringLiteral("fights"))) {
            if (!f.isObject())
                continue;
            const QJsonObject fo = f.toObject();
            UfcFight fight;
            fight.weightClass = trimmed(fo.value(QStringLiteral("weight_class")));
            fight.red = ufcFighter(fo.value(QStringLiteral("red")));
            fight.blue = ufcFighter(fo.value(QStringLiteral("blue")));
            // Both corners need a name. A label alone is not enough, and an event that loses all
            // its fights this way is still returned.
            if (!fight.red.name.isEmpty() && !fight.blue.name.isEmpty())
                event.fights.append(std::move(fight));
        }
        event.eventName = trimmed(o.value(QStringLiteral("event_name")));
        out.append(std::move(event));
    }
    return out;
}

// Exact, case-sensitive lookup. A new session kind needs an entry here as well as in the enum, or
// formula1Session drops sessions of that kind.
std::optional<Formula1SessionKind> formula1SessionKindFromWire(const QString &wire)
{
    static const std::pair<const char *, Formula1SessionKind> kinds[] = {
        {"fp1", Formula1SessionKind::practice1},       {"fp2", Formula1SessionKind::practice2},
        {"fp3", Formula1SessionKind::practice3},       {"sprint_qualifying", Formula1SessionKind::sprintQualifying},
        {"sprint", Formula1SessionKind::sprint},       {"qualifying", Formula1SessionKind::qualifying},
        {"race", Formula1SessionKind::race},
    };
    for (const auto &[text, kind] : kinds)
        if (wire == QLatin1String(text))
            return kind;
    return std::nullopt;
}

Formula1Weekend Formula1Weekend::fromJson(const QJsonObject &payload, const QString &askedCountry)
{
    Formula1Weekend w;
    w.country = parseSportsCountry(payload);
    // The country the caller asked for stands in when the payload names none.
    if (w.country.isEmpty())
        w.country = askedCountry;
    w.covered = payload.value(QStringLiteral("covered")) == QJsonValue(true);
    const QJsonValue competition = payload.value(QStringLiteral("competition"));
    if (competition.isObject())
        w.competitionName = trimmed(competition.toObject().value(QStringLiteral("name")));
    // The two are read independently, so either can be empty while the other is set.
    w.grandPrix = formula1GrandPrix(payload.value(QStringLiteral("grand_prix")));
    w.previousGrandPrix = formula1GrandPrix(payload.value(QStringLiteral("previous_grand_prix")));
    return w;
}

// Drivers and constructors stay in payload order, and a valid position is all an entry needs;
// blank names do not drop it.
Formula1Standings Formula1Standings::fromJson(const QJsonObject &payload)
{
    Formula1Standings s;
    s.round = lenientInt(payload.value(QStringLiteral("round")));
    for (const QJsonValue &d : arrayAt(payload, QStringLiteral("drivers"))) {
        if (!d.isObject())
            continue;
        const QJsonObject o = d.toObject();
        const auto position = formula1Position(o.value(QStringLiteral("position")));
        if (!position)
            continue;
        // Filled by member order of Formula1DriverStanding. Several neighbours are QString, so
        // swapping members there would still compile and put texts in the wrong fields.
        s.drivers.append({*position, trimmed(o.value(QStringLiteral("code"))), trimmed(o.value(QStringLiteral("given_name"))),
                          trimmed(o.value(QStringLiteral("family_name"))), trimmed(o.value(QStringLiteral("team"))),
                          lenientDouble(o.value(QStringLiteral("points"))), lenientInt(o.value(QStringLiteral("wins")))});
    }
    for (const QJsonValue &c : arrayAt(payload, QStringLiteral("constructors"))) {
        if (!c.isObject())
            continue;
        const QJsonObject o = c.toObject();
        const auto position = formula1Position(o.value(QStringLiteral("position")));
        if (!position)
            continue;
        // Also positional: the values must follow the member order of Formula1ConstructorStanding.
        s.constructors.append({*position, trimmed(o.value(QStringLiteral("team"))), lenientDouble(o.value(QStringLiteral("points"))),
                               lenientInt(o.value(QStringLiteral("wins")))});
    }
    return s;
}

} // namespace tavoro
