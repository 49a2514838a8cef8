// Opening a profile against the fake backend: the credential from the device or the account,
// the failures and their catalogue messages, an unreadable account playlist, overlapping activations
// (the one started last wins, never a mix of two profiles), and the expiry warning.
#include "profiles_test_support.h"

#include "core/api/xtream_providers.h"
#include "core/backend/backend_errors.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/discovery/trending_cells.h"
#include "core/search/search_query_state.h"
#include "fake_xtream_panel.h"
#include "features/profiles/profile_session_activation.h"
#include "framework/http_error.h"

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Opens profiles through activateViewerProfileSession and compares what it leaves behind: the
// active id, the credential in use, the copy on the device, the gate, the pages visited and the
// messages.
class ProfileActivationTest : public ProfilesTest {
protected:
    // Waits for the open to end and returns its result, true if the profile was opened. Background
    // work that the open has started may still be running afterwards.
    bool activate(const ViewerProfile &profile, bool navigateHome = true)
    {
        return runTask(activateViewerProfileSession(*cells, profile, {.navigateHome = navigateHome}));
    }
    // The credential the app is using now, as opposed to the copy that storage keeps for each
    // profile. Empty if there is none.
    std::optional<Credential> credentialInUse() { return cells->read(credentialProvider); }
};

TEST_F(ProfileActivationTest, AccountPlaylistIsFetchedStoredAndTheProfileOpensHome)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(QStringLiteral("http://127.0.0.1:9/")));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // A search text left over from before, to show that opening a profile clears it.
    cells->read(appSearchQueryProvider.notifier()).set(QStringLiteral("dune"));

    EXPECT_TRUE(activate(anna));
    EXPECT_EQ(activeId(), anna.id);
    ASSERT_TRUE(credentialInUse());
    EXPECT_EQ(credentialInUse()->username, QStringLiteral("anna"));
    // Storage held nothing for Anna beforehand, so this copy comes from the account's answer.
    EXPECT_TRUE(storage->getCredential(anna.id)) << "the fetched playlist is kept on the device";
    EXPECT_TRUE(gate->confirmed());
    EXPECT_EQ(wentTo, QStringList{QStringLiteral("/")});
    // value(0) gives 0 for an empty list, so a refresh that was not started fails the check
    // instead of ending the test run.
    EXPECT_EQ(refreshStarts.value(0), 1600);
    EXPECT_TRUE(cells->read(appSearchQueryProvider).isEmpty());
    EXPECT_EQ(storage->getLastActiveProfileId(), anna.id);
}

// The mend: a kept copy never opens while the account can be asked for the current playlist.
TEST_F(ProfileActivationTest, TheAccountsCurrentPlaylistReplacesTheKeptCopyBeforeUse)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("new-user")));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    Credential old = Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("old-user"), QStringLiteral("pw"));
    // Saved after the sign-in, so that the outdated copy is what the open finds on the device.
    run(storage->saveCredential(old, anna.id));
    QStringList usersInUse;
    // Records each credential that is put in use. The final state alone would hide an old one that
    // was used for a moment and then replaced.
    const fw::Subscription seen = cells->listen(credentialProvider, [&](const std::optional<Credential> &c) {
        usersInUse.append(c ? c->username : QString());
    });

    EXPECT_TRUE(activate(anna, false));
    EXPECT_EQ(credentialInUse()->username, QStringLiteral("new-user"));
    EXPECT_EQ(storage->getCredential(anna.id)->username, QStringLiteral("new-user"));
    EXPECT_TRUE(wentTo.isEmpty()) << "navigateHome false keeps the page";
    // The condition is never true, so this simply lets events run for 200 ms and gives the
    // background sync time to show an effect.
    waitUntil([] { return false; }, 200ms);
    EXPECT_FALSE(usersInUse.contains(QStringLiteral("old-user"))) << usersInUse.join(u',').toStdString();
    // One request in total: the open's own. A second would mean that the sync had repeated a
    // question just answered.
    EXPECT_EQ(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/profiles/") + *anna.remoteId + QStringLiteral("/credentials")), 1)
        << "the background sync does not ask again";
}

// The demo panel moved to another port between two runs: the second open connects to the new one.
TEST_F(ProfileActivationTest, AChangedAccountPlaylistAddressIsUsedOnTheNextOpen)
{
    const QString annaRemote = backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"),
                                                  0xFF7E57C2, playlistAt(QStringLiteral("http://127.0.0.1:9001/")));
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Bert"), QStringLiteral("a02"), 0xFF8E94FF,
                       playlistAt(QStringLiteral("http://127.0.0.1:9001/"), QStringLiteral("bert")));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    ASSERT_TRUE(activate(anna));
    // Opening Bert in between puts Anna's credential out of use, so her second open has to put one
    // in use again.
    ASSERT_TRUE(activate(profileNamed(QStringLiteral("Bert"))));
    // Lets the background work of both opens run before the address changes, so that it does not
    // pick up the new one early.
    waitUntil([] { return false; }, 200ms);
    ASSERT_TRUE(storage->getCredential(anna.id));
    // The starting point of the test: without the old port on the device, the later check for 9002
    // would not show a replacement.
    ASSERT_EQ(storage->getCredential(anna.id)->port, 9001);

    backend.setProfilePlaylist(QString::fromLatin1(kEmail), annaRemote, playlistAt(QStringLiteral("http://127.0.0.1:9002/")));
    QList<std::optional<int>> portsInUse;
    // Listening starts after the first round, in which 9001 was still right. From here on, seeing
    // it once is a failure.
    const fw::Subscription seen = cells->listen(credentialProvider, [&](const std::optional<Credential> &c) {
        if (c)
            portsInUse.append(c->port);
    });
    EXPECT_TRUE(activate(anna));

    ASSERT_TRUE(credentialInUse());
    EXPECT_EQ(credentialInUse()->port, 9002);
    EXPECT_EQ(storage->getCredential(anna.id)->port, 9002) << "the kept copy is replaced";
    EXPECT_FALSE(portsInUse.contains(9001)) << "the old address was put in use";
}

// Offline start: the account cannot be asked, so the kept copy opens and the sync asks later.
TEST_F(ProfileActivationTest, TheKeptCopyOpensWhenTheAccountCannotBeAsked)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("new-user")));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // The two user names tell the sources apart: old-user can come only from the device, new-user
    // only from the account.
    run(storage->saveCredential(
        Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("old-user"), QStringLiteral("pw")), anna.id));
    // Meets the request the open makes itself, which then has to go on with the kept copy.
    backend.failNext(QStringLiteral("/profiles/.*/credentials"), FakeReply::json(QByteArray("{}"), 503));
    // the background sync's ask comes later than the open's end
    backend.delayNext(QStringLiteral("/profiles/.*/credentials"), 500ms);

    EXPECT_TRUE(activate(anna, false));
    EXPECT_EQ(credentialInUse()->username, QStringLiteral("old-user"));
    // Falling back to the copy is silent: the profile works, so the user is shown no error.
    EXPECT_TRUE(snacks->isEmpty());
    EXPECT_TRUE(gate->confirmed());
    EXPECT_EQ(refreshStarts.value(0), 1600);
    // Checks that there is a credential before reading it, as the cell can be empty and an empty
    // optional must not be dereferenced.
    ASSERT_TRUE(waitUntil([&] { return credentialInUse() && credentialInUse()->username == QLatin1String("new-user"); }))
        << "the background sync asks the account again";
    EXPECT_TRUE(waitUntil([&] { return refreshStarts.size() == 2; })) << "the sync starts the refresh again";
}

// An account that does not answer holds the profile shut only briefly: the kept copy opens and the
// answer corrects it later. (The delay is longer than the test's wait for the whole open.)
TEST_F(ProfileActivationTest, ASilentAccountDoesNotHoldTheProfileShut)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("new-user")));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    run(storage->saveCredential(
        Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("old-user"), QStringLiteral("pw")), anna.id));
    backend.delayNext(QStringLiteral("/profiles/.*/credentials"), 25s);
    // Collected from before the open, so that the first entry is the credential the profile opened
    // with, whatever corrects it later.
    QStringList usersInUse;
    const fw::Subscription seen = cells->listen(credentialProvider, [&](const std::optional<Credential> &c) {
        if (c)
            usersInUse.append(c->username);
    });

    EXPECT_TRUE(activate(anna, false));
    // the background sync may already have corrected it on a slow machine
    EXPECT_EQ(usersInUse.value(0), QStringLiteral("old-user")) << usersInUse.join(u',').toStdString();
    // Opening with the kept copy is a full open: the gate is confirmed without the account's
    // answer.
    EXPECT_TRUE(gate->confirmed());
    EXPECT_TRUE(waitUntil([&] { return credentialInUse() && credentialInUse()->username == QLatin1String("new-user"); }))
        << "the background sync asks the account again";
}

TEST_F(ProfileActivationTest, EarlyEndsChangeNothing)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"));
    // Exists on this device alone and has no remote id, so the account knows nothing of it.
    ViewerProfile local;
    local.id = ViewerProfile::newId();
    local.name = QStringLiteral("Local");

    // no session: the sign-in page
    EXPECT_FALSE(activate(local));
    EXPECT_EQ(wentTo, QStringList{QStringLiteral("/tavoro-connect")});

    // not linked: the message with its way to the profiles page
    signInWithProfiles();
    EXPECT_FALSE(activate(local));
    // Both refusals come before any state changes, so neither the active profile nor the gate is
    // touched.
    EXPECT_FALSE(activeId());
    EXPECT_FALSE(gate->confirmed());
    ASSERT_EQ(snacks->size(), 1);
    // A message is recorded as its text, the label of its button and the page that the button
    // opens.
    EXPECT_EQ(snacks->last().at(0).toString(), QStringLiteral("This profile is not linked to your TavoroTV account yet."));
    EXPECT_EQ(snacks->last().at(1).toString(), QStringLiteral("Manage"));
    EXPECT_EQ(snacks->last().at(2).toString(), QStringLiteral("/settings/profiles"));
}

TEST_F(ProfileActivationTest, MissingAccountPlaylistShowsTheMessageAndLeavesTheProfileActive)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"));
    signInWithProfiles();
    ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // Set on the local copy handed to the open, which makes the open ask the account for a
    // playlist that is not there.
    anna.remoteHasCredentials = true; // the account said so, but holds none any more

    EXPECT_FALSE(activate(anna));
    // Unlike the refusals that come early, this failure happens after the switch. The profile
    // stays active, but it has no credential and the gate stays shut.
    EXPECT_EQ(activeId(), anna.id);
    EXPECT_FALSE(credentialInUse());
    EXPECT_FALSE(gate->confirmed());
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not open Anna: Something went wrong. Try again."));
}

TEST_F(ProfileActivationTest, FailuresShowCatalogueTextsNeverTheirOwn)
{
    const QString generic = QStringLiteral("Something went wrong. Try again.");
    const QString offline = QStringLiteral("Can't connect. Check your network and try again.");
    // The HTTP errors need a request to refer to; nothing is sent.
    fw::HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    struct Case {
        const char *name;
        // An exception_ptr can hold any thrown type, which lets the cases include an int that is
        // no std::exception.
        std::exception_ptr failure;
        QString shown;
    };
    // The first case carries a local path in its text, which must not reach the user. A missing
    // connection and a time-out get the network text, while an answer that arrived but was refused
    // gets the general one.
    const std::vector<Case> cases{
        {"plain failure", std::make_exception_ptr(std::runtime_error("Exception: boom at /home/anna")), generic},
        {"non-standard failure", std::make_exception_ptr(42), generic},
        {"backend refusal", std::make_exception_ptr(BackendApiException(QStringLiteral("internal"), 500)), generic},
        {"no connection", std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::connectionError, request)), offline},
        {"time-out", std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::receiveTimeout, request)), offline},
        {"refused answer", std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::badResponse, request)), generic},
    };
    for (const Case &c : cases)
        EXPECT_EQ(profileFailureText(c.failure), c.shown) << c.name;
}

TEST_F(ProfileActivationTest, UnreadableAccountPlaylistOpensWithoutOneAndIsForgotten)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(QStringLiteral("not a panel address")));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // The account does claim a playlist here. Otherwise the open would take the path of a profile
    // without one and prove nothing about unreadable addresses.
    ASSERT_TRUE(anna.remoteHasCredentials);

    // An unreadable playlist counts as having none, so the open succeeds without a message. An
    // announced playlist that the account does not hold makes the open fail instead.
    EXPECT_TRUE(activate(anna));
    EXPECT_TRUE(snacks->isEmpty());
    EXPECT_FALSE(credentialInUse());
    EXPECT_FALSE(storage->getCredential(anna.id));
    // The flag is cleared on the stored profile too, so that it agrees with the missing
    // credential.
    EXPECT_FALSE(profileNamed(QStringLiteral("Anna")).remoteHasCredentials);
    // Without a credential there is no catalogue to load, so no refresh is started.
    EXPECT_TRUE(refreshStarts.isEmpty());
    EXPECT_TRUE(gate->confirmed());
}

TEST_F(ProfileActivationTest, AProfileWithoutAccountPlaylistLosesTheDeviceCopy)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Kids"));
    signInWithProfiles();
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    // A leftover copy on the device for a profile that has no playlist on the account.
    run(storage->saveCredential(Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("u"), QStringLiteral("p")), kids.id));

    EXPECT_TRUE(activate(kids));
    // The account decides: the copy is deleted from storage, not just left unused, so a later open
    // cannot fall back to it.
    EXPECT_FALSE(storage->getCredential(kids.id));
    EXPECT_FALSE(credentialInUse());
}

// The mend: overlapping activations end with the last one's profile, credential and cells.
TEST_F(ProfileActivationTest, TheActivationStartedLastWinsWhateverFinishesFirst)
{
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("anna-user")));
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Bert"), QStringLiteral("a02"), 0xFF8E94FF,
                       playlistAt(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("bert-user")));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const ViewerProfile bert = profileNamed(QStringLiteral("Bert"));

    // Anna's playlist comes late; Bert's is on the device already
    run(storage->saveCredential(Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("bert-user"), QStringLiteral("p")), bert.id));
    // The delay serves one request. Anna's open starts first and takes it, so Bert's overtakes
    // hers.
    backend.delayNext(QStringLiteral("/profiles/.*/credentials"), 400ms);
    // Started without waiting, so that both opens are under way at once on the same cells.
    auto first = start(activateViewerProfileSession(*cells, anna));
    auto second = start(activateViewerProfileSession(*cells, bert));
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    // Leaves time for remaining work of the older open to overwrite the winner's state, which the
    // checks below would then show.
    waitUntil([] { return false; }, 300ms);

    EXPECT_EQ(activeId(), bert.id);
    ASSERT_TRUE(credentialInUse());
    EXPECT_EQ(credentialInUse()->username, QStringLiteral("bert-user"));
    EXPECT_EQ(wentTo, QStringList{QStringLiteral("/")}) << "only the winner navigates";
    // The open that was overtaken ends silently. Being replaced is not a failure to report.
    EXPECT_TRUE(snacks->isEmpty());

    // and the other way round: the slow one is started last and wins
    wentTo.clear();
    backend.delayNext(QStringLiteral("/profiles/.*/credentials"), 300ms);
    // The earlier rounds may have left Anna's playlist on the device. Without it she depends on
    // the account's answer again.
    run(storage->deleteCredential(anna.id));
    auto third = start(activateViewerProfileSession(*cells, bert));
    auto fourth = start(activateViewerProfileSession(*cells, anna));
    ASSERT_TRUE(waitUntil([&] { return third->done && fourth->done; }));
    EXPECT_EQ(activeId(), anna.id);
    EXPECT_EQ(credentialInUse()->username, QStringLiteral("anna-user"));
}

// The mend: an open follows the refresh scheduler's rule (the app never served the old hook).
TEST_F(ProfileActivationTest, OpeningAProfileRefreshesAMissingOrStaleCatalogueOnly)
{
    // Shared, because the runner that fills it is held by the fixture's container, which outlives
    // this function's local variables.
    auto runs = std::make_shared<QStringList>();
    // Stands in for both waits of the background refresh and returns at once, so that a due
    // refresh starts without delay.
    const auto noWait = [](fw::ProviderContainer &, std::function<bool()>) -> QCoro::Task<> { co_return; };
    // The runner just notes the profile id and reports an outcome, so the test sees who would be
    // refreshed without loading any catalogue.
    cells = makeCells({profileSessionGateProvider.overrideWithValue(gate),
                       playlistRefreshWaitsProvider.overrideWithValue(PlaylistRefreshWaits{noWait, noWait}),
                       playlistRefreshRunnerProvider.overrideWithValue(PlaylistRefreshRunner(
                           [runs](fw::ProviderContainer &, PlaylistRefreshRunArgs args) -> QCoro::Task<PlaylistRefreshOutcome> {
                               runs->append(args.profileId);
                               co_return PlaylistRefreshOutcome{};
                           }))});
    // the profile's name says its catalogue
    struct Case {
        const char *name;
        // Age of the last successful refresh in days. Empty means that none is recorded.
        std::optional<int> refreshedDaysAgo;
        bool refreshes;
    };
    const Case cases[] = {
        {"Fresh", 0, false},
        {"Missing", std::nullopt, true},
        {"Stale", 10, true},
    };
    // each its own panel account, so no profile borrows another's freshness
    for (const Case &c : cases)
        backend.addProfile(QString::fromLatin1(kEmail), QString::fromLatin1(c.name), QStringLiteral("a01"), 0xFF7E57C2,
                           playlistAt(QStringLiteral("http://127.0.0.1:9/"), QString::fromLatin1(c.name).toLower()));
    signInWithProfiles();
    auto &refresh = cells->read(playlistBackgroundRefreshProvider.notifier());

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ViewerProfile profile = profileNamed(QString::fromLatin1(c.name));
        // The missing case stores no time at all. For the others the extra minute keeps the time
        // in the past even at 0 days: "Fresh" was refreshed a minute ago, "Stale" ten days and a
        // minute ago.
        if (c.refreshedDaysAgo)
            PlaylistRefreshState(*storage, *cells->read(playlistCatalogCacheProvider))
                .setPlaylistLastSuccessfulRefreshAt(QDateTime::currentDateTime().addDays(-*c.refreshedDaysAgo).addSecs(-60), profile.id);

        EXPECT_TRUE(activate(profile, false));
        // Checked right after the open, so a due refresh has to be running by the time the open
        // ends.
        EXPECT_EQ(refresh.isRunning(), c.refreshes);
        // Waits for the run to end as well, so that the next case does not find this one still
        // running.
        if (c.refreshes)
            EXPECT_TRUE(waitUntil([&] { return runs->contains(profile.id) && !refresh.isRunning(); }, 10s));
    }
    // Gives a refresh of the fresh profile that started late the chance to show up before the list
    // is checked.
    waitUntil([] { return false; }, 300ms);
    EXPECT_FALSE(runs->contains(profileNamed(QString::fromLatin1(cases[0].name)).id)) << "a fresh catalogue is left alone";
}

TEST_F(ProfileActivationTest, ExpiryWarningTextsByDaysLeft)
{
    const QDate day(2027, 1, 5);
    // The number of days and the date are separate arguments, so the texts do not depend on today.
    // The cases cover the plural, the singular, the day itself and the time after it, where the
    // sentence changes altogether.
    EXPECT_TRUE(subscriptionWarningText(7, day).startsWith(QStringLiteral("Heads up: your IPTV subscription expires in 7 days (")));
    EXPECT_TRUE(subscriptionWarningText(1, day).startsWith(QStringLiteral("Heads up: your IPTV subscription expires in 1 day (")));
    EXPECT_TRUE(subscriptionWarningText(0, day).startsWith(QStringLiteral("Heads up: your IPTV subscription expires today (")));
    EXPECT_TRUE(subscriptionWarningText(-1, day).startsWith(QStringLiteral("Your IPTV subscription expired on ")));
    EXPECT_TRUE(subscriptionWarningText(-1, day).contains(QStringLiteral("Jan 5")));
}

TEST_F(ProfileActivationTest, ExpiryWarningOncePerRunAndOnlyWithinSevenDays)
{
    fakes::FakeXtreamPanel panel;
    // Both profiles use the same panel account and so the same expiry date. A second warning for
    // Bert can then only mean that warnings are remembered per profile.
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(panel.baseUrl(), panel.username()));
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Bert"), QStringLiteral("a02"), 0xFF8E94FF,
                       playlistAt(panel.baseUrl(), panel.username()));
    signInWithProfiles();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const ViewerProfile bert = profileNamed(QStringLiteral("Bert"));
    // the panel only answers its own account
    cells->read(credentialProvider.notifier()).set(Credential::fromXtreamInput(panel.baseUrl(), panel.username(), panel.password()));

    // The panel gives the expiry as a text of seconds since 1970. Changing it between two calls
    // also shows that it is read anew.
    const auto expiryIn = [&](int days) {
        const QDateTime at = QDateTime::currentDateTime().addDays(days);
        panel.setUserInfoField(QStringLiteral("exp_date"), QString::number(at.toSecsSinceEpoch()));
    };
    // Counts the expiry messages alone. Both wordings, before and after the end date, contain the
    // searched words.
    const auto warnings = [&] {
        int n = 0;
        for (const auto &s : *snacks)
            n += s.at(0).toString().contains(QLatin1String("IPTV subscription")) ? 1 : 0;
        return n;
    };

    // Eight days is outside the range. The next call does warn, so a check that showed nothing has
    // not used up the profile's one warning.
    expiryIn(8);
    runTask(maybeShowSubscriptionExpirationWarning(*cells, anna));
    EXPECT_EQ(warnings(), 0);
    // Seven days is the outer edge and still counts.
    expiryIn(7);
    runTask(maybeShowSubscriptionExpirationWarning(*cells, anna));
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(snacks->last().at(3).toInt(), 7000);
    runTask(maybeShowSubscriptionExpirationWarning(*cells, anna));
    EXPECT_EQ(warnings(), 1) << "once per profile and run";
    runTask(maybeShowSubscriptionExpirationWarning(*cells, bert));
    EXPECT_EQ(warnings(), 2);
}

// A trending list that fails while offline and counts how often it is asked for.
template<typename T>
auto countedTrending(std::shared_ptr<bool> online, std::shared_ptr<int> asked)
{
    // Holds the shared pointers by value, so the test can switch the service on and read the count
    // while the container keeps the function.
    return [online, asked](fw::Ref &) -> QCoro::Task<QList<T>> {
        // Counted before the check, so that failed attempts are included.
        ++*asked;
        if (!*online)
            throw std::runtime_error("TMDB unreachable");
        // A single default entry is enough to count as an answer.
        co_return QList<T>{T{}};
    };
}

TEST_F(ProfileActivationTest, TrendingThatFailedIsAskedAgainWhenAProfileOpens)
{
    // TMDB was out when the films were asked for; the shows had answered
    auto online = std::make_shared<bool>(false);
    auto filmsAsked = std::make_shared<int>(0);
    auto showsAsked = std::make_shared<int>(0);
    // The shows get a flag of their own that stays true, so switching the films' flag does not
    // affect them.
    cells = makeCells({profileSessionGateProvider.overrideWithValue(gate),
                       trendingMoviesProvider.overrideWith(countedTrending<TmdbMovie>(online, filmsAsked)),
                       trendingShowsProvider.overrideWith(countedTrending<TmdbShow>(std::make_shared<bool>(true), showsAsked))});
    // The new container has its own hooks, so navigation has to be recorded again for it.
    auto hooks = cells->read(profileAppHooksProvider);
    hooks->go = [this](const QString &location) { wentTo.append(location); };
    // Listening keeps both lists in demand, as a page showing them would. The callbacks are empty
    // because the test reads the cells itself.
    const fw::Subscription films = cells->listen(trendingMoviesProvider, [](const auto &) {});
    const fw::Subscription shows = cells->listen(trendingShowsProvider, [](const auto &) {});
    // Sets the scene: the films have failed and the shows have been asked for once before any
    // profile opens.
    ASSERT_TRUE(waitUntil([&] { return cells->read(trendingMoviesProvider).hasError() && *showsAsked == 1; }));

    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2,
                       playlistAt(QStringLiteral("http://127.0.0.1:9/")));
    signInWithProfiles();
    *online = true;
    // TMDB is back before this open, so the attempt it triggers can succeed.
    EXPECT_TRUE(activate(profileNamed(QStringLiteral("Anna"))));

    EXPECT_TRUE(waitUntil([&] {
        const auto &now = cells->read(trendingMoviesProvider);
        // Both parts are needed: a value shown beside a remaining error would not be a recovery.
        return now.hasValue() && !now.hasError();
    }));
    // The failed attempt and one more. A higher number would mean that opening a profile asks
    // repeatedly.
    EXPECT_EQ(*filmsAsked, 2);
    EXPECT_EQ(*showsAsked, 1) << "a list that answered is not asked again";
}

} // namespace
} // namespace tavoro::testing
