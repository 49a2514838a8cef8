// The profile flows and the two pages' view models against the fake backend: create (limit of
// five, playlist copied from the first profile with one), edit, delete (also the active one),
// reset, the picker's order, add circle, sign-out, and the start-up profile and channel latches.
#include "l10n/language_controller.h"
#include "profiles_test_support.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/recent_items.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/history/favorites_notifier.h"
#include "core/lifecycle/app_foreground.h"
#include "core/prefs/refresh_preferences.h"
#include "features/profiles/profile_flows.h"
#include "features/profiles/profile_select_view_model.h"
#include "features/profiles/profile_session_activation.h"
#include "features/profiles/profiles_management_view_model.h"
#include "features/profiles/startup_live_channel.h"
#include "framework/clock.h"

#include <algorithm>
#include <functional>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Runs ProfileFlows on the fixture's cells. A flow is a task that pauses at its editor or its
// question, so tests start it, wait for that pause, answer, and then wait for the task's done flag
// before checking the account, the device and the cells.
class ProfileFlowsTest : public ProfilesTest {
protected:
    void SetUp() override
    {
        ProfilesTest::SetUp();
        // The flows are built on the cells, so the base set-up has to come first.
        flows = std::make_unique<ProfileFlows>(*cells);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the flows go before the base takes down the container they refer
        // to.
        flows.reset();
        ProfilesTest::TearDown();
    }
    // Adds the profile on the fake account, not on the device, where it arrives with the next
    // sign-in or profile read. Returns the remote id, which tests need to change or remove the
    // profile on the account later. Without a playlist the account holds the profile alone.
    QString addAccountProfile(const QString &name, bool withPlaylist = false)
    {
        return backend.addProfile(QString::fromLatin1(kEmail), name, QStringLiteral("a02"), 0xFF8E94FF,
                                  withPlaylist ? playlistAt(QStringLiteral("http://127.0.0.1:9/")) : FakeBackendPlaylist{});
    }
    // Saves the editor that the flow opened with this name.
    void saveEditor(const QString &name, const QString &mode = {})
    {
        // The editor appears some time after the flow was started, so it has to be waited for. A
        // failed ASSERT leaves just this helper, and the caller goes on to its own wait.
        ASSERT_TRUE(waitUntil([&] { return flows->editor() != nullptr; }));
        flows->editor()->setName(name);
        // An empty mode leaves the editor's preselected choice in place, which is copying from the
        // first profile where there is one.
        if (!mode.isEmpty())
            flows->editor()->choosePlaylistMode(mode);
        flows->editor()->submit();
    }
    // Looks through all messages shown so far, for cases where the wanted one need not be the
    // last.
    bool snackShown(const QString &text) const
    {
        for (const auto &s : *snacks)
            if (s.at(0).toString() == text)
                return true;
        return false;
    }

    std::unique_ptr<ProfileFlows> flows;
};

TEST_F(ProfileFlowsTest, NewProfileIsSavedOnTheAccountAndCopiesTheFirstPlaylist)
{
    addAccountProfile(QStringLiteral("Anna"), true);
    signInWithProfiles();
    // The task is started, not waited for: it cannot finish until the editor it opens has been
    // submitted.
    auto done = start(flows->openProfileEditor(std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return flows->editor() != nullptr; }));
    EXPECT_EQ(flows->editor()->firstProfileName(), QStringLiteral("Anna"));
    // No mode is named, so the preselected copy from Anna applies.
    saveEditor(QStringLiteral("Kids"));
    ASSERT_TRUE(waitUntil([&] { return done->done; }));

    EXPECT_EQ(backend.profilesOf(QString::fromLatin1(kEmail)).size(), 2);
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    // A remote id shows that the account accepted the profile, and the credential under the device
    // id shows that the playlist was copied as well.
    EXPECT_TRUE(kids.remoteId);
    EXPECT_TRUE(storage->getCredential(kids.id)) << "the copied playlist is on the device";
    EXPECT_TRUE(snackShown(QStringLiteral("Playlist copied from Anna")));
    // Read through the cells as well as from storage: a list that was stored but not refreshed
    // here would leave open pages without the new profile.
    EXPECT_EQ(cells->read(viewerProfilesProvider).size(), 2);
}

// The first profile's kept copy names an address the account has since changed: the new profile
// gets the account's current one.
TEST_F(ProfileFlowsTest, ANewProfileCopiesTheAccountsCurrentPlaylistNotAStaleKeptCopy)
{
    // Three ports tell the possible sources apart: 9 is the address at sign-in, 9001 the one in
    // Anna's kept copy, 9002 the account's current one. The port in the new profile's credential
    // therefore names where the copy came from.
    const QString annaRemote = addAccountProfile(QStringLiteral("Anna"), true);
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // Saved after the sign-in, so that the sign-in cannot replace this outdated copy.
    run(storage->saveCredential(
        Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9001"), QStringLiteral("anna"), QStringLiteral("pw")), anna.id));
    backend.setProfilePlaylist(QString::fromLatin1(kEmail), annaRemote, playlistAt(QStringLiteral("http://127.0.0.1:9002/")));

    auto done = start(flows->openProfileEditor(std::nullopt));
    saveEditor(QStringLiteral("Kids"));
    ASSERT_TRUE(waitUntil([&] { return done->done; }));
    // Looked up by the new profile's device id, since credentials are stored per profile and
    // Anna's own would prove nothing.
    const auto copied = storage->getCredential(profileNamed(QStringLiteral("Kids")).id);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->port, 9002);
}

TEST_F(ProfileFlowsTest, FiveProfilesRefuseASixthAndAFailedSaveChangesNothing)
{
    // Four profiles leave exactly one free place: the failed save must not use it up, and the
    // successful one after it reaches the limit.
    for (const char *name : {"A", "B", "C", "D"})
        addAccountProfile(QString::fromLatin1(name));
    signInWithProfiles();

    // Queued after the sign-in, whose own profile requests would otherwise use up the failure. It
    // serves one request, so the later save with the same steps succeeds.
    backend.failNext(QStringLiteral("/profiles"), FakeReply::json(QByteArray(R"({"error":"down"})"), 500));
    auto failed = start(flows->openProfileEditor(std::nullopt));
    saveEditor(QStringLiteral("E"));
    ASSERT_TRUE(waitUntil([&] { return failed->done; }));
    // Compares the start of the text alone, because the reason for the failure follows the colon.
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not save this profile to your TavoroTV account: "))) << lastSnack().toStdString();
    EXPECT_EQ(storage->getViewerProfiles().size(), 4);

    // The same name is used again on purpose. It would be refused as taken if the failed save had
    // left anything behind.
    auto fifth = start(flows->openProfileEditor(std::nullopt));
    saveEditor(QStringLiteral("E"));
    ASSERT_TRUE(waitUntil([&] { return fifth->done; }));
    EXPECT_EQ(cells->read(viewerProfilesProvider).size(), 5);

    // Removes the earlier failure message, so that the last message can come from the refusal
    // alone.
    snacks->clear();
    // Can be run to its end without an answer, because at the limit the flow stops before it opens
    // an editor.
    runTask(flows->openProfileEditor(std::nullopt));
    EXPECT_EQ(flows->editor(), nullptr);
    EXPECT_EQ(lastSnack(), QStringLiteral("You've reached the 5-profile limit."));

    // the picker offers no add circle at five
    ProfileSelectViewModel picker(*cells);
    // The limit is kept in two places: the flow refuses a sixth profile, and the picker does not
    // offer one.
    EXPECT_FALSE(picker.canAddProfile());
}

TEST_F(ProfileFlowsTest, EditingTheActiveProfileShowsItsNewNameEverywhere)
{
    addAccountProfile(QStringLiteral("Anna"));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // Anna has to be the active profile, as the row's "Watching" below depends on it.
    ASSERT_TRUE(runTask(activateViewerProfileSession(*cells, anna)));

    auto done = start(flows->openProfileEditor(anna));
    ASSERT_TRUE(waitUntil([&] { return flows->editor() != nullptr; }));
    EXPECT_TRUE(flows->editor()->isEdit());
    // The avatar is chosen before saveEditor, since that helper submits and so ends the editor.
    flows->editor()->chooseAvatar(QStringLiteral("a09"));
    saveEditor(QStringLiteral("Anna B"));
    ASSERT_TRUE(waitUntil([&] { return done->done; }));

    // The new name leads to the old id: the profile was changed in place, not replaced by a new
    // one.
    EXPECT_EQ(profileNamed(QStringLiteral("Anna B")).id, anna.id);
    EXPECT_EQ(backend.profilesOf(QString::fromLatin1(kEmail)).at(0).toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Anna B"));
    ProfilesManagementViewModel page(*cells);
    ASSERT_EQ(page.profiles()->rows().size(), 1);
    EXPECT_EQ(page.profiles()->rows().at(0).name, QStringLiteral("Anna B"));
    // The status has two parts: "Watching" comes from being active, and "No playlist yet" from
    // Anna having been added without a playlist.
    EXPECT_EQ(page.profiles()->rows().at(0).status, QStringLiteral("Watching · No playlist yet"));
    // an open page follows a change of language
    LanguageController::instance()->setLanguageModeText(QStringLiteral("german"));
    // The German text is taken while that language is set and compared later. The controller is
    // shared by the whole process, so English is restored at once for the other checks on English
    // texts.
    const QString german = page.profiles()->rows().at(0).status;
    LanguageController::instance()->setLanguageModeText(QStringLiteral("english"));
    EXPECT_NE(german, QStringLiteral("Watching · No playlist yet"));
    EXPECT_EQ(page.profiles()->rows().at(0).status, QStringLiteral("Watching · No playlist yet"));
}

TEST_F(ProfileFlowsTest, DeletingTheActiveProfileOpensTheFirstRemainingOne)
{
    addAccountProfile(QStringLiteral("Anna"));
    addAccountProfile(QStringLiteral("Bert"));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const ViewerProfile bert = profileNamed(QStringLiteral("Bert"));
    // The second profile is made active, so that its deletion has to switch to a different one,
    // the first.
    ASSERT_TRUE(runTask(activateViewerProfileSession(*cells, bert)));

    // the account is unreachable: nothing is deleted anywhere
    backend.failNext(QStringLiteral("/profiles/[^/]+"), FakeReply::json(QByteArray("{}"), 503));
    auto refused = start(flows->confirmDeleteProfile(bert));
    // The flow waits at its question until answerConfirm is called. The kind tells the delete
    // question from the reset one, which goes through the same members.
    ASSERT_TRUE(waitUntil([&] { return flows->confirmKind() == QLatin1String("delete"); }));
    flows->answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return refused->done; }));
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not delete this profile from your TavoroTV account: ")));
    // The account is asked before the device is touched. Deleting here first would leave the two
    // lists different after a refusal.
    EXPECT_EQ(storage->getViewerProfiles().size(), 2);

    // dismissing the question deletes nothing
    auto dismissed = start(flows->confirmDeleteProfile(bert));
    ASSERT_TRUE(waitUntil([&] { return !flows->confirmKind().isEmpty(); }));
    flows->answerConfirm(false);
    ASSERT_TRUE(waitUntil([&] { return dismissed->done; }));
    EXPECT_EQ(storage->getViewerProfiles().size(), 2);

    // The same request for the third time, now with the account answering and the question
    // accepted, so both lists shrink to one.
    auto deleted = start(flows->confirmDeleteProfile(bert));
    ASSERT_TRUE(waitUntil([&] { return !flows->confirmKind().isEmpty(); }));
    flows->answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return deleted->done; }));
    EXPECT_EQ(backend.profilesOf(QString::fromLatin1(kEmail)).size(), 1);
    EXPECT_EQ(storage->getViewerProfiles().size(), 1);
    EXPECT_EQ(activeId(), anna.id);
    // A confirmed gate shows that Anna was really opened as a session, not merely stored as the
    // active id.
    EXPECT_TRUE(gate->confirmed());
}

TEST_F(ProfileFlowsTest, DeletingTheLastProfileLeavesNoProfileSession)
{
    addAccountProfile(QStringLiteral("Anna"));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    ASSERT_TRUE(runTask(activateViewerProfileSession(*cells, anna)));
    // With no other profile to fall back on, the flow has to end the session: no active id is left
    // and the gate is no longer confirmed.
    auto deleted = start(flows->confirmDeleteProfile(anna));
    ASSERT_TRUE(waitUntil([&] { return !flows->confirmKind().isEmpty(); }));
    flows->answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return deleted->done; }));
    EXPECT_FALSE(activeId());
    EXPECT_FALSE(gate->confirmed());
    EXPECT_TRUE(storage->getViewerProfiles().isEmpty());
}

TEST_F(ProfileFlowsTest, ResetClearsTheProfilesDataAndSaysSo)
{
    addAccountProfile(QStringLiteral("Anna"));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // Puts a favourite straight into Anna's own entries. She is not active here, so the reset has
    // to work on the profile it was given and not on the current one.
    storage->profileEntriesFor(storagebox::favorites, anna.id).put(QStringLiteral("live_1"), BoxValue(QStringLiteral("f")));
    auto done = start(flows->confirmClearProfileData(anna));
    ASSERT_TRUE(waitUntil([&] { return flows->confirmKind() == QLatin1String("reset"); }));
    // The question carries the profile's name, so that it can say whose data will go.
    EXPECT_EQ(flows->confirmProfileName(), QStringLiteral("Anna"));
    flows->answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return done->done; }));
    EXPECT_FALSE(storage->profileEntriesFor(storagebox::favorites, anna.id).contains(QStringLiteral("live_1")));
    EXPECT_EQ(lastSnack(), QStringLiteral("History, favorites and preferences reset"));
    // A reset empties the profile's data but keeps the profile itself.
    EXPECT_EQ(storage->getViewerProfiles().size(), 1);
}

TEST_F(ProfileFlowsTest, PickerOrdersByRecentUseAndSignsOutWithoutTheBackend)
{
    addAccountProfile(QStringLiteral("A"));
    addAccountProfile(QStringLiteral("B"));
    addAccountProfile(QStringLiteral("C"));
    signInWithProfiles();
    // A is used first and C after it, so C is the most recent. B has no recorded use and goes
    // last.
    storage->recordProfileUsage(profileNamed(QStringLiteral("A")).id);
    storage->recordProfileUsage(profileNamed(QStringLiteral("C")).id);
    // The last active profile is stored apart from the order of use. It marks A's row but does not
    // move it up, which gives C, A*, B.
    storage->setLastActiveProfileId(profileNamed(QStringLiteral("A")).id);

    ProfileSelectViewModel picker(*cells);
    QStringList names;
    // The star puts the order and the last-active mark into one comparison.
    for (const ProfileRow &r : picker.profiles()->rows())
        names.append(r.name + (r.lastActive ? QStringLiteral("*") : QString()));
    EXPECT_EQ(names, (QStringList{QStringLiteral("C"), QStringLiteral("A*"), QStringLiteral("B")}));
    EXPECT_TRUE(picker.canAddProfile());
    EXPECT_TRUE(picker.showAccountBar());
    // The address may arrive after the picker has been built, so it is waited for.
    EXPECT_TRUE(waitUntil([&] { return picker.accountEmail() == QLatin1String(kEmail); }));

    picker.logout();
    // logout gives no task to wait on. Reaching the sign-in page serves as the sign that it has
    // finished, and the checks on storage come after that.
    ASSERT_TRUE(waitUntil([&] { return wentTo.contains(QStringLiteral("/tavoro-connect")); }));
    EXPECT_FALSE(storage->getBackendSession());
    EXPECT_TRUE(storage->getViewerProfiles().isEmpty());
    EXPECT_EQ(lastSnack(), QStringLiteral("Signed out of TavoroTV account"));
}

// Another device of the account makes and deletes profiles while this one stands on the picker.
TEST_F(ProfileFlowsTest, AnOpenPickerShowsProfilesMadeAndDeletedOnAnotherDevice)
{
    addAccountProfile(QStringLiteral("Anna"));
    signInWithProfiles();
    ProfileSelectViewModel picker(*cells);
    // Shortens the time between two reads of the account's profiles, so that several reads fit
    // into the ten-second waits below.
    picker.setProfilesReadInterval(std::chrono::milliseconds(200));
    const auto names = [&] {
        QStringList out;
        for (const ProfileRow &r : picker.profiles()->rows())
            out.append(r.name);
        // Sorted, because the picker's order depends on use and this test is about which profiles
        // are there.
        out.sort();
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return names() == QStringList{QStringLiteral("Anna")}; }));
    // Changes the account behind the picker's back. Nothing tells the picker about it, so the new
    // row can only come from its repeated reading.
    const QString kids = addAccountProfile(QStringLiteral("Kids"));
    EXPECT_TRUE(waitUntil([&] { return names() == (QStringList{QStringLiteral("Anna"), QStringLiteral("Kids")}); }, 10s))
        << names().join(u',').toStdString();
    // The remote id is the account's key for the profile. Its row has to go on a later read,
    // although nothing was deleted on this device.
    backend.removeProfile(kids);
    EXPECT_TRUE(waitUntil([&] { return names() == QStringList{QStringLiteral("Anna")}; }, 10s)) << names().join(u',').toStdString();
}

TEST_F(ProfileFlowsTest, StartupProfileOpensOncePerRunAndItsChannelOnlyOnTheFirstOpen)
{
    addAccountProfile(QStringLiteral("Anna"));
    addAccountProfile(QStringLiteral("Bert"));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const ViewerProfile bert = profileNamed(QStringLiteral("Bert"));
    cells->read(appIntroFinishedProvider.notifier()).markFinished();
    // Stored before the picker is built, since the picker decides at its start whether it opens a
    // profile by itself.
    cells->read(startupProfileIdProvider.notifier()).setProfileId(anna.id);
    // Anna's start-up channel is the one watched last; she has none, so home opens
    setStartupLiveChannel(*storage, anna.id, StartupLiveChannel::lastWatched());
    setStartupLiveChannel(*storage, bert.id, StartupLiveChannel::lastWatched());

    {
        // The block ends this picker before the next one is made, as when its page is left.
        ProfileSelectViewModel picker(*cells);
        // While the start-up profile is being opened the page stays blank, so the grid does not
        // flash up before home appears.
        EXPECT_TRUE(picker.blankState());
        EXPECT_FALSE(picker.opensWithTransition(anna.id)) << "a pending channel opens without the animation";
        // Both conditions are needed: the id can be set before the navigation has happened.
        ASSERT_TRUE(waitUntil([&] { return activeId() == anna.id && wentTo.contains(QStringLiteral("/")); }, 15s));
        // The first open uses up the latch although Anna had no channel to play. What counts is
        // that the open succeeded, not that a channel started.
        EXPECT_TRUE(cells->read(startupLiveChannelLatchProvider)->spent());
    }
    // a later picker of the same run waits for a choice, and Bert's channel is not applied
    wentTo.clear();
    // The stored start-up profile is still Anna, yet this picker does not open her: the automatic
    // open happens once per run.
    ProfileSelectViewModel again(*cells);
    EXPECT_FALSE(again.blankState());
    // Bert has a stored choice too, but with the latch spent it is no longer pending.
    EXPECT_FALSE(pendingStartupLiveChannel(*cells, bert.id));
    EXPECT_TRUE(runTask(again.openProfileTask(bert)));
    // Home is the single place visited, so no channel page was opened on the way.
    EXPECT_EQ(wentTo, QStringList{QStringLiteral("/")});
    EXPECT_EQ(activeId(), bert.id);
}

TEST_F(ProfileFlowsTest, AFailedStartupOpenShowsTheGridAndLeavesTheChannelLatchUnspent)
{
    addAccountProfile(QStringLiteral("Anna"));
    signInWithProfiles();
    ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // the account says there is a playlist but gives none: the open fails
    anna.remoteHasCredentials = true;
    // Written to the device alone, so that device and account disagree about the playlist.
    storage->upsertViewerProfile(anna);
    // The write above went past the cells. Without this they could go on handing out the profile
    // without the flag.
    cells->invalidate(viewerProfilesProvider);
    cells->read(startupProfileIdProvider.notifier()).setProfileId(anna.id);

    ProfileSelectViewModel picker(*cells);
    EXPECT_TRUE(picker.blankState());
    // The end of the blank page is the sign of the failed open: the grid has to appear, or the
    // user would be left with nothing to choose.
    ASSERT_TRUE(waitUntil([&] { return !picker.blankState(); }, 15s));
    // A failed open does not count as the first one, so a start-up channel is still available to
    // the next successful open.
    EXPECT_FALSE(cells->read(startupLiveChannelLatchProvider)->spent());
    EXPECT_FALSE(gate->confirmed());
}

TEST_F(ProfileFlowsTest, StartupChoicesOnTheProfilesPage)
{
    addAccountProfile(QStringLiteral("Anna"));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    ProfilesManagementViewModel page(*cells);
    // An empty value stands for "Ask every time". It is one of the two options, the other being
    // Anna.
    EXPECT_EQ(page.startupProfileValue(), QString());
    EXPECT_EQ(page.startupProfileOptions().size(), 2);
    EXPECT_FALSE(page.showStartupChannel()) << "no channel row without an active profile";

    page.chooseStartupProfile(anna.id);
    EXPECT_EQ(cells->read(startupProfileIdProvider), anna.id);
    EXPECT_EQ(page.startupProfileValue(), anna.id);

    // a stored id of a deleted profile reads as "Ask every time"
    cells->read(startupProfileIdProvider.notifier()).setProfileId(QStringLiteral("gone"));
    EXPECT_EQ(page.startupProfileValue(), QString());

    // The page was built before this activation and has to show the channel row now, so it follows
    // the active profile while it is open.
    ASSERT_TRUE(runTask(activateViewerProfileSession(*cells, anna)));
    EXPECT_TRUE(page.showStartupChannel());
    EXPECT_EQ(page.startupFootnote(), QStringLiteral("Plays this channel when Anna opens as the app starts. This device only."));
    // "last" is the option's value for the channel watched last. The choice is stored under the
    // active profile's id, not for the device as a whole.
    page.chooseStartupChannel(QStringLiteral("last"));
    EXPECT_EQ(getStartupLiveChannel(*storage, anna.id), StartupLiveChannel::lastWatched());
    page.chooseStartupChannel(QStringLiteral("12345")); // no such candidate: nothing changes
    EXPECT_EQ(page.startupChannelValue(), QStringLiteral("last"));
    // The empty value removes the stored choice, so reading it back gives no channel at all.
    page.chooseStartupChannel(QString());
    EXPECT_FALSE(getStartupLiveChannel(*storage, anna.id));
}

// Without favourites the start channel is offered from the recent channels, newest first: one
// no longer in the playlist or in a hidden group is left out; of two channels with one id, the
// playlist's last stands for it. With live favourites, those are offered in the playlist's order
// (favourites of films or of channels gone from the playlist count for nothing).
class StartupChannelChoices : public ProfileFlowsTest {
protected:
    // Builds fresh cells around a fixed playlist, opens Anna, records a watch history, lets the
    // test add its own state through arrange, and returns the labels of the channels the profiles
    // page then offers, in the page's order.
    QStringList offeredWith(const std::function<void()> &arrange)
    {
        const auto channel = [](qint64 id, const char *name, const char *category) {
            StreamItem s;
            s.streamId = id;
            s.name = QString::fromLatin1(name);
            s.categoryId = QString::fromLatin1(category);
            return s;
        };
        // Id 2 occurs twice under different names, channel 4 sits in the group that is hidden
        // below, and channel 5 is absent from the watch history.
        const QList<StreamItem> channels{channel(1, "One", "news"), channel(2, "Two before", "news"), channel(3, "Three", "sport"),
                                         channel(4, "Four", "adult"), channel(2, "Two", "news"), channel(5, "Five", "news")};
        // The flows refer to the old container, so they are released before it is replaced.
        flows.reset();
        // The new container gets the fixture's gate again, since the overrides of the old one do
        // not carry over.
        cells = makeCells({profileSessionGateProvider.overrideWithValue(gate), liveStreamsCatalogRawProvider.overrideWithValue(channels)});
        addAccountProfile(QStringLiteral("Anna"));
        signInWithProfiles();
        // EXPECT is used because an ASSERT needs a function that returns void.
        EXPECT_TRUE(runTask(activateViewerProfileSession(*cells, profileNamed(QStringLiteral("Anna")))));
        // Read newest first this is 2, 1, 4, 99, 3. The playlist has no 99 and 4 is in the hidden
        // group, which leaves Two, One, Three.
        for (const qint64 id : {qint64(3), qint64(99), qint64(4), qint64(1), qint64(2)})
            cells->read(recentLiveChannelsProvider.notifier()).record(id);
        cells->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({QStringLiteral("adult")});
        // Runs after the profile was opened, so favourites set here belong to Anna, and before the
        // page exists, so the page starts with them.
        arrange();

        ProfilesManagementViewModel page(*cells);
        // The first two options are not channels. The channels can arrive later, so the wait is
        // for a third entry, and the list is read from there.
        EXPECT_TRUE(waitUntil([&] { return page.startupChannelOptions().size() > 2; }));
        QStringList offered;
        for (const QVariant &o : page.startupChannelOptions().mid(2))
            offered.append(o.toMap().value(QStringLiteral("label")).toString());
        return offered;
    }
};

TEST_F(StartupChannelChoices, AreTheRecentChannelsStillShown)
{
    EXPECT_EQ(offeredWith([] {}), (QStringList{QStringLiteral("Two"), QStringLiteral("One"), QStringLiteral("Three")}));
}

TEST_F(StartupChannelChoices, AreTheLiveFavouritesInThePlaylistsOrder)
{
    // The lambda reads cells when it is called, after offeredWith has put the new container in
    // place.
    const QStringList offered = offeredWith([&] {
        auto &favourites = cells->read(favoritesProvider.notifier());
        // Marked in the order 5, 77, 1, but the playlist has 1 before 5 and no 77, so One and Five
        // are offered. Recent channels such as Two are left out once live favourites exist.
        for (const qint64 id : {qint64(5), qint64(77), qint64(1)})
            runTask(favourites.setFavorite(QStringLiteral("live"), id, true));
        // The film has the same number as the channel Three. If the type were ignored, Three would
        // be offered as well.
        runTask(favourites.setFavorite(QStringLiteral("vod"), 3, true));
    });
    EXPECT_EQ(offered, (QStringList{QStringLiteral("One"), QStringLiteral("Five")}));
}

TEST(FavoriteIds, OfOneTypeFromTheirKeys)
{
    // Of the keys that begin like a live one, "live_" has no number, "live_x" has no valid one and
    // "livestream_3" lacks the underscore after "live". The film 12 has another type. This leaves
    // 12 and the negative -4.
    const QSet<QString> keys{QStringLiteral("live_12"), QStringLiteral("vod_12"), QStringLiteral("live_"), QStringLiteral("live_x"),
                             QStringLiteral("livestream_3"), QStringLiteral("live_-4"), QStringLiteral("series_8")};
    QList<qint64> live = FavoritesNotifier::idsWithPrefix(keys, FavoritesNotifier::favoriteTypePrefix(QStringLiteral("live")));
    // A QSet has no defined order, so the ids are sorted before the comparison.
    std::sort(live.begin(), live.end());
    EXPECT_EQ(live, (QList<qint64>{-4, 12}));
    EXPECT_EQ(FavoritesNotifier::idsWithPrefix(keys, QStringLiteral("series_")), QList<qint64>{8});
}

TEST(StartupLiveChannelLimit, AnUnreadyCatalogueIsGivenUpAfterTheLimitWhateverTheWallClockDoes)
{
    // One hour back and one day forward, in milliseconds. A limit measured by the wall clock would
    // run far too long in the first case and end at once in the second.
    for (const qint64 wallJumpMs : {qint64(-3600) * 1000, qint64(86400) * 1000}) {
        // Each round gets its own clock, so the jump of the first does not reach into the second.
        fw::ScopedFakeClock clock;
        // The catalogue takes 24 hours to answer, so within the limit it counts as not ready.
        fw::ProviderContainer cells({liveStreamsCatalogRawProvider.overrideWith([](fw::Ref &) -> QCoro::Task<QList<StreamItem>> {
            co_await fw::Clock::instance().delay(24h);
            co_return {};
        })});
        // The outer optional is empty until the task has ended, and the inner one is empty if it
        // ended without a channel. A single optional could not tell "still waiting" from "given
        // up".
        std::optional<std::optional<ResolvedStartupChannel>> resolved;
        // The lambda is a temporary that is gone once the call returns, while the coroutine runs
        // on. It therefore takes what it needs as parameters; captures would dangle after the
        // first suspension.
        auto task = [](fw::ProviderContainer &c, auto &out) -> QCoro::Task<> {
            out = co_await resolveStartupLiveChannel(c, StartupLiveChannel::lastWatched());
        }(cells, resolved);
        clock->advance(1s);
        // Moves the wall clock alone, in the middle of the wait.
        clock->setNow(clock->now().addMSecs(wallJumpMs));
        // One second has already passed, so this stops 100 ms short of the limit. The 200 ms after
        // the check lead to 100 ms past it, which pins the end to the limit from both sides.
        clock->advance(kStartupChannelResolveLimit - 1s - 100ms);
        EXPECT_FALSE(resolved) << wallJumpMs;
        clock->advance(200ms);
        ASSERT_TRUE(resolved) << wallJumpMs;
        EXPECT_FALSE(*resolved);
        // The catalogue's 24-hour delay is still pending here and is released before the container
        // and the clock leave their scope.
        clock->releaseWaiters();
    }
}

} // namespace
} // namespace tavoro::testing
