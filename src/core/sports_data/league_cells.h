// The cells of the leagues the backend serves on endpoints of their own (NBA, NFL, NHL, tennis,
// UFC), one family keyed by the sport: the upcoming fixtures of the playlist's first market,
// their matches with the user's channels, past matches and their replays, the league's table
// (conference standings, the ATP ranking, the UFC fight cards), why the screen is empty and
// whether the league's entry is offered. A failed fixtures request is "unavailable" and is asked
// for again after 120 s while watched; a failed table is an empty one.
#pragma once

#include "core/arrangement/section_layout.h"
#include "core/sports/sports_guide_filter.h"
#include "core/sports/sports_interests.h"
#include "core/sports/sports_match.h"
#include "core/sports/sports_replays.h"
#include "core/sports/sports_standings.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tavoro {

// NBA, NFL, NHL, tennis and UFC.
bool isLeagueSport(SportKind sport);
// The league a sports layout entry stands for (none for football, Formula 1 and cricket).
std::optional<SportKind> leagueOfEntry(SportsEntry entry);
// "_nba": the key of the league's stored entry visibility.
QString leagueEntryKey(SportKind sport);
// How a past game's recording is judged: the UFC's own rule, the team leagues' by their guide rule.
std::shared_ptr<const SportsReplayRule> leagueReplayRule(SportKind sport);
// The competition code a league's matches carry to the player ("nba"; UFC has none).
QString leagueCompetitionCode(SportKind sport);

struct LeagueFixtures {
    // The backend replied for the asked country, whatever the length of the list.
    bool answered{false};
    QList<SportsFixture> fixtures;
    // UFC: the events, fixtures[i] being the fixture of events[i].
    QList<UfcEvent> events;
};

enum class LeagueEmptyReason { loading, unavailable, noGame, playlistGap };
LeagueEmptyReason leagueEmptyReason(const fw::AsyncValue<LeagueFixtures> &fixtures, const fw::AsyncValue<QList<SportsMatch>> &matches);
// UFC cards still to come with at least one fight, by start.
QList<UfcEvent> ufcCardsAt(const QList<UfcEvent> &events, const QDateTime &now);

extern const fw::FutureProviderFamily<LeagueFixtures, SportKind> leagueFixturesProvider;
// The fixtures, their games joined with the live channels (before the guide) and the league's rule.
extern const fw::FutureProviderFamily<SportsGuideInput, SportKind> leagueGuideInputProvider;
// The fixtures joined with the live channels, by kick-off; fixtures without a channel are left out.
extern const fw::FutureProviderFamily<QList<SportsMatch>, SportKind> leagueMatchesProvider;
extern const fw::FutureProviderFamily<QList<SportsMatch>, SportKind> leaguePastMatchesProvider;
extern const fw::FutureProviderFamily<QHash<QString, SportsReplay>, SportKind> leagueReplaysProvider;
extern const fw::ProviderFamily<LeagueEmptyReason, SportKind> leagueEmptyReasonProvider;
extern const fw::ProviderFamily<bool, SportKind> leagueEntryVisibleProvider;

extern const fw::FutureProvider<NbaStandings> nbaStandingsProvider;
extern const fw::FutureProvider<NflStandings> nflStandingsProvider;
extern const fw::FutureProvider<NhlStandings> nhlStandingsProvider;
extern const fw::FutureProvider<QList<TennisRankingRow>> tennisRankingsProvider;
extern const fw::Provider<QList<UfcEvent>> ufcCardsProvider;

// The retry of a league's empty state.
void retryLeagueData(fw::ProviderContainer &container, SportKind sport);

} // namespace tavoro
