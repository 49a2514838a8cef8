// What the Formula 1 screen shows of a grand prix weekend: each session as a fixture of its own
// (so the shared matching finds its channels), the sessions by start with their names, the
// featured session, the weekend's heading and dates, the championship table and why the screen
// is empty. Pure.
#pragma once

#include "sports_hub.h"
#include "sports_match.h"
#include "sports_replays.h"
#include "sports_standings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

class AppLocalizations;

struct Formula1SessionMatch {
    Formula1Session session;
    SportsMatch match;
    QString grandPrixName;
};

// The weekend as the backend gave it for the first market that covers it (or the first answer).
struct Formula1WeekendAnswer {
    bool answered{false};
    // The weekend of a country that is none of the playlist's markets.
    bool borrowed{false};
    QString country;
    std::optional<Formula1Weekend> weekend;
};

enum class Formula1EmptyReason { loading, unavailable, notCovered, seasonOver, playlistGap };

QString formula1SessionLabel(const AppLocalizations &messages, Formula1SessionKind kind);
// One fixture per session, id the session's, competition the weekend's ("Formula 1" without one).
QList<SportsFixture> formula1SessionFixtures(const Formula1Weekend &weekend, const Formula1GrandPrix &grandPrix);
// The matches found back on their sessions, in the matches' order.
QList<Formula1SessionMatch> formula1SessionMatches(const Formula1GrandPrix &grandPrix, const QList<SportsMatch> &matches);
// Session matches with their match replaced by the one of the same fixture id in `guided`.
QList<Formula1SessionMatch> formula1WithGuided(const QList<Formula1SessionMatch> &sessions, const QList<SportsMatch> &guided);

// Current sessions then the previous weekend's, each by start; an ended session only with a replay.
QList<SportsHubLine> formula1HubLines(const AppLocalizations &messages, const QDateTime &now,
                                      const QList<Formula1SessionMatch> &previous, const QHash<QString, SportsReplay> &replays,
                                      const QList<Formula1SessionMatch> &current,
                                      const std::optional<Formula1GrandPrix> &previousGrandPrix = std::nullopt);
struct Formula1Feature {
    SportsMatch match;
    QString title;   // the grand prix
    QString kicker;  // "Round 2 · Shanghai International Circuit"
    QString session; // "Race"
    QString label;   // "Chinese Grand Prix (Race)"
};
// The live session, else the next to start; none once all have ended.
std::optional<Formula1Feature> formula1HubFeature(const Formula1GrandPrix &grandPrix, const AppLocalizations &messages,
                                                  const QDateTime &now, const QList<Formula1SessionMatch> &current);
QString formula1HubKicker(const AppLocalizations &messages, const Formula1GrandPrix &grandPrix);
// "This weekend" from six days before the first session; else the shown grand prix's name.
QString formula1ProgrammeTitle(const AppLocalizations &messages, const Formula1WeekendAnswer &answer, const QDateTime &now);
// "Mar 21 – Mar 23" in the locale; none without sessions.
std::optional<QString> formula1Dates(const Formula1GrandPrix &grandPrix, const QString &localeName);
SportsHubTable formula1HubTable(const AppLocalizations &messages, const Formula1Standings &standings);
// 25 for 25.0, 12.5 for 12.5.
QString formula1Points(double points);
// The weekend answer and the session list as far as they are known.
Formula1EmptyReason formula1EmptyReason(const std::optional<Formula1WeekendAnswer> &answer, bool sessionsKnown);

} // namespace tavoro
