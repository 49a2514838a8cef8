// Answers of the backend's sports endpoints: fixtures, competitions, standings of every league,
// the tennis ranking, UFC cards and the Formula 1 weekend and standings.

#include "core/sports/sports_payloads.h"
#include "core/sports/sports_standings.h"
#include "fuzz_support.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

namespace {

// Each reader gets its own try block, so a type error in one answer does not keep the next reader
// from seeing the same object. Any other exception passes through.
template<typename Fn>
void readSportsAnswer(Fn read)
{
    try {
        read();
    } catch (const SportsPayloadTypeError &) {
        // a list key of another type fails the answer as a whole
    }
}

// One object goes to every parser, whichever endpoint it resembles, so each also meets keys and
// shapes meant for the others.
void readSportsObject(const QJsonObject &o)
{
    readSportsAnswer([&] {
        const SportsFixturesAnswer answer = parseSportsFixturesAnswer(o, QStringLiteral("fr"));
        fuzz::check(answer.country.size() == 2, "an answer always has a two-letter country");
        for (const SportsFixture &f : answer.fixtures) {
            // The time spec is checked besides validity because a kickoff in local time would be
            // valid too.
            fuzz::check(f.kickoff.isValid() && f.kickoff.timeSpec() == Qt::UTC, "a kept fixture has a kickoff in UTC");
            // A missing scope is fine, but a scope that is present and empty fails.
            for (const SportsBroadcaster &b : f.broadcasters)
                fuzz::check(!b.brand.isEmpty() && (!b.scope || !b.scope->isEmpty()), "broadcasters have a brand");
            // No crest is allowed; the prefix comparison is case-sensitive, so a kept crest must
            // start with the lower-case scheme.
            fuzz::check(f.homeCrest.isEmpty() || f.homeCrest.startsWith(QLatin1String("https://")), "crests are https");
            // The kickoff itself is the boundary instant for the live question; the answer is not
            // checked, as either may be right for the fixture's state.
            f.isLiveAt(f.kickoff);
        }
        for (const SportsCompetition &c : answer.competitions)
            fuzz::check(!c.name.isEmpty(), "competitions have a name");
    });
    readSportsAnswer([&] {
        const SportsStandings s = parseSportsStandings(o);
        // Standings without groups pass, but a group that was kept needs at least one row.
        // Positions count from 1, so a row read as 0 fails.
        for (const StandingsGroup &g : s.groups) {
            fuzz::check(!g.rows.isEmpty(), "no empty group");
            for (const StandingsRow &r : g.rows)
                fuzz::check(r.position >= 1 && !r.team.isEmpty(), "rows have a position and a team");
        }
        // This also runs when no group was kept, so it has to cope with empty standings.
        s.latestRound();
    });
    readSportsAnswer([&] { CricketStandings::fromJson(o); });
    // The results of isEmpty() here and in the next two readers are dropped: an empty table is a
    // valid outcome, and the call only has to finish.
    readSportsAnswer([&] { NbaStandings::fromJson(o).isEmpty(); });
    readSportsAnswer([&] { NflStandings::fromJson(o).isEmpty(); });
    readSportsAnswer([&] { NhlStandings::fromJson(o).isEmpty(); });
    readSportsAnswer([&] { parseTennisRankings(o); });
    readSportsAnswer([&] {
        for (const UfcEvent &e : parseUfcPayload(o))
            for (const UfcFight &f : e.fights)
                fuzz::check(!f.red.name.isEmpty() && !f.blue.name.isEmpty(), "fights have both corners");
    });
    readSportsAnswer([&] {
        // A weekend without a grand prix is accepted; sessions are checked only when there is one.
        const Formula1Weekend w = Formula1Weekend::fromJson(o, QStringLiteral("gb"));
        if (w.grandPrix)
            for (const Formula1Session &s : w.grandPrix->sessions)
                fuzz::check(!s.id.isEmpty() && s.startsAt.isValid(), "sessions have an id and a start");
    });
    readSportsAnswer([&] { Formula1Standings::fromJson(o); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Broken JSON gives a null document and a top-level array is not an object, so neither reaches
    // the parsers.
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (doc.isObject())
        readSportsObject(doc.object());
    return 0;
}
