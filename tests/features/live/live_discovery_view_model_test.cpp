/*
 * Checks which rails the live discovery page shows, in which order and with what cards. Most tests
 * build a container with channels and markets, put the view model on top and wait until its rails
 * have arrived, since they are not complete at construction. Later changes to favourites or
 * settings are made through the container's notifiers, and the same view model has to follow them.
 * The order of the themes is a plain function and is tested without a container.
 */
#include "core/arrangement/section_layout.h"
#include "core/history/favorites_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "core/sports_data/sports_data_cells.h"
#include "features/live/live_discovery_cells.h"
#include "features/live/live_discovery_view_model.h"
#include "live_test_support.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

TEST(LiveThemeOrder, MostWatchedThemeFirstTiesInThemeOrder)
{
    // news (2 watched), sport (5), kids (2)
    const QList<QList<qint64>> themes{{1, 2, 3}, {10, 11, 12, 13, 14, 15}, {20, 21, 22}};
    const QList<qint64> recent{1, 2, 10, 11, 12, 13, 14, 20, 21};
    // The result holds positions in the list of themes. Sport leads with 5; news and kids tie at
    // 2, so news at position 0 stays ahead of kids at position 2.
    EXPECT_EQ(liveThemeOrder(themes, recent), (QList<int>{1, 0, 2}));
    EXPECT_EQ(liveThemeOrder(themes, {}), (QList<int>{0, 1, 2}));
}

class LiveDiscoveryModel : public LiveCellsFixture {
protected:
    // Gives the keys in the order shown, so one comparison covers both which rails are there and
    // how they are arranged.
    QStringList railKeys(const LiveDiscoveryViewModel &vm) const
    {
        QStringList out;
        for (const auto &r : vm.shownRails())
            out << r.key;
        return out;
    }
};

TEST_F(LiveDiscoveryModel, ShowsTheLayoutsRailsWithTheManageCardAndPopularChannels)
{
    QList<StreamItem> channels;
    // These channels get the ids 1 to 8 and carry the prefix of the one market set below; the
    // "Local" ones that follow get 100 to 115 and have no such prefix.
    const QStringList names{"FR: TF1", "FR: France 2", "FR: M6", "FR: Arte", "FR: BFM TV", "FR: LCI", "FR: CNews", "FR: Franceinfo"};
    for (int i = 0; i < names.size(); ++i)
        channels << liveChannel(i + 1, names[i], "1");
    for (int i = 0; i < 16; ++i)
        channels << liveChannel(100 + i, QStringLiteral("Local %1").arg(i), "2");
    makeContainer(channels, {playlistMarketsProvider.overrideWithValue(QStringList{"fr"})});
    LiveDiscoveryViewModel vm(*container);
    // Waiting for "popular" alone could catch the page half built. The last rail must also be one
    // of channels, so that the theme rail behind it has its chance to arrive before the exact list
    // is compared.
    ASSERT_TRUE(waitUntil([&] { return railKeys(vm).contains("popular") && !vm.shownRails().isEmpty()
                                        && vm.shownRails().last().kind == "channels"; }));
    // recent is hidden by default; the sports sections keep their places for the sports hub; the
    // favourites rail holds only its manage card
    EXPECT_EQ(railKeys(vm), (QStringList{"sports", "forYou", "favorites", "popular", "theme:news"}));
    EXPECT_EQ(vm.shownRails()[0].kind, "sports");
    EXPECT_EQ(vm.shownRails()[1].kind, "forYou");
    EXPECT_TRUE(vm.shownRails()[2].cards.isEmpty());
    EXPECT_TRUE(vm.shownRails()[2].manageCard);
    EXPECT_FALSE(vm.emptyHint());
    // The location of a known channel carries a query after its id. An id outside the catalogue,
    // such as 999, gives an empty string and not a route to nowhere.
    EXPECT_TRUE(vm.openLocation(1).startsWith("/player/live/1?"));
    EXPECT_TRUE(vm.openLocation(999).isEmpty());

    // sixteen favourites: fifteen tiles and more to show
    auto &favourites = container->read(favoritesProvider.notifier());
    // Each task is run before the next favourite is set, so all sixteen are stored by the time the
    // rail is checked.
    for (int i = 0; i < 16; ++i)
        runTask(favourites.setFavorite("live", 100 + i, true));
    // The favourites rail keeps position 2 as it fills. It stops at 15 tiles, and the sixteenth
    // favourite shows only as moreToShow.
    ASSERT_TRUE(waitUntil([&] { return vm.shownRails()[2].cards.size() == 15; }));
    EXPECT_TRUE(vm.shownRails()[2].moreToShow);
}

// the on-now cards' times follow the 12-hour clock of the settings, also while shown
TEST_F(LiveDiscoveryModel, OnNowTimesFollowTheTwelveHourClockOfTheSettings)
{
    ShortEpgListing listing;
    listing.title = QStringLiteral("Journal");
    // The programme began ten minutes ago and ends in twenty, measured from the real clock, so it
    // is on air whenever the test runs.
    listing.startTimestamp = QDateTime::currentDateTimeUtc().addSecs(-600);
    listing.stopTimestamp = QDateTime::currentDateTimeUtc().addSecs(1200);
    const StreamItem channel = liveChannel(1, "FR: TF1", "1");
    // The on-now entries are given directly, so the test needs no guide data and depends only on
    // how the card writes its time.
    makeContainer({channel}, {liveOnNowProvider.overrideWithValue(QList<LiveOnNowEntry>{{listing, channel}})});
    LiveDiscoveryViewModel vm(*container);
    // Looks up the rail afresh on each call, as the rails may be replaced. A missing rail or one
    // without cards gives an empty string, which the waits below take as not there yet.
    const auto onNowTime = [&]() -> QString {
        for (const auto &r : vm.shownRails())
            if (r.key == "onNow" && !r.cards.isEmpty())
                return r.cards.first().toMap().value("time").toString();
        return {};
    };
    // Either mark counts, because the start and stop may fall in the morning or the afternoon
    // depending on when the test runs.
    const auto twelveHourText = [](const QString &label) { return label.contains(u"AM") || label.contains(u"PM"); };
    ASSERT_TRUE(waitUntil([&] { return !onNowTime().isEmpty(); }));
    const QString twentyFour = onNowTime();
    EXPECT_FALSE(twelveHourText(twentyFour)) << twentyFour.toStdString();
    // The setting changes while the view model is alive: the text must change without building a
    // new one.
    container->read(twelveHourClockEnabledProvider.notifier()).setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return twelveHourText(onNowTime()); })) << onNowTime().toStdString();
}

TEST_F(LiveDiscoveryModel, TheSportsSectionsFollowTheLayoutsOrderAndVisibility)
{
    QList<StreamItem> channels;
    for (int i = 0; i < 8; ++i)
        channels << liveChannel(i + 1, QStringLiteral("FR: Chaine %1").arg(i), "1");
    makeContainer(channels, {playlistMarketsProvider.overrideWithValue(QStringList{"fr"})});
    auto &layout = container->read(liveDiscoverySectionLayoutProvider.notifier());
    // "For you" after the favourites, the sports row hidden
    const QList<LiveDiscoverySection> order = container->read(liveDiscoverySectionLayoutProvider).order;
    // "For you" stands before the favourites by default. Moved to their position, it pushes them
    // one place forward and ends up directly behind them.
    layout.move(int(order.indexOf(LiveDiscoverySection::forYou)), int(order.indexOf(LiveDiscoverySection::favorites)));
    layout.setVisible(LiveDiscoverySection::sports, false);
    LiveDiscoveryViewModel vm(*container);
    ASSERT_TRUE(waitUntil([&] { return railKeys(vm).contains("favorites"); }));
    const QStringList keys = railKeys(vm);
    EXPECT_FALSE(keys.contains("sports"));
    ASSERT_TRUE(keys.contains("forYou"));
    // The difference of exactly 1 also shows that no other rail is shown between the two.
    EXPECT_EQ(keys.indexOf("forYou"), keys.indexOf("favorites") + 1) << keys.join(' ').toStdString();
}

TEST_F(LiveDiscoveryModel, EmptyCatalogueShowsTheHint)
{
    makeContainer({}, {playlistMarketsProvider.overrideWithValue(QStringList{})});
    LiveDiscoveryViewModel vm(*container);
    ASSERT_TRUE(waitUntil([&] { return vm.emptyHint(); }));
    // The hint comes in addition to these three rails, which stay without any channel; the popular
    // and theme rails need channels and are absent.
    EXPECT_EQ(railKeys(vm), (QStringList{"sports", "forYou", "favorites"}));
}

} // namespace
} // namespace tavoro::testing
