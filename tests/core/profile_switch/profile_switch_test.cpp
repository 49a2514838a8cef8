// A profile switch: the gate, the start-up profile, and the refresh of every profile-dependent
// cell in its fixed order.
#include "core/profile_switch/profile_scoped_content.h"
#include "core/profiles/profile_session.h"
#include "local_storage_fixture.h"

#include <QSignalSpy>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

std::vector<std::string> &buildLog()
{
    static std::vector<std::string> log;
    return log;
}

// A notifier that notes each build before building as usual.
template<typename N>
class Logged : public N {
public:
    template<typename... A>
    explicit Logged(std::string name, A &&...args) : N(std::forward<A>(args)...), m_name(std::move(name))
    {
    }
    typename N::State build() override
    {
        buildLog().push_back(m_name);
        return N::build();
    }

private:
    std::string m_name;
};

template<typename N, typename... A>
fw::Override logged(const fw::NotifierProvider<N> &p, const char *name, A... args)
{
    return p.overrideWith([name, args...] { return std::static_pointer_cast<N>(std::make_shared<Logged<N>>(name, args...)); });
}

template<typename T>
fw::Override loggedValue(const fw::Provider<T> &p, const char *name)
{
    return p.overrideWith([name](fw::Ref &) {
        buildLog().push_back(name);
        return T{};
    });
}

// The watch history notes its build and publishes an empty list.
class LoggedHistory : public WatchHistoryNotifier {
public:
    QCoro::Task<WatchHistoryEntries> build() override
    {
        buildLog().push_back("watchHistoryProvider");
        co_return WatchHistoryEntries{};
    }
};

const std::vector<std::string> kRefreshOrder{
    "appAppearanceModeProvider", "tmdbContentLanguageProvider", "catalogProfilePreferencesProvider",
    "hiddenVodCategoryIdsProvider", "hiddenSeriesCategoryIdsProvider", "hiddenLiveCategoryIdsProvider",
    "vodCategoryOrderIdsProvider", "seriesCategoryOrderIdsProvider", "liveCategoryOrderIdsProvider",
    "watchHistoryProvider", "favoritesProvider", "liveFavoriteFoldersProvider", "liveChannelArrangementProvider",
    "recentLiveChannelsProvider", "sportsInterestsProvider", "homeSectionLayoutProvider",
    "movieDiscoverySectionLayoutProvider", "seriesDiscoverySectionLayoutProvider", "liveDiscoverySectionLayoutProvider",
    "sportsEntryLayoutProvider", "offlineDownloadsProvider", "homeHeroSessionBackdropPrecachedProvider"};

class ProfileSwitch : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        buildLog().clear();
    }
    std::shared_ptr<LocalStorage> shared() { return std::shared_ptr<LocalStorage>(&storage, [](auto *) {}); }
    LocalStorage storage;
};

} // namespace

TEST_F(ProfileSwitch, SwitchingReReadsEveryProfileScopedCellInRefreshOrder)
{
    const auto catalogHidden = QSet<CatalogDiscoverySection>{CatalogDiscoverySection::continueWatching};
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
        loggedValue(sportsInterestsProvider, "sportsInterestsProvider"),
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
        loggedValue(offlineDownloadsProvider, "offlineDownloadsProvider"),
        loggedValue(homeHeroSessionBackdropPrecachedProvider, "homeHeroSessionBackdropPrecachedProvider"),
    });

    // Profile B's stored data, different from A's.
    storage.writePreference(QStringLiteral("profile:B:vod_hidden_category_ids"), BoxValue(R"(["7"])"));
    storage.writePreference(QStringLiteral("profile:B:live_recent_stream_ids"), BoxValue(R"(["11","12"])"));
    storage.writePreference(QStringLiteral("profile:B:home_section_layout"), BoxValue(R"({"hidden":["genreRows"]})"));

    std::vector<fw::Subscription> listening;
    forEachProfileScopedCell([&](const auto &p) { listening.push_back(cells.listen(p, [](const auto &) {}, false)); });
    auto &active = cells.read(activeProfileIdProvider.notifier());
    active.activate(QStringLiteral("A"), storage);
    EXPECT_TRUE(cells.read(hiddenVodCategoryIdsProvider).isEmpty());

    active.activate(QStringLiteral("B"), storage);
    buildLog().clear();
    invalidateProfileScopedContentIn(cells);
    EXPECT_EQ(buildLog(), kRefreshOrder);

    EXPECT_EQ(cells.read(hiddenVodCategoryIdsProvider), QSet<QString>{QStringLiteral("7")});
    EXPECT_EQ(cells.read(recentLiveChannelsProvider), (QList<qint64>{11, 12}));
    EXPECT_FALSE(cells.read(homeSectionLayoutProvider).shows(HomeSection::genreRows));
}

TEST_F(ProfileSwitch, RefreshFromACellReachesTheSameCells)
{
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(shared())});
    storage.setActiveProfileScope(QStringLiteral("A"));
    EXPECT_TRUE(cells.read(hiddenLiveCategoryIdsProvider).isEmpty());
    storage.writePreference(QStringLiteral("profile:A:live_hidden_category_ids"), BoxValue(R"(["x"])"));
    const auto refresher = fw::Provider<int>([](fw::Ref &ref) {
        invalidateProfileScopedContentWith(ref);
        return 1;
    });
    cells.read(refresher);
    EXPECT_EQ(cells.read(hiddenLiveCategoryIdsProvider), QSet<QString>{QStringLiteral("x")});
}

TEST(ProfileSessionGate, NotifiesOnlyOnChange)
{
    ProfileSessionNotifier gate;
    QSignalSpy spy(&gate, &ProfileSessionNotifier::changed);
    gate.resetSession();
    gate.confirmSession();
    gate.confirmSession();
    EXPECT_TRUE(gate.confirmed());
    gate.resetSession();
    EXPECT_EQ(spy.count(), 2);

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
    startup.setProfileId(QString());
    EXPECT_FALSE(cells.read(startupProfileIdProvider));
    EXPECT_FALSE(storage.readPreference(QStringLiteral("startup_profile_id")));

    auto latch = cells.read(startupProfileLatchProvider);
    EXPECT_TRUE(latch->consume());
    EXPECT_FALSE(cells.read(startupProfileLatchProvider)->consume());
    fw::ProviderContainer nextRun;
    EXPECT_TRUE(nextRun.read(startupProfileLatchProvider)->consume());
}
