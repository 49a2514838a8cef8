/*
 * Drives the view models behind the settings pages, and the helper functions they rely on, and
 * reads the outcome from their texts, the cells, the storage and the last snack. Plain tests work
 * on values alone, while those on SettingsPanelsTest use the accounts, fake backend and fake panel
 * of the provider dialog fixture. Asynchronous work is either run to its end with run() or watched
 * with waitUntil(), and held probes and release flags decide when an answer arrives. View models
 * are built on *cells, so a test that replaces cells does it before building one.
 */
#include "provider_dialog_test_support.h"

#include "core/platform/url_launcher.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/playback_preferences.h"
#include "core/prefs/refresh_preferences.h"
#include "features/settings/content_panel_view_model.h"
#include "features/settings/information_panel_view_model.h"
#include "features/settings/playback_panel_view_model.h"
#include "features/settings/settings_links.h"
#include "features/settings/settings_screen_view_model.h"
#include "features/settings/storage_panel_view_model.h"
#include "features/settings/page_sections_view_model.h"
#include "features/settings/hidden_categories_propagation.h"
#include "features/settings/hidden_categories_view_model.h"
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/section_layout.h"
#include "features/settings/app_cache_reset.h"
#include "core/caches/derived_result_caches.h"
#include "core/caches/poster_disk_cache.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/prefs/download_folder_access.h"
#include "features/settings/subscription_panel_view_model.h"
#include "l10n/language_controller.h"

#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QGuiApplication>

#include <memory>

namespace tavoro::testing {
namespace {

TEST(SettingsLinks, SupportMailSubjectIsPercentEncodedNotFormEncoded)
{
    // FullyEncoded matters: the default form of QUrl::toString() turns %20 back into a space, and
    // the comparison would no longer see the encoding.
    const QString url = supportMailUrl().toString(QUrl::FullyEncoded);
    EXPECT_EQ(url, QStringLiteral("mailto:support@tavoro.tv?subject=Support%20TavoroTV"));
    // Plus, ampersand and question mark all have to be escaped inside the subject. A bare & would
    // end the subject and start another mail field, and a bare + could be read as a space or as a
    // plus, depending on the mail program.
    EXPECT_EQ(supportMailUrl(QStringLiteral("help@example.com"), QStringLiteral("A+B & C?")).toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:help@example.com?subject=A%2BB%20%26%20C%3F"));
}

TEST(SettingsScreen, InitialCategoryIsAppliedOnceAndOnlyWhenItNamesOneExactly)
{
    // Ids are matched with case: "subscription" is accepted, while "Subscription", an unknown word
    // and an empty value all fall back to "account".
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("account")},
        {QStringLiteral("storage"), QStringLiteral("storage")},
        {QStringLiteral("subscription"), QStringLiteral("subscription")},
        {QStringLiteral("Subscription"), QStringLiteral("account")},
        {QStringLiteral("nothing"), QStringLiteral("account")},
    };
    for (const auto &[given, expected] : cases) {
        // Each case needs its own view model because the initial category counts once. The models
        // follow each other closely, yet the case after "subscription" expects "account": a
        // category set by the route is not handed on to the next page, unlike one the user
        // selected.
        SettingsScreenViewModel vm;
        vm.setInitialCategory(given);
        EXPECT_EQ(vm.activeCategory(), expected) << given.toStdString();
        vm.setInitialCategory(QStringLiteral("playback"));
        EXPECT_EQ(vm.activeCategory(), expected) << "a later route value changes nothing";
    }
    {
        // a new appearance rebuilds the page: the one built in its place keeps the user's choice
        SettingsScreenViewModel before;
        // The route value is empty here, so "appearance" can come only from select(). The model
        // ends with this block, just before its replacement is made.
        before.setInitialCategory(QString());
        before.select(QStringLiteral("appearance"));
    }
    SettingsScreenViewModel rebuilt;
    // Even the first initial category gives way on a rebuilt page; without the kept choice this
    // empty value would lead to "account".
    rebuilt.setInitialCategory(QString());
    EXPECT_EQ(rebuilt.activeCategory(), QStringLiteral("appearance"));

    SettingsScreenViewModel vm;
    EXPECT_EQ(vm.categories().size(), 7);
    EXPECT_EQ(vm.categories().first().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("TavoroTV account"));
    // The id and the visible title are separate things: the category with the id "storage" is
    // headed "Downloads".
    vm.select(QStringLiteral("storage"));
    EXPECT_EQ(vm.activeTitle(), QStringLiteral("Downloads"));
}

TEST(SettingsScreen, OnlyThePageARebuildPutsInPlaceOfAnotherIsMarkedRebuilt)
{
    // the rebuilt page makes its panel at once, under the user's hand; an opened one between frames
    {
        // Held by pointer so the test can choose the moment the old page goes: the first new page
        // is made beside it, the second right after reset().
        auto old = std::make_unique<SettingsScreenViewModel>();
        SettingsScreenViewModel beside;
        EXPECT_TRUE(beside.rebuilt()) << "made while the old page waits for deletion";
        old.reset();
        SettingsScreenViewModel after;
        EXPECT_TRUE(after.rebuilt()) << "made right after the old page went";
    }
    // All the models of the block above are gone by now. The wait has to outlast the time in which
    // a new page still counts as the replacement of the last one; shortening it too far would make
    // the page below look rebuilt.
    QTest::qWait(400);
    SettingsScreenViewModel opened;
    EXPECT_FALSE(opened.rebuilt()) << "opened by the user some time after the last page went";
}

TEST(ProviderCard, ExpirationTextAndAccentFollowTheDaysLeft)
{
    // A fixed time replaces the clock, so the day counts below come out the same on whatever day
    // the test runs.
    const QDateTime now(QDate(2026, 3, 7), QTime(12, 0));
    // Without a day count this gives an account that is known but has no expiration date, which
    // differs from having no account info at all. The texts below tell the two apart.
    const auto info = [&](std::optional<int> days) {
        XtreamAccountInfo i;
        if (days)
            i.expiration = now.addDays(*days).toUTC();
        return std::optional<XtreamAccountInfo>(i);
    };
    // The limits are inclusive: 0 and 7 days left are both "soon", 8 days has no accent, and one
    // day past the date is "expired". A missing date has no accent either.
    const std::pair<std::optional<int>, QString> cases[] = {
        {-1, QStringLiteral("expired")}, {0, QStringLiteral("soon")}, {7, QStringLiteral("soon")}, {8, QString()}, {std::nullopt, QString()}};
    // 999 is just the label a failure prints for the case without a date.
    for (const auto &[days, accent] : cases)
        EXPECT_EQ(providerExpirationAccent(info(days), now), accent) << days.value_or(999);
    // 7 March plus one day gives "Mar 8, 2026".
    EXPECT_EQ(providerExpirationText(info(1), QLocale(QLocale::English), QStringLiteral("n/a")), QStringLiteral("Mar 8, 2026"));
    EXPECT_EQ(providerExpirationText(info(std::nullopt), QLocale(QLocale::English), QStringLiteral("Not provided")), QStringLiteral("Not provided"));
    // With no account info the text is empty and the fallback is not used; the fallback stands for
    // a known account without a date.
    EXPECT_TRUE(providerExpirationText(std::nullopt, QLocale(QLocale::English), QStringLiteral("n/a")).isEmpty());
}

class SettingsPanelsTest : public ProviderDialogTest {
protected:
    void TearDown() override
    {
        // The launcher backend is shared by the whole process. The contact test installs one whose
        // opener holds a reference to a local list, so it must be replaced before a later test
        // opens a link.
        setUrlLauncherBackend(defaultUrlLauncherBackend());
        ProviderDialogTest::TearDown();
    }
};

// Each probe waits until the test releases it, so answers can arrive in any order.
struct HeldProbes {
    // One probe call. The answer stays empty while the check is out, and setting it lets the
    // coroutine return.
    struct Pending {
        Credential credential;
        std::optional<PlaylistHealth> answer;
    };
    // In the order the checks were started, so calls[0] is the oldest. The entries are shared with
    // the waiting coroutines and stay valid when the vector grows.
    std::vector<std::shared_ptr<Pending>> calls;

    // The returned function keeps a pointer to this object, so the HeldProbes must outlive the
    // view model; the tests declare it first.
    SubscriptionPanelViewModel::Probe probe()
    {
        return [this](Credential c) -> QCoro::Task<PlaylistHealth> {
            // The call is recorded before the first suspension, so a test sees it as soon as the
            // check has begun. After that the coroutine touches nothing but its own share of the
            // entry.
            auto pending = std::make_shared<Pending>(Pending{std::move(c), std::nullopt});
            calls.push_back(pending);
            // Polls every 5 ms for as long as no answer is set. Tests that leave a check open
            // therefore set an empty PlaylistHealth at their end, so the loop has a way out.
            while (!pending->answer)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            co_return *pending->answer;
        };
    }
};

TEST_F(SettingsPanelsTest, AnOlderServerCheckNeverOverwritesANewerOne)
{
    signInAsAnna();
    HeldProbes probes;
    SubscriptionPanelViewModel vm(*cells, probes.probe());
    // Nothing is awaited before this: building the panel with a credential already starts the
    // first check.
    ASSERT_EQ(probes.calls.size(), 1u);
    EXPECT_EQ(vm.status(), QStringLiteral("checking"));

    // another server: a second check starts while the first is still out
    Credential other = panelCredential();
    other.serverUrl = QStringLiteral("http://other.example:8080");
    // Changing the credential is enough to start a check; checkServer() is not called here.
    cells->read(credentialProvider.notifier()).set(other);
    ASSERT_TRUE(waitUntil([&] { return probes.calls.size() == 2; }));

    XtreamAccountInfo info;
    info.maxConnections = 2;
    // The newer check is answered first. Its 120 becomes "Online (120 ms)" and its limit of 2
    // connections becomes "2 max".
    probes.calls[1]->answer = PlaylistHealth{PlaylistHealthStatus::online, 120, info};
    ASSERT_TRUE(waitUntil([&] { return vm.status() == QLatin1String("online"); }));
    // Now the older check comes back with a contrary result. If the panel took whichever answer
    // came last, the status would turn to unreachable.
    probes.calls[0]->answer = PlaylistHealth{PlaylistHealthStatus::unreachable, std::nullopt, std::nullopt};
    // Waits 60 ms, many times the 5 ms polling step, so the old answer has been delivered by the
    // time the status is read.
    waitUntil([] { return false; }, std::chrono::milliseconds(60));
    EXPECT_EQ(vm.status(), QStringLiteral("online"));
    EXPECT_EQ(vm.statusText(), QStringLiteral("Online (120 ms)"));
    EXPECT_EQ(vm.connectionsText(), QStringLiteral("2 max"));

    // the same server and user again: no new check
    cells->read(credentialProvider.notifier()).set(other);
    waitUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(probes.calls.size(), 2u);
    // A check asked for by hand runs even though server and user are unchanged, unlike the
    // repeated credential above.
    vm.checkServer();
    ASSERT_EQ(probes.calls.size(), 3u);
    vm.checkServer();
    EXPECT_EQ(probes.calls.size(), 3u) << "a check already running is not started twice";
    probes.calls[2]->answer = PlaylistHealth{PlaylistHealthStatus::slow, 2400, std::nullopt};
    ASSERT_TRUE(waitUntil([&] { return vm.status() == QLatin1String("slow"); }));
    EXPECT_EQ(vm.statusText(), QStringLiteral("Slow (2400 ms)"));

    // another language rewords the status at once
    int restated = 0;
    // Connected after the last status change, so the count holds only what the two language
    // switches cause: one signal each.
    QObject::connect(&vm, &SubscriptionPanelViewModel::statusChanged, [&] { ++restated; });
    LanguageController::instance()->setLanguageModeText(QStringLiteral("german"));
    const QString german = vm.statusText();
    // The language controller is one shared instance, so English is put back for the tests that
    // compare English texts.
    LanguageController::instance()->setLanguageModeText(QStringLiteral("english"));
    EXPECT_EQ(restated, 2);
    EXPECT_NE(german, QStringLiteral("Slow (2400 ms)"));
    // The measured time must survive the translation, while the words around it change.
    EXPECT_TRUE(german.contains(QStringLiteral("2400"))) << german.toStdString();
}

TEST_F(SettingsPanelsTest, ThePanelProbesTheFakePanelForItsAccountFacts)
{
    signInAsAnna();
    SubscriptionPanelViewModel vm(*cells);
    // No probe is passed in, so the panel uses its own against the fake panel. Waiting for any
    // status other than "checking" ends on a failure too, and the next line then shows which
    // status it was.
    ASSERT_TRUE(waitUntil([&] { return vm.status() != QLatin1String("checking"); }, std::chrono::seconds(15)));
    EXPECT_EQ(vm.status(), QStringLiteral("online"));
    EXPECT_FALSE(vm.connectionsText().isEmpty());
    EXPECT_FALSE(vm.expirationText().isEmpty());
    EXPECT_EQ(vm.username(), panel.username());
}

TEST_F(SettingsPanelsTest, RemovingWhileSignedOutKeepsThePlaylistAndSaysWhy)
{
    signInAsAnna();
    HeldProbes probes;
    SubscriptionPanelViewModel vm(*cells, probes.probe());
    // Logging out ends the backend session but leaves the credential on the device, and that makes
    // it possible to ask for a removal that the account cannot carry out.
    run(cells->read(backendSessionProvider.notifier()).logout());
    run(vm.removePlaylistTask());
    EXPECT_TRUE(lastSnack().startsWith(QStringLiteral("Could not remove playlist: "))) << lastSnack().toStdString();
    // A failed removal must not drop the local credential; otherwise device and account would
    // disagree about the playlist.
    EXPECT_TRUE(cells->read(credentialProvider).has_value());
    EXPECT_FALSE(vm.removing());
    // The check begun by the constructor is still out, so it is given an answer here.
    for (auto &c : probes.calls)
        c->answer = PlaylistHealth{};
}

TEST_F(SettingsPanelsTest, RemovingClearsTheAccountThenTheDeviceAndTheCard)
{
    signInAsAnna();
    HeldProbes probes;
    SubscriptionPanelViewModel vm(*cells, probes.probe());
    run(vm.removePlaylistTask());
    EXPECT_EQ(lastSnack(), QStringLiteral("Playlist removed from this profile"));
    EXPECT_FALSE(vm.hasCredential());
    // Looks in the storage under Anna's own id, since the view model could report no credential
    // while the saved one was still there.
    EXPECT_FALSE(storage->getCredential(profileNamed(QStringLiteral("Anna")).id).has_value());
    for (auto &c : probes.calls)
        c->answer = PlaylistHealth{};
}

TEST_F(SettingsPanelsTest, RefreshFrequencyMenuMarksWeeklyAndSavesOnlyAChange)
{
    signInAsAnna();
    HeldProbes probes;
    SubscriptionPanelViewModel vm(*cells, probes.probe());
    EXPECT_EQ(vm.value(QStringLiteral("frequency")), QStringLiteral("weekly"));
    EXPECT_EQ(vm.valueLabel(QStringLiteral("frequency")), QStringLiteral("Once per week (recommended)"));
    EXPECT_EQ(vm.refreshStatusText(), QStringLiteral("Last refresh: never"));
    // Clears earlier messages, so an empty list after the next call means that this call said
    // nothing.
    snacks.clear();
    // Weekly is already in force, so choosing it again is not a change and must not announce
    // "Saved".
    vm.choose(QStringLiteral("frequency"), QStringLiteral("weekly"));
    EXPECT_TRUE(snacks.empty());
    vm.choose(QStringLiteral("frequency"), playlistRefreshFrequencyStorageWord(PlaylistRefreshFrequency::daily));
    EXPECT_EQ(cells->read(playlistRefreshFrequencyProvider), PlaylistRefreshFrequency::daily);
    EXPECT_EQ(lastSnack(), QStringLiteral("Saved"));

    // Keeps the refresh from finishing by itself, which leaves time for a second press and a
    // cancel.
    holdRefresh = true;
    vm.refreshNow();
    ASSERT_TRUE(waitUntil([&] { return vm.refreshing(); }));
    // A progress of zero or more means a refresh is running; a negative value, checked after the
    // cancel, means there is none.
    EXPECT_GE(vm.refreshProgress(), 0.0);
    // The panel can report a refresh before the refresh function has noted the profile. Waiting
    // for that entry makes 1 the right starting count for the second press.
    ASSERT_TRUE(waitUntil([&] { return refreshedProfiles.size() == 1; }));
    vm.refreshNow();
    // Gives a wrongly started second refresh 50 ms to show up in the list.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(refreshedProfiles.size(), 1) << "a second press during a refresh does nothing";
    bool ended = false;
    // Connected before the cancel, or the signal could be missed.
    QObject::connect(&vm, &SubscriptionPanelViewModel::refreshEnded, [&] { ended = true; });
    // holdRefresh is still true, so the refresh can end here through the cancel and not by
    // completing.
    vm.cancelRefresh();
    ASSERT_TRUE(waitUntil([&] { return !vm.refreshing(); }));
    EXPECT_TRUE(ended);
    EXPECT_LT(vm.refreshProgress(), 0.0);
    for (auto &c : probes.calls)
        c->answer = PlaylistHealth{};
}

TEST_F(SettingsPanelsTest, PlaybackRowsShowDefaultsForOddValuesAndWriteOnlyChanges)
{
    // None of these three stored values is one the rows offer. Each row shows its default instead:
    // 100 becomes 256 MB, 45 becomes 10 s and mkv becomes MPEG-TS.
    storage->writePreference(QStringLiteral("playback_buffer_mb"), BoxValue(100));
    storage->writePreference(QStringLiteral("skip_duration_seconds"), BoxValue(45));
    storage->writePreference(QStringLiteral("live_stream_ext"), BoxValue(QStringLiteral("mkv")));
    PlaybackPanelViewModel vm(*cells);
    EXPECT_EQ(vm.valueLabel(QStringLiteral("buffer")), QStringLiteral("256 MB"));
    EXPECT_EQ(vm.valueLabel(QStringLiteral("skip")), QStringLiteral("10 s"));
    EXPECT_EQ(vm.valueLabel(QStringLiteral("liveFormat")), QStringLiteral("MPEG-TS"));
    EXPECT_EQ(vm.options(QStringLiteral("buffer")).size(), 10);

    // without a profile neither the equalizer nor the framing keeps a choice
    vm.choose(QStringLiteral("equalizer"), QStringLiteral("moreBass"));
    EXPECT_EQ(vm.value(QStringLiteral("equalizer")), QStringLiteral("original"));
    vm.choose(QStringLiteral("framingOnDemand"), QStringLiteral("ratio235"));
    EXPECT_EQ(vm.value(QStringLiteral("framingOnDemand")), QStringLiteral("original"));

    // Signing in happens under a living view model, which must pick up the new profile. The choice
    // refused above is repeated and now holds.
    signInAsAnna();
    vm.choose(QStringLiteral("framingOnDemand"), QStringLiteral("ratio235"));
    EXPECT_EQ(vm.value(QStringLiteral("framingOnDemand")), QStringLiteral("ratio235"));
    // Framing is kept separately for on-demand and live, so changing one leaves the other as it
    // was.
    EXPECT_EQ(vm.value(QStringLiteral("framingLive")), QStringLiteral("original"));
    vm.choose(QStringLiteral("audio"), QStringLiteral("dubbed_if_available"));
    // Read from the profile preferences and not from the row, to show that the stored word reached
    // the right enum value.
    EXPECT_EQ(cells->read(catalogProfilePreferencesProvider).audioPreference, CatalogAudioPreference::dubbedIfAvailable);
    vm.setOn(QStringLiteral("subtitlesOff"), true);
    EXPECT_TRUE(vm.isOn(QStringLiteral("subtitlesOff")));
}

TEST_F(SettingsPanelsTest, ContentLanguagesMoveWithinTheListAndKeepOne)
{
    cells->read(catalogProfilePreferencesProvider.notifier()).setPreferredLanguages({QStringLiteral("fr-FR"), QStringLiteral("en-US")});
    ContentPanelViewModel vm(*cells);
    // Both moves point outside the two-entry list, to -1 and to 2, and must change nothing; the
    // order is still French, then English.
    vm.move(0, -1);
    vm.move(1, 2);
    EXPECT_EQ(vm.languages().first().toMap().value(QStringLiteral("tag")).toString(), QStringLiteral("fr-FR"));
    // Moving the second entry to the front makes it the primary language, since primary follows
    // the position.
    vm.move(1, 0);
    EXPECT_EQ(vm.languages().first().toMap().value(QStringLiteral("tag")).toString(), QStringLiteral("en-US"));
    EXPECT_TRUE(vm.languages().first().toMap().value(QStringLiteral("primary")).toBool());
    vm.removeAt(1);
    // English is the last one left, so this removal is refused. The call before it took out
    // French.
    vm.removeAt(0);
    ASSERT_EQ(vm.languages().size(), 1) << "the last language stays";
    EXPECT_EQ(vm.addableLanguages().size(), 35);
    // An unknown tag is ignored and Arabic is accepted, so the list grows from one to two.
    vm.add(QStringLiteral("zz-ZZ"));
    vm.add(QStringLiteral("ar-SA"));
    EXPECT_EQ(vm.languages().size(), 2);
}

TEST_F(SettingsPanelsTest, SupportReportReachesTheBackendWithoutTheCanaryAndRefusalsAreWorded)
{
    signInAsAnna();
    InformationPanelViewModel vm(*cells);
    QString reference;
    QObject::connect(&vm, &InformationPanelViewModel::reportSent, [&](const QString &r) { reference = r; });
    // The message carries the fake panel's password on purpose. It is the canary that must not
    // turn up in anything the backend receives.
    run(vm.sendReportTask(QStringLiteral("  playback froze with %1  ").arg(panel.password())));
    EXPECT_EQ(reference, QStringLiteral("rep-1"));
    ASSERT_EQ(backend.supportReports().size(), 1);
    const auto report = backend.supportReports().at(0);
    // The catalog text is optional; when absent it counts as empty bytes, which cannot contain the
    // password.
    for (const QByteArray &bytes : {report.logText, report.catalogText.value_or(QByteArray()), report.message.toUtf8()})
        EXPECT_FALSE(bytes.contains(panel.password().toUtf8()));
    EXPECT_FALSE(vm.sending());

    // Status 429 is worded as a daily limit, while the 500 below gets the general connection
    // message.
    backend.failNext(QStringLiteral("/support/report"), fakes::FakeReply::error(429));
    run(vm.sendReportTask(QString()));
    EXPECT_EQ(lastSnack(), QStringLiteral("You sent several reports today. Try again tomorrow."));
    backend.failNext(QStringLiteral("/support/report"), fakes::FakeReply::error(500));
    run(vm.sendReportTask(QString()));
    EXPECT_EQ(lastSnack(), QStringLiteral("Sending failed. Check your connection and try again."));
}

TEST_F(SettingsPanelsTest, ContactWithoutAMailProgramCopiesTheAddress)
{
    QStringList opened;
    UrlLauncherBackend launcher;
    // Notes the address and reports failure. Together with the command below, which exits with 1,
    // this leaves no way to open a link.
    launcher.systemOpener = [&](const QUrl &url) {
        opened << url.toString(QUrl::FullyEncoded);
        return false;
    };
    launcher.runCommand = [](QString, QStringList) -> QCoro::Task<int> { co_return 1; };
    setUrlLauncherBackend(launcher);
    InformationPanelViewModel vm(*cells);
    run(vm.openLinkTask(QStringLiteral("contact")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QStringLiteral("mailto:support@tavoro.tv?subject=Support%20TavoroTV"));
    // The mail link falls back to the clipboard, and what is copied is the bare address without
    // the mailto scheme or the subject.
    EXPECT_EQ(lastSnack(), QStringLiteral("support@tavoro.tv copied"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("support@tavoro.tv"));
    // A web link has no such fallback: it just reports that the page could not be opened.
    run(vm.openLinkTask(QStringLiteral("website")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Unable to open the download page."));
    // Both links failed, and a failed link must not stay marked as busy.
    EXPECT_TRUE(vm.busyLinks().isEmpty());
}

TEST_F(SettingsPanelsTest, StoragePanelShowsTheFolderInUseAndSwitchesBetweenOwnAndDefault)
{
    StoragePanelViewModel vm(*cells);
    // The folder is resolved asynchronously and the path is empty until then, so the checks below
    // would fail without this wait.
    ASSERT_TRUE(waitUntil([&] { return !vm.effectivePath().isEmpty(); }));
    EXPECT_TRUE(vm.effectivePath().endsWith(QStringLiteral("/offline_media"))) << vm.effectivePath().toStdString();
    EXPECT_FALSE(vm.ownFolder());

    TempDir outside;
    const QString chosen = outside.path() + QStringLiteral("/Films");
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The chooser hands over a file URL as text, while the panel, the cell and the access record
    // all hold the plain local path.
    vm.chooseFolder(QUrl::fromLocalFile(chosen).toString());
    ASSERT_TRUE(waitUntil([&] { return vm.effectivePath() == chosen; }));
    EXPECT_TRUE(vm.ownFolder());
    EXPECT_EQ(lastSnack(), QStringLiteral("Download folder updated"));
    ASSERT_TRUE(DownloadFolderAccess(*storage).stored());
    EXPECT_EQ(DownloadFolderAccess(*storage).stored()->path, chosen);

    // a chooser closed without a folder changes nothing
    vm.chooseFolder(QString());
    EXPECT_EQ(cells->read(offlineDownloadDirectoryProvider), chosen);

    vm.useDefaultFolder();
    // The switch flips before the call returns, but the path in use is resolved again afterwards,
    // which is why the last check waits for it.
    EXPECT_FALSE(vm.ownFolder());
    EXPECT_EQ(lastSnack(), QStringLiteral("Using default download folder"));
    EXPECT_FALSE(DownloadFolderAccess(*storage).stored()) << "the folder's access record is forgotten";
    EXPECT_TRUE(waitUntil([&] { return vm.effectivePath().endsWith(QStringLiteral("/offline_media")); }));
}

TEST_F(SettingsPanelsTest, ClearCacheRunsOneResetAtATime)
{
    int runs = 0;
    bool release = false;
    // Counts its runs and then waits for release, so the first reset is still going when the
    // second press comes.
    AppCacheReset held = [&]() -> QCoro::Task<> {
        ++runs;
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    };
    // The view model is built from these cells, so the override has to be in place first.
    cells = makeCells({appCacheResetProvider.overrideWithValue(held)});
    StoragePanelViewModel vm(*cells);
    vm.clearCache();
    // Pressed again while the first reset is held. It must be dropped, not queued, or runs would
    // reach 2 after the release.
    vm.clearCache();
    EXPECT_TRUE(vm.clearing());
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !vm.clearing(); }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(lastSnack(), QStringLiteral("Cache cleared"));
}

TEST_F(SettingsPanelsTest, ClearCacheEmptiesMetadataAndPostersButKeepsThePlaylist)
{
    TempDir cacheFolder;
    // A temporary folder keeps the poster deletion away from the cache folder of the machine
    // running the test.
    PosterDiskCache posters(PosterDiskCache::Options{.cacheFolder = cacheFolder.path()});
    cells = makeCells({posterDiskCacheProvider.overrideWithValue(&posters)});
    signInAsAnna();
    // A second view on the same storage, used to put entries in and to look for them after the
    // reset.
    DerivedResultCaches derived(*storage, *cells->read(playlistCatalogCacheProvider));
    derived.setTmdbEnrichment(QStringLiteral("movie:603"), {{QStringLiteral("title"), QStringLiteral("The Matrix")}});
    derived.setHomeComputeSignature(homerowkind::becauseYouWatched, QStringLiteral("sig-1"), QStringLiteral("p1"));
    // Posters are kept under a folder the cache works out itself, so the test asks for it instead
    // of assuming the path.
    const std::optional<QString> root = run(posters._resolveRoot());
    ASSERT_TRUE(root);
    // Despite its name this file has to be gone after the reset.
    const QString poster = *root + QStringLiteral("/kept-poster.jpg");
    {
        // The block closes the file before the cache is cleared, so the bytes are written and no
        // handle is open.
        QFile f(poster);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }

    StoragePanelViewModel vm(*cells);
    run(vm.clearCacheTask());
    EXPECT_FALSE(derived.getTmdbEnrichment(QStringLiteral("movie:603")));
    EXPECT_FALSE(derived.getHomeComputeSignature(homerowkind::becauseYouWatched, QStringLiteral("p1")));
    EXPECT_FALSE(QFile::exists(poster));
    EXPECT_TRUE(storage->getCredential(profileNamed(QStringLiteral("Anna")).id).has_value()) << "the playlist stays";
    EXPECT_EQ(lastSnack(), QStringLiteral("Cache cleared"));
}

TEST(PageSections, OnlyTheExactSportsValueOpensTheSportsTab)
{
    // The match is exact, so "Sports" with a capital opens tab 0. So does "live", which has no tab
    // link of its own.
    const std::pair<QString, int> cases[] = {{QStringLiteral("sports"), 4}, {QStringLiteral("Sports"), 0},
                                             {QStringLiteral("live"), 0},   {QString(), 0}};
    for (const auto &[query, tab] : cases)
        EXPECT_EQ(PageSectionsViewModel::initialTab(query), tab) << query.toStdString();
}

TEST_F(SettingsPanelsTest, PageSectionsShowTheDefaultsAndWriteEachChangeAtOnce)
{
    signInAsAnna();
    PageSectionsViewModel vm(*cells);
    // Collects the ids of the rows that are switched off, in row order, so the expected lists
    // below name hidden sections.
    const auto shownOf = [&] {
        QStringList off;
        for (const SettingsSwitchRow &row : QList(vm.rows()->rows()))
            if (!row.checked)
                off << row.id;
        return off;
    };
    const auto names = [&] {
        QStringList out;
        for (const SettingsSwitchRow &row : QList(vm.rows()->rows()))
            out << row.name;
        return out;
    };
    // a fresh profile: the default hidden sections of each tab, reset unavailable everywhere
    const std::pair<int, QStringList> defaults[] = {
        {0, {QStringLiteral("favorites"), QStringLiteral("favoriteChannels"), QStringLiteral("newArrivals")}},
        {1, {QStringLiteral("continueWatching")}},
        {2, {QStringLiteral("continueWatching")}},
        {3, {QStringLiteral("recent")}},
        {4, {}},
    };
    for (const auto &[tab, off] : defaults) {
        vm.setTab(tab);
        EXPECT_EQ(shownOf(), off) << tab;
        EXPECT_TRUE(vm.isDefault()) << tab;
    }
    vm.setTab(1);
    EXPECT_TRUE(names().contains(QStringLiteral("Trending movies")));
    vm.setTab(2);
    EXPECT_TRUE(names().contains(QStringLiteral("Trending series")));

    // hiding and showing again returns to the defaults, stored as an empty value
    vm.setTab(1);
    // One section hidden beyond the defaults is enough to store a layout and to make reset
    // available.
    vm.setShown(QStringLiteral("favorites"), false);
    EXPECT_FALSE(vm.isDefault());
    EXPECT_FALSE(storage->readProfileText(prefkeys::movieDiscoverySectionLayout).isEmpty());
    vm.setTab(2);
    EXPECT_TRUE(vm.isDefault()) << "movies and series keep separate layouts";
    vm.setTab(1);
    // The layout equals the default again and the stored text is emptied, so the profile goes back
    // to following the defaults instead of keeping a copy of them.
    vm.setShown(QStringLiteral("favorites"), true);
    EXPECT_TRUE(vm.isDefault());
    EXPECT_TRUE(storage->readProfileText(prefkeys::movieDiscoverySectionLayout).isEmpty());

    // the first row dragged below the last keeps its switch; a drop in place writes nothing
    vm.setTab(3);
    const QString first = vm.rows()->rows().first().id;
    // Moves by row index, from the first place to the last. Rows are compared by id, as their
    // positions shift.
    vm.move(0, vm.rows()->rows().size() - 1);
    EXPECT_EQ(vm.rows()->rows().last().id, first);
    EXPECT_EQ(shownOf(), QStringList{QStringLiteral("recent")});
    // Taken after the real move, so the check below compares against a layout that is already
    // stored.
    const QString stored = storage->readProfileText(prefkeys::liveDiscoverySectionLayout);
    vm.move(2, 2);
    EXPECT_EQ(storage->readProfileText(prefkeys::liveDiscoverySectionLayout), stored);
    // Reset restores the order as well as the switches: the row dragged to the end is first again.
    vm.reset();
    EXPECT_TRUE(vm.isDefault());
    EXPECT_EQ(vm.rows()->rows().first().id, first);

    // every section of a tab can be hidden
    vm.setTab(4);
    // Iterates over a copy, because setShown() changes the rows while the loop is running.
    for (const SettingsSwitchRow &row : QList(vm.rows()->rows()))
        vm.setShown(row.id, false);
    EXPECT_EQ(shownOf().size(), 8);
    // Hidden sections stay listed with their switch off; otherwise the user could not bring them
    // back.
    EXPECT_EQ(vm.rows()->rows().size(), 8);
}

TEST(HiddenCategoriesPropagation, PlaylistIdentityIgnoresPasswordCaseAndSpacesButNotTheKind)
{
    const Credential panel = Credential::fromXtreamInput(QStringLiteral("http://panel.example:8080"), QStringLiteral("anna"),
                                                         QStringLiteral("one"));
    // Compared with the panel above. Another password, letter case or spaces around the values
    // give the same playlist; another user or port does not. The list address names the same
    // server and user but is of the other kind, so it does not match.
    const std::pair<std::optional<Credential>, bool> cases[] = {
        {Credential::fromXtreamInput(QStringLiteral("http://panel.example:8080"), QStringLiteral("anna"), QStringLiteral("two")), true},
        {Credential::fromXtreamInput(QStringLiteral("  HTTP://Panel.Example:8080 "), QStringLiteral(" ANNA "), QStringLiteral("one")), true},
        {Credential::fromXtreamInput(QStringLiteral("http://panel.example:8080"), QStringLiteral("leo"), QStringLiteral("one")), false},
        {Credential::fromXtreamInput(QStringLiteral("http://panel.example:9090"), QStringLiteral("anna"), QStringLiteral("one")), false},
        {Credential::m3uList(QStringLiteral("http://panel.example:8080/get.php?username=anna&password=one&type=m3u_plus")), false},
        {std::nullopt, false},
    };
    // Two missing keys would compare equal as empty optionals, so a match also requires that a key
    // exists.
    for (const auto &[other, same] : cases)
        EXPECT_EQ(playlistIdentityKey(panel) == playlistIdentityKey(other) && playlistIdentityKey(other).has_value(), same)
            << (other ? other->baseUrl().toStdString() + " " + other->username.toStdString() : std::string("none"));
    // For a list the whole address is compared without case, path included: "A.m3u" and "a.m3u"
    // give one key.
    EXPECT_EQ(playlistIdentityKey(Credential::m3uList(QStringLiteral(" HTTP://Lists.Example/A.m3u "))),
              playlistIdentityKey(Credential::m3uList(QStringLiteral("http://lists.example/a.m3u"))));
    // A list without an address has no key at all, so two such playlists cannot pass for the same
    // one.
    Credential blank = Credential::m3uList(QStringLiteral("http://lists.example/a.m3u"));
    blank.m3uUrl = QString();
    EXPECT_FALSE(playlistIdentityKey(blank));
}

TEST_F(SettingsPanelsTest, ApplyToOtherProfilesCopiesOnlyTheChosenSettingsToTheChosenProfiles)
{
    // Leo reads the same panel under another password; only the account knows his playlist
    FakeBackendPlaylist leoPlaylist = panelPlaylist();
    // The same user name in capitals, with another password below, must still count as the same
    // playlist.
    leoPlaylist.xtreamUsername = leoPlaylist.xtreamUsername.toUpper();
    leoPlaylist.xtreamPassword = QStringLiteral("another-password");
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Leo"), QStringLiteral("a02"), 0xFF26A69A, leoPlaylist);
    signInAsAnna();
    const ViewerProfile leo = profileNamed(QStringLiteral("Leo"));
    // Makes sure the device holds no credential for Leo, so a match can come only from the
    // playlist known to the account.
    ASSERT_FALSE(storage->getCredential(leo.id).has_value());
    // Runs a read inside Leo's profile scope and returns its value, while Anna stays the active
    // profile.
    const auto inLeo = [&](auto read) {
        return run(storage->withProfileScope(leo.id, [&](LocalStorage &scoped) -> QCoro::Task<decltype(read(scoped))> {
            co_return read(scoped);
        }));
    };
    // Gives Leo settings of his own, category 77 and channel 2002, so the test can tell a
    // replacement from a merge and an untouched setting from a copied one.
    run(storage->withProfileScope(leo.id, [](LocalStorage &scoped) -> QCoro::Task<> {
        setHiddenVodCategoryIds(scoped, {QStringLiteral("77")});
        setLiveChannelArrangementRaw(scoped, LiveChannelArrangement().hide({QStringLiteral("fr"), QStringLiteral("FR"), 2002,
                                                                            QStringLiteral("TF1")}, {2002}).encode());
        co_return;
    }));
    setHiddenVodCategoryIds(*storage, {QStringLiteral("10")});
    cells->read(liveChannelArrangementProvider.notifier())
        .hide({QStringLiteral("uk-news"), QStringLiteral("UK | News"), 1001, QStringLiteral("BBC News HD")}, {1001});

    // the dialog offers Leo alone (Kids has no playlist) and the test answers for the user
    QVariantMap answer;
    QVariantList offered;
    // The handler keeps references to answer and offered, so each round below sets a new answer
    // and uses the same connection.
    const QMetaObject::Connection answering = QObject::connect(
        DialogService::instance(), &DialogService::openRequested, dialogHost.get(),
        [&](int id, const QUrl &url, const QVariantMap &arguments) {
            // Requests for other dialogs are left alone.
            if (!url.toString().contains(QStringLiteral("ApplyToProfilesDialog")))
                return;
            offered = arguments.value(QStringLiteral("profiles")).toList();
            // Finishes the dialog from the event loop, after the request signal has returned,
            // because the caller is still in the middle of opening it when this handler runs.
            QTimer::singleShot(0, [id, &answer] { DialogService::instance()->finish(id, answer); });
        });
    HiddenCategoriesViewModel vm(*cells);
    // The first round chooses the live channel arrangement alone, so Leo's category 77 must
    // survive it.
    answer = {{QStringLiteral("profiles"), QStringList{leo.id}}, {QStringLiteral("settings"), QStringList{QStringLiteral("liveChannelArrangement")}}};
    run(vm.applyToOtherProfilesTask());
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Leo"));
    // (a copy that fails is logged with its reason, which the capture would otherwise keep to itself)
    EXPECT_EQ(lastSnack(), QStringLiteral("Applied to 1 profile."))
        << BackendLogCapture::lines().filter(QStringLiteral(" failed:")).join(QLatin1Char('\n')).toStdString();
    // Leo gets the same pins and hidden channels; what Leo had hidden is marked as shown again, so
    // Leo's other devices do not merge it back
    const auto slotsOf = [](const LiveChannelArrangement &a) {
        // Builds text from category, id and name, for example "uk-news/1001/BBC News HD", so two
        // arrangements can be compared by the channels they hide.
        QStringList out;
        for (const HiddenLiveChannel &h : a.hidden)
            out.append(h.category + QLatin1Char('/') + QString::number(h.id) + QLatin1Char('/') + h.name);
        return out;
    };
    const LiveChannelArrangement leos = LiveChannelArrangement::decode(inLeo([](LocalStorage &s) { return getLiveChannelArrangementRaw(s); }));
    const LiveChannelArrangement mine = LiveChannelArrangement::decode(getLiveChannelArrangementRaw(*storage));
    EXPECT_EQ(slotsOf(leos), slotsOf(mine));
    EXPECT_EQ(leos.pinned, mine.pinned);
    EXPECT_TRUE(leos.unhiddenAt.contains({QStringLiteral("fr"), 2002}));
    EXPECT_EQ(inLeo([](LocalStorage &s) { return getHiddenVodCategoryIds(s); }), QSet<QString>{QStringLiteral("77")})
        << "the hidden categories were not chosen";
    EXPECT_FALSE(vm.applying());

    // The second round copies the hidden categories. Leo ends with 10 alone: his 77 is replaced,
    // not joined.
    answer = {{QStringLiteral("profiles"), QStringList{leo.id}}, {QStringLiteral("settings"), QStringList{QStringLiteral("hiddenCategories")}}};
    run(vm.applyToOtherProfilesTask());
    EXPECT_EQ(inLeo([](LocalStorage &s) { return getHiddenVodCategoryIds(s); }), QSet<QString>{QStringLiteral("10")});
    EXPECT_EQ(getHiddenVodCategoryIds(*storage), QSet<QString>{QStringLiteral("10")}) << "the active profile is unchanged";

    // a cancelled dialog copies nothing
    setHiddenVodCategoryIds(*storage, {QStringLiteral("11")});
    answer = {};
    run(vm.applyToOtherProfilesTask());
    EXPECT_EQ(inLeo([](LocalStorage &s) { return getHiddenVodCategoryIds(s); }), QSet<QString>{QStringLiteral("10")});
    // The dialog service is a shared instance and the handler refers to locals of this test, so
    // the connection ends before they do.
    QObject::disconnect(answering);
}

} // namespace
} // namespace tavoro::testing
