/*
 * Turns the backend's Formula 1 weekend and cricket window into what the sports screens watch. In
 * each sport one fixtures provider makes the request, and the providers for channels, guide order,
 * replays and empty reasons hang from it, so invalidating that one provider renews the chain.
 * Failures of the fixtures requests become ordinary values instead of errors, with a later retry.
 * The two visibility providers also write their result to the profile's storage, which gives the
 * menu an answer before the next request is back.
 */
#include "formula1_cricket_cells.h"

#include "core/backend/backend_session_notifier.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/sports/league_guide_rules.h"
#include "core/sports/sports_feeds.h"
#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"
#include "sports_data_cells.h"
#include "sports_guide_cells.h"
#include "sports_market_walk.h"

namespace tavoro {

namespace {

const QString kFormula1EntryKey = QStringLiteral("_f1");
const QString kCricketEntryKey = QStringLiteral("_cricket");

// Serves both the current and the previous grand prix. The answer is taken by value because the
// coroutine keeps a reference into it and suspends several times, so it has to live in the
// coroutine's own frame.
QCoro::Task<QList<Formula1SessionMatch>> resolveFormula1Sessions(fw::Ref &ref, Formula1WeekendAnswer answer, bool previous)
{
    if (!answer.weekend)
        co_return QList<Formula1SessionMatch>{};
    const std::optional<Formula1GrandPrix> &grandPrix = previous ? answer.weekend->previousGrandPrix : answer.weekend->grandPrix;
    // Leaving here, before the channel list is watched, keeps a weekend without sessions from
    // being recomputed at each change of the live catalogue.
    if (!grandPrix || grandPrix->sessions.isEmpty())
        co_return QList<Formula1SessionMatch>{};
    const Formula1GrandPrix gp = *grandPrix;
    const QList<SportsFixture> fixtures = formula1SessionFixtures(*answer.weekend, gp);
    const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
    SportsCategoryNames names = co_await liveCategoryNamesById(ref);
    const QList<SportsMatch> matches = co_await resolveSportsMatches(answer.borrowed, std::move(names), channels, fixtures);
    // The matcher knows only fixtures and channels, so the grand prix is passed again to turn its
    // matches back into sessions.
    co_return formula1SessionMatches(gp, matches);
}

// Reduces an async value to "there is a value" or nothing, so loading and failed look the same to
// the callers.
template<typename T>
std::optional<T> f1CricketValueOf(const fw::AsyncValue<T> &v)
{
    return v.hasValue() ? std::optional<T>(v.value()) : std::nullopt;
}

} // namespace

// ---- Formula 1

const fw::FutureProvider<Formula1WeekendAnswer> formula1WeekendProvider(
    [](fw::Ref &ref) -> QCoro::Task<Formula1WeekendAnswer> {
        const QStringList countries = co_await ref.watchAsync(sportsRightsCountriesProvider);
        const QStringList markets = co_await ref.watchAsync(playlistMarketsProvider);
        const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
        // The walk is given three readers: how to ask a country, which country an answer is for,
        // and whether the weekend is covered there. It also reports whether the answer was
        // borrowed from another country, which the channel matching and the menu entry need later.
        const auto walked = co_await walkSportsMarkets<Formula1Weekend>(
            countries, markets,
            [client](QString country) -> QCoro::Task<Formula1Weekend> { co_return co_await client->fetchFormula1(std::move(country)); },
            [](const Formula1Weekend &w) { return w.country; },
            [](const Formula1Weekend &w) { return std::optional<bool>(w.covered); }, "reading the Formula 1 weekend");
        if (!walked) {
            // The provider may have been disposed of while the requests were pending, so the retry
            // is set only if it is still mounted.
            if (ref.mounted())
                retrySportsWindowLater(ref);
            co_return Formula1WeekendAnswer{};
        }
        co_return Formula1WeekendAnswer{true, walked->borrowed, walked->country, walked->answer};
    },
    {.name = "formula1WeekendProvider", .autoDispose = true});

// The current and the previous sessions both read the one weekend answer, so showing both does not
// need a second request.
const fw::FutureProvider<QList<Formula1SessionMatch>> formula1SessionsProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<Formula1SessionMatch>> {
        Formula1WeekendAnswer answer = co_await ref.watchAsync(formula1WeekendProvider);
        co_return co_await resolveFormula1Sessions(ref, std::move(answer), false);
    },
    {.name = "formula1SessionsProvider", .autoDispose = true});

const fw::FutureProvider<QList<Formula1SessionMatch>> formula1PreviousSessionsProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<Formula1SessionMatch>> {
        Formula1WeekendAnswer answer = co_await ref.watchAsync(formula1WeekendProvider);
        co_return co_await resolveFormula1Sessions(ref, std::move(answer), true);
    },
    {.name = "formula1PreviousSessionsProvider", .autoDispose = true});

// Unpacks the sessions into the two lists the guide code takes. Both are filled in the same pass,
// so entry n of one belongs to entry n of the other.
const fw::FutureProvider<SportsGuideInput> formula1GuideInputProvider(
    [](fw::Ref &ref) -> QCoro::Task<SportsGuideInput> {
        const QList<Formula1SessionMatch> sessions = co_await ref.watchAsync(formula1SessionsProvider);
        SportsGuideInput input{{}, {}, leagueGuideRule(SportKind::formula1)};
        for (const Formula1SessionMatch &s : sessions) {
            input.fixtures.append(s.match.fixture);
            input.matches.append(s.match);
        }
        co_return input;
    },
    {.name = "formula1GuideInputProvider", .autoDispose = true});

// The guide works on plain matches and returns them without their session, so its result is merged
// back into the session list at the end. The guide input is itself built from the same sessions
// provider, which keeps both sides on the same weekend.
const fw::FutureProvider<QList<Formula1SessionMatch>> formula1ScreenSessionsProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<Formula1SessionMatch>> {
        const QList<Formula1SessionMatch> sessions = co_await ref.watchAsync(formula1SessionsProvider);
        SportsGuideInput input = co_await ref.watchAsync(formula1GuideInputProvider);
        const QList<SportsMatch> guided = co_await sortMatchesOnGuide(ref, std::move(input));
        co_return formula1WithGuided(sessions, guided);
    },
    {.name = "formula1ScreenSessionsProvider", .autoDispose = true});

// Replays are looked up for this weekend and the one before in a single pass, with the current
// sessions first in the list. The matches are taken as resolved, not in their guide order.
const fw::FutureProvider<QHash<QString, SportsReplay>> formula1ReplaysProvider(
    [](fw::Ref &ref) -> QCoro::Task<QHash<QString, SportsReplay>> {
        QList<SportsMatch> matches;
        for (const Formula1SessionMatch &s : co_await ref.watchAsync(formula1SessionsProvider))
            matches.append(s.match);
        for (const Formula1SessionMatch &s : co_await ref.watchAsync(formula1PreviousSessionsProvider))
            matches.append(s.match);
        // the built-in judging knows a race that ran late
        co_return co_await settleSportsReplays(ref, std::move(matches));
    },
    {.name = "formula1ReplaysProvider", .autoDispose = true});

const fw::FutureProvider<Formula1Standings> formula1StandingsProvider(
    [](fw::Ref &ref) -> QCoro::Task<Formula1Standings> {
        const Formula1WeekendAnswer answer = co_await ref.watchAsync(formula1WeekendProvider);
        // Without a country there is no weekend to go by, so no request is made. Otherwise the
        // table is asked of the country that supplied the weekend, which may be a borrowed one.
        if (answer.country.isEmpty())
            co_return Formula1Standings{};
        const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
        try {
            co_return co_await client->fetchFormula1Standings(answer.country);
        } catch (const std::exception &) {
            // A failed table ends up as an empty one and sets no retry of its own; it is read
            // again when the weekend or the client changes, or when the provider is rebuilt.
            fw::logCaught("tavoro.sports", "reading the Formula 1 standings");
        }
        co_return Formula1Standings{};
    },
    {.name = "formula1StandingsProvider", .autoDispose = true});

const fw::Provider<Formula1EmptyReason> formula1EmptyReasonProvider(
    [](fw::Ref &ref) {
        return formula1EmptyReason(f1CricketValueOf(ref.watch(formula1WeekendProvider)), ref.watch(formula1SessionsProvider).hasValue());
    },
    {.name = "formula1EmptyReasonProvider", .autoDispose = true});

// Decides whether the Formula 1 entry shows, and remembers it for the profile. Until there is a
// usable weekend the stored choice stands, and a profile with nothing stored starts hidden.
const fw::Provider<bool> formula1EntryVisibleProvider(
    [](fw::Ref &ref) {
        const std::shared_ptr<LocalStorage> storage = ref.watch(localStorageProvider);
        const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
        const bool stored = profileId ? getSportsEntryVisible(*storage, profileId, kFormula1EntryKey).value_or(false) : false;
        const std::optional<Formula1WeekendAnswer> answer = f1CricketValueOf(ref.watch(formula1WeekendProvider));
        if (!answer || !answer->answered || !answer->weekend)
            return stored;
        // For the viewer's own market the coverage alone decides, and the sessions are not even
        // watched. For a borrowed weekend that is covered but matches no session in the playlist,
        // the result is false, and a stored true is overwritten.
        bool visible = answer->weekend->covered;
        if (answer->borrowed) {
            // another country's weekend counts only when the playlist carries a session of it
            const auto &sessions = ref.watch(formula1SessionsProvider);
            // While the sessions are still being matched the stored value is kept, so the entry
            // does not flicker and no half-known result is saved.
            if (!sessions.hasValue())
                return stored;
            visible = visible && !sessions.value().isEmpty();
        }
        // Storage is written only on a change, and only with an active profile; without one the
        // result is returned but not kept.
        if (visible != stored && profileId)
            setSportsEntryVisible(*storage, profileId, visible, kFormula1EntryKey);
        return visible;
    },
    {.name = "formula1EntryVisibleProvider", .autoDispose = true});

// Only the weekend needs invalidating, since the sessions, guide input, replays, standings and
// entry all watch it directly or through one another. The guides do not hang from it and have to
// be forgotten separately.
void retryFormula1Data(fw::ProviderContainer &container)
{
    forgetSportsGuides(container);
    container.invalidate(formula1WeekendProvider);
}

// ---- cricket

const fw::FutureProvider<CricketFixtures> cricketFixturesProvider(
    [](fw::Ref &ref) -> QCoro::Task<CricketFixtures> {
        const QStringList markets = co_await ref.watchAsync(playlistMarketsProvider);
        const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
        // Only one country is asked here, the first market, with "fr" when the playlist gives
        // none. Unlike Formula 1 there is no walk to further markets, so a cricket answer is never
        // borrowed.
        const QString country = markets.isEmpty() ? QStringLiteral("fr") : markets.front();
        try {
            const TavoroBackendClient::CricketAnswer answer = co_await client->fetchCricket(country);
            // The flag is set even when the lists are empty, which lets the readers tell a quiet
            // window from a request that failed.
            co_return CricketFixtures{true, answer.competitions, answer.fixtures};
        } catch (const std::exception &) {
            fw::logCaught("tavoro.sports", "reading the cricket fixtures");
        }
        if (ref.mounted())
            retrySportsWindowLater(ref);
        co_return CricketFixtures{};
    },
    {.name = "cricketFixturesProvider", .autoDispose = true});

const fw::FutureProvider<QList<SportsMatch>> cricketMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        const CricketFixtures fixtures = co_await ref.watchAsync(cricketFixturesProvider);
        // Covers both a failed request and a window without matches; neither needs the channel
        // list, so it is not watched.
        if (fixtures.fixtures.isEmpty())
            co_return QList<SportsMatch>{};
        const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
        SportsCategoryNames names = co_await liveCategoryNamesById(ref);
        // a match's own event channels ("IND v AUS 09:30") besides its broadcasters'
        co_return co_await resolveSportsMatches(false, std::move(names), channels, fixtures.fixtures, false, true);
    },
    {.name = "cricketMatchesProvider", .autoDispose = true});

// Hands the guide the whole window next to the matches resolved from it, together with cricket's
// own guide rule.
const fw::FutureProvider<SportsGuideInput> cricketGuideInputProvider(
    [](fw::Ref &ref) -> QCoro::Task<SportsGuideInput> {
        const CricketFixtures fixtures = co_await ref.watchAsync(cricketFixturesProvider);
        const QList<SportsMatch> matches = co_await ref.watchAsync(cricketMatchesProvider);
        co_return SportsGuideInput{fixtures.fixtures, matches, leagueGuideRule(SportKind::cricket)};
    },
    {.name = "cricketGuideInputProvider", .autoDispose = true});

const fw::FutureProvider<QList<SportsMatch>> cricketScreenMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        SportsGuideInput input = co_await ref.watchAsync(cricketGuideInputProvider);
        co_return co_await sortMatchesOnGuide(ref, std::move(input));
    },
    {.name = "cricketScreenMatchesProvider", .autoDispose = true});

// Starts from the resolved matches, not from the guide-ordered ones of the screen, so a new guide
// order does not by itself set off another replay search.
const fw::FutureProvider<QHash<QString, SportsReplay>> cricketReplaysProvider(
    [](fw::Ref &ref) -> QCoro::Task<QHash<QString, SportsReplay>> {
        QList<SportsMatch> matches = co_await ref.watchAsync(cricketMatchesProvider);
        // a recording that names a side is the match; one that names only the league may be
        co_return co_await settleSportsReplays(ref, std::move(matches));
    },
    {.name = "cricketReplaysProvider", .autoDispose = true});

const fw::FutureProviderFamily<CricketStandings, QString> cricketStandingsProvider(
    [](fw::Ref &ref, const QString &league) -> QCoro::Task<CricketStandings> {
        // A reference parameter is not copied into a coroutine's frame, so the code is copied to
        // stay valid while the request is suspended.
        const QString code = league;
        const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
        try {
            co_return co_await client->fetchCricketStandings(code);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.sports", "reading a cricket table");
        }
        co_return CricketStandings{};
    },
    {.name = "cricketStandingsProvider", .autoDispose = true});

const fw::Provider<CricketEmptyReason> cricketEmptyReasonProvider(
    [](fw::Ref &ref) {
        const std::optional<CricketFixtures> fixtures = f1CricketValueOf(ref.watch(cricketFixturesProvider));
        // Three facts go in: whether the backend answered (nothing while that is open), whether
        // the window has fixtures, and whether the channel matching has finished.
        return cricketEmptyReason(fixtures ? std::optional<bool>(fixtures->answered) : std::nullopt,
                                  fixtures && !fixtures->fixtures.isEmpty(), ref.watch(cricketMatchesProvider).hasValue());
    },
    {.name = "cricketEmptyReasonProvider", .autoDispose = true});

// Works like the Formula 1 entry but starts out visible when nothing is stored. With five fixtures
// and no match in the playlist the entry goes away; with no fixtures at all it stays.
const fw::Provider<bool> cricketEntryVisibleProvider(
    [](fw::Ref &ref) {
        const std::shared_ptr<LocalStorage> storage = ref.watch(localStorageProvider);
        const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
        const bool stored = profileId ? getSportsEntryVisible(*storage, profileId, kCricketEntryKey).value_or(true) : true;
        const std::optional<CricketFixtures> fixtures = f1CricketValueOf(ref.watch(cricketFixturesProvider));
        const auto &matches = ref.watch(cricketMatchesProvider);
        // Both the fixtures and the matching must be in before anything is decided, and a failed
        // request also falls back to the stored value, so an outage cannot hide the entry for
        // good.
        if (!fixtures || !matches.hasValue() || !fixtures->answered)
            return stored;
        // an empty window keeps the entry: the next matches come as they get closer
        const bool visible = fixtures->fixtures.isEmpty() || !matches.value().isEmpty();
        if (visible != stored && profileId)
            setSportsEntryVisible(*storage, profileId, visible, kCricketEntryKey);
        return visible;
    },
    {.name = "cricketEntryVisibleProvider", .autoDispose = true});

// As with Formula 1, the fixtures are the root of the chain: matches, guide input, replays and the
// entry follow from this one invalidation. The standings do not watch them and are left as they
// are.
void retryCricketData(fw::ProviderContainer &container)
{
    forgetSportsGuides(container);
    container.invalidate(cricketFixturesProvider);
}

} // namespace tavoro
