/*
 * Loads the fixtures of the NBA, NFL, NHL, tennis and UFC, finds the channels that carry them and
 * prepares guide order, replays, tables and menu visibility. The providers are families keyed by
 * sport, so the leagues share the code but not their results. Data runs from the fixtures through
 * the league's matcher to the guide, and the replays join current and past matches at the end. A
 * failed fixtures request is turned into an unanswered value, which the later steps must tell
 * apart from an empty window.
 */
#include "league_cells.h"

#include "core/backend/backend_session_notifier.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/sports/league_feeds_background.h"
#include "core/sports/league_game_feeds.h"
#include "core/sports/league_guide_rules.h"
#include "core/sports/sports_feeds.h"
#include "core/sports/ufc_replay_rule.h"
#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "sports_data_cells.h"
#include "sports_guide_cells.h"
#include "sports_market_walk.h"

#include <algorithm>

namespace tavoro {

namespace {

// Used only for the past matches; the current window asks for 0 past days.
constexpr int kLeaguePastDays = 7;

// Brings the different league requests to one shape. Exceptions are left to the caller, and a
// sport without a case here comes back without the answered flag set.
QCoro::Task<LeagueFixtures> fetchLeague(std::shared_ptr<TavoroBackendClient> client, SportKind sport, QString country, int pastDays)
{
    LeagueFixtures out;
    switch (sport) {
    case SportKind::nba: out.fixtures = co_await client->fetchNba(country, pastDays); break;
    case SportKind::nfl: out.fixtures = co_await client->fetchNfl(country, pastDays); break;
    case SportKind::nhl: out.fixtures = co_await client->fetchNhl(country, pastDays); break;
    // The tennis request takes no number of past days, which is why the past matches and replays
    // return early for tennis.
    case SportKind::tennis: out.fixtures = co_await client->fetchTennis(country); break;
    case SportKind::ufc:
        out.events = co_await client->fetchUfc(country, pastDays);
        // The events are kept whole for the fight cards, and their fixtures are copied out so that
        // the matcher and the guide can treat UFC like the other leagues.
        for (const UfcEvent &e : out.events)
            out.fixtures.append(e.fixture);
        break;
    default: co_return out;
    }
    // Reached only when the request did not throw, so an empty list still counts as an answer.
    out.answered = true;
    co_return out;
}

// The league's own matcher on a worker of the catalogue gate, once per identical request and live
// list; fixtures without a channel are left out, the others by kick-off.
QCoro::Task<QList<SportsMatch>> resolveLeague(SportKind league, SportsCategoryNames names, QList<StreamItem> channels,
                                              QList<SportsFixture> fixtures, std::optional<QString> language)
{
    const std::optional<LeagueMatcherSpec> spec = leagueMatcherSpec(league);
    if (!spec || fixtures.isEmpty())
        co_return QList<SportsMatch>{};
    // The fixtures are copied into this call, not moved like the names and channels, because the
    // loop below goes through them again.
    const QHash<QString, LeagueGameFeeds> feeds =
        co_await resolveLeagueFeedsInBackground(*spec, std::move(names), std::move(channels), fixtures, std::move(language));
    QList<SportsMatch> out;
    for (const SportsFixture &f : fixtures)
        if (const auto it = feeds.constFind(f.id); it != feeds.constEnd())
            out.append(SportsMatch{f, it->feeds, it->alternates});
    // The sort is stable, so games with the same kick-off keep the backend's order and do not swap
    // places between refreshes.
    std::stable_sort(out.begin(), out.end(), [](const SportsMatch &a, const SportsMatch &b) { return a.fixture.kickoff < b.fixture.kickoff; });
    co_return out;
}

// A table that cannot be had is an empty one; it is not asked for again until rebuilt.
template<typename T>
QCoro::Task<T> leagueTable(fw::Ref &ref, QCoro::Task<T> (TavoroBackendClient::*fetch)())
{
    // The table type follows from the member function passed in, so one body serves all the
    // tables. The local pointer keeps the client alive until the request is done.
    const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
    try {
        co_return co_await ((*client).*fetch)();
    } catch (const std::exception &) {
        fw::logCaught("tavoro.sports", "reading a league table");
        co_return T{};
    }
}

} // namespace

// UFC has a rule of its own, held in one shared instance as it carries no state. The team leagues
// get one built around their guide rule and its league words. A sport whose guide rule is not a
// team league's gets a null pointer.
std::shared_ptr<const SportsReplayRule> leagueReplayRule(SportKind sport)
{
    if (sport == SportKind::ufc) {
        static const auto ufc = std::make_shared<const UfcReplayRule>();
        return ufc;
    }
    const auto team = std::dynamic_pointer_cast<const TeamLeagueGuideRule>(leagueGuideRule(sport));
    if (!team)
        return nullptr;
    return std::make_shared<const TeamLeagueReplayRule>(team, team->leagueWords());
}

// Entries that are not one of these five leagues give nothing, so a caller can use the result to
// tell a league entry from the rest.
std::optional<SportKind> leagueOfEntry(SportsEntry entry)
{
    switch (entry) {
    case SportsEntry::nba: return SportKind::nba;
    case SportsEntry::nfl: return SportKind::nfl;
    case SportsEntry::nhl: return SportKind::nhl;
    case SportsEntry::ufc: return SportKind::ufc;
    case SportsEntry::tennis: return SportKind::tennis;
    default: return std::nullopt;
    }
}

// The same five sports as in the entry mapping and the fetch switch; a league added to one has to
// be added to all three.
bool isLeagueSport(SportKind sport)
{
    return sport == SportKind::nba || sport == SportKind::nfl || sport == SportKind::nhl || sport == SportKind::tennis ||
           sport == SportKind::ufc;
}

// The key under which an entry's visibility is stored, so a wire name of "nba" would give "_nba".
// If it changes, the saved choice is no longer found and the entry falls back to hidden.
QString leagueEntryKey(SportKind sport)
{
    return u'_' + sportWireName(sport);
}

// UFC has no competition code here, so callers must be ready for an empty string.
QString leagueCompetitionCode(SportKind sport)
{
    return sport == SportKind::ufc ? QString() : sportWireName(sport);
}

// Explains an empty screen, and the order of the tests matters. With fixtures present it returns
// playlistGap without counting the matches, so the answer has a meaning only when the list is
// known to be empty.
LeagueEmptyReason leagueEmptyReason(const fw::AsyncValue<LeagueFixtures> &fixtures, const fw::AsyncValue<QList<SportsMatch>> &matches)
{
    // a failure is never a lasting spinner: it is unavailable, and the retry asks again
    if (fixtures.hasError() || matches.hasError())
        return LeagueEmptyReason::unavailable;
    if (!fixtures.hasValue() || !matches.hasValue())
        return LeagueEmptyReason::loading;
    // The fixtures provider catches its own failures and returns a value, so a failed request
    // shows up here and not as an error above.
    if (!fixtures.value().answered)
        return LeagueEmptyReason::unavailable;
    if (fixtures.value().fixtures.isEmpty())
        return LeagueEmptyReason::noGame;
    return LeagueEmptyReason::playlistGap;
}

// Keeps the cards that have fights and are not over, earliest first. A card without an end time
// counts as over from its kick-off: with a start at 20:00 it is gone at 20:00, while one with an
// end at 23:00 stays until then.
QList<UfcEvent> ufcCardsAt(const QList<UfcEvent> &events, const QDateTime &now)
{
    QList<UfcEvent> out;
    for (const UfcEvent &e : events) {
        const QDateTime end = e.fixture.endsAt ? *e.fixture.endsAt : e.fixture.kickoff;
        if (!e.fights.isEmpty() && end > now)
            out.append(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const UfcEvent &a, const UfcEvent &b) { return a.fixture.kickoff < b.fixture.kickoff; });
    return out;
}

const fw::FutureProviderFamily<LeagueFixtures, SportKind> leagueFixturesProvider(
    [](fw::Ref &ref, const SportKind &sport) -> QCoro::Task<LeagueFixtures> {
        // The key arrives by reference and the coroutine suspends below, so it works on a copy of
        // its own.
        const SportKind league = sport;
        const QStringList markets = co_await ref.watchAsync(playlistMarketsProvider);
        const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
        // only the first market is asked; an empty answer does not lead to another country
        const QString country = markets.isEmpty() ? QStringLiteral("fr") : markets.front();
        try {
            co_return co_await fetchLeague(client, league, country, 0);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.sports", "reading a league's fixtures");
        }
        // Control gets here only after a failure. The provider may have been dropped during the
        // request, so it must still be mounted before a retry is tied to it.
        if (ref.mounted())
            retrySportsWindowLater(ref);
        co_return LeagueFixtures{};
    },
    {.name = "leagueFixturesProvider", .autoDispose = true});

const fw::FutureProviderFamily<SportsGuideInput, SportKind> leagueGuideInputProvider(
    [](fw::Ref &ref, const SportKind &sport) -> QCoro::Task<SportsGuideInput> {
        const SportKind league = sport;
        // Watched because the matcher takes the viewer's language into account; a change of
        // language matches the channels again without asking the backend for the fixtures.
        const std::optional<QString> language = ref.watch(sportsViewerLanguageProvider);
        const LeagueFixtures fixtures = co_await ref.watchAsync(leagueFixturesProvider(league));
        // Even without fixtures the league's guide rule goes along, so the consumer gets a
        // complete input. The channels are not watched in this case.
        if (fixtures.fixtures.isEmpty())
            co_return SportsGuideInput{{}, {}, leagueGuideRule(league)};
        const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
        SportsCategoryNames names = co_await liveCategoryNamesById(ref);
        QList<SportsMatch> matches = co_await resolveLeague(league, std::move(names), channels, fixtures.fixtures, language);
        // The fixtures are the full window, while the matches hold only those for which a channel
        // was found.
        co_return SportsGuideInput{fixtures.fixtures, std::move(matches), leagueGuideRule(league)};
    },
    {.name = "leagueGuideInputProvider", .autoDispose = true});

const fw::FutureProviderFamily<QList<SportsMatch>, SportKind> leagueMatchesProvider(
    [](fw::Ref &ref, const SportKind &sport) -> QCoro::Task<QList<SportsMatch>> {
        // the league's own reading of the guide puts the channels that air the game first
        SportsGuideInput input = co_await ref.watchAsync(leagueGuideInputProvider(sport));
        co_return co_await sortMatchesOnGuide(ref, std::move(input));
    },
    {.name = "leagueMatchesProvider", .autoDispose = true});

// Finds the channels of games already played, for the replays. It waits for the current fixtures
// first and gives up if they were not answered, so a backend that has just failed is not asked
// again for the past days.
const fw::FutureProviderFamily<QList<SportsMatch>, SportKind> leaguePastMatchesProvider(
    [](fw::Ref &ref, const SportKind &sport) -> QCoro::Task<QList<SportsMatch>> {
        const SportKind league = sport;
        if (league == SportKind::tennis)
            co_return QList<SportsMatch>{};
        const LeagueFixtures fixtures = co_await ref.watchAsync(leagueFixturesProvider(league));
        if (!fixtures.answered)
            co_return QList<SportsMatch>{};
        const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
        // The shared helper gets two callbacks: one asks a country for the past days, the other
        // runs the same league matcher as the current window. Both capture the client and sport by
        // value, since they are coroutines that run after this call has begun.
        co_return co_await sportsLeaguePastMatches(
            ref,
            [client, league](QString country) -> QCoro::Task<QList<SportsFixture>> {
                const LeagueFixtures past = co_await fetchLeague(client, league, std::move(country), kLeaguePastDays);
                co_return past.fixtures;
            },
            fixtures.fixtures,
            [league](QList<SportsFixture> past, QList<StreamItem> channels, std::optional<QString> language,
                     SportsCategoryNames names) -> QCoro::Task<QHash<QString, SportsLeagueFeeds>> {
                // The helper looks feeds up by fixture id, so the kick-off order of the matcher's
                // list is given up here.
                QHash<QString, SportsLeagueFeeds> out;
                for (const SportsMatch &m : co_await resolveLeague(league, std::move(names), std::move(channels), std::move(past), language))
                    out.insert(m.fixture.id, {m.alternates, m.feeds});
                co_return out;
            });
    },
    {.name = "leaguePastMatchesProvider", .autoDispose = true});

const fw::FutureProviderFamily<QHash<QString, SportsReplay>, SportKind> leagueReplaysProvider(
    [](fw::Ref &ref, const SportKind &sport) -> QCoro::Task<QHash<QString, SportsReplay>> {
        const SportKind league = sport;
        if (league == SportKind::tennis)
            co_return QHash<QString, SportsReplay>{};
        // The current matches are included because a game of today's window may already have
        // started or ended.
        const QList<SportsMatch> current = co_await ref.watchAsync(leagueMatchesProvider(league));
        const QList<SportsMatch> past = co_await ref.watchAsync(leaguePastMatchesProvider(league));
        co_return co_await settleSportsReplays(ref, current + past, leagueReplayRule(league));
    },
    {.name = "leagueReplaysProvider", .autoDispose = true});

const fw::ProviderFamily<LeagueEmptyReason, SportKind> leagueEmptyReasonProvider(
    [](fw::Ref &ref, const SportKind &sport) {
        return leagueEmptyReason(ref.watch(leagueFixturesProvider(sport)), ref.watch(leagueMatchesProvider(sport)));
    },
    {.name = "leagueEmptyReasonProvider", .autoDispose = true});

// Decides whether a league's entry shows, and stores it for the profile when it changes. Nothing
// stored means hidden until the first answer.
const fw::ProviderFamily<bool, SportKind> leagueEntryVisibleProvider(
    [](fw::Ref &ref, const SportKind &sport) {
        const std::shared_ptr<LocalStorage> storage = ref.watch(localStorageProvider);
        const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
        const QString key = leagueEntryKey(sport);
        const bool stored = profileId ? getSportsEntryVisible(*storage, profileId, key).value_or(false) : false;
        const fw::AsyncValue<LeagueFixtures> &fixtures = ref.watch(leagueFixturesProvider(sport));
        // Loading, failure and an unanswered request all keep the stored value, so an outage does
        // not change the menu.
        if (!fixtures.hasValue() || !fixtures.value().answered)
            return stored;
        // The fixtures alone decide here, not the channels: three games that no channel carries
        // still show the entry, and the screen can then explain the gap. An empty window hides it,
        // unlike in cricket.
        const bool visible = !fixtures.value().fixtures.isEmpty();
        if (visible != stored && profileId)
            setSportsEntryVisible(*storage, profileId, visible, key);
        return visible;
    },
    {.name = "leagueEntryVisibleProvider", .autoDispose = true});

// The tables do not depend on the fixtures, so a league retry does not read them again.
const fw::FutureProvider<NbaStandings> nbaStandingsProvider(
    [](fw::Ref &ref) { return leagueTable(ref, &TavoroBackendClient::fetchNbaStandings); },
    {.name = "nbaStandingsProvider", .autoDispose = true});
const fw::FutureProvider<NflStandings> nflStandingsProvider(
    [](fw::Ref &ref) { return leagueTable(ref, &TavoroBackendClient::fetchNflStandings); },
    {.name = "nflStandingsProvider", .autoDispose = true});
const fw::FutureProvider<NhlStandings> nhlStandingsProvider(
    [](fw::Ref &ref) { return leagueTable(ref, &TavoroBackendClient::fetchNhlStandings); },
    {.name = "nhlStandingsProvider", .autoDispose = true});
// Tennis has a ranking list instead of a standings object, so a failure gives an empty list.
const fw::FutureProvider<QList<TennisRankingRow>> tennisRankingsProvider(
    [](fw::Ref &ref) { return leagueTable(ref, &TavoroBackendClient::fetchTennisRankings); },
    {.name = "tennisRankingsProvider", .autoDispose = true});

const fw::Provider<QList<UfcEvent>> ufcCardsProvider(
    [](fw::Ref &ref) {
        const fw::AsyncValue<LeagueFixtures> &fixtures = ref.watch(leagueFixturesProvider(SportKind::ufc));
        if (!fixtures.hasValue())
            return QList<UfcEvent>{};
        // The time is read when the provider is computed and is not watched, so the cards are
        // filtered again when the fixtures change or the provider is rebuilt.
        return ufcCardsAt(fixtures.value().events, fw::Clock::instance().now().toUTC());
    },
    {.name = "ufcCardsProvider", .autoDispose = true});

// Renews one league only: its matches, past matches, replays and entry follow because they watch
// the fixtures of that sport. The guides are forgotten first, so that the new fixtures are not
// sorted on an old read.
void retryLeagueData(fw::ProviderContainer &container, SportKind sport)
{
    // a guide read that hung or failed would otherwise be handed back to the retried screen
    forgetSportsGuides(container);
    container.invalidate(leagueFixturesProvider(sport));
}

} // namespace tavoro
