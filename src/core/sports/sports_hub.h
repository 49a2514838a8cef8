// What a sports hub screen shows of its matches: the programme by day, the featured matches,
// the competition whose table to show, and football's standings as the hub's table. Pure.
#pragma once

#include "competition_keys.h"
#include "sports_interests.h"
#include "sports_match.h"
#include "sports_standings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tavoro {

class AppLocalizations;

enum class SportsHubDay { today, upcoming, yesterday, replays };

struct SportsHubLine {
    SportsMatch match;
    bool replay{false}; // a past match whose catch-up recording can be played
    // A session (Formula 1) rather than two sides: its name, the picker's title and the heading
    // of its group; empty for a match.
    QString title;
    QString label;
    QString section;
};
using SportsHubProgramme = QMap<SportsHubDay, QList<SportsHubLine>>;

// Current matches by their day (yesterday, today, upcoming); past matches of yesterday and today
// join those days, as replay lines when `replays` holds their fixture id. Each day by kick-off.
// With allReplays, the replays of any earlier day go to the replays day instead, latest first.
SportsHubProgramme sportsHubProgramme(const QList<SportsMatch> &matches, const QDateTime &now, const QList<SportsMatch> &past = {},
                                      const QHash<QString, QList<BroadcasterFeed>> &replays = {},
                                      std::chrono::seconds rollover = std::chrono::seconds(0), bool allReplays = false);
// Today when forced; else the first day with lines of today, upcoming, yesterday, replays.
SportsHubDay sportsHubInitialDay(const SportsHubProgramme &programme, bool forced);
// Live or upcoming matches: live first, then followed team, followed competition, the others;
// then by the competition's entry position, kick-off, points (more first) and fixture id.
QList<SportsMatch> sportsHubFeatured(const QList<SportsCompetitionEntry> &entries, const SportsFollows &follows,
                                     const QList<SportsMatch> &matches, const QDateTime &now,
                                     const std::function<qint64(const SportsMatch &)> &pointsOf = {});
// The entry (with a code) of the competition of a match played by the most followed team.
std::optional<SportsCompetitionEntry> sportsHubFollowedCompetition(const QList<SportsCompetitionEntry> &entries,
                                                                    const SportsFollows &follows, const QList<SportsMatch> &matches);
bool sportsHubSameTeam(const QString &a, const QString &b);

struct SportsHubColumn {
    QString label;
    int widths[3];
    bool emphasis{false};
};
// The other corner of a fight row (UFC).
struct SportsHubTableSide {
    QString label;
    QString crest;
};
struct SportsHubTableRow {
    QString position;
    QString crest;
    QString team;
    QStringList values;
    bool followed{false};
    std::optional<SportsHubTableSide> side;
};
struct SportsHubTableGroup {
    QString title;
    QList<SportsHubColumn> columns;
    QList<SportsHubTableRow> rows;
};
struct SportsHubTable {
    QString title;
    QString key;
    std::optional<QString> subtitle;
    QString label;
    QString emblem;
    QList<SportsHubTableGroup> groups;
    QString footer;
};

bool footballHubRowIsTeam(const StandingsRow &row, const QString &team);
std::optional<StandingsRow> footballHubTeamRow(const SportsStandings &standings, const QString &team);
std::optional<QString> footballHubNote(const AppLocalizations &messages, const std::optional<SportsStandings> &standings,
                                       const QString &team);
qint64 footballHubMatchPoints(const std::optional<SportsStandings> &standings, const QString &home, const QString &away);
SportsHubTable footballHubTable(const QString &emblem, const QSet<QString> &followedTeams, const AppLocalizations &messages,
                                const QString &competition, const SportsStandings &standings);

} // namespace tavoro
