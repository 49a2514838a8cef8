/*
 * Checks how viewer profiles are stored and what happens to the data that hangs on them when they
 * are added, used, switched or removed. Records in the boxes are keyed by profile id, a bar and
 * the item, while preferences use a profile:id: prefix; most of the checks below rest on these two
 * forms. The tests go through LocalStorage and then look into the boxes directly to see what was
 * really kept. The last two put a provider container on top, to see the active id and the profile
 * list follow the storage.
 */
#include "core/profiles/active_profile.h"
#include "core/storage/preference_keys.h"
#include "local_storage_fixture.h"

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;
using tavoro::testing::runTask;

namespace {

// Name and emoji are the same for every profile, so tests tell them apart by id. A profile without
// a remote id is one not linked to an account.
ViewerProfile profileWith(const QString &id, std::optional<QString> remoteId = std::nullopt)
{
    ViewerProfile p;
    p.id = id;
    p.name = QStringLiteral("P");
    p.emoji = QStringLiteral("a02");
    p.remoteId = std::move(remoteId);
    return p;
}

// Writes straight into the box file, past LocalStorage, so that data can be in place before init()
// runs.
void seed(const QString &folder, const QString &box, const std::vector<std::pair<BoxKey, BoxValue>> &entries)
{
    BoxFile::open(folder, box)->putAll(entries);
}

// The two ids differ in their last character alone, so a comparison that stopped short would mix
// the profiles up.
const QString kP1 = QStringLiteral("aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaa1");
const QString kP2 = QStringLiteral("aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaa2");

} // namespace

class ProfileStorage : public LocalStorageFixture {
protected:
    // The profiles are saved after init(), always in the order kP1, kP2; tests rely on that order
    // when they index the list.
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage.saveViewerProfiles({profileWith(kP1), profileWith(kP2)});
    }
    LocalStorage storage;
};

// Runs on the bare fixture because the old records must be there before init(), whereas
// ProfileStorage has initialised the store and saved profiles by then. A key such as vod_1 moves
// under the new profile's id; other|kept already has a bar in it and stays as it is.
TEST_F(LocalStorageFixture, FirstProfileTakesOverLegacyFavouritesAndHistory)
{
    seed(storeFolder(), storagebox::favorites, {{"vod_1", BoxValue("x")}, {"other|kept", BoxValue("y")}, {"live_2", BoxValue()}});
    seed(storeFolder(), storagebox::watchHistory, {{"movie_9", BoxValue::map({{BoxValue("position"), BoxValue(5)}})}});
    init();
    LocalStorage storage;
    const QString id = storage.getViewerProfiles()[0].id;
    BoxFile &favorites = BoxStore::instance().box(storagebox::favorites);
    EXPECT_EQ(favorites.get(id + "|vod_1")->toText(), QStringLiteral("x"));
    EXPECT_FALSE(favorites.contains("vod_1"));
    EXPECT_TRUE(favorites.contains("other|kept"));
    EXPECT_TRUE(favorites.contains("live_2")) << "a null value is not moved";
    EXPECT_EQ(BoxStore::instance().box(storagebox::watchHistory).get(id + "|movie_9")->member("position")->toInt(), 5);
    // Taking over old data does not count as using the profile.
    EXPECT_TRUE(storage.getProfileUsageOrderIds().isEmpty());
}

TEST_F(ProfileStorage, UpsertReplacesInPlaceOrAppends)
{
    ViewerProfile renamed = profileWith(kP1);
    renamed.name = QStringLiteral("Renamed");
    // The match is by id: kP1 is replaced at index 0, while the unknown p3 goes to the end, at
    // index 2.
    storage.upsertViewerProfile(renamed);
    const QString p3 = ViewerProfile::newId();
    storage.upsertViewerProfile(profileWith(p3));
    const auto profiles = storage.getViewerProfiles();
    ASSERT_EQ(profiles.size(), 3);
    EXPECT_EQ(profiles[0].name, QStringLiteral("Renamed"));
    EXPECT_EQ(profiles[2].id, p3);
    EXPECT_EQ(storage.getViewerProfile(kP2)->id, kP2);
    EXPECT_FALSE(storage.getViewerProfile("nobody").has_value());
}

TEST_F(ProfileStorage, UsageOrderPutsTheLatestFirstAndIgnoresBlanks)
{
    // Entries are trimmed, then blanks and repeats are dropped, the first of each staying: five
    // entries become A, B, C.
    storage.writePreference(prefkeys::viewerProfilesUsageOrderIds, BoxValue(QStringLiteral(R"(["A", " B ", "", "A", "C"])")));
    EXPECT_EQ(storage.getProfileUsageOrderIds(), (QStringList{"A", "B", "C"}));
    // B moves from the second place to the front and is not listed twice.
    storage.recordProfileUsage("B");
    EXPECT_EQ(storage.getProfileUsageOrderIds(), (QStringList{"B", "A", "C"}));
    storage.recordProfileUsage("   ");
    EXPECT_EQ(storage.getProfileUsageOrderIds(), (QStringList{"B", "A", "C"}));
    // A stored value of the wrong type reads as an empty order and does not fail.
    storage.writePreference(prefkeys::viewerProfilesUsageOrderIds, BoxValue(5));
    EXPECT_TRUE(storage.getProfileUsageOrderIds().isEmpty());
}

TEST_F(ProfileStorage, LastActiveIdIsDeletedRatherThanEmpty)
{
    storage.setLastActiveProfileId(kP2);
    EXPECT_EQ(storage.getLastActiveProfileId(), kP2);
    // A null id removes the key, so having no last profile has a single stored form.
    storage.setLastActiveProfileId(QString());
    EXPECT_FALSE(storage.getLastActiveProfileId().has_value());
    EXPECT_FALSE(BoxStore::instance().box(storagebox::appPreferences).contains(prefkeys::viewerProfilesLastActiveId));
}

TEST_F(ProfileStorage, RemovingAProfileDeletesItsDataOnly)
{
    // The scope decides where the first credential goes: it is saved without an id and so belongs
    // to kP1, while the second names kP2.
    storage.setActiveProfileScope(kP1);
    runTask(storage.saveCredential(Credential::fromXtreamInput("panel.example", "u1", "pw1")));
    runTask(storage.saveCredential(Credential::fromXtreamInput("panel.example", "u2", "pw2"), kP2));
    // p1 and p10 have data but no saved profile. As p1 is the beginning of p10, they show that
    // deletion matches up to the separator: p1| does not fit p10|vod_1.
    for (const QString &id : {kP1, kP2, QStringLiteral("p1"), QStringLiteral("p10")}) {
        BoxStore::instance().box(storagebox::favorites).put(id + "|vod_1", BoxValue("f"));
        BoxStore::instance().box(storagebox::watchHistory).put(id + "|movie_1", BoxValue("h"));
        BoxStore::instance().box(storagebox::offlineDownloads).put(id + "|d1", BoxValue("d"));
        storage.writePreference("profile:" + id + ":startup_live_channel", BoxValue("{}"));
    }
    // Here the id stands at the end of the key and not behind profile:, so removing the profile
    // leaves this preference in place.
    storage.writePreference("sports_entry_visiblefootball:" + kP1, BoxValue(true));
    storage.setLastActiveProfileId(kP1);
    storage.recordProfileUsage(kP2);
    storage.recordProfileUsage(kP1);

    EXPECT_TRUE(runTask(storage.removeViewerProfile(kP1)));
    EXPECT_EQ(storage.getViewerProfiles().size(), 1);
    // The removed profile was the last active one, so that role passes to kP2, the one left.
    EXPECT_EQ(storage.getLastActiveProfileId(), kP2);
    EXPECT_EQ(storage.getProfileUsageOrderIds(), QStringList{kP2});
    EXPECT_FALSE(storage.getCredential(kP1).has_value());
    EXPECT_FALSE(storage.getCredential().has_value()) << "the active credential belonged to the removed profile";
    EXPECT_EQ(storage.getCredential(kP2)->password, QStringLiteral("pw2"));
    EXPECT_FALSE(BoxStore::instance().box(storagebox::favorites).contains(kP1 + "|vod_1"));
    EXPECT_FALSE(BoxStore::instance().box(storagebox::watchHistory).contains(kP1 + "|movie_1"));
    EXPECT_FALSE(BoxStore::instance().box(storagebox::offlineDownloads).contains(kP1 + "|d1"));
    EXPECT_FALSE(storage.readPreference("profile:" + kP1 + ":startup_live_channel").has_value());
    EXPECT_TRUE(storage.readPreference("sports_entry_visiblefootball:" + kP1).has_value());
    // Looks in the store's files, since a password can be gone from the boxes in memory and still
    // be on disk.
    EXPECT_FALSE(storeFilesContain("pw1"));

    runTask(storage.deleteAllDataForProfile("p1"));
    EXPECT_FALSE(BoxStore::instance().box(storagebox::favorites).contains("p1|vod_1"));
    for (const QString &id : {kP2, QStringLiteral("p10")}) {
        EXPECT_TRUE(BoxStore::instance().box(storagebox::favorites).contains(id + "|vod_1"));
        EXPECT_TRUE(BoxStore::instance().box(storagebox::watchHistory).contains(id + "|movie_1"));
        EXPECT_TRUE(storage.readPreference("profile:" + id + ":startup_live_channel").has_value());
    }

    // An unknown id is answered with false. Removing the last profile is allowed and leaves no
    // last active id.
    EXPECT_FALSE(runTask(storage.removeViewerProfile("nobody")));
    EXPECT_TRUE(runTask(storage.removeViewerProfile(kP2)));
    EXPECT_TRUE(storage.getViewerProfiles().isEmpty());
    EXPECT_FALSE(storage.getLastActiveProfileId().has_value());
}

TEST_F(ProfileStorage, DownloadsSubsystemRemovesItsOwnRecords)
{
    QStringList cleaned;
    // The id is taken by value so that the coroutine owns its copy.
    storage.setProfileDownloadsCleaner([&](QString id) -> QCoro::Task<> {
        cleaned.append(id);
        co_return;
    });
    runTask(storage.deleteAllDataForProfile(kP2));
    // The cleaner refers to a local list while the storage belongs to the fixture and lives
    // longer, so it is taken out before the test returns.
    storage.setProfileDownloadsCleaner({});
    EXPECT_EQ(cleaned, QStringList{kP2});
}

TEST_F(ProfileStorage, ActivatingSwitchesScopeAndRecordsUseButDeactivateKeepsLastActive)
{
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
    std::vector<std::optional<QString>> seen;
    // Listening alone reports nothing. The count of 2 at the end is one call for activating kP2
    // and one for deactivating.
    auto sub = cells.listen(activeProfileIdProvider, [&](const std::optional<QString> &id) { seen.push_back(id); });
    EXPECT_FALSE(cells.read(activeProfileIdProvider).has_value());

    cells.read(activeProfileIdProvider.notifier()).activate(kP2, storage);
    EXPECT_EQ(storage.activeProfileId(), kP2);
    EXPECT_EQ(cells.read(activeProfileIdProvider), kP2);
    EXPECT_EQ(storage.getProfileUsageOrderIds().value(0), kP2);
    EXPECT_EQ(storage.getLastActiveProfileId(), kP2);
    EXPECT_EQ(storage.getActiveViewerProfile()->id, kP2);

    cells.read(activeProfileIdProvider.notifier()).deactivate(storage);
    EXPECT_FALSE(storage.activeProfileId().has_value());
    EXPECT_FALSE(storage.getActiveViewerProfile().has_value());
    EXPECT_EQ(storage.getLastActiveProfileId(), kP2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ProfileStorage, WithAnAccountSessionOnlyLinkedProfilesAreListed)
{
    // Only kP2 gets a remote id. Without an account session that makes no difference and both are
    // listed.
    storage.saveViewerProfiles({profileWith(kP1), profileWith(kP2, QStringLiteral("remote-2"))});
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
    EXPECT_EQ(cells.read(viewerProfilesProvider).size(), 2);

    BackendSession session;
    session.accessToken = QStringLiteral("a");
    session.refreshToken = QStringLiteral("r");
    runTask(storage.saveBackendSession(session));
    // The list was built by the read above, before the session was saved; dropping it makes the
    // next read build it again with the session in place.
    cells.invalidate(viewerProfilesProvider);
    const auto listed = cells.read(viewerProfilesProvider);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].id, kP2);
}
