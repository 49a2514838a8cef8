// The account sync of one device: pulls and their merge rules, the three pushes, the dirty
// flush, account profiles and playlist credentials, against the fake backend.
#include "sync_test_support.h"

#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/arrangement/recent_items.h"

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Anna's playlist on a panel; its password may appear in no log line.
Credential annasPanel(QStringList &secrets)
{
    Credential panel;
    panel.serverUrl = QStringLiteral("http://panel.example.com");
    panel.port = 8080;
    panel.username = QStringLiteral("anna");
    panel.password = QStringLiteral("panel-pass");
    // The list passed in must be the fixture's extraSecrets, since that is the one TearDown()
    // searches the log and failure texts for.
    secrets << panel.password;
    return panel;
}

TEST_F(SyncTest, PushesBeforeTheFirstPullOnlyMarkDirtyAndTheFlushMergesBeforeUploading)
{
    // Plays another device: the account holds vod 1 while this device adds vod 2 and has never
    // pulled. Uploading its list whole would wipe out vod 1.
    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("1")}});
    run(FavoritesStore(*storage).addFavorite(QStringLiteral("vod"), 2));
    run(WatchHistoryStore(*storage).addToHistory(QStringLiteral("movie"), 9, QStringLiteral("Heat")));
    run(service->pushFavoritesForActiveProfile());
    run(service->pushHistoryForActiveProfile());
    // nothing went up whole over what another device stored
    EXPECT_EQ(puts("favorites"), 1);
    // The single favourites upload counted above is the seeding by putRemoteFavorites(); neither
    // push sent anything, they left the profile dirty instead.
    EXPECT_EQ(puts("history"), 0);
    EXPECT_TRUE(dirty());

    // The flush pulls before it uploads. vod_1 arrives and joins vod_2, so favourites count as
    // changed here, and the joined list is what the account receives.
    const ProfileStateChanges changes = run(service->flushDirtyProfiles());
    EXPECT_TRUE(changes.favoritesChanged);
    EXPECT_EQ(localFavorites(), (QStringList{QStringLiteral("vod_1"), QStringLiteral("vod_2")}));
    EXPECT_EQ(remoteFavorites(), (QStringList{QStringLiteral("vod_1"), QStringLiteral("vod_2")}));
    EXPECT_EQ(backend.historyOf(remoteId).size(), 1);
    EXPECT_FALSE(dirty());

    // once pulled, a push goes up at once
    run(FavoritesStore(*storage).addFavorite(QStringLiteral("series"), 3));
    run(service->pushFavoritesForActiveProfile());
    // vod_1, vod_2 and series_3: the flush counted as the first pull, so this push was not held
    // back.
    EXPECT_EQ(remoteFavorites().size(), 3);
}

TEST_F(SyncTest, AFullPullReplacesUnlessLocalWorkRanAndAnIncrementalOneMerges)
{
    run(FavoritesStore(*storage).addFavorite(QStringLiteral("vod"), 5));
    // No time is given, so this is a full pull: the account has no favourites, vod 5 disappears
    // locally, and the removal counts as a change.
    auto replaced = run(service->pullProfileState(profile));
    EXPECT_TRUE(replaced.changes.favoritesChanged);
    EXPECT_TRUE(localFavorites().isEmpty());
    // Asserted because this time is handed to the next pull; without it that one would be full
    // again and replace instead of merging.
    ASSERT_TRUE(replaced.syncedAt);

    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("6")}});
    run(FavoritesStore(*storage).addFavorite(QStringLiteral("vod"), 7));
    // Since the last sync the account gained 6 and this device 7. The incremental pull keeps both,
    // and 5 does not come back.
    auto merged = run(service->pullProfileState(profile, replaced.syncedAt));
    EXPECT_EQ(localFavorites(), (QStringList{QStringLiteral("vod_6"), QStringLiteral("vod_7")}));
    EXPECT_TRUE(merged.changes.favoritesChanged);

    // A starting point a minute ahead of the backend's clock leaves nothing newer to fetch, so the
    // result must report no change.
    auto nothing = run(service->pullProfileState(profile, backend.now().addSecs(60)));
    EXPECT_TRUE(nothing.changes.isEmpty());

    // a full pull during an upload of this device merges instead of replacing
    backend.delayNext(QStringLiteral("/profiles/.*/favorites"), 300ms);
    bool uploaded = false;
    // The coroutine captures nothing and takes what it needs as parameters, because parameters are
    // kept in its frame while the closure itself is gone after this statement. `done` is a
    // reference to a local, so the test may not return before the upload has finished.
    [](std::shared_ptr<BackendSyncService> s, bool &done) -> QCoro::Task<> {
        co_await s->pushFavoritesForActiveProfile();
        done = true;
    }(service, uploaded);
    // Added while the upload is held back and unknown to the account, so a replacing pull would
    // lose it.
    run(FavoritesStore(*storage).addFavorite(QStringLiteral("vod"), 8));
    run(service->pullProfileState(profile));
    EXPECT_TRUE(localFavorites().contains(QStringLiteral("vod_8")));
    EXPECT_TRUE(waitUntil([&] { return uploaded; }));
}

TEST_F(SyncTest, ThreePreferencePushesDuringOneMakeOneFollowUp)
{
    // Without a first pull the pushes would just mark the profile dirty and there would be no
    // uploads to count.
    run(service->pullProfileState(profile));
    const int before = puts("preferences");
    backend.delayNext(QStringLiteral("/profiles/.*/preferences"), 300ms);
    int finished = 0;
    // Starts a push without waiting for it, so several can overlap. `finished` counts the callers
    // whose push has returned.
    const auto push = [this, &finished] {
        [](std::shared_ptr<BackendSyncService> s, int &finished) -> QCoro::Task<> {
            co_await s->pushPreferencesForActiveProfile();
            ++finished;
        }(service, finished);
    };
    setRecentCategoryIds(*storage, QStringLiteral("vod"), {QStringLiteral("1")});
    push();
    setRecentCategoryIds(*storage, QStringLiteral("vod"), {QStringLiteral("2")});
    push();
    push();
    push();
    // All four callers must be released, including those whose push was folded into the follow-up.
    ASSERT_TRUE(waitUntil([&] { return finished == 4; }));
    // Four pushes make two uploads: the one already under way, and one more for the three that
    // came during it.
    EXPECT_EQ(puts("preferences"), before + 2);
    // The second category was set after the first upload began, so the follow-up has to read the
    // preferences afresh; repeating the first upload's content would leave 1 as the latest.
    EXPECT_EQ(backend.preferencesOf(remoteId).value("vod_recent_category_ids").toString().contains(QLatin1String("2")), true);
}

TEST_F(SyncTest, AnUnchangedHistoryIsNotSentButOldDeletionMarkersGo)
{
    run(service->pullProfileState(profile));
    WatchHistoryStore history(*storage);
    run(history.addToHistory(QStringLiteral("movie"), 1, QStringLiteral("A")));
    run(history.addToHistory(QStringLiteral("movie"), 2, QStringLiteral("B")));
    run(service->pushHistoryForActiveProfile(false));
    EXPECT_EQ(puts("history"), 1);
    // Removing an entry leaves a deletion marker behind. That is a change to send, so the next
    // push uploads, and the account is left with one entry.
    run(history.removeFromHistory(QStringLiteral("movie"), 2));
    run(service->pushHistoryForActiveProfile(false));
    EXPECT_EQ(puts("history"), 2);
    EXPECT_EQ(backend.historyOf(remoteId).size(), 1);
    // Nothing changed since the last upload, so the count stays at 2, and afterwards no deletion
    // marker is left on the device.
    run(service->pushHistoryForActiveProfile(false));
    EXPECT_EQ(puts("history"), 2);
    EXPECT_TRUE(history._historyTombstones().isEmpty());
}

TEST_F(SyncTest, HydrationFollowsTheAccountAndKeepsLocalIdsSafe)
{
    // A blank name and an overlong avatar: the name falls back to "Profile", and "avatar-long-11"
    // is cut to its first eight characters, "avatar-l".
    const QString kids = backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("  "), QStringLiteral("avatar-long-11"));
    QList<ViewerProfile> profiles = run(service->hydrateRemoteProfiles());
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_EQ(profiles[0].id, profile.id);
    EXPECT_EQ(profiles[1].name, QStringLiteral("Profile"));
    EXPECT_EQ(profiles[1].emoji, QStringLiteral("avatar-l"));
    // a backend id is not a local id: the local one is made here, and kept on the next hydration
    EXPECT_TRUE(profileids::isViewerProfileId(profiles[1].id));
    EXPECT_EQ(profiles[1].remoteId, kids);
    EXPECT_EQ(run(service->hydrateRemoteProfiles())[1].id, profiles[1].id);

    // A blank avatar gives way to the fallback passed in; when that is empty too, the result is
    // a01.
    EXPECT_EQ(BackendSyncService::remoteAvatarToEmoji(QStringLiteral("  "), QStringLiteral("a09")), QStringLiteral("a09"));
    EXPECT_EQ(BackendSyncService::remoteAvatarToEmoji(std::nullopt, QString()), QStringLiteral("a01"));

    run(client->deleteProfile(remoteId));
    run(client->deleteProfile(kids));
    // Set to a profile that the account has just lost. Hydration must clear it along with the
    // profiles, or the next start would point at one that no longer exists.
    storage->setLastActiveProfileId(profile.id);
    EXPECT_TRUE(run(service->hydrateRemoteProfiles()).isEmpty());
    EXPECT_FALSE(storage->getLastActiveProfileId());
}

TEST_F(SyncTest, SavingAProfileCreatesThenUpdatesTheAccountProfile)
{
    ViewerProfile local;
    local.id = ViewerProfile::newId();
    local.name = QStringLiteral("Léo");
    local.emoji = QStringLiteral("a04");
    const ViewerProfile created = run(service->saveProfileToAccount(local));
    ASSERT_TRUE(created.remoteId);
    // Works on the returned profile, not on `local`, because its remoteId is what turns the save
    // into an update; `local` has none and would be created a second time.
    EXPECT_EQ(run(service->saveProfileToAccount(created.copyWith({.name = QStringLiteral("Léon")}))).remoteId, created.remoteId);
    // The fixture's own profile and the new one. A third would mean that renaming had created
    // another.
    EXPECT_EQ(backend.profilesOf(QString::fromLatin1(kEmail)).size(), 2);
    EXPECT_EQ(backend.profilesOf(QString::fromLatin1(kEmail)).at(1).toObject().value("name").toString(), QStringLiteral("Léon"));
}

TEST_F(SyncTest, PlaylistCredentialsFollowTheAccount)
{
    const Credential panel = annasPanel(extraSecrets);

    ViewerProfile unlinked;
    unlinked.id = ViewerProfile::newId();
    // A profile without a remoteId has nothing on the account to attach a playlist to, so the call
    // fails with a message for the user.
    EXPECT_EQ(backendFailureText(failureOf(service->updateRemoteCredentialsForProfile(unlinked, panel))),
              QStringLiteral("Save this profile to your TavoroTV account before adding a playlist"));

    run(service->updateRemoteCredentialsForProfile(profile, panel));
    // The service updates the stored profile, not this copy, so it is read again before its flag
    // is checked.
    profile = *storage->getViewerProfile(profile.id);
    EXPECT_TRUE(profile.remoteHasCredentials);
    EXPECT_EQ(storage->getCredential(profile.id)->baseUrl(), panel.baseUrl());

    // the account's copy changes on another device: the reconcile stores it and marks the catalogue stale
    Credential moved = panel;
    moved.serverUrl = QStringLiteral("https://new-panel.example.com");
    run(client->updateProfile(remoteId, {.credential = moved}));
    const auto result = run(service->reconcileActiveProfileCredential(profile));
    EXPECT_TRUE(result.credentialChanged);
    EXPECT_EQ(storage->getCredential(profile.id)->serverUrl, QStringLiteral("https://new-panel.example.com"));
    PlaylistCatalogCache cache(*storage);
    EXPECT_TRUE(PlaylistRefreshState(*storage, cache).isPlaylistCacheInvalidated(profile.id));
    // The second reconcile finds both copies equal and reports no change, so the catalogue is not
    // marked stale without need.
    EXPECT_FALSE(run(service->reconcileActiveProfileCredential(profile)).credentialChanged);

    // the account's playlist is gone: reconciling every profile deletes the local one
    run(client->clearProfileCredentials(remoteId));
    // Brings the stored profiles in line with the account first, as their remoteHasCredentials
    // still dates from before the playlist was cleared.
    run(service->hydrateRemoteProfiles());
    const auto all = run(service->reconcileAllProfileCredentials(profile.id));
    EXPECT_TRUE(all.credentialRemoved);
    EXPECT_FALSE(storage->getCredential(profile.id));
    // Nothing is left to delete, so repeating the reconcile reports no removal, here without an
    // active profile.
    EXPECT_FALSE(run(service->reconcileAllProfileCredentials(std::nullopt)).credentialRemoved);

    // Saving none removes the session. The profile is still linked, so the message must be about
    // signing in and not about saving the profile.
    runTask(storage->saveBackendSession(std::nullopt));
    EXPECT_EQ(backendFailureText(failureOf(service->removeRemoteCredentialsForProfile(profile))),
              QStringLiteral("Sign in to your TavoroTV account first"));
}

TEST_F(SyncTest, DownloadingAndRemovingThePlaylistOfALinkedProfile)
{
    const Credential panel = annasPanel(extraSecrets);
    run(client->updateProfile(remoteId, {.credential = panel}));
    // The playlist was put on the account directly, so this device learns of it, and sets
    // remoteHasCredentials, through hydration.
    profile = run(service->hydrateRemoteProfiles()).at(0);
    ASSERT_TRUE(profile.remoteHasCredentials);

    // fetching never stores; loading stores a first credential plainly
    EXPECT_EQ(run(service->fetchRemoteCredential(profile))->baseUrl(), panel.baseUrl());
    EXPECT_FALSE(storage->getCredential(profile.id));
    EXPECT_EQ(run(service->loadRemoteCredentials(profile))->username, QStringLiteral("anna"));
    EXPECT_EQ(storage->getCredential(profile.id)->baseUrl(), panel.baseUrl());

    // removing clears the account's playlist and the local one, and keeps the profile's name
    run(service->removeRemoteCredentialsForProfile(profile));
    const ViewerProfile stored = *storage->getViewerProfile(profile.id);
    EXPECT_FALSE(stored.remoteHasCredentials);
    EXPECT_EQ(stored.name, QStringLiteral("Anna"));
    EXPECT_FALSE(storage->getCredential(profile.id));
    // With the flag off there is nothing to fetch: the result is empty and not a failure.
    EXPECT_FALSE(run(service->fetchRemoteCredential(stored)));
    // Asks the account again, which shows that the playlist was cleared there and not merely in
    // the local copy.
    EXPECT_FALSE(run(service->hydrateRemoteProfiles()).at(0).remoteHasCredentials);

    ViewerProfile unlinked;
    unlinked.id = ViewerProfile::newId();
    EXPECT_EQ(backendFailureText(failureOf(service->removeRemoteCredentialsForProfile(unlinked))),
              QStringLiteral("Save this profile to your TavoroTV account before removing its playlist"));
    // Loading for an unlinked profile quietly gives none, whereas removing, just above, fails with
    // a message.
    EXPECT_FALSE(run(service->loadRemoteCredentials(unlinked)));
}

} // namespace
} // namespace tavoro::testing
