#include "sports_hub.h"

#include "core/models/title_normalization.h"
#include "app_localizations.h"
#include "match_day_labels.h"

#include <algorithm>

namespace tavoro {

namespace {

int followRank(const SportsMatch &m, const SportsFollows &follows)
{
    if (follows.teams.contains(sportsInterestKey(m.fixture.home)) || follows.teams.contains(sportsInterestKey(m.fixture.away)))
        return 0;
    if (follows.competitions.contains(sportsInterestKey(m.fixture.competition)))
        return 1;
    return 2;
}

QString signedNumber(qint64 n)
{
    return n >= 1 ? u'+' + QString::number(n) : QString::number(n);
}

} // namespace

SportsHubProgramme sportsHubProgramme(const QList<SportsMatch> &matches, const QDateTime &now, const QList<SportsMatch> &past,
                                      const QHash<QString, QList<BroadcasterFeed>> &replays, std::chrono::seconds rollover,
                                      bool allReplays)
{
    SportsHubProgramme out;
    const QDate today = matchDayKey(now, rollover);
    const auto dayOf = [&](const SportsMatch &m) -> std::optional<SportsHubDay> {
        const QDate d = matchDayKey(m.fixture.kickoff, rollover);
        if (d == today)
            return SportsHubDay::today;
        if (d > today)
            return SportsHubDay::upcoming;
        if (d == today.addDays(-1))
            return SportsHubDay::yesterday;
        return std::nullopt;
    };
    QSet<QString> seen;
    for (const SportsMatch &m : matches)
        if (const auto day = dayOf(m)) {
            seen.insert(m.fixture.id);
            out[*day].append({m, false});
        }
    QList<SportsHubLine> older;
    for (const SportsMatch &m : past) {
        if (seen.contains(m.fixture.id))
            continue;
        const auto replay = replays.constFind(m.fixture.id);
        const bool replayable = replay != replays.constEnd() && !replay->isEmpty();
        // one-competition hubs gather every recording of an earlier day under their replays tab
        if (allReplays && replayable && matchDayKey(m.fixture.kickoff, rollover) < today) {
            seen.insert(m.fixture.id);
            SportsMatch line = m;
            line.feeds = *replay;
            older.append({line, true});
            continue;
        }
        const auto day = dayOf(m);
        if (!day || *day == SportsHubDay::upcoming)
            continue;
        SportsMatch line = m;
        if (replayable)
            line.feeds = *replay;
        out[*day].append({line, replayable});
    }
    for (auto &lines : out)
        std::stable_sort(lines.begin(), lines.end(),
                         [](const SportsHubLine &a, const SportsHubLine &b) { return a.match.fixture.kickoff < b.match.fixture.kickoff; });
    if (!older.isEmpty()) {
        std::stable_sort(older.begin(), older.end(),
                         [](const SportsHubLine &a, const SportsHubLine &b) { return a.match.fixture.kickoff > b.match.fixture.kickoff; });
        out[SportsHubDay::replays] = older;
    }
    return out;
}

SportsHubDay sportsHubInitialDay(const SportsHubProgramme &programme, bool forced)
{
    if (forced)
        return SportsHubDay::today;
    for (const SportsHubDay d : {SportsHubDay::today, SportsHubDay::upcoming, SportsHubDay::yesterday, SportsHubDay::replays})
        if (!programme.value(d).isEmpty())
            return d;
    return SportsHubDay::today;
}

QList<SportsMatch> sportsHubFeatured(const QList<SportsCompetitionEntry> &entries, const SportsFollows &follows,
                                     const QList<SportsMatch> &matches, const QDateTime &now,
                                     const std::function<qint64(const SportsMatch &)> &pointsOf)
{
    struct Ranked {
        const SportsMatch *match;
        bool live;
        int follow;
        int entry;
        qint64 points;
    };
    QList<Ranked> ranked;
    for (const SportsMatch &m : matches) {
        const bool live = m.fixture.isLiveAt(now);
        if (!live && !m.fixture.isUpcomingAt(now))
            continue;
        int entry = int(entries.size());
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].name == m.fixture.competition.trimmed()) {
                entry = i;
                break;
            }
        ranked.append({&m, live, followRank(m, follows), entry, pointsOf ? pointsOf(m) : 0});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.live != b.live)
            return a.live;
        if (a.follow != b.follow)
            return a.follow < b.follow;
        if (a.entry != b.entry)
            return a.entry < b.entry;
        if (a.match->fixture.kickoff != b.match->fixture.kickoff)
            return a.match->fixture.kickoff < b.match->fixture.kickoff;
        if (a.points != b.points)
            return a.points > b.points;
        return a.match->fixture.id < b.match->fixture.id;
    });
    QList<SportsMatch> out;
    for (const Ranked &r : ranked)
        out.append(*r.match);
    return out;
}

std::optional<SportsCompetitionEntry> sportsHubFollowedCompetition(const QList<SportsCompetitionEntry> &entries,
                                                                    const SportsFollows &follows, const QList<SportsMatch> &matches)
{
    QList<std::pair<QString, double>> teams;
    for (const QString &t : follows.teams)
        teams.append({t, follows.teamWeights.value(t)});
    std::sort(teams.begin(), teams.end(), [](const auto &a, const auto &b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    for (const auto &[team, weight] : teams) {
        Q_UNUSED(weight);
        for (const SportsMatch &m : matches) {
            if (sportsInterestKey(m.fixture.home) != team && sportsInterestKey(m.fixture.away) != team)
                continue;
            for (const SportsCompetitionEntry &e : entries)
                if (e.name == m.fixture.competition.trimmed() && !e.code.isEmpty())
                    return e;
        }
    }
    return std::nullopt;
}

bool sportsHubSameTeam(const QString &a, const QString &b)
{
    const QString x = normalizeForComparison(a).trimmed();
    const QString y = normalizeForComparison(b).trimmed();
    if (x.isEmpty() || y.isEmpty())
        return false;
    if (x == y)
        return true;
    // "Arsenal" and "Arsenal FC": the shorter name, whole words, inside the longer
    const QString &shorter = x.size() <= y.size() ? x : y;
    const QString &longer = x.size() <= y.size() ? y : x;
    return shorter.size() >= 4 && (u' ' + longer + u' ').contains(u' ' + shorter + u' ');
}

bool footballHubRowIsTeam(const StandingsRow &row, const QString &team)
{
    return sportsHubSameTeam(row.team, team);
}

std::optional<StandingsRow> footballHubTeamRow(const SportsStandings &standings, const QString &team)
{
    for (const StandingsGroup &g : standings.groups)
        for (const StandingsRow &r : g.rows)
            if (footballHubRowIsTeam(r, team))
                return r;
    return std::nullopt;
}

std::optional<QString> footballHubNote(const AppLocalizations &messages, const std::optional<SportsStandings> &standings,
                                       const QString &team)
{
    if (!standings)
        return std::nullopt;
    const auto row = footballHubTeamRow(*standings, team);
    if (!row)
        return std::nullopt;
    return messages.sportsHubRankPoints(row->position, row->points);
}

qint64 footballHubMatchPoints(const std::optional<SportsStandings> &standings, const QString &home, const QString &away)
{
    if (!standings)
        return 0;
    const auto h = footballHubTeamRow(*standings, home);
    const auto a = footballHubTeamRow(*standings, away);
    return (h ? h->points : 0) + (a ? a->points : 0);
}

SportsHubTable footballHubTable(const QString &emblem, const QSet<QString> &followedTeams, const AppLocalizations &messages,
                                const QString &competition, const SportsStandings &standings)
{
    const QList<SportsHubColumn> columns = {
        {messages.sportsStandingsPlayed(), {22, 24, 30}, false},       {messages.sportsStandingsWon(), {0, 24, 30}, false},
        {messages.sportsStandingsDrawn(), {0, 24, 30}, false},         {messages.sportsStandingsLost(), {0, 24, 30}, false},
        {messages.sportsStandingsGoalDifference(), {32, 34, 42}, false}, {messages.sportsStandingsPoints(), {28, 30, 38}, true},
    };
    SportsHubTable table;
    table.title = messages.sportsStandings();
    table.key = competition;
    table.label = competition;
    table.emblem = emblem;
    if (standings.latestRound() >= 1)
        table.subtitle = messages.sportsStandingsMatchday(standings.latestRound());
    qint64 rows = 0;
    for (const StandingsGroup &g : standings.groups) {
        SportsHubTableGroup group{g.name.isEmpty() ? QString() : messages.sportsStandingsGroup(g.name), columns, {}};
        for (const StandingsRow &r : g.rows) {
            bool followed = false;
            for (const QString &t : followedTeams)
                followed = followed || footballHubRowIsTeam(r, t);
            group.rows.append({QString::number(r.position), r.crest, r.shortName.isEmpty() ? r.team : r.shortName,
                               {QString::number(r.played), QString::number(r.won), QString::number(r.drawn), QString::number(r.lost),
                                signedNumber(r.goalDifference), QString::number(r.points)},
                               followed,
                               std::nullopt});
            ++rows;
        }
        table.groups.append(std::move(group));
    }
    table.footer = messages.sportsHubFullStandings(rows);
    return table;
}

} // namespace tavoro
