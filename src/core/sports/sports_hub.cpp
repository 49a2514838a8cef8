/*
 * Works out what a sports hub screen shows from lists of matches, the viewer's follows and a
 * football table, without keeping state between calls. One part sorts matches into day tabs and
 * picks the tab to open; another ranks the featured matches and finds the competition whose table
 * to show. Both take the current time as an argument where they need it, so the same input gives
 * the same split. The football part finds teams in the standings and builds the table from them.
 * There, names from different sources are matched through sportsHubSameTeam, while the ranking
 * parts compare plain interest keys.
 */
#include "sports_hub.h"

#include "competition_channel_index.h"
#include "core/models/title_normalization.h"
#include "app_localizations.h"
#include "match_day_labels.h"
#include "sports_folded_text.h"

#include <algorithm>

namespace tavoro {

namespace {

// Lower ranks come first in sportsHubFeatured: 0 for a followed side, 1 for a followed
// competition, 2 for neither. The team test runs first, so a match that satisfies both gets 0.
int followRank(const SportsMatch &m, const SportsFollows &follows)
{
    if (follows.teams.contains(sportsInterestKey(m.fixture.home)) || follows.teams.contains(sportsInterestKey(m.fixture.away)))
        return 0;
    if (follows.competitions.contains(sportsInterestKey(m.fixture.competition)))
        return 1;
    return 2;
}

// Only gains take a sign of their own: 3 becomes "+3", 0 stays "0" and -2 already carries its
// minus.
QString signedNumber(qint64 n)
{
    return n >= 1 ? u'+' + QString::number(n) : QString::number(n);
}

// Words that make another side of the same club: its women's, youth or reserve team, each read
// as its kind ("W" and "Women" are the same side).
std::optional<QString> sideMarker(const QString &word)
{
    // The words are compared as they stand, so the caller must pass one word already folded to
    // lower case without accents.
    static const QSet<QString> kWomen = {
        QStringLiteral("w"),        QStringLiteral("women"),    QStringLiteral("womens"),    QStringLiteral("ladies"),
        QStringLiteral("fem"),      QStringLiteral("femmes"),   QStringLiteral("feminin"),   QStringLiteral("feminine"),
        QStringLiteral("feminines"), QStringLiteral("femenino"), QStringLiteral("feminino"), QStringLiteral("femminile"),
        QStringLiteral("femeni"),   QStringLiteral("frauen"),   QStringLiteral("damen"),     QStringLiteral("dames"),
        QStringLiteral("kadin"),
    };
    static const QSet<QString> kYouth = {QStringLiteral("youth"), QStringLiteral("juniors"), QStringLiteral("jugend"),
                                         QStringLiteral("primavera"), QStringLiteral("juvenil")};
    static const QSet<QString> kReserve = {QStringLiteral("reserves"), QStringLiteral("reserve"), QStringLiteral("ii"),
                                           QStringLiteral("b")};
    if (kWomen.contains(word))
        return QStringLiteral("women");
    if (kYouth.contains(word))
        return QStringLiteral("youth");
    if (kReserve.contains(word))
        return QStringLiteral("reserve");
    // U19, U21, U23
    if (word.size() == 3 && word[0] == u'u' && word[1].isDigit() && word[2].isDigit())
        return word;
    return std::nullopt;
}

// The side markers of a name and its significant words, both as sorted sets.
struct TeamIdentity {
    QStringList markers;
    QStringList words;
};

// Both lists come from the same folded name: the first loop collects markers from every word, the
// second keeps the significant words that are not markers. "Arsenal Ladies" thus has the marker
// "women", and "ladies" does not count among its words.
TeamIdentity teamIdentity(const QString &name)
{
    // The lists are sorted and freed of duplicates at the end, so that plain list equality
    // compares them as sets, whatever the word order in the name.
    TeamIdentity id;
    // accents folded first: "Atlético" and "Atletico" are one word
    const QString folded = sportsFoldedKey(name);
    const QStringList parts = folded.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // A spelled-out age group takes two words: "Under 21" becomes the marker "u21", the same
        // one that "U21" gives, and the index moves past the number.
        if (const std::optional<QString> marker = sideMarker(parts[i]))
            id.markers.append(*marker);
        // "Sub 20", "Under 21"
        else if ((parts[i] == QLatin1String("sub") || parts[i] == QLatin1String("under")) && i + 1 < parts.size() &&
                 parts[i + 1].size() == 2 && parts[i + 1][0].isDigit() && parts[i + 1][1].isDigit())
            id.markers.append(u'u' + parts[++i]);
    }
    for (const QString &padded : significantTeamWords(folded))
        if (const QString w = padded.trimmed(); !sideMarker(w))
            id.words.append(w);
    for (QStringList *l : {&id.markers, &id.words}) {
        l->sort();
        l->removeDuplicates();
    }
    return id;
}

} // namespace

SportsHubProgramme sportsHubProgramme(const QList<SportsMatch> &matches, const QDateTime &now, const QList<SportsMatch> &past,
                                      const QHash<QString, QList<BroadcasterFeed>> &replays, std::chrono::seconds rollover,
                                      bool allReplays)
{
    // Days are compared as day keys under the rollover, not as calendar dates of the raw times,
    // and each kick-off below must use the same rollover for the comparison to hold.
    const QDate today = matchDayKey(now, rollover);
    const QDate yesterday = today.addDays(-1);
    QList<SportsHubLine> live, laterToday, todayReplays, yesterdays, upcoming, older;
    QSet<QString> seen;
    const auto place = [&](const SportsMatch &m) {
        if (seen.contains(m.fixture.id))
            return;
        // The id is marked before it is known whether the match gets a line. Since `matches` is
        // placed before `past`, an ended match dropped from the first list is not taken up again
        // from the second.
        seen.insert(m.fixture.id);
        const QDate day = matchDayKey(m.fixture.kickoff, rollover);
        // The live test comes before any look at the day, so a match that began under yesterday's
        // key and is still on is listed today.
        if (m.fixture.isLiveAt(now)) {
            live.append({.match = m, .live = true});
            return;
        }
        if (m.fixture.isUpcomingAt(now)) {
            // A later day key guarantees that sportsHubAhead returns a value here, because both
            // use the same now and rollover.
            if (day > today)
                upcoming.append({.match = m, .ahead = sportsHubAhead(m.fixture.kickoff, now, rollover)});
            else
                laterToday.append({.match = m});
            return;
        }
        // an ended match is listed only for its recording
        const auto replay = replays.constFind(m.fixture.id);
        if (replay == replays.constEnd() || replay->isEmpty())
            return;
        SportsMatch recorded = m;
        recorded.feeds = *replay;
        SportsHubLine line{.match = recorded, .replay = true, .replayFeeds = *replay};
        // Counts the days back from today: 0 for today, 1 for yesterday, 3 for three days ago.
        const int back = int(day.daysTo(today));
        // With allReplays this branch also takes yesterday's recordings, so the yesterday list
        // stays empty. Without it, a recording older than yesterday matches no branch and is
        // dropped.
        if (allReplays && back >= 1) {
            line.ahead = SportsHubAhead{day, -back};
            older.append(line);
        } else if (day == today) {
            todayReplays.append(line);
        } else if (day == yesterday) {
            yesterdays.append(line);
        }
    };
    for (const SportsMatch &m : matches)
        place(m);
    for (const SportsMatch &m : past)
        place(m);
    // The sorts are stable, so matches with the same kick-off keep the order in which they were
    // listed.
    const auto earliestFirst = [](const SportsHubLine &a, const SportsHubLine &b) { return a.match.fixture.kickoff < b.match.fixture.kickoff; };
    for (QList<SportsHubLine> *group : {&live, &laterToday, &todayReplays, &yesterdays, &upcoming})
        std::stable_sort(group->begin(), group->end(), earliestFirst);
    std::stable_sort(older.begin(), older.end(),
                     [](const SportsHubLine &a, const SportsHubLine &b) { return a.match.fixture.kickoff > b.match.fixture.kickoff; });
    SportsHubProgramme out;
    out[SportsHubDay::replays] = older;
    out[SportsHubDay::yesterday] = yesterdays;
    // The three groups are joined after sorting and not sorted again: a live match from 20:00
    // stands before a replay from 15:00.
    out[SportsHubDay::today] = live + laterToday + todayReplays;
    out[SportsHubDay::upcoming] = upcoming;
    return out;
}

SportsHubDay sportsHubInitialDay(const SportsHubProgramme &programme, bool forced)
{
    if (forced)
        return SportsHubDay::today;
    // This order is one of preference and differs from the order of the tabs. A day absent from
    // the map reads as an empty list, and when nothing has lines the answer is today.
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
        // Points into the caller's list, which is not changed while the ranking exists; the
        // matches are copied only once the order is known.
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
        // A competition without an entry keeps this value, one past the last index, and so sorts
        // behind all the listed ones.
        int entry = int(entries.size());
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].name == m.fixture.competition.trimmed()) {
                entry = i;
                break;
            }
        // Points are worked out once per match here rather than in the comparison, which runs many
        // times. Without a function each match has 0, and the points step decides nothing.
        ranked.append({&m, live, followRank(m, follows), entry, pointsOf ? pointsOf(m) : 0});
    }
    // Each step counts only when those before it tie. A live match nobody follows therefore
    // precedes an upcoming one of a followed team, and points matter only between matches with the
    // same kick-off.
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
        // The id settles full ties, so the order does not depend on how the input was listed.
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
    // A followed team without a weight counts as 0 and comes after those with a positive one.
    for (const QString &t : follows.teams)
        teams.append({t, follows.teamWeights.value(t)});
    // A set has no fixed order, so equal weights are settled by key; otherwise the chosen
    // competition could change between runs.
    std::sort(teams.begin(), teams.end(), [](const auto &a, const auto &b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    // Weight goes before match order: all the matches of the heaviest team are tried before the
    // next team. A match whose competition has no entry, or one without a code, is passed over and
    // the search goes on.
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
    // Two blank names would give equal keys below, so a blank one is ruled out first and is never
    // the same team as anything.
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    // Equal keys settle the answer without splitting the names. This is also the only way for a
    // name with no significant words to match, since the word comparison refuses an empty list.
    if (sportsInterestKey(a) == sportsInterestKey(b) || normalizeForComparison(a) == normalizeForComparison(b))
        return true;
    // A name inside another is not enough: "Milan" is not "Inter Milan", nor "Manchester United"
    // its women's side. The same significant words ("FC", "AC", numbers and generic club words
    // aside) and the same women's or youth markers make the same team.
    const TeamIdentity x = teamIdentity(a);
    const TeamIdentity y = teamIdentity(b);
    // Both lists must be equal, not merely contained in one another. "Arsenal W" and "Arsenal
    // Ladies" agree on the word "arsenal" and the marker "women"; plain "Arsenal" has no marker
    // and is another team.
    return !x.words.isEmpty() && x.words == y.words && x.markers == y.markers;
}

bool sportsHubFollowed(const QSet<QString> &followedTeams, const QString &name)
{
    // A lookup in the set would find only exact keys, so each followed key is compared as if it
    // were a name. The cost grows with the number of followed teams for every name asked about.
    return std::any_of(followedTeams.begin(), followedTeams.end(), [&name](const QString &k) { return sportsHubSameTeam(name, k); });
}

QString sportsHubDayName(SportsHubDay day)
{
    switch (day) {
    case SportsHubDay::replays: return QStringLiteral("SportsHubDay.replays");
    case SportsHubDay::yesterday: return QStringLiteral("SportsHubDay.yesterday");
    case SportsHubDay::today: return QStringLiteral("SportsHubDay.today");
    case SportsHubDay::upcoming: return QStringLiteral("SportsHubDay.upcoming");
    }
    return {};
}

std::optional<SportsHubAhead> sportsHubAhead(const QDateTime &kickoff, const QDateTime &now, std::chrono::seconds rollover)
{
    const QDate day = matchDayKey(kickoff, rollover);
    // Counts day keys, not elapsed hours: a kick-off two hours away gives 1 when it falls under
    // the next key, and nothing when it falls under today's.
    const int n = int(matchDayKey(now, rollover).daysTo(day));
    if (n < 1)
        return std::nullopt;
    return SportsHubAhead{day, n};
}

bool SportsHubTableGroup::showPositions() const
{
    return std::any_of(rows.begin(), rows.end(), [](const SportsHubTableRow &r) { return !r.position.isEmpty(); });
}

bool SportsHubTableGroup::showMarks() const
{
    return std::any_of(rows.begin(), rows.end(), [](const SportsHubTableRow &r) { return r.marked(); });
}

bool SportsHubTable::isEmpty() const
{
    // A table without groups counts as empty, and so does one whose groups all lack rows.
    return std::all_of(groups.begin(), groups.end(), [](const SportsHubTableGroup &g) { return g.rows.isEmpty(); });
}

int SportsHubTable::initialGroup() const
{
    for (qsizetype i = 0; i < groups.size(); ++i)
        for (const SportsHubTableRow &r : groups[i].rows)
            if (r.followed)
                return int(i);
    return 0;
}

std::optional<QString> SportsHubTable::note() const
{
    QStringList parts;
    // A part that is set but empty is skipped like a missing one, so no stray separator appears:
    // "Premier League" and "MD12" give "Premier League · MD12", and either alone stands without
    // the dot.
    for (const std::optional<QString> &p : {subtitle, caption})
        if (p && !p->isEmpty())
            parts << *p;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

bool footballHubRowIsTeam(const StandingsRow &row, const QString &team)
{
    // Compares the full team name, although footballHubTable may show the short one as the label.
    return sportsHubSameTeam(row.team, team);
}

std::optional<StandingsRow> footballHubTeamRow(const SportsStandings &standings, const QString &team)
{
    // Groups are searched in order and the first matching row wins, so a team listed in several
    // groups is reported from the earliest.
    for (const StandingsGroup &g : standings.groups)
        for (const StandingsRow &r : g.rows)
            if (footballHubRowIsTeam(r, team))
                return r;
    return std::nullopt;
}

std::optional<QString> footballHubNote(const AppLocalizations &messages, const std::optional<SportsStandings> &standings,
                                       const QString &team)
{
    // No standings and a team missing from them both give no note, so the caller cannot tell the
    // two apart.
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
    // A side not found adds 0 rather than voiding the sum: 40 points against an unknown team make
    // 40.
    return (h ? h->points : 0) + (a ? a->points : 0);
}

SportsHubTable footballHubTable(const QString &emblem, const QSet<QString> &followedTeams, const AppLocalizations &messages,
                                const QString &competition, const SportsStandings &standings)
{
    // The order here must match the order of `values` in each row below, as the two are paired by
    // position. The zero widths hide won, drawn and lost on a television, yet the rows still carry
    // all six values.
    const QList<SportsHubColumn> columns = {
        {messages.sportsStandingsPlayed(), 22, 24, 30, false},        {messages.sportsStandingsWon(), 0, 24, 30, false},
        {messages.sportsStandingsDrawn(), 0, 24, 30, false},          {messages.sportsStandingsLost(), 0, 24, 30, false},
        {messages.sportsStandingsGoalDifference(), 32, 34, 42, false}, {messages.sportsStandingsPoints(), 28, 30, 38, true},
    };
    SportsHubTable table;
    table.title = messages.sportsStandings();
    table.subtitle = competition;
    table.competition = competition;
    table.emblemUrl = emblem;
    // Below round 1 the caption stays unset, and note() then gives the competition alone.
    if (standings.latestRound() >= 1)
        table.caption = messages.sportsStandingsMatchday(standings.latestRound());
    qint64 rows = 0;
    for (const StandingsGroup &g : standings.groups) {
        // Each group gets its own copy of the columns. An unnamed group keeps an empty title
        // instead of a label built around an empty name.
        SportsHubTableGroup group{g.name.isEmpty() ? QString() : messages.sportsStandingsGroup(g.name), columns, {}};
        for (const StandingsRow &r : g.rows) {
            // The label prefers the short name, but the followed test uses the full one, so a
            // shortened label does not affect which rows stand out.
            group.rows.append({.position = QString::number(r.position),
                               .crestUrl = r.crest,
                               .label = r.shortName.isEmpty() ? r.team : r.shortName,
                               .values = {QString::number(r.played), QString::number(r.won), QString::number(r.drawn),
                                          QString::number(r.lost), signedNumber(r.goalDifference), QString::number(r.points)},
                               .followed = sportsHubFollowed(followedTeams, r.team)});
            ++rows;
        }
        table.groups.append(std::move(group));
    }
    // Set after the loop because it needs the total over all groups: 8 groups of 4 rows pass 32.
    table.footerLabel = messages.sportsHubFullStandings(rows);
    return table;
}

} // namespace tavoro
