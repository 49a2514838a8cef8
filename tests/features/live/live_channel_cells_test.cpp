// The channel lists of live categories and favourites scopes: pins first, hidden channels gone,
// sorting only below the pins, favourites by folder, and the ids that read the whole catalogue.
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/catalog/live_channel_grouping.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/history/favorites_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "features/live/live_category_scope.h"
#include "features/live/live_channel_cells.h"
#include "framework/background_job.h"
#include "framework/clock.h"
#include "live_test_support.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <stdexcept>

namespace tavoro::testing {
namespace {

// Category "news" holds a channel in two variants (1 and 2, one guide id) and three others.
QList<StreamItem> newsCatalogue()
{
    // Position and id differ by one here, and 5 is the only stream outside news. The last number
    // is the time added, which the newest sort reads: 4 leads news with 400.
    return {liveChannel(1, "FR: Info 24 HD", "news", "info24.fr", 300), liveChannel(2, "FR: Info 24 SD", "news", "info24.fr", 100),
            liveChannel(3, "Zeta News", "news", {}, 200),         liveChannel(4, "Alpha News", "news", {}, 400),
            liveChannel(5, "Midi Sport", "sport", {}, 500),       liveChannel(6, "Beta News", "news", {}, 50)};
}

// How a test's catalogue index comes: read a second after it is asked for (on the test's fake
// clock), or its read failing or cancelled then.
enum class SlowIndex { read, failed, cancelled };

// The outcome is a template argument, so each case is a plain function that can stand in as the
// provider's override.
template<SlowIndex outcome>
QCoro::Task<std::shared_ptr<const LiveCatalogueIndex>> slowCatalogueIndex(fw::Ref &ref)
{
    const QList<StreamItem> raw = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    // Time moves only when the test advances the fake clock, so the index stays pending for as
    // long as the test wants.
    co_await fw::Clock::instance().delay(std::chrono::seconds(1));
    // Both failures are thrown only after the delay, so a category already waiting for the index
    // meets them too.
    if constexpr (outcome == SlowIndex::failed)
        throw std::runtime_error("the index could not be read");
    else if constexpr (outcome == SlowIndex::cancelled)
        throw fw::JobCancelled();
    co_return std::make_shared<const LiveCatalogueIndex>(indexLiveCatalogue(raw));
}

class LiveChannelCells : public LiveCellsFixture {
protected:
    void SetUp() override
    {
        LiveCellsFixture::SetUp();
        makeContainer(newsCatalogue());
    }
    // Read from the current container at each call, because makeContainer() can replace it within
    // a test.
    LiveChannelArrangementNotifier &arrangement() { return container->read(liveChannelArrangementProvider.notifier()); }
    void favourite(qint64 id) { runTask(container->read(favoritesProvider.notifier()).setFavorite(QStringLiteral("live"), id, true)); }
};

TEST_F(LiveChannelCells, VariantsMergeIntoOneChannelOfTheCategory)
{
    const LiveCategoryChannels news = settle(liveCategoryChannelsProvider(QStringLiteral("news")));
    EXPECT_TRUE(news.pinned.isEmpty());
    ASSERT_EQ(news.others.size(), 4);
    // Which of the two variants represents the group is left open here; the other channels follow
    // in catalogue order, without 5, which is in another category.
    const qint64 info = news.others.first().streamId;
    EXPECT_TRUE(info == 1 || info == 2);
    EXPECT_EQ(ids(news.others).mid(1), (QList<qint64>{3, 4, 6}));
}

// A category read once the catalogue's index is there (its streams by position, its names read
// before) lists the same channels as one read without it, an id with spaces included; a
// category the catalogue lacks is empty either way.
TEST_F(LiveChannelCells, TheCatalogueIndexGivesTheSameCategoriesAsReadingTheCatalogue)
{
    const QStringList keys{QStringLiteral("news"), QStringLiteral(" sport "), QStringLiteral("none")};
    QList<QList<CanonicalLiveChannel>> without;
    // These reads come before the index is asked for; settling it first would take the other way
    // here too.
    for (const QString &key : keys)
        without.append(settle(liveCategoryCanonicalChannelsProvider(key)));
    const auto index = settle(liveCatalogueIndexProvider);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->names.size(), 6);
    // Positions in the catalogue, not stream ids: 4 is Midi Sport, so news skips from 3 to 5.
    EXPECT_EQ(index->byCategory.value(QStringLiteral("news")), (QList<qsizetype>{0, 1, 2, 3, 5}));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Without this the provider could hand back the list it already holds, and the comparison
        // would prove nothing.
        container->invalidate(liveCategoryCanonicalChannelsProvider(keys[i]));
        EXPECT_TRUE(settle(liveCategoryCanonicalChannelsProvider(keys[i])) == without[i]) << keys[i].toStdString();
    }
    EXPECT_EQ(without[0].size(), 4);
    EXPECT_EQ(without[1].size(), 1);
    EXPECT_TRUE(without[2].isEmpty());
}

// Categories large enough to be grouped on a worker, one with variants sharing guide ids and
// names in several spellings, one whose channels are all distinct (so enough groups to be
// arranged on a worker too), list element for element what grouping and arranging them in place
// gives, with the catalogue's index and without, pinned and hidden channels or none.
TEST_F(LiveChannelCells, ALargeCategoryListsWhatGroupingItInPlaceGives)
{
    static const QStringList words{"News", "Sport", "Cinema", "Kids", "Music", "Docs", "Série", "Weather"};
    static const QStringList prefixes{"", "FR: ", "UK| ", "|AR| ", "DE - "};
    static const QStringList suffixes{"", " HD", " FHD", " SD", " 4K", " (backup)"};
    // A fixed seed gives the same catalogue on every run, so a failure can be repeated.
    QRandomGenerator random(20261220);
    QList<StreamItem> raw;
    // With T as the threshold, big has T + 1500 streams against T + 500 distinct and 300 small
    // ones, 700 more than both together, so it is over half of the catalogue whatever T is.
    const int big = int(livechannels::kBackgroundGroupingFrom) + 1500;
    const int distinct = int(livechannels::kBackgroundGroupingFrom) + 500;
    for (int i = 0; i < big + 300; ++i) {
        // About three streams fall on each base number, and they differ in prefix and suffix,
        // which makes variants to merge.
        const int base = random.bounded(big / 3);
        const QString name = prefixes[random.bounded(prefixes.size())] + words[base % words.size()] + QStringLiteral(" %1").arg(base)
                             + suffixes[random.bounded(suffixes.size())];
        // Roughly a third have no guide id, so these can be grouped by name alone.
        const QString guide = random.bounded(3) == 0 ? QString() : QStringLiteral("g%1.tv").arg(base);
        raw.append(liveChannel(100 + i, name, i < big ? QStringLiteral("big") : QStringLiteral("small"), guide, random.bounded(1000)));
    }
    // interleaved with the others, so the category's positions in the catalogue are not one run
    for (int i = 0; i < distinct; ++i) {
        const QString name = words[i % words.size()] + QStringLiteral(" Unique %1").arg(i) + suffixes[random.bounded(suffixes.size())];
        raw.insert(random.bounded(raw.size() + 1),
                   liveChannel(100000 + i, name, QStringLiteral("distinct"), QStringLiteral("u%1.tv").arg(i), random.bounded(1000)));
    }
    // Entries carry a channel with its group's stream ids, while the providers list bare channels;
    // this makes the two comparable.
    const auto channelsOf = [](const QList<LiveChannelEntry<StreamItem>> &entries) {
        QList<StreamItem> out;
        for (const auto &e : entries)
            out.append(e.channel);
        return out;
    };
    // "big" is most of the catalogue, so while the index is read it waits for it; "distinct" is
    // grouped without it
    fw::ScopedFakeClock clock;
    // waits tells whether the category's first read holds until the index settles or lists without
    // it.
    struct IndexCase {
        const char *name;
        fw::Override index;
        bool waits;
    };
    const auto cases = [](const QString &key) {
        std::vector<IndexCase> out;
        const bool most = key == QStringLiteral("big");
        out.push_back({"index on its way", liveCatalogueIndexProvider.overrideWith(&slowCatalogueIndex<SlowIndex::read>), most});
        out.push_back({"index failing", liveCatalogueIndexProvider.overrideWith(&slowCatalogueIndex<SlowIndex::failed>), most});
        out.push_back({"index cancelled", liveCatalogueIndexProvider.overrideWith(&slowCatalogueIndex<SlowIndex::cancelled>), most});
        return out;
    };
    for (const QString &key : {QStringLiteral("big"), QStringLiteral("distinct")}) {
        SCOPED_TRACE(key.toStdString());
        // a fresh container each, so the first read goes without the catalogue's index
        makeContainer(raw);
        const CatalogProfilePreferences prefs = container->read(catalogProfilePreferencesProvider);
        QList<StreamItem> kept;
        for (const StreamItem &s : raw)
            if (*s.categoryId == key)
                kept.append(s);
        // The reference result, grouped directly on this thread from the category's streams in
        // catalogue order.
        const QList<CanonicalLiveChannel> expectedGroups = canonicalLiveChannels(kept, prefs);
        // These guard the test data: big must really merge variants, and distinct must leave
        // enough groups for arranging to reach the threshold.
        if (key == QStringLiteral("big"))
            ASSERT_LT(expectedGroups.size(), kept.size());
        else
            ASSERT_GE(expectedGroups.size(), livechannels::kBackgroundGroupingFrom);
        // Gives the pinned and the other channels as a pair, pinned first, for the same hidden ids
        // and pins the providers get.
        const auto inPlace = [&](const QSet<qint64> &hidden, const QList<qint64> &pins) {
            QList<LiveChannelEntry<StreamItem>> entries;
            for (const CanonicalLiveChannel &g : expectedGroups)
                entries.append({g.channel, g.streamIds});
            return arrangeLiveCategoryChannels(entries, hidden, pins);
        };
        // The order matters: once the index is read in this container, later reads can use it, so
        // the round without it comes first.
        for (const bool indexed : {false, true}) {
            SCOPED_TRACE(indexed ? "indexed" : "not indexed");
            if (indexed)
                ASSERT_NE(settle(liveCatalogueIndexProvider), nullptr);
            container->invalidate(liveCategoryCanonicalChannelsProvider(key));
            EXPECT_TRUE(settle(liveCategoryCanonicalChannelsProvider(key)) == expectedGroups);
            const LiveCategoryChannels plain = settle(liveCategoryChannelsProvider(key));
            EXPECT_TRUE(plain.pinned.isEmpty());
            EXPECT_TRUE(plain.pinnedGroups.isEmpty());
            EXPECT_EQ(plain.others, channelsOf(inPlace({}, {}).second));
            EXPECT_EQ(settle(liveStreamsProvider(key)), plain.others);
        }
        // Groups 7 and 3 are different ones, so the pin and the hiding do not meet. The hidden id
        // is the last of its group, which in big can be a variant instead of the listed channel,
        // and still the whole group goes.
        const qint64 pinned = expectedGroups.at(7).channel.streamId;
        const qint64 hidden = expectedGroups.at(3).streamIds.last();
        arrangement().pin(key, pinned);
        arrangement().hide({key, QStringLiteral("Big"), hidden, QStringLiteral("x")}, {hidden});
        const auto [pins, others] = inPlace({hidden}, {pinned});
        const LiveCategoryChannels arranged = settle(liveCategoryChannelsProvider(key));
        EXPECT_EQ(arranged.pinned, channelsOf(pins));
        // Keyed by the id of the listed channel, the value holds all stream ids of its group.
        EXPECT_EQ(arranged.pinnedGroups.value(pinned), pins.first().streamIds);
        EXPECT_EQ(arranged.others, channelsOf(others));
        EXPECT_EQ(settle(liveStreamsProvider(key)), arranged.pinned + arranged.others);

        // the first read of the category while the index is still being read: it waits for the
        // index only when it is most of the catalogue, and lists the same when that read fails
        for (IndexCase &c : cases(key)) {
            SCOPED_TRACE(c.name);
            // A new container holds no groups and no index, so this really is a first read.
            makeContainer(raw, {c.index});
            // Starts the index without waiting for it; it then stays pending on the fake clock.
            container->read(liveCatalogueIndexProvider);
            // Started but not awaited: its result is taken only after the clock has moved.
            auto groups = container->readAsync(liveCategoryCanonicalChannelsProvider(key));
            const auto loading = [&] { return container->read(liveCategoryCanonicalChannelsProvider(key)).isLoading(); };
            // the category picked out of the catalogue on a worker: then listed, or waiting
            ASSERT_TRUE(waitUntil([&] { return !loading() || fw::WorkerPool::allIdle(); }));
            // Results of finished workers can still be queued in the event loop, so one pass comes
            // before the check.
            QCoreApplication::processEvents();
            EXPECT_EQ(loading(), c.waits);
            // Ends the index's delay, so it is read, fails or is cancelled now, and a category
            // held back by it can finish.
            clock->advance(std::chrono::seconds(1));
            EXPECT_TRUE(runTask(std::move(groups)) == expectedGroups);
            // with the pin and the hidden channel above, which the profile's storage keeps
            const LiveCategoryChannels listed = settle(liveCategoryChannelsProvider(key));
            EXPECT_EQ(listed.pinned, channelsOf(pins));
            EXPECT_EQ(listed.others, channelsOf(others));
        }
    }
    // The clock is local to this test and the container belongs to the fixture, which outlives it,
    // so the container is let go here while the fake clock still stands.
    container.reset();
}

TEST_F(LiveChannelCells, PinnedChannelsComeFirstInPinOrderAndHiddenOnesAreGone)
{
    arrangement().pin(QStringLiteral("news"), 6);
    arrangement().pin(QStringLiteral("news"), 3);
    arrangement().hide({QStringLiteral("news"), QStringLiteral("News"), 4, QStringLiteral("Alpha News")}, {4});
    const LiveCategoryChannels news = settle(liveCategoryChannelsProvider(QStringLiteral("news")));
    // pin() puts the newest pin on top
    const QList<qint64> pinOrder = container->read(liveChannelArrangementProvider).pinnedIn(QStringLiteral("news"));
    EXPECT_EQ(ids(news.pinned), pinOrder);
    // News has four groups; with 3 and 6 pinned and 4 hidden, only Info 24 is left.
    EXPECT_EQ(news.others.size(), 1);
    EXPECT_FALSE(ids(news.pinned + news.others).contains(4));
    EXPECT_TRUE(news.isPinned(3));
    EXPECT_TRUE(news.isPinned(6));
    EXPECT_EQ(settle(liveStreamsForCategoryProvider(QStringLiteral("news"))), news.pinned + news.others);
}

TEST_F(LiveChannelCells, AVariantPinsItsGroupAndOnlyTheRepresentativeAnswersPinned)
{
    const qint64 representative = settle(liveCategoryChannelsProvider(QStringLiteral("news"))).others.first().streamId;
    // The pin goes to the stream that is not listed, so it has to be carried over to the group.
    const qint64 variant = representative == 1 ? 2 : 1;
    arrangement().pin(QStringLiteral("news"), variant);
    const LiveCategoryChannels news = settle(liveCategoryChannelsProvider(QStringLiteral("news")));
    EXPECT_EQ(ids(news.pinned), QList<qint64>{representative});
    EXPECT_TRUE(news.isPinned(representative));
    // isPinned() takes the listed channel's id; the variant is found through pinnedGroups, which
    // holds both ids.
    EXPECT_FALSE(news.isPinned(variant));
    EXPECT_EQ(news.pinnedGroups.value(representative).size(), 2);
}

TEST_F(LiveChannelCells, AHiddenVariantDropsItsGroupEvenWhenPinned)
{
    arrangement().pin(QStringLiteral("news"), 1);
    // One stream of the group is pinned and the other hidden: hiding wins, and neither stays
    // behind among the others.
    arrangement().hide({QStringLiteral("news"), QStringLiteral("News"), 2, QStringLiteral("Info 24 SD")}, {2});
    const LiveCategoryChannels news = settle(liveCategoryChannelsProvider(QStringLiteral("news")));
    EXPECT_TRUE(news.pinned.isEmpty());
    EXPECT_EQ(ids(news.others), (QList<qint64>{3, 4, 6}));
}

TEST_F(LiveChannelCells, ACategoryWithEveryChannelHiddenIsEmpty)
{
    arrangement().hide({QStringLiteral("sport"), QStringLiteral("Sport"), 5, QStringLiteral("Midi Sport")}, {5});
    const LiveCategoryChannels sport = settle(liveCategoryChannelsProvider(QStringLiteral("sport")));
    EXPECT_TRUE(sport.pinned.isEmpty());
    EXPECT_TRUE(sport.others.isEmpty());
}

TEST_F(LiveChannelCells, SortingLeavesThePinnedChannelsFirstInPinOrder)
{
    arrangement().pin(QStringLiteral("news"), 6);
    // By title alone Beta News would stand second, after Alpha News; the pin lifts it out of the
    // sorting to the top.
    container->read(liveSortModeProvider.notifier()).select(CatalogSortMode::title);
    const QList<StreamItem> title = settle(liveStreamsProvider(QStringLiteral("news")));
    ASSERT_EQ(title.size(), 4);
    EXPECT_EQ(title.first().streamId, 6);
    EXPECT_EQ(title.at(1).streamId, 4); // Alpha
    EXPECT_EQ(title.last().streamId, 3); // Zeta
    container->read(liveSortModeProvider.notifier()).select(CatalogSortMode::newest);
    const QList<StreamItem> newest = settle(liveStreamsProvider(QStringLiteral("news")));
    EXPECT_EQ(newest.first().streamId, 6);
    EXPECT_EQ(newest.at(1).streamId, 4); // added 400
}

TEST_F(LiveChannelCells, AnIdWithSpacesReadsTheTrimmedCategory)
{
    EXPECT_EQ(ids(settle(liveStreamsProvider(QStringLiteral("  news ")))), ids(settle(liveStreamsProvider(QStringLiteral("news")))));
}

TEST_F(LiveChannelCells, NoCategoryAndTheCatchupPageListTheWholeCatalogueUnsorted)
{
    container->read(liveSortModeProvider.notifier()).select(CatalogSortMode::title);
    // Both variants of Info 24 are in it: the whole catalogue is neither merged nor sorted,
    // although a title sort is chosen.
    const QList<qint64> all = ids(newsCatalogue());
    EXPECT_EQ(ids(settle(liveStreamsProvider(QString()))), all);
    EXPECT_EQ(ids(settle(liveStreamsProvider(livecategory::replay))), all);
}

TEST_F(LiveChannelCells, FavouriteScopesSelectByFolder)
{
    favourite(3);
    favourite(5);
    favourite(6);
    auto &folders = container->read(liveFavoriteFoldersProvider.notifier());
    const QString evening = folders.createFolder(QStringLiteral("Evening")).value();
    const QString empty = folders.createFolder(QStringLiteral("Empty")).value();
    // Only 5 gets a folder; 3 and 6 stay in the root, which is a scope of its own.
    folders.assign(5, evening);

    struct Case {
        QString scope;
        QList<qint64> expected;
    };
    // Both the plain id and the prefix without a folder name stand for every favourite, whatever
    // its folder; an empty folder gives an empty list.
    const std::vector<Case> cases{
        {livecategory::favorites, {3, 5, 6}},
        {livecategory::favoritesPrefix, {3, 5, 6}},
        {LiveFavoriteScope::categoryIdFor(livecategory::rootFolder), {3, 6}},
        {LiveFavoriteScope::categoryIdFor(evening), {5}},
        {LiveFavoriteScope::categoryIdFor(empty), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(settle(liveStreamsProvider(c.scope))), c.expected) << c.scope.toStdString();
}

TEST_F(LiveChannelCells, FavouriteKeysOfOtherKindsOrWithoutANumberAreIgnored)
{
    favourite(4);
    // A film with the number 3 is a favourite here, and the live channel 3 must not appear because
    // of it.
    runTask(container->read(favoritesProvider.notifier()).setFavorite(QStringLiteral("movie"), 3, true));
    EXPECT_EQ(ids(settle(liveStreamsProvider(livecategory::favorites))), QList<qint64>{4});
}

TEST(LiveFavoriteScope, ReadsTheScopeOfAnId)
{
    struct Case {
        std::optional<QString> id;
        bool favorites;
        bool root;
        std::optional<QString> folder;
        bool sortable;
    };
    // The root counts as favourites but has no folder id, and a name that merely begins like the
    // favourites id, without the slash, is an ordinary sortable category. Spaces around a number
    // do not matter.
    const std::vector<Case> cases{
        {std::nullopt, false, false, std::nullopt, false},
        {QString(), false, false, std::nullopt, false},
        {QStringLiteral("12"), false, false, std::nullopt, true},
        {QStringLiteral(" 12 "), false, false, std::nullopt, true},
        {QStringLiteral("__replay__"), false, false, std::nullopt, false},
        {QStringLiteral("__favorites__"), true, false, std::nullopt, false},
        {QStringLiteral("__favorites__/"), true, false, std::nullopt, false},
        {QStringLiteral("__favorites__/__root__"), true, true, std::nullopt, false},
        {QStringLiteral("__favorites__/f1a"), true, false, QStringLiteral("f1a"), false},
        {QStringLiteral("__favorites__x"), false, false, std::nullopt, true},
    };
    for (const Case &c : cases) {
        const std::string name = c.id ? c.id->toStdString() : "<none>";
        EXPECT_EQ(LiveFavoriteScope::isFavorites(c.id), c.favorites) << name;
        EXPECT_EQ(LiveFavoriteScope::isRoot(c.id), c.root) << name;
        EXPECT_EQ(LiveFavoriteScope::folderIdOf(c.id), c.folder) << name;
        EXPECT_EQ(isLiveSortableCategory(c.id), c.sortable) << name;
    }
}

} // namespace
} // namespace tavoro::testing
