// The cells of Formula 1 and cricket, which the backend serves on endpoints of their own but
// match to channels through the competitions' channels and broadcasters like football. Formula 1:
// the weekend of the first market that covers it, its sessions with the channels that carry
// them (current and previous weekend), read on the guide, their replays and the championship.
// Cricket: the window of the first market, its matches read on the guide, the tables by league.
// A failed fixtures request is "unavailable" and asked for again after 120 s while watched.
#pragma once

#include "core/sports/cricket_hub.h"
#include "core/sports/formula1_hub.h"
#include "core/sports/sports_guide_filter.h"
#include "core/sports/sports_replays.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>

namespace tavoro {

extern const fw::FutureProvider<Formula1WeekendAnswer> formula1WeekendProvider;
extern const fw::FutureProvider<QList<Formula1SessionMatch>> formula1SessionsProvider;
extern const fw::FutureProvider<QList<Formula1SessionMatch>> formula1PreviousSessionsProvider;
extern const fw::FutureProvider<SportsGuideInput> formula1GuideInputProvider;
// The current sessions with the guide applied.
extern const fw::FutureProvider<QList<Formula1SessionMatch>> formula1ScreenSessionsProvider;
extern const fw::FutureProvider<QHash<QString, SportsReplay>> formula1ReplaysProvider;
extern const fw::FutureProvider<Formula1Standings> formula1StandingsProvider;
extern const fw::Provider<Formula1EmptyReason> formula1EmptyReasonProvider;
extern const fw::Provider<bool> formula1EntryVisibleProvider;

struct CricketFixtures {
    bool answered{false};
    QList<SportsCompetition> competitions;
    QList<SportsFixture> fixtures;
};
extern const fw::FutureProvider<CricketFixtures> cricketFixturesProvider;
extern const fw::FutureProvider<QList<SportsMatch>> cricketMatchesProvider;
extern const fw::FutureProvider<SportsGuideInput> cricketGuideInputProvider;
extern const fw::FutureProvider<QList<SportsMatch>> cricketScreenMatchesProvider;
// The recordings of the matches that have started (a running match can be watched from the start).
extern const fw::FutureProvider<QHash<QString, SportsReplay>> cricketReplaysProvider;
// By league code; a failed table is an empty one.
extern const fw::FutureProviderFamily<CricketStandings, QString> cricketStandingsProvider;
extern const fw::Provider<CricketEmptyReason> cricketEmptyReasonProvider;
extern const fw::Provider<bool> cricketEntryVisibleProvider;

void retryFormula1Data(fw::ProviderContainer &container);
void retryCricketData(fw::ProviderContainer &container);

} // namespace tavoro
