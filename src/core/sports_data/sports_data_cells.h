// The football data cells: the viewer's language and playlist markets, the countries whose
// rights are asked for, the fixture window, its matches with the user's channels, past matches,
// standings per competition and why the screen is empty. A window that cannot be had is
// "unavailable" (never a lasting spinner) and is asked for again after 120 s while watched.
#pragma once

#include "core/sports/sports_match.h"
#include "core/sports/sports_standings.h"
#include "framework/cells.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavoro {

struct SportsFixtureWindow {
    bool answered{false};
    bool borrowed{false};
    QList<SportsCompetition> competitions;
    QString country;
    std::optional<bool> covered;
    QList<SportsFixture> fixtures;
    QString market;
    bool operator==(const SportsFixtureWindow &) const = default;
};

enum class SportsEmptyReason { loading, unavailable, notCovered, quietWindow, playlistGap };

// The first language of the profile's catalogue languages, as a bare lower-case code.
extern const fw::Provider<std::optional<QString>> sportsViewerLanguageProvider;
// Markets of the live channel list, most represented first: the catalogue's market ranking, or
// while the search index has none, the countries the channels' titles place them in.
extern const fw::FutureProvider<QStringList> sportsMarketRankingProvider;
// At most three two-letter markets, the one the viewer speaks first.
extern const fw::FutureProvider<QStringList> playlistMarketsProvider;
// The markets, then "fr" as the last resort.
extern const fw::FutureProvider<QStringList> sportsRightsCountriesProvider;
extern const fw::FutureProvider<SportsFixtureWindow> sportsFixturesProvider;
extern const fw::FutureProvider<QList<SportsMatch>> sportsMatchesProvider;
extern const fw::FutureProvider<QList<SportsMatch>> sportsPastMatchesProvider;
// By competition code; a loaded table is kept 300 s after its request started.
extern const fw::FutureProviderFamily<SportsStandings, QString> sportsStandingsProvider;
extern const fw::Provider<SportsEmptyReason> sportsEmptyReasonProvider;
// Whether the football entry is offered to the active profile: its stored flag while the window
// or the matches are not known, else refreshed from them (and stored when it changes).
extern const fw::Provider<bool> sportsEntryVisibleProvider;

inline constexpr std::chrono::milliseconds kSportsStandingsKept{300000};

// The local time every 60 s, the first 60 s after the cell starts (readers use the current time
// until then).
extern const fw::StreamProvider<QDateTime> sportsClockProvider;
inline constexpr std::chrono::milliseconds kSportsClockTick{60000};

// A league's resolution of past fixtures: per fixture id its feeds and alternates.
struct SportsLeagueFeeds {
    QList<BroadcasterFeed> alternates;
    QList<BroadcasterFeed> feeds;
};
using SportsLeagueResolve = std::function<QCoro::Task<QHash<QString, SportsLeagueFeeds>>(
    QList<SportsFixture> past, QList<StreamItem> channels, std::optional<QString> viewerLanguage, SportsCategoryNames categoryNames)>;
// A league's past matches that are no longer in its current window, asked of the playlist's
// first market ("fr" without one), in fetched order. A failed fetch gives none; a failed
// resolution fails.
QCoro::Task<QList<SportsMatch>> sportsLeaguePastMatches(fw::Ref &ref, std::function<QCoro::Task<QList<SportsFixture>>(QString)> fetch,
                                                        QList<SportsFixture> current, SportsLeagueResolve resolve);

// Live category id to name.
QCoro::Task<SportsCategoryNames> liveCategoryNamesById(fw::Ref &ref);
// Pure steps of the market cells.
QStringList playlistMarketCountries(const QStringList &ranking);
QStringList sportsRightsCountries(const QStringList &markets);
std::optional<QString> sportsViewerLanguage(const QStringList &languages);

// The retry of the empty state: asks for the window (and so the matches) again at once.
void retrySportsData(fw::ProviderContainer &container);

} // namespace tavoro
