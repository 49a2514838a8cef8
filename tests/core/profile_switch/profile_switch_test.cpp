// A profile switch: the gate, the start-up profile, and every profile-dependent cell following
// the active profile by itself (no list of cells to refresh).
#include "core/api/xtream_providers.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/favorites_notifier.h"
#include "core/home/home_hero_session.h"
#include "core/offline/offline_downloads.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "core/sports/sports_interests_notifier.h"
#include "local_storage_fixture.h"

#include <QSignalSpy>

#include <algorithm>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

// One log serves the whole test program because the static is built at the first call and then
// lives until exit. Names left by an earlier test would therefore still be there, which is why the
// fixture empties it before each test.
std::vector<std::string> &buildLog()
{
    static std::vector<std::string> log;
    return log;
}

// A notifier that notes each build before building as usual.
template<typename N>
class Logged : public N {
public:
    // The name comes first and everything after it is forwarded to N's own constructor, so a
    // wrapped notifier takes the same arguments as the real one.
    template<typename... A>
    explicit Logged(std::string name, A &&...args) : N(std::forward<A>(args)...), m_name(std::move(name))
    {
    }
    // The name goes in before N::build runs, so even a build that throws leaves its mark. Each run
    // adds one entry: a cell built twice shows up twice.
    typename N::State build() override
    {
        buildLog().push_back(m_name);
        return N::build();
    }

private:
    std::string m_name;
};

// The arguments are taken and captured by value because the factory runs later than this call and
// may run more than once. The cast back to N gives the provider the notifier type it was declared
// with, while the virtual build still reaches Logged.
template<typename N, typename... A>
fw::Override logged(const fw::NotifierProvider<N> &p, const char *name, A... args)
{
    return p.overrideWith([name, args...] { return std::static_pointer_cast<N>(std::make_shared<Logged<N>>(name, args...)); });
}

// For a plain value provider there is no notifier to derive from, so the whole build is replaced
// and the cell yields a default T. Without the watch inside, the replacement would not depend on
// the profile and its name would be missing from the log after a switch.
template<typename T>
fw::Override loggedValue(const fw::Provider<T> &p, const char *name)
{
    // follows the profile scope as the real build does
    return p.overrideWith([name](fw::Ref &ref) {
        watchProfileScope(ref);
        buildLog().push_back(name);
        return T{};
    });
}

// The watch history follows the profile scope, notes its build and publishes an empty list.
class LoggedHistory : public WatchHistoryNotifier {
public:
    // A QCoro task starts running at the call, and nothing is awaited here, so the name is in the
    // log by the time build returns. That lets the test compare the log straight after a switch
    // without turning an event loop.
    QCoro::Task<WatchHistoryEntries> build() override
    {
        watchProfileScope(ref());
        buildLog().push_back("watchHistoryProvider");
        co_return WatchHistoryEntries{};
    }
};

// These 22 names have to stay in step with two other places: the name given to each override in
// the first test, and the visits in forEachKnownProfileScopedCell. A cell added to just one of
// them makes the comparison fail or leaves the cell untested. The order is free, since both sides
// are sorted before comparing.
const std::vector<std::string> kProfileScopedCells{
    "appAppearanceModeProvider", "tmdbContentLanguageProvider", "catalogProfilePreferencesProvider",
    "hiddenVodCategoryIdsProvider", "hiddenSeriesCategoryIdsProvider", "hiddenLiveCategoryIdsProvider",
    "vodCategoryOrderIdsProvider", "seriesCategoryOrderIdsProvider", "liveCategoryOrderIdsProvider",
    "watchHistoryProvider", "favoritesProvider", "liveFavoriteFoldersProvider", "liveChannelArrangementProvider",
    "recentLiveChannelsProvider", "sportsInterestsProvider", "homeSectionLayoutProvider",
    "movieDiscoverySectionLayoutProvider", "seriesDiscoverySectionLayoutProvider", "liveDiscoverySectionLayoutProvider",
    "sportsEntryLayoutProvider", "offlineDownloadsProvider", "homeHeroSessionBackdropPrecachedProvider"};

// Gives each test its own storage on top of the base fixture, with the store initialised and the
// build log empty.
class ProfileSwitch : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        buildLog().clear();
    }
    // The deleter does nothing because the storage is a member of the fixture and must not be
    // freed by a container. Anything holding this pointer has to go before the fixture does; the
    // containers are locals of the test bodies, so they do.
    std::shared_ptr<LocalStorage> shared() { return std::shared_ptr<LocalStorage>(&storage, [](auto *) {}); }
    LocalStorage storage;
};

} // namespace

// Listens to every cell named in kProfileScopedCells, so each rebuilds as soon as it is stale.
template<typename Visit>
void forEachKnownProfileScopedCell(Visit &&visit)
{
    // The cells hold different types and cannot sit in one ordinary container, so the visitor is a
    // generic callable, instantiated for each provider.
    visit(appAppearanceModeProvider);
    visit(tmdbContentLanguageProvider);
    visit(catalogProfilePreferencesProvider);
    visit(hiddenVodCategoryIdsProvider);
    visit(hiddenSeriesCategoryIdsProvider);
    visit(hiddenLiveCategoryIdsProvider);
    visit(vodCategoryOrderIdsProvider);
    visit(seriesCategoryOrderIdsProvider);
    visit(liveCategoryOrderIdsProvider);
    visit(watchHistoryProvider);
    visit(favoritesProvider);
    visit(liveFavoriteFoldersProvider);
    visit(liveChannelArrangementProvider);
    visit(recentLiveChannelsProvider);
    visit(sportsInterestsProvider);
    visit(homeSectionLayoutProvider);
    visit(movieDiscoverySectionLayoutProvider);
    visit(seriesDiscoverySectionLayoutProvider);
    visit(liveDiscoverySectionLayoutProvider);
    visit(sportsEntryLayoutProvider);
    visit(offlineDownloadsProvider);
    visit(homeHeroSessionBackdropPrecachedProvider);
}

// Works on a copy, so the log keeps its build order. Duplicates are kept on purpose: a cell built
// twice makes the list longer than the expected one and the comparison fails.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Three ways of making the cells stale are tried in turn: a switch to another profile, a reload of
// the same one, and leaving every profile. After each, the log must hold every expected name
// exactly once.
TEST_F(ProfileSwitch, SwitchingAndReloadingReReadEveryProfileScopedCell)
{
    const auto catalogHidden = QSet<CatalogDiscoverySection>{CatalogDiscoverySection::continueWatching};
    // An override replaces the provider's factory, so constructor arguments such as the preference
    // key and the default layout have to be given again here. The keys matter:
    // vod_hidden_category_ids is what the data written below as profile:B:vod_hidden_category_ids
    // is found under.
    fw::ProviderContainer cells(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(shared()),
        logged(appAppearanceModeProvider, "appAppearanceModeProvider"),
        logged(tmdbContentLanguageProvider, "tmdbContentLanguageProvider"),
        logged(catalogProfilePreferencesProvider, "catalogProfilePreferencesProvider"),
        logged(hiddenVodCategoryIdsProvider, "hiddenVodCategoryIdsProvider", QStringLiteral("vod_hidden_category_ids")),
        logged(hiddenSeriesCategoryIdsProvider, "hiddenSeriesCategoryIdsProvider", QStringLiteral("series_hidden_category_ids")),
        logged(hiddenLiveCategoryIdsProvider, "hiddenLiveCategoryIdsProvider", QStringLiteral("live_hidden_category_ids")),
        logged(vodCategoryOrderIdsProvider, "vodCategoryOrderIdsProvider", QStringLiteral("vod_category_order_ids")),
        logged(seriesCategoryOrderIdsProvider, "seriesCategoryOrderIdsProvider", QStringLiteral("series_category_order_ids")),
        logged(liveCategoryOrderIdsProvider, "liveCategoryOrderIdsProvider", QStringLiteral("live_category_order_ids")),
        watchHistoryProvider.overrideWith([] { return std::static_pointer_cast<WatchHistoryNotifier>(std::make_shared<LoggedHistory>()); }),
        logged(favoritesProvider, "favoritesProvider"),
        logged(liveFavoriteFoldersProvider, "liveFavoriteFoldersProvider"),
        logged(liveChannelArrangementProvider, "liveChannelArrangementProvider"),
        logged(recentLiveChannelsProvider, "recentLiveChannelsProvider"),
        logged(sportsInterestsProvider, "sportsInterestsProvider"),
        logged(homeSectionLayoutProvider, "homeSectionLayoutProvider", QStringLiteral("home_section_layout"),
               allSections<HomeSection>(), QSet<HomeSection>{HomeSection::favorites}),
        logged(movieDiscoverySectionLayoutProvider, "movieDiscoverySectionLayoutProvider",
               QStringLiteral("movie_discovery_section_layout"), allSections<CatalogDiscoverySection>(), catalogHidden),
        logged(seriesDiscoverySectionLayoutProvider, "seriesDiscoverySectionLayoutProvider",
               QStringLiteral("series_discovery_section_layout"), allSections<CatalogDiscoverySection>(), catalogHidden),
        logged(liveDiscoverySectionLayoutProvider, "liveDiscoverySectionLayoutProvider", QStringLiteral("live_discovery_section_layout"),
               allSections<LiveDiscoverySection>(), QSet<LiveDiscoverySection>{}),
        logged(sportsEntryLayoutProvider, "sportsEntryLayoutProvider", QStringLiteral("sports_entry_layout"),
               allSections<SportsEntry>(), QSet<SportsEntry>{}),
        logged(offlineDownloadsProvider, "offlineDownloadsProvider"),
        loggedValue(homeHeroSessionBackdropPrecachedProvider, "homeHeroSessionBackdropPrecachedProvider"),
    });

    // Profile B's stored data, different from A's.
    storage.writePreference(QStringLiteral("profile:B:vod_hidden_category_ids"), BoxValue(R"(["7"])"));
    // The ids are stored as text and come back as numbers: ["11","12"] is read as 11 and 12
    // further down.
    storage.writePreference(QStringLiteral("profile:B:live_recent_stream_ids"), BoxValue(R"(["11","12"])"));
    storage.writePreference(QStringLiteral("profile:B:home_section_layout"), BoxValue(R"({"hidden":["genreRows"]})"));

    // The subscriptions are held until the test ends, since it is being listened to that makes a
    // stale cell rebuild without a read. Being declared after the container, they are also
    // released before it.
    std::vector<fw::Subscription> listening;
    forEachKnownProfileScopedCell([&](const auto &p) { listening.push_back(cells.listen(p, [](const auto &) {}, false)); });
    ActiveProfileSession session(cells);
    // A is entered first so that the step under test goes from one profile to another, not from
    // none. Nothing is stored for A, hence the empty set.
    session.activate(QStringLiteral("A"));
    EXPECT_TRUE(cells.read(hiddenVodCategoryIdsProvider).isEmpty());

    // the switch alone reaches every cell, each once
    buildLog().clear();
    session.activate(QStringLiteral("B"));
    // The log is compared before any cell is read, because a read could itself cause a build and
    // hide a cell that the switch had not reached.
    EXPECT_EQ(sorted(buildLog()), sorted(kProfileScopedCells));
    EXPECT_EQ(cells.read(hiddenVodCategoryIdsProvider), QSet<QString>{QStringLiteral("7")});
    EXPECT_EQ(cells.read(recentLiveChannelsProvider), (QList<qint64>{11, 12}));
    EXPECT_FALSE(cells.read(homeSectionLayoutProvider).shows(HomeSection::genreRows));

    // the profile's data replaced underneath (an account pull)
    storage.writePreference(QStringLiteral("profile:B:vod_hidden_category_ids"), BoxValue(R"(["8"])"));
    buildLog().clear();
    // The active id stays B, so these builds cannot come from a change of id; the reload has to
    // make the cells stale by itself. The hidden set then goes from 7 to 8.
    session.reloadProfileData();
    EXPECT_EQ(sorted(buildLog()), sorted(kProfileScopedCells));
    EXPECT_EQ(cells.read(hiddenVodCategoryIdsProvider), QSet<QString>{QStringLiteral("8")});

    // leaving every profile: nothing of B is served any more
    buildLog().clear();
    session.end();
    EXPECT_EQ(sorted(buildLog()), sorted(kProfileScopedCells));
    EXPECT_TRUE(cells.read(hiddenVodCategoryIdsProvider).isEmpty());
}

// Uses the real notifiers without logging and looks at the values alone. Both profiles have data
// under the same keys, so a value left over from the other profile is told apart at once.
TEST_F(ProfileSwitch, NoCellServesThePreviousProfilesDataWhetherListenedOrNot)
{
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(shared())});
    storage.writePreference(QStringLiteral("profile:A:live_hidden_category_ids"), BoxValue(R"(["A"])"));
    storage.writePreference(QStringLiteral("profile:B:live_hidden_category_ids"), BoxValue(R"(["B"])"));
    storage.writePreference(QStringLiteral("profile:A:live_recent_stream_ids"), BoxValue(R"(["1"])"));
    storage.writePreference(QStringLiteral("profile:B:live_recent_stream_ids"), BoxValue(R"(["2"])"));
    // Each call reads the cell anew, so the expectations see what the container serves at that
    // moment and not a copy taken before the switch.
    const auto hidden = [&] { return cells.read(hiddenLiveCategoryIdsProvider); };
    const auto recent = [&] { return cells.read(recentLiveChannelsProvider); };
    ActiveProfileSession session(cells);
    session.activate(QStringLiteral("A"));
    EXPECT_EQ(hidden(), QSet<QString>{QStringLiteral("A")});
    EXPECT_EQ(recent(), QList<qint64>{1});
    // read but not listened: a stale value must not survive the switch either
    session.activate(QStringLiteral("B"));
    EXPECT_EQ(hidden(), QSet<QString>{QStringLiteral("B")});
    EXPECT_EQ(recent(), QList<qint64>{2});
    // From here on the hidden ids are listened to while the recent channels are not, so the switch
    // back to A covers both cases at once.
    auto keep = cells.listen(hiddenLiveCategoryIdsProvider, [](const auto &) {});
    session.activate(QStringLiteral("A"));
    EXPECT_EQ(hidden(), QSet<QString>{QStringLiteral("A")});
    EXPECT_EQ(recent(), QList<qint64>{1});
}

TEST_F(ProfileSwitch, ACredentialLoadedForTheProfileLeftIsNotInstalledForTheNext)
{
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(shared())});
    ActiveProfileSession session(cells);
    const Credential panel = Credential::fromXtreamInput(QStringLiteral("http://a.example:8080"), QStringLiteral("u"), QStringLiteral("p"));
    session.activate(QStringLiteral("A"));
    // The id says whom the credential was loaded for. It is accepted, with true as the answer,
    // because A is the active profile.
    EXPECT_TRUE(session.replaceCredential(QStringLiteral("A"), panel));
    EXPECT_TRUE(sameCredential(cells.read(credentialProvider), panel));
    // a load for A finishing after the switch to B
    session.activate(QStringLiteral("B"));
    // B is settled as having no credential, so one found after the late call for A could only be
    // A's.
    session.replaceCredential(QStringLiteral("B"), std::nullopt);
    EXPECT_FALSE(session.replaceCredential(QStringLiteral("A"), panel));
    EXPECT_FALSE(cells.read(credentialProvider));
    session.end();
    EXPECT_FALSE(cells.read(activeProfileIdProvider));
}

TEST_F(ProfileSwitch, ARemovedPlaylistTakesTheCredentialOnlyOfTheProfileActiveNow)
{
    int profileListBuilds = 0;
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(shared()),
                                 viewerProfilesProvider.overrideWith([&](fw::Ref &) {
                                     // The replaced build watches nothing, so a second run has to
                                     // come from playlistRemoved. The counter is captured by
                                     // reference and declared before the container, so it outlives
                                     // the closure.
                                     ++profileListBuilds;
                                     return QList<ViewerProfile>{};
                                 })});
    ActiveProfileSession session(cells);
    const Credential panel = Credential::fromXtreamInput(QStringLiteral("http://a.example:8080"), QStringLiteral("u"), QStringLiteral("p"));
    session.activate(QStringLiteral("B"));
    ASSERT_TRUE(session.replaceCredential(QStringLiteral("B"), panel));
    // The first read makes sure a built list exists that can go stale. Nobody listens to it, so
    // the rebuild shows at the next read, as before + 1.
    cells.read(viewerProfilesProvider);
    const int before = profileListBuilds;
    // A's removal finished after the switch to B: B keeps its playlist, the lists still read again
    session.playlistRemoved(QStringLiteral("A"));
    EXPECT_TRUE(sameCredential(cells.read(credentialProvider), panel));
    cells.read(viewerProfilesProvider);
    EXPECT_EQ(profileListBuilds, before + 1);
    // With the active profile's own id the credential goes, yet B stays the active profile: losing
    // a playlist does not end the session.
    session.playlistRemoved(QStringLiteral("B"));
    EXPECT_FALSE(cells.read(credentialProvider));
    EXPECT_EQ(session.activeProfileId(), QStringLiteral("B"));
}

TEST(ProfileSessionGate, NotifiesOnlyOnChange)
{
    ProfileSessionNotifier gate;
    QSignalSpy spy(&gate, &ProfileSessionNotifier::changed);
    // A new gate is already unconfirmed, so this reset is silent. Of the four calls, only the
    // first confirm and the last reset change the state, which gives the count of 2.
    gate.resetSession();
    gate.confirmSession();
    gate.confirmSession();
    EXPECT_TRUE(gate.confirmed());
    gate.resetSession();
    EXPECT_EQ(spy.count(), 2);

    // The gate has no default: reading it without an override throws, so whoever builds the
    // container must supply one. The cell then hands out that very object, not a copy.
    fw::ProviderContainer unset;
    EXPECT_THROW(unset.read(profileSessionGateProvider), std::logic_error);
    auto given = std::make_shared<ProfileSessionNotifier>();
    fw::ProviderContainer startUp({profileSessionGateProvider.overrideWithValue(given)});
    EXPECT_EQ(startUp.read(profileSessionGateProvider), given);
}

TEST_F(ProfileSwitch, StartupProfileIsStoredAndTheLatchOpensOnce)
{
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(shared())});
    auto &startup = cells.read(startupProfileIdProvider.notifier());
    startup.setProfileId(QStringLiteral("p2"));
    EXPECT_EQ(cells.read(startupProfileIdProvider), QStringLiteral("p2"));
    // A null id removes the stored preference instead of writing an empty text, so the cell reads
    // as having no value.
    startup.setProfileId(QString());
    EXPECT_FALSE(cells.read(startupProfileIdProvider));
    EXPECT_FALSE(storage.readPreference(QStringLiteral("startup_profile_id")));

    // The second consume goes through a fresh read and still fails, so the used state belongs to
    // the container and not to the pointer held here. A new container starts with an unused latch,
    // as a new run would.
    auto latch = cells.read(startupProfileLatchProvider);
    EXPECT_TRUE(latch->consume());
    EXPECT_FALSE(cells.read(startupProfileLatchProvider)->consume());
    fw::ProviderContainer nextRun;
    EXPECT_TRUE(nextRun.read(startupProfileLatchProvider)->consume());
}

TEST_F(ProfileSwitch, StartupProfileStaysWithTheAccountThatChoseIt)
{
    // Saves a session that differs from the last one in its e-mail and its time. runTask waits for
    // the save, so the lines after a call already see the new account.
    const auto signIn = [&](const char *email) {
        tavoro::testing::runTask(storage.saveBackendSession(BackendSession::fromTokens(QStringLiteral("access"), QStringLiteral("refresh"), std::nullopt,
                                                                      QDateTime::currentDateTimeUtc(), QString::fromLatin1(email))));
    };
    signIn("demo@tavoro.test");
    setStartupProfileId(storage, QStringLiteral("anna"));
    EXPECT_EQ(getStartupProfileId(storage), QStringLiteral("anna"));

    // a new account on this device starts at the picker
    signIn("new@tavoro.test");
    // The choice is withheld, not erased: no new choice is made before anna is found again further
    // down.
    EXPECT_FALSE(getStartupProfileId(storage));
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(shared())});
    EXPECT_FALSE(cells.read(startupProfileIdProvider));

    // the account that chose it finds it again, whatever the e-mail's case
    signIn("Demo@Tavoro.test");
    EXPECT_EQ(getStartupProfileId(storage), QStringLiteral("anna"));

    // a choice kept from before choices were per account is nobody's
    storage.deletePreference(QStringLiteral("startup_profile_account"));
    EXPECT_FALSE(getStartupProfileId(storage));
}
