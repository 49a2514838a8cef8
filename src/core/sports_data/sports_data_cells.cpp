/*
 * Turns the channel list into a short list of countries, asks the backend for one football window
 * and derives the screen's data from it. The catalogue's ranking gives the playlist markets, these
 * plus "fr" give the countries, and the walk over them gives the window. Matches, past matches,
 * standings, the empty reason and the entry's visibility each watch that window, so renewing it
 * renews them. A failed request for past fixtures or standings is logged and becomes an empty
 * result, while a missing window is a value with answered left false. Leagues bring their own
 * fetch and resolver to sportsLeaguePastMatches.
 */
#include "sports_data_cells.h"

#include "core/backend/backend_session_notifier.h"
#include "core/catalog/live_channel_title.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/home/home_search_cells.h"
#include "core/models/catalog_language.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/sports/sports_feeds.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "sports_market_walk.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace tavoro {

namespace {

// Bounds the requests of one walk: three markets and the added "fr" make at most four countries.
constexpr qsizetype kMostPlaylistMarkets = 3;

QCoro::Task<std::shared_ptr<TavoroBackendClient>> sportsBackend(fw::Ref &ref)
{
    co_return ref.watch(tavoroBackendClientProvider);
}

} // namespace

// Schedules one renewal of the calling cell. The cell's body runs again then, and a new failure
// schedules the next attempt, so the retries go on without a repeating timer.
void retrySportsWindowLater(fw::Ref &ref)
{
    // The callback holds a bare pointer to the cell's ref, so the shared flag is tested first:
    // once the cell is disposed, the pointer is not touched.
    fw::Ref *self = &ref;
    auto alive = std::make_shared<bool>(true);
    const fw::TimerId timer = fw::Clock::instance().schedule(kSportsWindowRetry, [self, alive] {
        if (*alive && self->mounted())
            self->invalidateSelf();
    });
    // The handle remembers the clock the timer was scheduled on, so the cancel reaches that clock
    // even if another one is current by then.
    ref.onDispose([timer, alive, clock = fw::ClockHandle(fw::Clock::instance())] {
        *alive = false;
        clock.cancel(timer);
    });
}

// Takes the first entry that yields a primary subtag and skips blank ones. Where the normaliser
// has no value for " fr_CA ", the trimmed text is used: "fr_CA" becomes "fr-CA", then "fr".
std::optional<QString> sportsViewerLanguage(const QStringList &languages)
{
    for (const QString &language : languages) {
        QString tag = normalizeCatalogLanguageTag(language).value_or(language.trimmed());
        tag.replace(u'_', u'-');
        const QString part = tag.section(u'-', 0, 0).trimmed().toLower();
        if (!part.isEmpty())
            return part;
    }
    return std::nullopt;
}

// Keeps the ranking's order while dropping repeats and codes that are not two characters long.
// {"UK", "us", "GB", "usa"} gives {"gb", "us"}: "GB" repeats the mapped "UK", and "usa" is too
// long.
QStringList playlistMarketCountries(const QStringList &ranking)
{
    QStringList out;
    for (const QString &entry : ranking) {
        QString code = entry.trimmed().toLower();
        // channel labels say UK where the backend's rights are filed under GB
        if (code == QLatin1String("uk"))
            code = QStringLiteral("gb");
        if (code.size() == 2 && !out.contains(code))
            out.append(code);
    }
    return out;
}

// The result is never empty: no markets gives {"fr"}, {"gb"} gives {"gb", "fr"}, and a list that
// already holds "fr" keeps its order.
QStringList sportsRightsCountries(const QStringList &markets)
{
    QStringList out = markets;
    if (!out.contains(QStringLiteral("fr")))
        out.append(QStringLiteral("fr"));
    return out;
}

QCoro::Task<SportsCategoryNames> liveCategoryNamesById(fw::Ref &ref)
{
    const QList<Category> categories = co_await ref.watchAsync(liveCategoriesProvider);
    SportsCategoryNames names;
    for (const Category &c : categories)
        names.insert(c.categoryId, c.categoryName);
    co_return names;
}

const fw::Provider<std::optional<QString>> sportsViewerLanguageProvider(
    [](fw::Ref &ref) {
        return sportsViewerLanguage(
            ref.select(catalogProfilePreferencesProvider, [](const CatalogProfilePreferences &p) { return p.preferredLanguages; }));
    },
    {.name = "sportsViewerLanguageProvider"});

const fw::FutureProvider<QStringList> sportsMarketRankingProvider(
    [](fw::Ref &ref) -> QCoro::Task<QStringList> {
        // the catalogue's market ranking, worked out by the search worker over the live index
        QStringList ranking;
        // A failed ranking is only logged, which leaves the list empty and leads to the same
        // fallback as an index without a ranking.
        try {
            ranking = co_await ref.watchAsync(catalogMarketRankingProvider);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.sports", "reading the catalogue's market ranking");
        }
        if (!ranking.isEmpty())
            co_return ranking;
        // no search index yet (or none for this playlist): the channels' own titles
        const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
        QStringList titles;
        titles.reserve(channels.size());
        for (const StreamItem &s : channels)
            titles.append(s.name);
        // The titles are moved into the job and the lambda captures nothing, so the computation
        // depends on neither the cell nor the channel list.
        auto ranked = gatedCatalogCompute([](QStringList t) { return rankLiveChannelCountries(t); }, std::move(titles),
                                          QStringLiteral("sports_markets"));
        co_return co_await std::move(ranked);
    },
    {.name = "sportsMarketRankingProvider"});

const fw::FutureProvider<QStringList> playlistMarketsProvider(
    [](fw::Ref &ref) -> QCoro::Task<QStringList> {
        const std::optional<QString> language = ref.watch(sportsViewerLanguageProvider);
        QStringList markets = playlistMarketCountries(co_await ref.watchAsync(sportsMarketRankingProvider));
        // The cut comes before the reordering, so the viewer's language can only move one of the
        // three best represented markets to the front. A market ranked fourth is already gone.
        markets = markets.mid(0, kMostPlaylistMarkets);
        co_return leadWithViewerLanguage(markets, language);
    },
    {.name = "playlistMarketsProvider"});

const fw::FutureProvider<QStringList> sportsRightsCountriesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QStringList> { co_return sportsRightsCountries(co_await ref.watchAsync(playlistMarketsProvider)); },
    {.name = "sportsRightsCountriesProvider"});

const fw::FutureProvider<SportsFixtureWindow> sportsFixturesProvider(
    [](fw::Ref &ref) -> QCoro::Task<SportsFixtureWindow> {
        const QStringList countries = co_await ref.watchAsync(sportsRightsCountriesProvider);
        const QStringList markets = co_await ref.watchAsync(playlistMarketsProvider);
        const std::shared_ptr<TavoroBackendClient> client = co_await sportsBackend(ref);
        // The function owns a share of the client, which keeps it alive for as long as the walk
        // may still call it.
        std::function<QCoro::Task<SportsFixturesAnswer>(QString)> fetch = [client](QString country) {
            return client->fetchSportsFixtures(std::move(country));
        };
        // The walk is generic over the answer type, so it is handed two accessors to read the
        // country and the coverage. An empty result means that no answer was had.
        const auto walk = co_await walkSportsMarkets<SportsFixturesAnswer>(
            countries, markets, fetch, [](const SportsFixturesAnswer &a) { return a.country; },
            [](const SportsFixturesAnswer &a) { return a.covered; }, "reading the sports fixtures");
        if (!walk) {
            // shown as unavailable with a retry; asked for again by itself while watched
            if (ref.mounted())
                retrySportsWindowLater(ref);
            // The default window has answered false, which sets a failure apart from a backend
            // that replied with no fixtures. The cell completes with a value here, so readers must
            // test answered and not only hasError().
            co_return SportsFixtureWindow{};
        }
        // The values are positional and must follow the member order of SportsFixtureWindow:
        // answered, borrowed, competitions, country, covered, fixtures, market.
        co_return SportsFixtureWindow{true,           walk->borrowed,          walk->answer.competitions, walk->country,
                                      walk->answer.covered, walk->answer.fixtures, walk->market};
    },
    {.name = "sportsFixturesProvider", .autoDispose = true});

const fw::FutureProvider<QList<SportsMatch>> sportsMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        const SportsFixtureWindow window = co_await ref.watchAsync(sportsFixturesProvider);
        // Without fixtures the channel list is not waited for. The empty list still counts as a
        // value, which lets sportsEmptyReasonProvider move on from loading.
        if (window.fixtures.isEmpty())
            co_return QList<SportsMatch>{};
        const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
        SportsCategoryNames names = co_await liveCategoryNamesById(ref);
        co_return co_await resolveSportsMatches(window.borrowed, std::move(names), channels, window.fixtures, true);
    },
    {.name = "sportsMatchesProvider", .autoDispose = true});

const fw::FutureProvider<QList<SportsMatch>> sportsPastMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        const SportsFixtureWindow window = co_await ref.watchAsync(sportsFixturesProvider);
        // The past is asked of the country that supplied the window, so without an answered window
        // there is no country to ask.
        if (!window.answered || window.country.isEmpty())
            co_return QList<SportsMatch>{};
        const std::shared_ptr<TavoroBackendClient> client = co_await sportsBackend(ref);
        QList<SportsFixture> past;
        try {
            const SportsFixturesAnswer answer = co_await client->fetchSportsFixtures(window.country, 7);
            // Fixtures still in the window are left out by id, because sportsReplaysProvider
            // appends this list to the current matches and would otherwise hold a match twice.
            QSet<QString> current;
            for (const SportsFixture &f : window.fixtures)
                current.insert(f.id);
            const QDateTime now = fw::Clock::instance().now().toUTC();
            for (const SportsFixture &f : answer.fixtures)
                if (!current.contains(f.id) && f.kickoff < now)
                    past.append(f);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.sports", "reading past fixtures");
            co_return QList<SportsMatch>{};
        }
        if (past.isEmpty())
            co_return QList<SportsMatch>{};
        const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
        SportsCategoryNames names = co_await liveCategoryNamesById(ref);
        co_return co_await resolveSportsMatches(window.borrowed, std::move(names), channels, past, false);
    },
    {.name = "sportsPastMatchesProvider", .autoDispose = true});

const fw::FutureProviderFamily<SportsStandings, QString> sportsStandingsProvider(
    [](fw::Ref &ref, const QString &code) -> QCoro::Task<SportsStandings> {
        if (code.isEmpty())
            co_return SportsStandings{};
        // The code is copied before the first co_await: a coroutine keeps only the reference, and
        // the string behind it may be gone on resumption.
        const QString competition = code;
        const SportsFixtureWindow window = co_await ref.watchAsync(sportsFixturesProvider);
        if (window.country.isEmpty())
            co_return SportsStandings{};
        const std::shared_ptr<TavoroBackendClient> client = co_await sportsBackend(ref);
        // a loaded table outlives its last viewer for a while, so coming back does not ask again
        auto hold = std::make_shared<fw::KeepAliveLink>(ref.keepAlive());
        const fw::ClockHandle clock(fw::Clock::instance());
        const fw::TimerId release = fw::Clock::instance().schedule(kSportsStandingsKept, [hold] { hold->close(); });
        // If the cell goes before the time is up, its release timer goes with it.
        ref.onDispose([release, clock] { clock.cancel(release); });
        try {
            // Awaited inside the try, so that a failure of the request lands in the catch below
            // and not with the caller.
            co_return co_await client->fetchSportsStandings(competition, window.country);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.sports", "reading standings");
            // A failed table is not held: the link is closed at once, and the empty result can go
            // with its last viewer, so that a later visit asks again.
            clock.cancel(release);
            hold->close();
            co_return SportsStandings{};
        }
    },
    {.name = "sportsStandingsProvider", .autoDispose = true});

const fw::Provider<SportsEmptyReason> sportsEmptyReasonProvider(
    [](fw::Ref &ref) {
        const fw::AsyncValue<SportsFixtureWindow> &window = ref.watch(sportsFixturesProvider);
        const fw::AsyncValue<QList<SportsMatch>> &matches = ref.watch(sportsMatchesProvider);
        // a failure is never a lasting spinner: it is unavailable, and the retry asks again
        if (window.hasError() || matches.hasError())
            return SportsEmptyReason::unavailable;
        if (!window.hasValue() || !matches.hasValue())
            return SportsEmptyReason::loading;
        const SportsFixtureWindow &w = window.value();
        if (!w.answered)
            return SportsEmptyReason::unavailable;
        // Coverage has three states. Only an explicit false counts as not covered; an unset value
        // goes on to the fixture tests.
        if (w.covered == std::optional<bool>(false))
            return SportsEmptyReason::notCovered;
        if (w.fixtures.isEmpty())
            return SportsEmptyReason::quietWindow;
        // The match list itself is not examined, so this reason has meaning only for a screen
        // without matches: there are fixtures, but no channel was found for them.
        return SportsEmptyReason::playlistGap;
    },
    {.name = "sportsEmptyReasonProvider", .autoDispose = true});

const fw::StreamProvider<QDateTime> sportsClockProvider(
    [](fw::Ref &ref, fw::StreamSink<QDateTime> sink) {
        // ticks on the clock it started on and stops there, whichever clock is current later
        auto timer = std::make_shared<fw::Timer>();
        // The callback holds the timer weakly, since a strong copy would make the timer own
        // itself. The strong reference lives in the onDispose handler.
        std::weak_ptr<fw::Timer> weak = timer;
        timer->startPeriodic(kSportsClockTick, [sink, weak] {
            if (!sink.active()) {
                if (const auto t = weak.lock())
                    t->stop();
                return;
            }
            sink.add(fw::Clock::instance().now().toLocalTime());
        });
        ref.onDispose([timer] { timer->stop(); });
    },
    {.name = "sportsClockProvider", .autoDispose = true});

// Filters the fetched fixtures to those already started and absent from current, then has the
// league's resolver find their channels. Nothing left after the filter ends the work before the
// channels are loaded.
QCoro::Task<QList<SportsMatch>> sportsLeaguePastMatches(fw::Ref &ref, std::function<QCoro::Task<QList<SportsFixture>>(QString)> fetch,
                                                        QList<SportsFixture> current, SportsLeagueResolve resolve)
{
    const QStringList markets = co_await ref.watchAsync(playlistMarketsProvider);
    const QString country = markets.isEmpty() ? QStringLiteral("fr") : markets.front();
    QList<SportsFixture> fetched;
    try {
        fetched = co_await fetch(country);
    } catch (const std::exception &) {
        fw::logCaught("tavoro.sports", "reading a league's past fixtures");
        co_return QList<SportsMatch>{};
    }
    QSet<QString> currentIds;
    for (const SportsFixture &f : current)
        currentIds.insert(f.id);
    const QDateTime now = fw::Clock::instance().now().toUTC();
    QList<SportsFixture> kept;
    for (const SportsFixture &f : fetched)
        if (!currentIds.contains(f.id) && f.kickoff < now)
            kept.append(f);
    if (kept.isEmpty())
        co_return QList<SportsMatch>{};
    const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
    const std::optional<QString> language = ref.read(sportsViewerLanguageProvider);
    SportsCategoryNames names = co_await liveCategoryNamesById(ref);
    const QHash<QString, SportsLeagueFeeds> resolved = co_await resolve(kept, channels, language, std::move(names));
    QList<SportsMatch> out;
    // Walks the kept fixtures and not the hash, which has no order of its own. A fixture the
    // resolver left out is dropped. The feeds are taken by name because SportsLeagueFeeds declares
    // alternates first.
    for (const SportsFixture &f : kept) {
        const auto it = resolved.constFind(f.id);
        if (it != resolved.constEnd())
            out.append({f, it->feeds, it->alternates});
    }
    co_return out;
}

// Matches normally decide. Explicit non-coverage hides the entry whatever the matches, and a
// covered country with an empty window shows it, so a break between fixtures does not remove it.
// Covered with fixtures but no matching channel gives false.
const fw::Provider<bool> sportsEntryVisibleProvider(
    [](fw::Ref &ref) {
        const std::shared_ptr<LocalStorage> storage = ref.watch(localStorageProvider);
        const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
        const bool stored = getSportsEntryVisible(*storage, profileId).value_or(true);
        const fw::AsyncValue<SportsFixtureWindow> &window = ref.watch(sportsFixturesProvider);
        const fw::AsyncValue<QList<SportsMatch>> &matches = ref.watch(sportsMatchesProvider);
        // While anything is unknown, the last stored decision stands, so a failed request does not
        // make the entry vanish.
        if (!window.hasValue() || !window.value().answered || !matches.hasValue())
            return stored;
        const SportsFixtureWindow &w = window.value();
        bool visible = !matches.value().isEmpty();
        if (w.covered == std::optional<bool>(false))
            visible = false;
        else if (w.covered == std::optional<bool>(true) && w.fixtures.isEmpty())
            visible = true;
        // Written only on a change. A profile without a stored flag counts as true, so a first
        // result of true writes nothing.
        if (visible != stored)
            setSportsEntryVisible(*storage, profileId, visible);
        return visible;
    },
    {.name = "sportsEntryVisibleProvider", .autoDispose = true});

// The matches are invalidated as well as the window because they can fail by themselves, for
// instance on the channel list.
void retrySportsData(fw::ProviderContainer &container)
{
    container.invalidate(sportsFixturesProvider);
    container.invalidate(sportsMatchesProvider);
}

} // namespace tavoro
