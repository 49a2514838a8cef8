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

// The day tabs in the order the programme card lists them.
enum class SportsHubDay { replays, yesterday, today, upcoming };
// "SportsHubDay.today"
QString sportsHubDayName(SportsHubDay day);

// A later day and how many days after today it lies; an older replay's day counts back (-1).
struct SportsHubAhead {
    QDate day;
    int days{0};
    bool operator==(const SportsHubAhead &) const = default;
};

struct SportsHubLine {
    SportsMatch match;
    bool replay{false}; // a past match whose catch-up recording can be played
    // A session (Formula 1) rather than two sides: its name, the picker's title and the heading
    // of its group; empty for a match.
    QString title;
    QString label;
    QString section;
    bool live{false}; // on at the programme's now
    std::optional<SportsHubAhead> ahead;
    // The recording's channels of a replay line (also its match's feeds).
    std::optional<QList<BroadcasterFeed>> replayFeeds;
};
using SportsHubProgramme = QMap<SportsHubDay, QList<SportsHubLine>>;

// The matches, then the past ones (a fixture listed twice counts once, as first listed), by day:
// today lists the live matches, then those later today, then today's replays; upcoming the later
// days'; yesterday yesterday's replays. An ended match stays only as a replay line, when
// `replays` holds its recording; without one it is dropped. With allReplays, the replays of any
// earlier day go to the replays day instead, latest first. Each group by kick-off, earliest
// first; every day is present.
SportsHubProgramme sportsHubProgramme(const QList<SportsMatch> &matches, const QDateTime &now, const QList<SportsMatch> &past = {},
                                      const QHash<QString, QList<BroadcasterFeed>> &replays = {},
                                      std::chrono::seconds rollover = std::chrono::seconds(0), bool allReplays = false);
// The day of a kick-off after today's (day key under the rollover) and the days between; none
// for today or earlier.
std::optional<SportsHubAhead> sportsHubAhead(const QDateTime &kickoff, const QDateTime &now,
                                             std::chrono::seconds rollover = std::chrono::seconds(0));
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
// The same team under two spellings: equal interest keys, or every significant word of one name
// (4 letters or more, not a number, not a generic club word) is a whole word of the other.
// "Arsenal" is "Arsenal FC"; "Milan" is not "Inter Milan"'s short form by accident: their
// significant words differ ("inter"), so they are two teams.
bool sportsHubSameTeam(const QString &a, const QString &b);
// Some followed key is the same team as the name (the tables' followed rows).
bool sportsHubFollowed(const QSet<QString> &followedTeams, const QString &name);

// A column of a standings table: its widths on a television, a phone and the desktop (at a row
// font of 14; 0 hides it there), and whether its values stand out (points).
struct SportsHubColumn {
    QString title;
    double tvWidth{0};
    double phoneWidth{0};
    double width{0};
    bool emphasis{false};
};
// The other corner of a fight row (UFC).
struct SportsHubTableSide {
    QString label;
    QString crestUrl;
};
struct SportsHubTableRow {
    QString position; // empty for rows without a place (fight cards)
    QString crestUrl;
    QString label;
    QStringList values; // one per column; a missing one reads as empty
    bool followed{false};
    std::optional<SportsHubTableSide> side;
    // The name whose badge stands in for the crest (the Formula 1 teams), when there is one.
    std::optional<QString> mark;

    // The row draws a crest, a badge or its opponent's crest.
    bool marked() const { return !crestUrl.isEmpty() || mark.has_value() || (side && !side->crestUrl.isEmpty()); }
};
struct SportsHubTableGroup {
    QString title; // empty when the group has no name
    QList<SportsHubColumn> columns;
    QList<SportsHubTableRow> rows;

    // The place and mark cells of a group's lines show only when some row has one.
    bool showPositions() const;
    bool showMarks() const;
};
struct SportsHubTable {
    QString title;
    // The competition or event of the header note ("NFL", a card's name); none for NBA and Formula 1.
    std::optional<QString> subtitle;
    // Short text after the note: the football matchday ("MD12"), the Formula 1 round.
    std::optional<QString> caption;
    // The competition whose league mark is drawn.
    std::optional<QString> competition;
    QString emblemUrl;
    QList<SportsHubTableGroup> groups;
    QString footerLabel;
    // The footer opens the whole fight card (UFC) rather than the full standings.
    bool fullCard{false};

    bool isEmpty() const;
    // The first group holding a followed row, so the card opens on the viewer's team; 0 without one.
    int initialGroup() const;
    // The header note: the subtitle and the caption, each when present, joined by " · ".
    std::optional<QString> note() const;
};

bool footballHubRowIsTeam(const StandingsRow &row, const QString &team);
std::optional<StandingsRow> footballHubTeamRow(const SportsStandings &standings, const QString &team);
std::optional<QString> footballHubNote(const AppLocalizations &messages, const std::optional<SportsStandings> &standings,
                                       const QString &team);
qint64 footballHubMatchPoints(const std::optional<SportsStandings> &standings, const QString &home, const QString &away);
SportsHubTable footballHubTable(const QString &emblem, const QSet<QString> &followedTeams, const AppLocalizations &messages,
                                const QString &competition, const SportsStandings &standings);

} // namespace tavoro
