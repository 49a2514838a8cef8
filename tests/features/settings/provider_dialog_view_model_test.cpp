// The provider dialog's submit against the fake panel and the fake backend: unchanged accounts,
// pasted links, the M3U fallback, active and other profiles, closing mid-check, failures that put
// the edited playlist back, and failure texts that never show the typed password.
#include "provider_dialog_test_support.h"

#include "features/settings/provider_credential_form.h"
#include "core/backend/account_sign_out.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/storage/secret_names.h"

#include "framework/clock.h"
#include "l10n/language_controller.h"

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class ProviderDialogSubmitTest : public ProviderDialogTest {};

TEST_F(ProviderDialogSubmitTest, UnchangedAccountClosesWithoutARequestInBothModes)
{
    signInAsAnna();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const int panelBefore = panel.requestCount();
    for (const int mode : {0, 1}) {
        QPointer<ProviderDialogViewModel> dialog = open(anna);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->mode(), 0);
        EXPECT_EQ(dialog->serverText(), panel.baseUrl());
        // the link of the saved account, its password hidden; submitting it unchanged is no change
        EXPECT_EQ(revealProviderM3uText(dialog->m3uText(), panelCredential()), panelCredential().m3uPlusPlaylistUrl());
        EXPECT_FALSE(dialog->m3uText().contains(panel.password()));
        dialog->chooseMode(mode);
        dialog->submit();
        ASSERT_TRUE(waitUntil([&] { return opened->done; }));
        EXPECT_FALSE(dialog && dialog->shown());
    }
    EXPECT_EQ(panel.requestCount(), panelBefore);
    EXPECT_EQ(backend.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/profiles/") + *anna.remoteId), 0);
    EXPECT_TRUE(snacks.empty());
    EXPECT_TRUE(refreshedProfiles.isEmpty());
}

TEST_F(ProviderDialogSubmitTest, TypedServerWithoutSchemeIsCheckedStoredAndRefreshedForTheActiveProfile)
{
    signInAsAnna(false);
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    auto *dialog = open(anna);
    EXPECT_TRUE(dialog->serverText().isEmpty()) << "no playlist on the account: an empty form";
    const QString typed = panel.baseUrl().mid(QStringLiteral("http://").size()) + QStringLiteral("/");
    dialog->setServerText(typed);
    dialog->setUsernameText(QStringLiteral(" ") + panel.username());
    dialog->setPasswordText(panel.password());
    submitAndSettle(dialog);
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));

    const auto stored = storage->getCredential(anna.id);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isM3u());
    EXPECT_EQ(stored->baseUrl(), panel.baseUrl());
    EXPECT_EQ(stored->username, panel.username());
    EXPECT_FALSE(panel.requestsTo(QStringLiteral("/player_api.php")).empty());
    EXPECT_TRUE(profileNamed(QStringLiteral("Anna")).remoteHasCredentials);
    ASSERT_TRUE(cells->read(credentialProvider));
    EXPECT_EQ(cells->read(credentialProvider)->baseUrl(), panel.baseUrl());
    EXPECT_EQ(refreshedProfiles, QStringList{anna.id});
    ASSERT_EQ(snacks.size(), 1u);
    EXPECT_EQ(snacks[0].text, QStringLiteral("Playlist updated for Anna"));
    EXPECT_EQ(snacks[0].durationMs, 4000);
}

TEST_F(ProviderDialogSubmitTest, AFailedRefreshOfTheActivePlaylistIsSaidInsteadOfTheSavedNotice)
{
    signInAsAnna(false);
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    auto *dialog = open(anna);
    typePanelCredentials(dialog);
    failRefresh = true;
    submitAndSettle(dialog);
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));

    ASSERT_TRUE(storage->getCredential(anna.id)) << "the playlist is saved all the same";
    EXPECT_EQ(refreshedProfiles, QStringList{anna.id});
    ASSERT_EQ(snacks.size(), 1u);
    EXPECT_EQ(snacks[0].text, QStringLiteral("Saved, but active playlist refresh failed: Playlist refresh failed"));
}

TEST_F(ProviderDialogSubmitTest, AnotherProfilesPlaylistIsSavedWithoutARefresh)
{
    signInAsAnna();
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    // a copy on the device that the account does not know about is not offered
    run(storage->saveCredential(Credential::m3uList(QStringLiteral("http://127.0.0.1:9/old.m3u")), kids.id));
    auto *dialog = open(kids);
    EXPECT_EQ(dialog->mode(), 0);
    EXPECT_TRUE(dialog->m3uText().isEmpty());
    dialog->chooseMode(1);
    dialog->setM3uText(QStringLiteral("http://127.0.0.1:9/family.m3u"));
    submitAndSettle(dialog);
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));

    const auto stored = storage->getCredential(kids.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isM3u()) << "a plain link is stored without any check";
    EXPECT_EQ(stored->m3uUrl, QStringLiteral("http://127.0.0.1:9/family.m3u"));
    EXPECT_EQ(cells->read(credentialProvider)->baseUrl(), panel.baseUrl()) << "the active playlist stays";
    EXPECT_TRUE(refreshedProfiles.isEmpty());
    ASSERT_EQ(snacks.size(), 1u);
    EXPECT_EQ(snacks[0].text, QStringLiteral("Playlist updated for Kids"));
}

TEST_F(ProviderDialogSubmitTest, PastedPanelLinkIsCheckedAsAnXtreamAccount)
{
    signInAsAnna();
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    auto *dialog = open(kids);
    dialog->chooseMode(1);
    dialog->setM3uText(panel.baseUrl() + QStringLiteral("/get.php?username=") + panel.username() +
                       QStringLiteral("&password=") + panel.password() + QStringLiteral("&type=m3u_plus&output=ts"));
    const auto signInsBefore = panel.requestsTo(QStringLiteral("/player_api.php")).size();
    submitAndSettle(dialog);
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));
    const auto stored = storage->getCredential(kids.id);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isM3u());
    EXPECT_EQ(stored->baseUrl(), panel.baseUrl());
    EXPECT_EQ(stored->password, panel.password());
    EXPECT_GT(panel.requestsTo(QStringLiteral("/player_api.php")).size(), signInsBefore);
}

TEST_F(ProviderDialogSubmitTest, PanelThatRefusesWith401ButServesItsLinkIsSavedAsM3uWithTheLongNotice)
{
    signInAsAnna(false);
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    auto *dialog = open(anna);
    typePanelCredentials(dialog);
    panel.scriptNext(fakes::FakeReply::error(401, "Unauthorized"), 2);
    submitAndSettle(dialog);
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));
    const auto stored = storage->getCredential(anna.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isM3u());
    EXPECT_TRUE(stored->m3uUrl->contains(QStringLiteral("/get.php")));
    ASSERT_EQ(snacks.size(), 1u);
    EXPECT_EQ(snacks[0].text, QStringLiteral("Playlist updated for Anna. The server turned down the Xtream codes, so it "
                                             "was saved as an M3U link."));
    EXPECT_EQ(snacks[0].durationMs, 6000);
}

TEST_F(ProviderDialogSubmitTest, ClosingDuringTheCheckStillStoresButNeitherRefreshesNorNotifies)
{
    signInAsAnna(false);
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    QPointer<ProviderDialogViewModel> dialog = open(anna);
    typePanelCredentials(dialog);
    dialog->submit();
    ASSERT_TRUE(dialog->checking());
    dialog->closeControl();
    EXPECT_TRUE(dialog->shown()) << "the close control waits for the check";
    dialog->dismiss();
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));
    ASSERT_TRUE(waitUntil([&] { return storage->getCredential(anna.id).has_value() && cells->read(credentialProvider); },
                          std::chrono::seconds(30)));
    EXPECT_EQ(cells->read(credentialProvider)->baseUrl(), panel.baseUrl());
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(refreshedProfiles.isEmpty());
    EXPECT_TRUE(snacks.empty());
}

TEST_F(ProviderDialogSubmitTest, AFailedEditPutsTheOpenedPlaylistBackIntoTheProfilesSlot)
{
    signInAsAnna();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    // the slot is empty: the dialog edits the active credential
    run(storage->deleteCredential(anna.id));
    auto *dialog = open(anna);
    ASSERT_EQ(dialog->serverText(), panel.baseUrl());
    dialog->setServerText(QStringLiteral("ftp://panel.example.net"));
    submitAndSettle(dialog);
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(dialog->error(), QStringLiteral("Invalid server URL"));
    EXPECT_FALSE(dialog->busy());
    EXPECT_EQ(dialog->serverText(), QStringLiteral("ftp://panel.example.net")) << "the form keeps what was typed";
    ASSERT_TRUE(waitUntil([&] { return storage->getCredential(anna.id).has_value(); }));
    EXPECT_EQ(storage->getCredential(anna.id)->baseUrl(), panel.baseUrl());

    dialog->chooseMode(1);
    EXPECT_TRUE(dialog->error().isEmpty()) << "another mode clears the error line";
    dialog->setM3uText(QStringLiteral("ftp://cdn.example.net/list.m3u"));
    submitAndSettle(dialog);
    EXPECT_EQ(dialog->error(), QStringLiteral("Invalid M3U playlist URL"));
    EXPECT_EQ(backend.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/profiles/") + *anna.remoteId), 0);
}

TEST_F(ProviderDialogSubmitTest, EmptyFieldsAreRequiredAndNothingStarts)
{
    signInAsAnna(false);
    auto *dialog = open(profileNamed(QStringLiteral("Anna")));
    dialog->setServerText(QStringLiteral("   "));
    dialog->setUsernameText(QStringLiteral("anna"));
    dialog->submit();
    EXPECT_FALSE(dialog->busy());
    EXPECT_EQ(dialog->serverError(), QStringLiteral("Required"));
    EXPECT_TRUE(dialog->usernameError().isEmpty());
    EXPECT_EQ(dialog->passwordError(), QStringLiteral("Required"));
    EXPECT_TRUE(dialog->m3uError().isEmpty()) << "the hidden mode is not validated";
    EXPECT_EQ(panel.requestCount(), 0);
}

TEST_F(ProviderDialogSubmitTest, FailureTextsNameTheProblemWithoutTheTypedSecrets)
{
    signInAsAnna(false);
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    auto *dialog = open(anna);
    typePanelCredentials(dialog, QStringLiteral("not-the-pass"));
    extraSecrets << QStringLiteral("not-the-pass");
    submitAndSettle(dialog);
    EXPECT_EQ(dialog->error(),
              QStringLiteral("The server rejected these credentials. Check the username and the password."));

    // the account refuses to store it: its message, unchanged
    dialog->setPasswordText(panel.password());
    backend.failNext(QStringLiteral("/profiles/[^/]+"), fakes::FakeReply::json(QByteArray(R"({"error":"Playlist limit reached"})"), 409));
    submitAndSettle(dialog);
    EXPECT_EQ(dialog->error(), QStringLiteral("Playlist limit reached"));
    EXPECT_FALSE(storage->getCredential(anna.id));

    // a message that repeats the typed link loses the account in it
    const QString echoed = panelCredential().m3uPlusPlaylistUrl();
    backend.failNext(QStringLiteral("/profiles/[^/]+"),
                     fakes::FakeReply::json(QJsonDocument(QJsonObject{{"error", "Unreachable " + echoed}}), 422));
    submitAndSettle(dialog);
    EXPECT_TRUE(dialog->error().startsWith(QStringLiteral("Unreachable "))) << dialog->error().toStdString();
    EXPECT_FALSE(dialog->error().contains(panel.password())) << dialog->error().toStdString();
    EXPECT_FALSE(dialog->error().contains(panel.username())) << dialog->error().toStdString();
    failureTexts << dialog->error();

    // an answer without a message of its own gets the catalogue's text, never the HTTP layer's English
    backend.failNext(QStringLiteral("/profiles/[^/]+"), fakes::FakeReply::error(500));
    submitAndSettle(dialog);
    EXPECT_EQ(dialog->error(), LanguageController::instance()->message(QStringLiteral("failureGeneric")));
    EXPECT_FALSE(dialog->error().contains(QStringLiteral("500"))) << dialog->error().toStdString();
}

TEST_F(ProviderDialogSubmitTest, WithoutAnAccountSessionNothingIsStored)
{
    signInAsAnna(false);
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    runTask(cells->read(backendSessionProvider.notifier()).logout());
    auto *dialog = open(anna);
    typePanelCredentials(dialog);
    submitAndSettle(dialog);
    EXPECT_EQ(dialog->error(), QStringLiteral("Sign in to your TavoroTV account first"));
    EXPECT_FALSE(storage->getCredential(anna.id));
}

TEST_F(ProviderDialogSubmitTest, APanelThatKeepsAnswering404IsAskedFourTimesThreeSecondsApart)
{
    signInAsAnna(false);
    fw::ScopedFakeClock clock;
    auto *dialog = open(profileNamed(QStringLiteral("Anna")));
    typePanelCredentials(dialog);
    panel.setOverride(fakes::FakeReply::error(404, "<html>Not Found</html>"));
    dialog->submit();
    for (int i = 0; i < 100 && dialog->busy(); ++i) {
        waitUntil([&] { return !dialog->busy() || clock->pendingTimers() > 0; }, 10s);
        if (dialog->busy() && clock->pendingTimers() > 0)
            clock->advance(1s);
    }
    EXPECT_EQ(clock->monotonic(), 9s);
    EXPECT_EQ(dialog->error(), QStringLiteral("This server responds neither like an Xtream server nor like an M3U "
                                              "playlist. Check the address."));
    EXPECT_EQ(panel.requestsTo(QStringLiteral("/get.php")).size(), 4u);
}

} // namespace
// What ends Anna's session while her failed edit waits between its tries.
enum class SessionEnd { signOut, switchToKids };
class FailedEditAfterSessionEnd : public ProviderDialogTest, public ::testing::WithParamInterface<SessionEnd> {};

TEST_P(FailedEditAfterSessionEnd, PutsThePlaylistBackOnlyWhereItStillBelongs)
{
    signInAsAnna();
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    const ViewerProfile kids = profileNamed(QStringLiteral("Kids"));
    fw::ScopedFakeClock clock;
    auto *dialog = open(anna);
    typePanelCredentials(dialog, QStringLiteral("edited-pass"));
    extraSecrets << QStringLiteral("edited-pass");
    panel.setOverride(fakes::FakeReply::error(404, "<html>Not Found</html>"));
    dialog->submit();
    ASSERT_TRUE(waitUntil([&] { return clock->pendingWaiters() > 0; }, 10s)) << "the check pauses before asking again";
    if (GetParam() == SessionEnd::signOut)
        runTask(signOutOfAccount(*cells));
    else {
        // Kids has no playlist
        ActiveProfileSession(*cells).activate(kids.id);
        ActiveProfileSession(*cells).replaceCredential(kids.id, std::nullopt);
    }
    for (int i = 0; i < 100 && dialog->busy(); ++i) {
        waitUntil([&] { return !dialog->busy() || clock->pendingTimers() > 0; }, 10s);
        if (dialog->busy() && clock->pendingTimers() > 0)
            clock->advance(1s);
    }
    ASSERT_FALSE(dialog->busy());
    EXPECT_EQ(panel.requestsTo(QStringLiteral("/get.php")).size(), 4u);
    EXPECT_FALSE(cells->read(credentialProvider)) << "nobody active now uses Anna's playlist";
    if (GetParam() == SessionEnd::signOut) {
        // the sign-out took Anna's playlist off this device: the failed edit leaves it gone
        EXPECT_FALSE(storage->getCredential(anna.id));
        EXPECT_FALSE(storage->getCredential());
    } else {
        ASSERT_TRUE(storage->getCredential(anna.id)) << "Anna is still on this device: her playlist is back in her slot";
        EXPECT_EQ(storage->getCredential(anna.id)->password, panel.password());
        EXPECT_FALSE(storage->getCredential(kids.id));
    }
}

INSTANTIATE_TEST_SUITE_P(SessionEnds, FailedEditAfterSessionEnd, ::testing::Values(SessionEnd::signOut, SessionEnd::switchToKids),
                         [](const ::testing::TestParamInfo<SessionEnd> &info) {
                             return info.param == SessionEnd::signOut ? std::string("SignOut") : std::string("SwitchToKids");
                         });

TEST_F(ProviderDialogSubmitTest, APlaylistTheAccountTookButThisDeviceCouldNotKeepIsSaidSo)
{
    signInAsAnna(false);
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    auto *dialog = open(anna);
    typePanelCredentials(dialog);
    // from here on the secure store refuses the playlist passwords (the account session stays)
    class RefusingSecrets final : public fw::SecretStore {
    public:
        explicit RefusingSecrets(fw::SecretStore &kept) : m_kept(kept) {}
        QCoro::Task<> preload(QStringList keys) override { co_await m_kept.preload(keys); }
        std::optional<QString> get(const QString &key) const override { return m_kept.get(key); }
        QCoro::Task<bool> set(QString key, QString value) override
        {
            if (key.startsWith(storagebox::credentials + QLatin1Char('/')))
                co_return false;
            co_return co_await m_kept.set(key, value);
        }
        QCoro::Task<> remove(QString key) override { co_await m_kept.remove(key); }

    private:
        fw::SecretStore &m_kept;
    };
    fw::SecretStore *previous = &fw::SecretStore::instance();
    RefusingSecrets refusing(*previous);
    fw::SecretStore::setInstance(&refusing);
    submitAndSettle(dialog);
    fw::SecretStore::setInstance(previous);
    EXPECT_EQ(dialog->error(), QStringLiteral("Saved to your TavoroTV account, but this device could not store it: "
                                              "The provider password could not be kept in the secure store"));
    bool onAccount = false;
    for (const QJsonValue &p : backend.profilesOf(QString::fromLatin1(kEmail)))
        if (p.toObject().value(QStringLiteral("name")).toString() == QStringLiteral("Anna"))
            onAccount = p.toObject().value(QStringLiteral("has_credentials")).toBool();
    EXPECT_TRUE(onAccount) << "the account kept the playlist";
}

} // namespace tavoro::testing
