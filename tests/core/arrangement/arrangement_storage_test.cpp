// Arrangement cells against a real store: keys, scope, storage forms, no writes without a
// profile, the hidden-category legacy move, and the notifiers' change rules.
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "framework/clock.h"
#include "local_storage_fixture.h"

#include <QDirIterator>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;
using tavoro::testing::runTask;

namespace {

// Takes the place of the real sync service in the container, so a change that asks for a push only
// raises a counter. Tests note the counter before a change and compare it afterwards, which tells
// a change that was kept from one that was ignored.
class CountingPushes : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override
    {
        // The count goes up without awaiting anything first, since the tests read it straight
        // after the change.
        ++pushes;
        // The co_return makes this body a coroutine; without it the function would have no Task to
        // return.
        co_return;
    }
    int pushes{0};
};

// Gives each test a real store plus a provider container that works on it. Tests change state
// through the notifiers in the container, then read the raw keys back from the store to see what
// was written and under which scope.
class ArrangementStorage : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // The store is a member of this fixture, so the container gets a shared_ptr with a deleter
        // that does nothing; an ordinary one would try to delete a member. The counter object is
        // truly shared, so the tests see the same count that the providers raise.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            tavoroRemoteSyncServiceProvider.overrideWithValue(sync)});
    }
    // The container goes first because its providers point at the store without owning it, and the
    // base class may then take the store down.
    void TearDown() override
    {
        cells.reset();
        LocalStorageFixture::TearDown();
    }
    // Switches profile through the notifier, so the work tied to activation, such as the legacy
    // hidden-category move, runs as well.
    void activate(const QString &id) { cells->read(activeProfileIdProvider.notifier()).activate(id, storage); }
    // Looks up exactly the key it is given and adds no profile prefix, so callers spell out
    // "profile:p1:..." or the bare device-wide key. A missing key gives nullopt, while a stored
    // empty text gives an empty QString; the layout reset test depends on that difference.
    std::optional<QString> stored(const QString &key) const
    {
        const auto v = storage.readPreference(key);
        return v ? v->toText() : std::nullopt;
    }
    // Takes a snapshot of the files directly in the store folder, keyed by path. Comparing two
    // snapshots catches a write under any key, which looking up a single key would miss.
    QMap<QString, QByteArray> storeBytes() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(storeFolder(), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                out.insert(f.fileName(), f.readAll());
        }
        return out;
    }
    LocalStorage storage;
    std::shared_ptr<CountingPushes> sync = std::make_shared<CountingPushes>();
    std::unique_ptr<fw::ProviderContainer> cells;
};

// One row of the table below. The key is the bare name, to which the test adds the profile prefix
// itself, and an empty storedText means the change must leave nothing stored.
struct ArrangementCase {
    const char *name;
    QString key;
    std::function<void(fw::ProviderContainer &)> change;
    QString storedText;
};

} // namespace

TEST_F(ArrangementStorage, EveryProfileKeyStoresItsFormOnlyWithAProfile)
{
    // The live channel row expects a pin time inside its text, so the clock has to be a fixed one.
    fw::ScopedFakeClock clock;
    // Each row pins the exact stored text. Hidden sets are written sorted, so {"b", "a", "10"}
    // becomes ["10","a","b"] whatever order the set iterates in. Layouts write the full order
    // along with the hidden list, even when only one section changed. The folder row unfiles a
    // stream and deletes an unknown folder, neither of which alters anything.
    const std::vector<ArrangementCase> cases{
        {"recent live categories", "live_recent_category_ids", [](auto &c) { c.read(recentLiveCategoryIdsProvider.notifier()).record("c9"); }, R"(["c9"])"},
        {"recent movie categories", "vod_recent_category_ids", [](auto &c) { c.read(recentVodCategoryIdsProvider.notifier()).record("m1"); }, R"(["m1"])"},
        {"recent series categories", "series_recent_category_ids", [](auto &c) { c.read(recentSeriesCategoryIdsProvider.notifier()).record("s1"); }, R"(["s1"])"},
        {"recent live channels", "live_recent_stream_ids", [](auto &c) { c.read(recentLiveChannelsProvider.notifier()).record(42); }, R"(["42"])"},
        {"live channel arrangement", "live_channel_arrangement", [](auto &c) { c.read(liveChannelArrangementProvider.notifier()).pin("c", 5); },
         R"({"v":1,"pinned":{"c":[5]},"hidden":[],"times":{"pinned":{"c":1767268800000},"unhidden":[]}})"},
        {"live favourite folders", "live_favorite_folders",
         [](auto &c) { c.read(liveFavoriteFoldersProvider.notifier()).assign(1, std::nullopt); c.read(liveFavoriteFoldersProvider.notifier()).deleteFolder("x"); },
         QString()},
        {"hidden live categories", "live_hidden_category_ids", [](auto &c) { c.read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({"b", "a", "10"}); },
         R"(["10","a","b"])"},
        {"hidden movie categories", "vod_hidden_category_ids", [](auto &c) { c.read(hiddenVodCategoryIdsProvider.notifier()).toggle("v"); }, R"(["v"])"},
        {"hidden series categories", "series_hidden_category_ids", [](auto &c) { c.read(hiddenSeriesCategoryIdsProvider.notifier()).toggle("s"); }, R"(["s"])"},
        {"home sections", "home_section_layout", [](auto &c) { c.read(homeSectionLayoutProvider.notifier()).setVisible(HomeSection::favorites, true); },
         R"({"order":["trendingSeries","continueWatching","favorites","favoriteChannels","newArrivals","becauseYouWatched","genreRows"],"hidden":["favoriteChannels","newArrivals"]})"},
        {"movie sections", "movie_discovery_section_layout", [](auto &c) { c.read(movieDiscoverySectionLayoutProvider.notifier()).move(0, 1); },
         R"({"order":["continueWatching","genres","trending","mustWatch","favorites","newArrivals","popularGenres","becauseYouWatched"],"hidden":["continueWatching"]})"},
        {"series sections", "series_discovery_section_layout",
         [](auto &c) { c.read(seriesDiscoverySectionLayoutProvider.notifier()).setVisible(CatalogDiscoverySection::trending, false); },
         R"({"order":["genres","continueWatching","trending","mustWatch","favorites","newArrivals","popularGenres","becauseYouWatched"],"hidden":["continueWatching","trending"]})"},
        {"live sections", "live_discovery_section_layout", [](auto &c) { c.read(liveDiscoverySectionLayoutProvider.notifier()).setVisible(LiveDiscoverySection::recent, true); },
         R"({"order":["sports","forYou","recent","favorites","onNow","popular","themes"],"hidden":[]})"},
        {"sports entries", "sports_entry_layout", [](auto &c) { c.read(sportsEntryLayoutProvider.notifier()).setVisible(SportsEntry::nhl, false); },
         R"({"order":["football","formula1","nba","cricket","nhl","nfl","ufc","tennis"],"hidden":["nhl"]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round left p1 active, so each round has to step out of it again.
        cells->read(activeProfileIdProvider.notifier()).deactivate(storage);
        // Taken after deactivating, so that only writes made by the change itself can make a
        // difference.
        const auto before = storeBytes();
        c.change(*cells);
        EXPECT_EQ(storeBytes(), before) << "without a profile no box file changes";
        EXPECT_FALSE(stored(c.key));

        activate(QStringLiteral("p1"));
        // The hidden sets follow a switch through the profile refresh, not by watching.
        cells->invalidate(hiddenLiveCategoryIdsProvider);
        cells->invalidate(hiddenVodCategoryIdsProvider);
        cells->invalidate(hiddenSeriesCategoryIdsProvider);
        // The same change runs a second time, now with a profile. The rebuild just above matters
        // for toggle(): if "v" were still in memory from the first run, this call would take it
        // out again and the stored text would be an empty list.
        c.change(*cells);
        if (c.storedText.isEmpty())
            EXPECT_FALSE(stored(QStringLiteral("profile:p1:") + c.key)) << "a change that changes nothing stores nothing";
        else
            EXPECT_EQ(stored(QStringLiteral("profile:p1:") + c.key), c.storedText);
        EXPECT_FALSE(stored(c.key)) << "never under the device-wide key";
        storage.deletePreference(QStringLiteral("profile:p1:") + c.key);
    }
}

TEST_F(ArrangementStorage, RecentListsKeepTheNewestAndTheirWatchTimes)
{
    fw::ScopedFakeClock clock;
    clock->setNow(QDateTime::fromMSecsSinceEpoch(1'000'000, Qt::UTC));
    activate(QStringLiteral("p1"));
    auto &cats = cells->read(recentVodCategoryIdsProvider.notifier());
    // The category list holds three, so the fourth id pushes out "a", the oldest.
    for (const char *id : {"a", "b", "c", "d"})
        cats.record(id);
    EXPECT_EQ(cells->read(recentVodCategoryIdsProvider), (QStringList{"d", "c", "b"}));
    const int pushes = sync->pushes;
    cats.record("d");
    EXPECT_EQ(sync->pushes, pushes) << "recording the first category again pushes nothing";

    auto &channels = cells->read(recentLiveChannelsProvider.notifier());
    // The clock moves 10 ms before each record, so channel n is stamped 1,000,000 + 10 * n and
    // channel 16 gets 1,000,160. The list holds fifteen, so channel 1 must leave both the list and
    // the stored times.
    for (qint64 id = 1; id <= 16; ++id) {
        clock->advance(std::chrono::milliseconds(10));
        channels.record(id);
    }
    const auto list = cells->read(recentLiveChannelsProvider);
    EXPECT_EQ(list.size(), 15);
    EXPECT_EQ(list.first(), 16);
    const auto times = getRecentLiveWatchedAt(storage);
    EXPECT_EQ(times.size(), 15);
    EXPECT_FALSE(times.contains(1));
    EXPECT_EQ(times.value(16), 1'000'160);
    // The second argument names channels to drop while recording: 9 was in the list until this
    // call.
    channels.record(7, {9});
    EXPECT_FALSE(cells->read(recentLiveChannelsProvider).contains(9));
    channels.remove(7);
    EXPECT_FALSE(getRecentLiveStreamIds(storage).contains(7));

    // Written past the notifier to test the reader alone: "x" is no number, " 6 " is trimmed, and
    // the second "5" is a repeat.
    storage.writePreference(QStringLiteral("profile:p1:live_recent_stream_ids"), BoxValue(R"(["5","x"," 6 ","5"])"));
    EXPECT_EQ(getRecentLiveStreamIds(storage), (QList<qint64>{5, 6}));
    // An entry needs a numeric key and a numeric value, so "x" and the text "12" are both skipped.
    EXPECT_EQ(_decodeRecentLiveWatchedAt(R"({"5":10,"x":11,"6":"12"})"), (QHash<qint64, qint64>{{5, 10}}));
    // Clearing has to remove the list and its watch times together, though they sit under two
    // keys.
    clearRecentLiveStreamIdsForProfile(storage, QStringLiteral("p1"));
    EXPECT_FALSE(stored(QStringLiteral("profile:p1:live_recent_stream_ids")));
    EXPECT_FALSE(stored(QStringLiteral("profile:p1:live_recent_watched_at")));
}

TEST_F(ArrangementStorage, HiddenSetsReadLenientlyAndOrdersAreDeviceWide)
{
    activate(QStringLiteral("p1"));
    // Empty text, JSON of the wrong shape and broken JSON must each read as an empty set.
    for (const char *bad : {"", "{}", "[oops"}) {
        storage.writePreference(QStringLiteral("profile:p1:live_hidden_category_ids"), BoxValue(bad));
        EXPECT_TRUE(getHiddenLiveCategoryIds(storage).isEmpty()) << bad;
    }
    // A bare number in the list is accepted and becomes the text "5".
    storage.writePreference(QStringLiteral("profile:p1:live_hidden_category_ids"), BoxValue(R"([5,"a"])"));
    EXPECT_EQ(getHiddenLiveCategoryIds(storage), (QSet<QString>{"5", "a"}));

    auto &hidden = cells->read(hiddenLiveCategoryIdsProvider.notifier());
    int notified = 0;
    auto sub = cells->listen(hiddenLiveCategoryIdsProvider, [&](const QSet<QString> &) { ++notified; });
    hidden.setHidden({"a", "5"});
    EXPECT_EQ(notified, 0) << "the same members notify nobody";
    // Two toggles cancel out, which brings the set back to its starting members.
    hidden.toggle("z");
    hidden.toggle("z");
    EXPECT_EQ(cells->read(hiddenLiveCategoryIdsProvider), (QSet<QString>{"5", "a"}));

    auto &order = cells->read(liveCategoryOrderIdsProvider.notifier());
    // Ids are trimmed, then blanks and repeats are dropped, so four entries become two in the
    // order of their first appearance.
    order.setOrder({" a ", "a", "", "b"});
    EXPECT_EQ(stored(QStringLiteral("live_category_order_ids")), QStringLiteral(R"(["a","b"])"));
    EXPECT_EQ(cells->read(liveCategoryOrderIdsProvider), (QStringList{"a", "b"}));
    // The order sits under a key with no profile prefix, so a switch to p2 still reads the same
    // list.
    activate(QStringLiteral("p2"));
    EXPECT_EQ(getLiveCategoryOrderIds(storage), (QStringList{"a", "b"}));
}

TEST_F(ArrangementStorage, LegacyHiddenSetsMoveIntoTheFirstActivatedProfileOnly)
{
    // These bare keys are the legacy form and must be in place before the first activation, which
    // is what moves them.
    storage.writePreference(QStringLiteral("live_hidden_category_ids"), BoxValue(R"(["1"])"));
    storage.writePreference(QStringLiteral("vod_hidden_category_ids"), BoxValue(R"(["2"])"));
    // With a set of its own already stored, p1 must keep it: the legacy ["2"] is discarded and its
    // old key still goes away.
    storage.writePreference(QStringLiteral("profile:p1:vod_hidden_category_ids"), BoxValue(R"(["own"])"));
    activate(QStringLiteral("p1"));
    EXPECT_EQ(stored(QStringLiteral("profile:p1:live_hidden_category_ids")), QStringLiteral(R"(["1"])"));
    EXPECT_EQ(stored(QStringLiteral("profile:p1:vod_hidden_category_ids")), QStringLiteral(R"(["own"])"));
    EXPECT_FALSE(stored(QStringLiteral("live_hidden_category_ids")));
    EXPECT_FALSE(stored(QStringLiteral("vod_hidden_category_ids")));
    EXPECT_EQ(storage.readPreference(QStringLiteral("hidden_categories_scoped_migrated_v1")), std::optional<BoxValue>(BoxValue(true)));

    // The flag is set by now, so a bare key that turns up later is not handed to p2.
    storage.writePreference(QStringLiteral("live_hidden_category_ids"), BoxValue(R"(["late"])"));
    activate(QStringLiteral("p2"));
    EXPECT_FALSE(stored(QStringLiteral("profile:p2:live_hidden_category_ids")));
    EXPECT_EQ(cells->read(hiddenLiveCategoryIdsProvider), QSet<QString>()) << "the second profile gets nothing";
}

TEST_F(ArrangementStorage, LegacyMoveThatCannotCopyKeepsTheOldKeyAndTheFlagUnset)
{
    storage.writePreference(QStringLiteral("vod_hidden_category_ids"), BoxValue(R"(["2"])"));
    // The scoped key of this id is too long for the store, so the copy fails.
    const QString longId(300, QLatin1Char('p'));
    // A failed copy must leave both the old key and the unset flag, otherwise the hidden set would
    // be lost with no second try. The next call, with a short id, shows that the retry then
    // succeeds.
    runTask(_migrateLegacyHiddenCategoriesIfNeeded(storage, longId));
    EXPECT_EQ(stored(QStringLiteral("vod_hidden_category_ids")), QStringLiteral(R"(["2"])"));
    EXPECT_FALSE(storage.readPreference(QStringLiteral("hidden_categories_scoped_migrated_v1")));

    runTask(_migrateLegacyHiddenCategoriesIfNeeded(storage, QStringLiteral("p3")));
    EXPECT_EQ(stored(QStringLiteral("profile:p3:vod_hidden_category_ids")), QStringLiteral(R"(["2"])"));
    EXPECT_TRUE(storage.readPreference(QStringLiteral("hidden_categories_scoped_migrated_v1")));
}

TEST_F(ArrangementStorage, FolderNamesClashIgnoringCase)
{
    activate(QStringLiteral("p1"));
    auto &folders = cells->read(liveFavoriteFoldersProvider.notifier());
    const auto news = folders.createFolder("News");
    ASSERT_TRUE(news);
    const auto sport = folders.createFolder(" Sport ");
    ASSERT_TRUE(sport);
    // The two refused names that follow must leave this text exactly as it is.
    const auto storedBefore = stored(QStringLiteral("profile:p1:live_favorite_folders"));
    EXPECT_FALSE(folders.createFolder("news"));
    EXPECT_FALSE(folders.createFolder("   "));
    EXPECT_EQ(stored(QStringLiteral("profile:p1:live_favorite_folders")), storedBefore);
    // The new name clashes with another folder despite its different case. The next rename is
    // allowed because a folder does not clash with itself when only its case changes.
    EXPECT_FALSE(folders.renameFolder(*sport, "NEWS"));
    EXPECT_TRUE(folders.renameFolder(*news, "NEWS"));

    for (qint64 s : {1, 2, 3})
        folders.assign(s, news);
    folders.assign(4, sport);
    folders.assign(0, news);
    // A filing into an unknown folder is ignored; if it were kept, the final count would be 2.
    folders.assign(5, QStringLiteral("missing"));
    // Deleting a folder also drops its filings, so streams 1 to 3 go and only stream 4 in Sport is
    // left.
    folders.deleteFolder(*news);
    const auto state = cells->read(liveFavoriteFoldersProvider);
    EXPECT_EQ(state.assignments.size(), 1);
    EXPECT_EQ(state.folderIdOfStream(4), sport);

    activate(QStringLiteral("p2"));
    EXPECT_TRUE(cells->read(liveFavoriteFoldersProvider).isEmpty());
}

TEST_F(ArrangementStorage, FoldersMovedByHandKeepTheirOrderAndFilingsAcrossARestart)
{
    fw::ScopedFakeClock clock;
    activate(QStringLiteral("p1"));
    auto &folders = cells->read(liveFavoriteFoldersProvider.notifier());
    const QString news = *folders.createFolder("News");
    const QString sport = *folders.createFolder("Sport");
    const QString kids = *folders.createFolder("Kids");
    folders.assign(7, sport);
    const int pushesBefore = sync->pushes;
    EXPECT_FALSE(folders.moveFolder(news, 0)) << "already there";
    EXPECT_FALSE(folders.moveFolder(QStringLiteral("missing"), 1));
    // Moves the clock away from the time the folders were created, so orderedAt can only match if
    // the moves stamped it.
    clock->advance(std::chrono::seconds(5));
    // From News, Sport, Kids, this move gives Kids, News, Sport, and the next one gives Kids,
    // Sport, News.
    EXPECT_TRUE(folders.moveFolder(kids, -3)) << "clamped to the start";
    EXPECT_TRUE(folders.moveFolder(news, 99)) << "clamped to the end";
    // Only the two moves that changed the order push; the two refused ones add nothing.
    EXPECT_EQ(sync->pushes, pushesBefore + 2);
    const auto idsOf = [](const LiveFavoriteFolders &r) {
        QStringList ids;
        for (const auto &f : r.folders)
            ids.append(f.id);
        return ids;
    };
    EXPECT_EQ(idsOf(cells->read(liveFavoriteFoldersProvider)), (QStringList{kids, sport, news}));
    EXPECT_EQ(cells->read(liveFavoriteFoldersProvider).orderedAt, clock->nowMs());

    // the app closes and starts again: order, names and filings are read back from disk
    cells.reset();
    restart();
    // A new container starts with no cell state, so what is read below has to come from the store.
    // It gets the same overrides as in SetUp.
    cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
        tavoroRemoteSyncServiceProvider.overrideWithValue(sync)});
    activate(QStringLiteral("p1"));
    const LiveFavoriteFolders back = cells->read(liveFavoriteFoldersProvider);
    EXPECT_EQ(idsOf(back), (QStringList{kids, sport, news}));
    EXPECT_EQ(back.folderIdOfStream(7), sport);
    // The clock has not moved since the folders did, so the time read back must equal the present
    // fake time.
    EXPECT_EQ(back.orderedAt, clock->nowMs());
}

TEST_F(ArrangementStorage, LayoutResetStoresTheEmptyText)
{
    activate(QStringLiteral("p1"));
    auto &home = cells->read(homeSectionLayoutProvider.notifier());
    home.move(0, 3);
    EXPECT_TRUE(stored(QStringLiteral("profile:p1:home_section_layout")));
    const int pushes = sync->pushes;
    home.move(2, 2);
    EXPECT_EQ(sync->pushes, pushes) << "a move to the same place stores nothing";
    // Reset writes an empty text and keeps the key. Were the key deleted, stored() would give
    // nullopt and the next check would fail.
    home.reset();
    EXPECT_EQ(stored(QStringLiteral("profile:p1:home_section_layout")), QString());
    EXPECT_TRUE(cells->read(homeSectionLayoutProvider).isDefault());
}
