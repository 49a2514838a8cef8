// The settings' account section against the fake backend: identity, resync, the dialogs'
// forms, sign-out and deletion, and a session the backend refuses during a resync.
#include "auth_test_support.h"

#include "core/api/xtream_providers.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "features/auth/backend_account_section_view_model.h"

namespace tavoro::testing {
namespace {

// Runs the settings' account section view model and its two dialog models on a provider container
// whose backend is the fake from the base fixture. Tests sign in through the session notifier,
// call the section or a dialog, then wait until busy() drops or a signal arrives, because the work
// finishes on the event loop. Results are read from the two signal spies, the container's
// providers, the device storage and the fake backend. Playlist refreshes end in a recording stub,
// so refreshedProfiles shows which profiles would have been refreshed.
class AccountSectionTest : public AuthTest {
protected:
    // Replaces the container the base SetUp made with one that has more overrides. The sign-in
    // settings override is listed again because the new container takes its overrides from this
    // list.
    void SetUp() override
    {
        AuthTest::SetUp();
        // Created before the container, which is given this same object, so a test can confirm the
        // session here and see the app code clear it.
        gate = std::make_shared<ProfileSessionNotifier>();
        // refreshes are recorded, not run: the playlists are on no real panel
        PlaylistRefreshRunner runner = [this](fw::ProviderContainer &, PlaylistRefreshRunArgs args)
            -> QCoro::Task<PlaylistRefreshOutcome> {
            refreshedProfiles << args.profileId;
            co_return PlaylistRefreshOutcome{};
        };
        // Both waits finish at once, so a background refresh is not held up by a catalogue or home
        // page that no test loads. homeRails copies initialCatalog and therefore has to be
        // assigned after it.
        PlaylistRefreshWaits waits;
        waits.initialCatalog = [](fw::ProviderContainer &, std::function<bool()>) -> QCoro::Task<> { co_return; };
        waits.homeRails = waits.initialCatalog;
        cells = makeCells({desktopSignInSettingsProvider.overrideWith([this](fw::Ref &) { return signInSettings(); }),
                           profileSessionGateProvider.overrideWithValue(gate),
                           playlistRefreshRunnerProvider.overrideWithValue(runner),
                           playlistRefreshWaitsProvider.overrideWithValue(waits)});
        section = std::make_unique<BackendAccountSectionViewModel>(*cells);
        // The spies attach before any test acts, so their counts cover everything the section
        // emits.
        toasts = std::make_unique<QSignalSpy>(section.get(), &BackendAccountSectionViewModel::toastRequested);
        navigations = std::make_unique<QSignalSpy>(section.get(), &BackendAccountSectionViewModel::navigationRequested);
    }
    // The spies go first and the section next, since it was built on *cells, which the base
    // TearDown destroys.
    void TearDown() override
    {
        toasts.reset();
        navigations.reset();
        section.reset();
        AuthTest::TearDown();
    }
    void signInThroughTheNotifier()
    {
        runTask(cells->read(backendSessionProvider.notifier()).login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
    }
    // The toast's key is the signal's first argument; with no toast yet the result is an empty
    // string, so a comparison fails instead of reading an empty list.
    QString lastToast() const { return toasts->isEmpty() ? QString() : toasts->last().at(0).toString(); }

    std::shared_ptr<ProfileSessionNotifier> gate;
    std::unique_ptr<BackendAccountSectionViewModel> section;
    std::unique_ptr<QSignalSpy> toasts;
    std::unique_ptr<QSignalSpy> navigations;
    QStringList refreshedProfiles;
};

TEST_F(AccountSectionTest, IdentityFollowsTheSessionAndDeletionNeedsTheAddress)
{
    EXPECT_FALSE(section->signedIn());
    signInThroughTheNotifier();
    EXPECT_TRUE(section->signedIn());
    EXPECT_EQ(section->accountEmail(), QString::fromLatin1(kEmail));
    EXPECT_EQ(section->monogram(), QStringLiteral("M"));
    // Spaces around the address and its letter case do not matter, but the address must be
    // complete: the next line leaves off only the last letter and is refused.
    EXPECT_TRUE(section->deletionConfirmed(QStringLiteral("  MARIA@example.com ")));
    EXPECT_FALSE(section->deletionConfirmed(QStringLiteral("maria@example.co")));
}

// The profile is added after sign-in, so only the resync can bring it to the device. One toast and
// one profile request for two calls show that the second call was dropped, not queued.
TEST_F(AccountSectionTest, ResyncBringsTheAccountsProfilesAndIgnoresASecondPress)
{
    signInThroughTheNotifier();
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Kids"));
    section->syncNow(false);
    section->syncNow(false);
    // Holds without running the event loop: syncNow() sets busy before it returns, which is what
    // stops the second press.
    EXPECT_TRUE(section->busy());
    ASSERT_TRUE(waitUntil([this] { return !section->busy(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("tavoroAccountSyncedToast"));
    EXPECT_EQ(toasts->count(), 1);
    EXPECT_EQ(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/profiles")), 1);
    ASSERT_EQ(cells->read(viewerProfilesProvider).size(), 1);
}

// Four resyncs in a row: the profile arrives, nothing changes, its server changes, its playlist is
// removed. Only the third may add to refreshedProfiles.
TEST_F(AccountSectionTest, ResyncFollowsTheActivePlaylistAndRefreshesAChangedOneAtOnce)
{
    signInThroughTheNotifier();
    const QString email = QString::fromLatin1(kEmail);
    FakeBackendPlaylist playlist;
    playlist.xtreamUrl = QStringLiteral("http://panel-one.example.com");
    playlist.xtreamUsername = QStringLiteral("anna");
    playlist.xtreamPassword = QStringLiteral("panel-pass");
    // This is the profile's id on the backend, used to edit it there; activation and the recorded
    // refreshes use the id of the device's own profile list.
    const QString remote = backend.addProfile(email, QStringLiteral("Anna"), {}, 0xFF7E57C2, playlist);
    auto resync = [this] {
        // Toasts pile up over the test, so each run is checked against the count before it. After
        // the second resync, for example, the count must have gone from 1 to 2.
        const int before = int(toasts->count());
        section->syncNow(false);
        ASSERT_TRUE(waitUntil([&] { return !section->busy(); }));
        ASSERT_EQ(toasts->count(), before + 1);
        ASSERT_EQ(lastToast(), QStringLiteral("tavoroAccountSyncedToast"));
    };
    resync();
    const QList<ViewerProfile> profiles = cells->read(viewerProfilesProvider);
    ASSERT_EQ(profiles.size(), 1);
    // The profile has to be active before the next runs, because the credential checked below
    // belongs to the active profile.
    cells->read(activeProfileIdProvider.notifier()).activate(profiles.first().id, *storage);
    resync();
    EXPECT_TRUE(refreshedProfiles.isEmpty()) << "an unchanged playlist is not refreshed";

    // changed on another device: made active and refreshed at once, forced
    playlist.xtreamUrl = QStringLiteral("http://panel-two.example.com");
    backend.setProfilePlaylist(email, remote, playlist);
    resync();
    ASSERT_TRUE(cells->read(credentialProvider));
    EXPECT_EQ(cells->read(credentialProvider)->serverUrl, QStringLiteral("http://panel-two.example.com"));
    // The refresh is waited for separately, as it may start only after the resync has reported its
    // end; the credential is already expected when busy() drops.
    ASSERT_TRUE(waitUntil([this] { return !refreshedProfiles.isEmpty(); }));
    EXPECT_EQ(refreshedProfiles, QStringList{profiles.first().id});

    // removed from the account: no active playlist is left
    backend.setProfilePlaylist(email, remote, FakeBackendPlaylist{});
    resync();
    EXPECT_FALSE(cells->read(credentialProvider));
    // Still the one entry from the server change: removing the playlist clears the credential
    // without another refresh.
    EXPECT_EQ(refreshedProfiles.size(), 1);
}

// A refused session ends in exactly one navigation to the sign-in route. The resync must still
// clear busy(), or the wait below would time out.
TEST_F(AccountSectionTest, ARefusedSessionDuringResyncLeadsToSignInWithoutAFailureToast)
{
    signInThroughTheNotifier();
    // Both calls come after sign-in and before the resync, so the device still believes it is
    // signed in when the backend turns it away.
    backend.revokeAllTokens(QString::fromLatin1(kEmail));
    backend.expireAccessTokens(QString::fromLatin1(kEmail));
    section->syncNow(false);
    ASSERT_TRUE(waitUntil([this] { return !section->busy(); }));
    ASSERT_EQ(navigations->count(), 1);
    EXPECT_EQ(navigations->first().at(0).toString(), QStringLiteral("/tavoro-connect"));
    EXPECT_TRUE(toasts->isEmpty());
    EXPECT_FALSE(section->signedIn());
}

// The gate is confirmed and a panel credential set first; otherwise the checks that both are
// cleared would pass without sign-out doing anything.
TEST_F(AccountSectionTest, SignOutClearsThisDevicesAccountData)
{
    signInThroughTheNotifier();
    gate->confirmSession();
    Credential panel;
    panel.serverUrl = QStringLiteral("http://panel.example.com");
    panel.username = QStringLiteral("anna");
    panel.password = QStringLiteral("panel-pass");
    cells->read(credentialProvider.notifier()).set(panel);
    section->signOut();
    // Navigation is the last step waited for, so the toast and all the clearing must be done by
    // the time it arrives.
    ASSERT_TRUE(waitUntil([this] { return !navigations->isEmpty(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("signedOutOfTavoroAccount"));
    EXPECT_FALSE(storage->getBackendSession());
    EXPECT_FALSE(gate->confirmed());
    EXPECT_FALSE(cells->read(credentialProvider));
    EXPECT_FALSE(section->signedIn());
}

// deleteAccount() takes no address and is called directly here; comparing the typed address is the
// separate deletionConfirmed() step.
TEST_F(AccountSectionTest, DeletingTheAccountRemovesItOnTheBackendThenHere)
{
    signInThroughTheNotifier();
    section->deleteAccount();
    ASSERT_TRUE(waitUntil([this] { return !navigations->isEmpty(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("accountDeleted"));
    EXPECT_FALSE(backend.hasAccount(QString::fromLatin1(kEmail)));
    EXPECT_FALSE(storage->getBackendSession());
}

// Three submits on one dialog: refused by the form, refused by the backend, then accepted in
// create mode.
TEST_F(AccountSectionTest, SignInDialogChecksItsFormAndReportsCatalogueMessages)
{
    AccountAuthDialogViewModel dialog(*cells);
    QSignalSpy done(&dialog, &AccountAuthDialogViewModel::succeeded);
    // Both fields are judged in one go, so each gets its own error. Seven characters are one too
    // few; the eight of the next submit pass the form and reach the backend. busy() stays false
    // because nothing was sent.
    dialog.submit(QStringLiteral("maria"), QStringLiteral("1234567"));
    EXPECT_EQ(dialog.emailErrorKey(), QStringLiteral("invalidEmail"));
    EXPECT_EQ(dialog.passwordErrorKey(), QStringLiteral("passwordMinLength"));
    EXPECT_FALSE(dialog.busy());

    dialog.submit(QString::fromLatin1(kEmail), QStringLiteral("12345678"));
    ASSERT_TRUE(waitUntil([&] { return !dialog.busy(); }));
    EXPECT_EQ(dialog.errorKey(), QStringLiteral("authErrorWrongCredentials"));

    dialog.setCreateMode(true);
    dialog.submit(QStringLiteral(" fresh@example.com "), QStringLiteral("fresh-password"));
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    EXPECT_TRUE(done.first().at(0).toBool()) << "a new account still has to confirm its address";
    // The section was never told about the dialog's success; it follows the session in the
    // container they share.
    EXPECT_TRUE(section->signedIn());
}

TEST_F(AccountSectionTest, ChangePasswordChecksTheFieldsAndSetsAFirstPassword)
{
    signInThroughTheNotifier();
    ChangePasswordDialogViewModel dialog(*cells);
    QSignalSpy done(&dialog, &ChangePasswordDialogViewModel::succeeded);
    // All three fields report at once. The confirmation differs only by a trailing space and still
    // counts as a mismatch, so passwords are compared without trimming.
    dialog.submit(QString(), QStringLiteral("1234567"), QStringLiteral("1234567 "));
    EXPECT_EQ(dialog.currentErrorKey(), QStringLiteral("requiredField"));
    EXPECT_EQ(dialog.newErrorKey(), QStringLiteral("passwordMinLength"));
    EXPECT_EQ(dialog.confirmErrorKey(), QStringLiteral("passwordsDoNotMatch"));

    dialog.submit(QStringLiteral("not-the-password"), QStringLiteral("brand-new-pass"), QStringLiteral("brand-new-pass"));
    ASSERT_TRUE(waitUntil([&] { return !dialog.busy(); }));
    EXPECT_EQ(dialog.errorKey(), QStringLiteral("authErrorWrongCredentials"));

    dialog.submit(QString::fromLatin1(kPassword), QStringLiteral("brand-new-pass"), QStringLiteral("brand-new-pass"));
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    // The dialog model only signals success and the toast belongs to the section, so the test
    // hands the result over itself.
    section->passwordSaved(true);
    ASSERT_TRUE(waitUntil([this] { return !toasts->isEmpty(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("passwordChanged"));
}

} // namespace
} // namespace tavoro::testing
