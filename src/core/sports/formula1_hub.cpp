/*
 * Carries a grand prix's sessions through the shared match types and back: sessions become
 * fixtures, and the matches made from those fixtures are paired with their sessions again by id.
 * The paired list then feeds the hub lines and the featured session, which both count a session as
 * live from its kickoff up to, but not including, its end. The heading, dates, standings table and
 * empty reason are worked out from the weekend and standings data directly. Nothing is stored
 * between calls, and the current time comes from the caller.
 */
#include "formula1_hub.h"

#include "app_localizations.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

// Six days in seconds (6 × 86400). The comparison is strict, so exactly six days before the first
// session is still too early.
constexpr qint64 kThisWeekendSecs = 518400;

// Builds the lines of one weekend. Each line is paired with its kickoff for sorting, and the
// kickoff is dropped again once the order is settled.
QList<SportsHubLine> sessionLines(const AppLocalizations &messages, const QDateTime &now, const QList<Formula1SessionMatch> &sessions,
                                  const QHash<QString, SportsReplay> &replays, const QString &section)
{
    QList<std::pair<QDateTime, SportsHubLine>> lines;
    const QDateTime utc = now.toUTC();
    for (const Formula1SessionMatch &s : sessions) {
        const SportsFixture &f = s.match.fixture;
        // For a session from 14:00 to 16:00, 14:00 is already live and 16:00 is already ended, so
        // a session is in exactly one of the states upcoming, live and ended.
        const bool live = !(utc < f.kickoff) && utc < f.end();
        const bool ended = !live && !(utc < f.kickoff);
        // An ended session has nothing to open without a replay under its fixture id, so it gets
        // no line.
        if (ended && !replays.contains(f.id))
            continue;
        const QString title = formula1SessionLabel(messages, s.session.kind);
        lines.append({f.kickoff, SportsHubLine{s.match, ended, title, s.grandPrixName + QStringLiteral(" (") + title + u')', section}});
    }
    // The stable sort keeps sessions with the same kickoff in the order they came in, so lines
    // don't swap places between rebuilds.
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<SportsHubLine> out;
    for (auto &l : lines)
        out.append(std::move(l.second));
    return out;
}

} // namespace

QString formula1SessionLabel(const AppLocalizations &messages, Formula1SessionKind kind)
{
    switch (kind) {
    case Formula1SessionKind::practice1: return messages.formula1Practice(1);
    case Formula1SessionKind::practice2: return messages.formula1Practice(2);
    case Formula1SessionKind::practice3: return messages.formula1Practice(3);
    case Formula1SessionKind::sprintQualifying: return messages.formula1SprintQualifying();
    case Formula1SessionKind::sprint: return messages.formula1Sprint();
    case Formula1SessionKind::qualifying: return messages.formula1Qualifying();
    case Formula1SessionKind::race: return messages.formula1Race();
    }
    // Reached only by a value outside the cases above. The switch has no default, which lets
    // compiler warnings point at a newly added kind.
    return {};
}

QList<SportsFixture> formula1SessionFixtures(const Formula1Weekend &weekend, const Formula1GrandPrix &grandPrix)
{
    const QString competition = weekend.competitionName.trimmed().isEmpty() ? QStringLiteral("Formula 1") : weekend.competitionName;
    QList<SportsFixture> out;
    for (const Formula1Session &s : grandPrix.sessions) {
        // The session id becomes the fixture id, which is the link formula1SessionMatches uses to
        // find the session again. Home and away are not set, as a session has no two sides.
        SportsFixture f;
        f.id = s.id;
        f.competition = competition;
        f.kickoff = s.startsAt;
        f.endsAt = s.endsAt;
        f.broadcasters = s.broadcasters;
        out.append(std::move(f));
    }
    return out;
}

QList<Formula1SessionMatch> formula1SessionMatches(const Formula1GrandPrix &grandPrix, const QList<SportsMatch> &matches)
{
    // Indexed by id so that each match finds its session in one lookup. Matches with an id outside
    // this grand prix are skipped, and sessions without a match don't appear in the result.
    QHash<QString, Formula1Session> byId;
    for (const Formula1Session &s : grandPrix.sessions)
        byId.insert(s.id, s);
    QList<Formula1SessionMatch> out;
    for (const SportsMatch &m : matches)
        if (const auto it = byId.constFind(m.fixture.id); it != byId.constEnd())
            out.append({*it, m, grandPrix.name});
    return out;
}

QList<Formula1SessionMatch> formula1WithGuided(const QList<Formula1SessionMatch> &sessions, const QList<SportsMatch> &guided)
{
    QHash<QString, SportsMatch> byId;
    for (const SportsMatch &m : guided)
        byId.insert(m.fixture.id, m);
    QList<Formula1SessionMatch> out = sessions;
    // Only the match is replaced; the session and grand prix name stay. A session with no
    // counterpart in guided keeps the match it had, so the list keeps its length and order.
    for (Formula1SessionMatch &s : out)
        if (const auto it = byId.constFind(s.match.fixture.id); it != byId.constEnd())
            s.match = *it;
    return out;
}

QList<SportsHubLine> formula1HubLines(const AppLocalizations &messages, const QDateTime &now, const QList<Formula1SessionMatch> &previous,
                                      const QHash<QString, SportsReplay> &replays, const QList<Formula1SessionMatch> &current,
                                      const std::optional<Formula1GrandPrix> &previousGrandPrix)
{
    // the previous weekend's sessions are grouped under its name when a current weekend leads
    const QString previousSection = previousGrandPrix ? previousGrandPrix->name : QString();
    // The two weekends are sorted separately and then joined. One sort over both would put the
    // previous weekend first, since its sessions start earlier.
    return sessionLines(messages, now, current, replays, QString()) + sessionLines(messages, now, previous, replays, previousSection);
}

QString formula1HubKicker(const AppLocalizations &messages, const Formula1GrandPrix &grandPrix)
{
    QStringList parts;
    // A round of zero or less is treated as unknown and left out.
    if (grandPrix.round > 0)
        parts << messages.formula1Round(grandPrix.round);
    if (!grandPrix.circuit.isEmpty())
        parts << grandPrix.circuit;
    // The locality is dropped when the circuit's name already contains it: "Shanghai International
    // Circuit" with "Shanghai" shows the circuit alone. With an empty circuit the locality is
    // still shown.
    if (!grandPrix.locality.isEmpty() && !grandPrix.circuit.contains(grandPrix.locality))
        parts << grandPrix.locality;
    return parts.join(QStringLiteral(" · "));
}

std::optional<Formula1Feature> formula1HubFeature(const Formula1GrandPrix &grandPrix, const AppLocalizations &messages,
                                                  const QDateTime &now, const QList<Formula1SessionMatch> &current)
{
    const QDateTime utc = now.toUTC();
    // Points into current, which outlives this call's use of it; the match is copied into the
    // returned feature.
    const Formula1SessionMatch *chosen = nullptr;
    for (const Formula1SessionMatch &s : current) {
        const SportsFixture &f = s.match.fixture;
        // A live session ends the search at once, replacing an upcoming one picked earlier in the
        // loop.
        if (!(utc < f.kickoff) && utc < f.end()) {
            chosen = &s;
            break;
        }
        // Keeps the first upcoming session in list order, so the list is expected in order of
        // start.
        if (!chosen && utc < f.kickoff)
            chosen = &s;
    }
    if (!chosen)
        return std::nullopt;
    const QString session = formula1SessionLabel(messages, chosen->session.kind);
    return Formula1Feature{chosen->match, grandPrix.name, formula1HubKicker(messages, grandPrix), session,
                           chosen->grandPrixName + QStringLiteral(" (") + session + u')'};
}

QString formula1ProgrammeTitle(const AppLocalizations &messages, const Formula1WeekendAnswer &answer, const QDateTime &now)
{
    // Past this test at least one of the two grands prix exists, which the last line relies on
    // when it falls back to the previous one.
    if (!answer.weekend || (!answer.weekend->grandPrix && !answer.weekend->previousGrandPrix))
        return messages.formula1();
    if (const auto &gp = answer.weekend->grandPrix; gp && !gp->sessions.isEmpty()) {
        const QDateTime first = gp->sessions.front().startsAt;
        // Five days ahead is 432000 seconds and gives "this weekend"; seven days ahead is 604800
        // and gives the name. After the first session has started the difference is negative, so
        // the heading stays on "this weekend".
        if (now.toUTC().secsTo(first) < kThisWeekendSecs)
            return messages.sportsHubThisWeekend();
    }
    return answer.weekend->grandPrix ? answer.weekend->grandPrix->name : answer.weekend->previousGrandPrix->name;
}

std::optional<QString> formula1Dates(const Formula1GrandPrix &grandPrix, const QString &localeName)
{
    if (grandPrix.sessions.isEmpty())
        return std::nullopt;
    const QLocale locale(localeName);
    // the month and the day in the locale's order
    const QString pattern = locale.language() == QLocale::English && locale.territory() != QLocale::UnitedKingdom ? QStringLiteral("MMM d")
                                                                                                                    : QStringLiteral("d MMM");
    // The date is taken in the viewer's local time: a session late in the evening in UTC can fall
    // on the next day. The first and last list entries stand for the range, so the sessions must
    // be in order of start.
    const QString first = locale.toString(grandPrix.sessions.front().startsAt.toLocalTime().date(), pattern);
    const QString last = locale.toString(grandPrix.sessions.back().startsAt.toLocalTime().date(), pattern);
    // The formatted texts are compared, so a weekend held on one day shows a single date instead
    // of a range.
    return first == last ? first : first + QStringLiteral(" – ") + last;
}

QString formula1Points(double points)
{
    // Whole values go through an integer to lose the ".0"; others keep one decimal.
    return points == std::floor(points) ? QString::number(qint64(points)) : QString::number(points, 'f', 1);
}

SportsHubTable formula1HubTable(const AppLocalizations &messages, const Formula1Standings &standings)
{
    // Both groups share these columns, so their rows give wins first and points second.
    const QList<SportsHubColumn> columns = {{messages.formula1Wins(), 0, 40, 50, false},
                                            {messages.sportsStandingsPoints(), 40, 44, 56, true}};
    SportsHubTable table;
    table.title = messages.sportsStandings();
    // Rounds start at 1; a lower number leaves the table without a caption.
    if (standings.round >= 1)
        table.caption = messages.formula1Round(standings.round);
    table.competition = QStringLiteral("Formula 1");
    table.footerLabel = messages.sportsHubFullTable();
    // A championship without entries gets no group, so no empty heading is shown. With both lists
    // empty the table has no groups at all.
    if (!standings.drivers.isEmpty()) {
        SportsHubTableGroup drivers{messages.formula1Drivers(), columns, {}};
        // Trimming removes the joining space when either the given or the family name is missing.
        for (const Formula1DriverStanding &d : standings.drivers)
            drivers.rows.append({QString::number(d.position), QString(), (d.givenName + u' ' + d.familyName).trimmed(),
                                 {QString::number(d.wins), formula1Points(d.points)}, false, std::nullopt,
                                 d.team.isEmpty() ? std::nullopt : std::optional<QString>(d.team)});
        table.groups.append(std::move(drivers));
    }
    if (!standings.constructors.isEmpty()) {
        SportsHubTableGroup constructors{messages.formula1Constructors(), columns, {}};
        for (const Formula1ConstructorStanding &c : standings.constructors)
            constructors.rows.append({QString::number(c.position), QString(), c.team, {QString::number(c.wins), formula1Points(c.points)},
                                      false, std::nullopt, c.team});
        table.groups.append(std::move(constructors));
    }
    return table;
}

Formula1EmptyReason formula1EmptyReason(const std::optional<Formula1WeekendAnswer> &answer, bool sessionsKnown)
{
    // The checks run from least to most known, and each makes the next one's dereference valid.
    // The last choice looks only at the current grand prix: a weekend holding just a previous one
    // counts as season over.
    if (!answer || !sessionsKnown)
        return Formula1EmptyReason::loading;
    if (!answer->answered || !answer->weekend)
        return Formula1EmptyReason::unavailable;
    if (!answer->weekend->covered)
        return Formula1EmptyReason::notCovered;
    return answer->weekend->grandPrix ? Formula1EmptyReason::playlistGap : Formula1EmptyReason::seasonOver;
}

} // namespace tavoro
