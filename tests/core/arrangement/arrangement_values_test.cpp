// The pure arrangement values: pinned and hidden live channels, favourite folders, section
// layouts and category orders.
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/section_layout.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(LiveChannelArrangement, PinMovesToTopAndHideUnpinsThatChannel)
{
    // Pinning puts a channel at the top of its category and moves it there if it is already
    // pinned: the list goes 7, then 9 7, then 7 9, with no repeat.
    LiveChannelArrangement a = LiveChannelArrangement().pin("c", 7).pin("c", 9).pin("c", 7);
    EXPECT_EQ(a.pinnedIn("c"), (QList<qint64>{7, 9}));

    // After these two pins the list is 3, 8. The second argument of hide is the set of stream ids
    // to unpin, so hiding 99 with an empty set leaves both pins alone.
    a = LiveChannelArrangement().pin("c", 8).pin("c", 3).hide({"c", "Cat", 99, "Old"}, {});
    // The hidden entry is stored under id 7, but both 7 and 8 lose their pins, so the streams of
    // one channel can go together; 3 is not in the set and stays pinned.
    a = a.hide({"c", "Cat", 7, "News"}, {7, 8});
    EXPECT_EQ(a.pinnedIn("c"), (QList<qint64>{3}));
    EXPECT_EQ(a.hidden.first().id, 7) << "the new hidden entry comes first";
    EXPECT_EQ(a.hiddenIn("c"), (QSet<qint64>{7, 99}));
    EXPECT_EQ(a.unhide("c", 12345), a) << "unhiding a slot that is not hidden changes nothing";
    EXPECT_TRUE(a.unpin("c", {3}).pinnedIn("c").isEmpty());
    EXPECT_EQ(LiveChannelArrangement::decode(a.encode()), a);
}

TEST(LiveChannelArrangement, DecodingKeepsTheLargestValidPart)
{
    // Only category c survives. The empty category, the value that is no list and the list without
    // a positive id are dropped. " c " is trimmed, "5" is read as a number and the second 5 is a
    // repeat, which leaves 5, 6. Of the hidden entries, id 0 and the one without a category go,
    // and the first entry for 12 wins over its repeat.
    const auto a = LiveChannelArrangement::decode(
        R"({"v":1,"pinned":{"":[1],"x":"no","y":[0,-3,"x"]," c ":["5",5,6]},"hidden":[{"category":"c","id":"12","name":"N"},{"category":"c","id":0},{"id":4},{"category":"c","id":12,"name":"dup"}]})");
    EXPECT_EQ(a.pinned.size(), 1);
    EXPECT_EQ(a.pinnedIn("c"), (QList<qint64>{5, 6}));
    ASSERT_EQ(a.hidden.size(), 1);
    EXPECT_EQ(a.hidden.first().id, 12);
    EXPECT_EQ(a.hidden.first().name, QStringLiteral("N"));
    // A hidden part of the wrong type counts as empty and does not fail the whole record.
    EXPECT_EQ(LiveChannelArrangement::decode(R"({"v":1,"pinned":{},"hidden":{}})"), LiveChannelArrangement());
    EXPECT_EQ(LiveChannelArrangement::decode("not json"), LiveChannelArrangement());
    // The exact text matters: an empty record still writes both parts, in this order and without
    // any times.
    EXPECT_EQ(LiveChannelArrangement().encode(), QStringLiteral(R"({"v":1,"pinned":{},"hidden":[]})"));
}

TEST(LiveChannelArrangement, ArrangingPutsPinnedFirstAndDropsHidden)
{
    using E = LiveChannelEntry<QString>;
    // An entry may stand for several streams and is matched by any of them. C holds both pinned
    // ids and comes first because 5 leads the pinned order; it is listed once, and A follows
    // through 3.
    const QList<E> entries{{"A", {3}}, {"B", {9}}, {"C", {5, 3}}};
    auto [pinned, rest] = arrangeLiveCategoryChannels(entries, {}, {5, 3});
    ASSERT_EQ(pinned.size(), 2);
    EXPECT_EQ(pinned[0].channel, "C");
    EXPECT_EQ(pinned[1].channel, "A");
    ASSERT_EQ(rest.size(), 1);
    EXPECT_EQ(rest[0].channel, "B");
    // Hiding 9 removes B from both lists, while the pinned part is unaffected.
    auto [pinned2, rest2] = arrangeLiveCategoryChannels(entries, {9}, {5, 3});
    EXPECT_EQ(pinned2.size(), 2);
    EXPECT_TRUE(rest2.isEmpty());
}

TEST(LiveFavoriteFolders, NamesAreNormalisedAndDecodingDropsBadEntries)
{
    EXPECT_EQ(LiveFavoriteFolder::normalizeName("  Late   night \t news  "), QStringLiteral("Late night news"));
    // Names are cut at 24 characters.
    EXPECT_EQ(LiveFavoriteFolder::normalizeName(QString(30, 'a')), QString(24, 'a'));
    // The cut at 24 characters falls just after the space, so the end is trimmed once more and 23
    // characters remain.
    EXPECT_EQ(LiveFavoriteFolder::normalizeName(QString(23, 'a') + " bcd"), QString(23, 'a'));

    // The second f1 and the folder with an empty id are dropped. Among the items, "abc" and "-4"
    // are no valid stream ids and f9 names no folder, so only 11, whose folder id is trimmed, and
    // 12 are left.
    const auto f = LiveFavoriteFolders::decode(
        R"({"v":1,"folders":[{"id":"f1","name":"News"},{"id":"f1","name":"Other"},{"id":"f2","name":"news"},{"id":"","name":"x"}],"items":{"abc":"f1","-4":"f1","10":"f9","11":" f2 ","12":"f1"}})");
    ASSERT_EQ(f.folders.size(), 2) << "same id keeps the first; clashing names both survive";
    EXPECT_EQ(f.folders[1].name, QStringLiteral("news"));
    EXPECT_EQ(f.assignments.size(), 2);
    EXPECT_EQ(f.folderIdOfStream(11), QStringLiteral("f2"));
    EXPECT_EQ(LiveFavoriteFolders::decode(R"({"folders":{}})"), LiveFavoriteFolders());
    EXPECT_EQ(LiveFavoriteFolders::decode(f.encode()), f);
    EXPECT_TRUE(newLiveFavoriteFolderId().startsWith('f'));
}

TEST(SectionLayout, DecodingCompletesOrderAndKeepsDefaultsHidden)
{
    const auto order = allSections<HomeSection>();
    const QSet<HomeSection> hidden{HomeSection::favorites, HomeSection::favoriteChannels, HomeSection::newArrivals};
    const auto fresh = SectionLayout<HomeSection>::defaultsOf(order, hidden);
    EXPECT_EQ(fresh.visible(), (QList<HomeSection>{HomeSection::trendingSeries, HomeSection::continueWatching,
                                                  HomeSection::becauseYouWatched, HomeSection::genreRows}));
    // Hiding a section and showing it again leads back to the defaults, and a layout equal to its
    // defaults is stored as no text.
    EXPECT_EQ(fresh.withVisibility(HomeSection::genreRows, false).withVisibility(HomeSection::genreRows, true).encode(), QString());

    // The stored order names two of the seven sections; these lead, and the other five are added
    // behind them. "sports" is no home section and is ignored, and the sections hidden by default
    // stay hidden although the text does not name them.
    const auto decoded = SectionLayout<HomeSection>::decode(R"({"order":["genreRows","trendingSeries"],"hidden":["sports"]})", order, hidden);
    EXPECT_EQ(decoded.order, (QList<HomeSection>{HomeSection::genreRows, HomeSection::trendingSeries, HomeSection::continueWatching,
                                                 HomeSection::favorites, HomeSection::favoriteChannels, HomeSection::newArrivals,
                                                 HomeSection::becauseYouWatched}));
    EXPECT_EQ(decoded.hidden, hidden);
    // Without an order the default one is used, and the stored hidden names add to the default
    // hidden ones.
    const auto onlyHidden = SectionLayout<HomeSection>::decode(R"({"hidden":["trendingSeries"]})", order, hidden);
    EXPECT_EQ(onlyHidden.order, order);
    EXPECT_EQ(onlyHidden.hidden, hidden + QSet<HomeSection>{HomeSection::trendingSeries});

    const auto sports = SectionLayout<SportsEntry>::defaultsOf(allSections<SportsEntry>(), {});
    // A target past the end is cut back to the last place, so football goes from first to last.
    EXPECT_EQ(sports.moved(0, 99).order.last(), SportsEntry::football);
    EXPECT_EQ(sports.moved(2, 2), sports);
    // There are eight entries, so index 8 is the first invalid source; unlike the target, a bad
    // source throws.
    EXPECT_THROW(sports.moved(8, 0), std::out_of_range);
    EXPECT_EQ(sports.moved(0, 1).encode(),
              QStringLiteral(R"({"order":["formula1","football","nba","cricket","nhl","nfl","ufc","tennis"],"hidden":[]})"));
}

TEST(CategoryOrder, IdsAreTrimmedAndRepeatsAndEmptiesDropped)
{
    // Trimming comes before the check for repeats, so " a " and "a" count as one id and the first
    // place is kept.
    EXPECT_EQ(normalizeCategoryOrderIds({QStringLiteral(" a "), QStringLiteral("a"), QString(), QStringLiteral("b"), QVariant()}),
              (QStringList{"a", "b"}));
}
