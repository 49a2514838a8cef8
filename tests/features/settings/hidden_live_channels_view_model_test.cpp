// The hidden channels page: groups in the order of their newest hidden channel, headings from
// the current category names with the stored names as fallback, and showing one channel of two
// that share a stream id in different categories.
#include "provider_dialog_test_support.h"

#include "core/arrangement/live_channel_arrangement.h"
#include "core/catalog_state/category_item_counts.h"
#include "features/settings/hidden_live_channels_view_model.h"

namespace tavoro::testing {
namespace {

Category liveCat(const QString &id, const QString &name)
{
    Category c;
    c.categoryId = id;
    c.categoryName = name;
    return c;
}

TEST(HiddenLiveChannelGroups, HeadingsFallBackAndGroupsFollowTheNewestEntry)
{
    // The list is ordered newest first. "news" occurs twice with another category between, which
    // shows that its later entry joins the first group and does not open a new one.
    const QList<HiddenLiveChannel> hidden{
        {"news", "Old News", 7, "BBC"},
        {"gone", "  Sport (old) ", 3, "Eurosport"},
        {"news", "Old News", 8, "CNN"},
        {"lost", "", 9, "Local"},
    };
    // Only "news" has a current category. Its name carries spaces at both ends, which the heading
    // drops, as it does for the stored "  Sport (old) ".
    const auto groups = groupHiddenLiveChannels(hidden, {liveCat("news", " UK | News ")});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].heading, QStringLiteral("UK | News")) << "the current name wins";
    EXPECT_EQ(groups[0].channels.size(), 2);
    EXPECT_EQ(groups[0].channels[1].name, QStringLiteral("CNN"));
    EXPECT_EQ(groups[1].heading, QStringLiteral("Sport (old)")) << "a category gone from the provider keeps its stored name";
    // With no current category and an empty stored name, the category's id is the last resort.
    EXPECT_EQ(groups[2].heading, QStringLiteral("lost"));
}

class HiddenLiveChannelsTest : public ProviderDialogTest {};

TEST_F(HiddenLiveChannelsTest, ShowingOneChannelLeavesItsTwinInAnotherCategoryHidden)
{
    storage->setActiveProfileScope(QStringLiteral("p1"));
    cells = makeCells({liveCategoriesProvider.overrideWithValue({liveCat("a", "News"), liveCat("b", "Sports")})});
    auto &arrangement = cells->read(liveChannelArrangementProvider.notifier());
    // The pin is there to show that unhiding a channel leaves the rest of the arrangement alone.
    arrangement.pin("a", 11);
    arrangement.hide({"a", "News", 5, "Five"}, {5});
    arrangement.hide({"b", "Sport (old)", 5, "Five Sport"}, {5});
    HiddenLiveChannelsViewModel vm(*cells);
    ASSERT_EQ(vm.groups().size(), 2);
    waitUntil([&] { return cells->read(liveCategoriesProvider).hasValue(); });
    // b was hidden last and so leads. Its heading is the current "Sports", not the "Sport (old)"
    // stored with the channel.
    EXPECT_EQ(vm.groups().first().toMap().value(QStringLiteral("heading")).toString(), QStringLiteral("Sports"));
    // Both channels have stream id 5, so the category id decides which one is shown again.
    vm.unhide(QStringLiteral("b"), 5);
    ASSERT_EQ(vm.groups().size(), 1);
    EXPECT_EQ(vm.groups().first().toMap().value(QStringLiteral("heading")).toString(), QStringLiteral("News"));
    // Decoded from storage, so it proves that the saved arrangement, and not just the cell, still
    // holds the pin.
    EXPECT_EQ(LiveChannelArrangement::decode(getLiveChannelArrangementRaw(*storage)).pinnedIn("a"), QList<qint64>{11});
    vm.unhide(QStringLiteral("a"), 5);
    EXPECT_TRUE(vm.groups().isEmpty());
}

} // namespace
} // namespace tavoro::testing
