/*
 * Drives the models behind the update gate, the release notes, the legal rows, the update pill and
 * the update line without a window. A test prepares the fake backend and storage, makes a
 * container for a running version, builds a model on it and waits for the state to change, as
 * answers arrive asynchronously. Models on one container share its provider state, so a dismissal
 * or a request made through one is seen by the next. Delays of the pill and the shell run on a
 * fake clock moved by hand, while browser and installer are replaced by scripted ones.
 */
#include "core/prefs/appearance_preferences.h"
#include "core/updates/app_update_cells.h"
#include "core/updates/desktop_update_controller.h"
#include "core/updates/release_notes_prompt.h"
#include "features/shell/shell_update_pill.h"
#include "features/shell/top_nav_shell_model.h"
#include "features/updates/desktop_update_model.h"
#include "features/updates/legal_links_model.h"
#include "features/updates/release_notes_model.h"
#include "features/updates/update_gate_model.h"
#include "framework/clock.h"
#include "updates_test_support.h"

#include <qcoro/qcorotimer.h>

namespace tavoro::testing {
namespace {
using namespace std::chrono_literals;

class UpdateViewModels : public UpdatesTest {};

TEST_F(UpdateViewModels, GateBlocksBelowTheMinimumAndOpensTheBrowserOnce)
{
    backend.setAppRelease(QStringLiteral("2.5.0"), QStringLiteral("2.3"));
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.2.9"));
    // The opener sleeps for 50 ms so that the second call below arrives while the first is still
    // under way. The gate must drop that call, which is why the count stays at 1.
    int opens = 0;
    // The opener captures this by reference and reads it after its sleep, so changing it later
    // decides how the next open ends.
    bool answer = false;
    UpdateGateModel gate(c, [&](QString) -> QCoro::Task<bool> {
        ++opens;
        co_await QCoro::sleepFor(50ms);
        co_return answer;
    });
    // The gate stays open until the backend has named a minimum, so a slow answer does not lock
    // the user out.
    EXPECT_FALSE(gate.blocked());
    ASSERT_TRUE(waitUntil([&] { return gate.blocked(); }));
    EXPECT_EQ(gate.version(), QStringLiteral("2.2.9"));
    EXPECT_EQ(gate.buildNumber(), QStringLiteral("57"));
    gate.openDownloadPage();
    gate.openDownloadPage();
    EXPECT_TRUE(gate.opening());
    ASSERT_TRUE(waitUntil([&] { return !gate.opening(); }));
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(gate.openFailed());
    answer = true;
    // A new try that succeeds also has to clear the failure left by the one before.
    gate.openDownloadPage();
    ASSERT_TRUE(waitUntil([&] { return !gate.opening(); }));
    EXPECT_FALSE(gate.openFailed());
}

TEST_F(UpdateViewModels, ReleaseNotesPromptOpensTheDialogAndMuteIsStored)
{
    backend.setReleaseNotes({}, {{QStringLiteral("2.4"), QStringLiteral("What's new\n- Faster guide\nAnd more")}});
    // 2.3 counts as read and 2.4 is running, so the 2.4 notes are due.
    setReleaseNotesSeenVersion(*storage, QStringLiteral("2.3"));
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4"));
    ReleaseNotesModel model(c, [] { return QStringLiteral("en"); });
    c.read(releaseNotesPromptRequestProvider.notifier()).request();
    ASSERT_TRUE(waitUntil([&] { return model.updateOpen(); }));
    const QVariantMap note = model.updateNote();
    EXPECT_EQ(note.value(QStringLiteral("version")).toString(), QStringLiteral("2.4"));
    const QVariantList lines = note.value(QStringLiteral("lines")).toList();
    // The text has three lines, but the heading "What's new" is not an entry, which leaves two.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Faster guide"));
    // The first bullet loses its dash and gets accent 0. A line without a bullet keeps its text
    // and gets -1, meaning no accent.
    EXPECT_EQ(lines[0].toMap().value(QStringLiteral("accent")).toInt(), 0);
    EXPECT_EQ(lines[1].toMap().value(QStringLiteral("accent")).toInt(), -1);
    // The version is marked as seen when the dialog opens, not when it is closed, so these notes
    // are not shown again even if nobody closes them.
    EXPECT_EQ(getReleaseNotesSeenVersion(*storage), QStringLiteral("2.4"));
    model.muteAndClose();
    EXPECT_FALSE(model.updateOpen());
    EXPECT_TRUE(getReleaseNotesMuted(*storage));
}

TEST_F(UpdateViewModels, ReleaseNotesWaitWhileTheShellIsCovered)
{
    backend.setReleaseNotes({}, {{QStringLiteral("2.4"), QStringLiteral("What's new\n- Faster guide")}});
    setReleaseNotesSeenVersion(*storage, QStringLiteral("2.3"));
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4"));
    ReleaseNotesModel model(c, [] { return QStringLiteral("en"); });
    // This stands for another page lying over the shell when the prompt runs.
    model.setRouteIsCurrent(false);
    // runTask lets the prompt finish before it returns, so the checks below see its final result
    // and need no wait.
    runTask(model.runPrompt());
    EXPECT_FALSE(model.updateOpen());
    // The seen version must not move while nothing was shown, or the notes would be lost for good.
    EXPECT_EQ(getReleaseNotesSeenVersion(*storage), QStringLiteral("2.3"));
}

TEST_F(UpdateViewModels, HistoryOpensWithNotesOrEmptyWhenUnavailable)
{
    backend.setReleaseNotes({}, {{QStringLiteral("2.4"), QStringLiteral("h\n- a")}, {QStringLiteral("2.3"), QStringLiteral("h\n- b")}});
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4"));
    ReleaseNotesModel model(c, [] { return QStringLiteral("fr"); });
    model.openHistory();
    // Loading is set within the call itself, while the dialog opens only once the notes are there.
    EXPECT_TRUE(model.historyLoading());
    ASSERT_TRUE(waitUntil([&] { return model.historyOpen(); }));
    EXPECT_EQ(model.historyNotes().size(), 2);
    model.closeHistory();
    // The failures outnumber the tries, and the second model asks in German, which nothing has
    // loaded yet. It must still open, with an empty list.
    backend.failNext(QStringLiteral("/release-notes"), fakes::FakeReply::error(500), 10);
    ReleaseNotesModel other(c, [] { return QStringLiteral("de"); });
    other.openHistory();
    ASSERT_TRUE(waitUntil([&] { return other.historyOpen(); }));
    EXPECT_TRUE(other.historyNotes().isEmpty());
}

TEST_F(UpdateViewModels, LegalRowsFollowTheLanguageAndReportAFailedOpen)
{
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4"));
    QStringList opened;
    // The opener records the address and reports failure, so one test covers both what is opened
    // and how a failure is passed on.
    LegalLinksModel model(c, [&](QString url) -> QCoro::Task<bool> {
        opened.append(url);
        co_return false;
    });
    model.setLanguageCode(QStringLiteral("fr"));
    // French is added to the address as lang=fr, while Arabic below gets the plain address without
    // a query.
    EXPECT_EQ(model.termsUrl(), backend.baseUrl() + QStringLiteral("/terms?lang=fr"));
    // The row shows the address in a shorter form without its scheme.
    EXPECT_FALSE(model.termsSubtitle().startsWith(QStringLiteral("http")));
    model.setLanguageCode(QStringLiteral("ar"));
    EXPECT_EQ(model.privacyUrl(), backend.baseUrl() + QStringLiteral("/privacy"));
    int failures = 0;
    QObject::connect(&model, &LegalLinksModel::openFailed, [&] { ++failures; });
    model.open(model.privacyUrl());
    ASSERT_TRUE(waitUntil([&] { return failures == 1; }));
    EXPECT_EQ(opened, QStringList{backend.baseUrl() + QStringLiteral("/privacy")});
}

TEST_F(UpdateViewModels, UpdatePillShowsTwentySecondsOncePerRunAndATapInstalls)
{
    backend.setAppRelease(QStringLiteral("2.5.0"));
    auto installer = std::make_shared<ScriptedInstaller>();
    // The scripted download fails, so the install ends at stage failed and nothing is replaced.
    installer->downloadFailure = QStringLiteral("swap_failed");
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4.0"), {desktopUpdateInstallerProvider.overrideWithValue(installer)});
    fw::FakeClock clock;
    ShellUpdatePill pill(c, clock);
    pill.start();
    ASSERT_TRUE(waitUntil([&] { return pill.shown(); }));
    EXPECT_EQ(pill.version(), QStringLiteral("2.5.0"));
    // 19 seconds leave the pill up and one more makes 20, which takes it down, so the limit is
    // checked from both sides.
    clock.advance(fw::Millis(19'000));
    EXPECT_TRUE(pill.shown());
    clock.advance(fw::Millis(1'000));
    EXPECT_FALSE(pill.shown());
    // dismissed for the run: a second pill (a rebuilt shell) stays hidden
    ShellUpdatePill again(c, clock);
    again.start();
    EXPECT_FALSE(again.shown());

    // Invalidating the provider resets the dismissal, as a new run of the app would.
    c.invalidate(appUpdatePillDismissedProvider);
    ShellUpdatePill third(c, clock);
    third.start();
    // No wait is needed here: the first pill already brought the release into the shared
    // container.
    ASSERT_TRUE(third.shown());
    QStringList locations;
    QObject::connect(&third, &ShellUpdatePill::navigate, [&](const QString &l) { locations.append(l); });
    // One tap hides the pill, goes to the settings and starts the install. The first two happen
    // within the call, the install ends later.
    third.startInAppUpdate();
    EXPECT_FALSE(third.shown());
    EXPECT_EQ(locations, QStringList{QStringLiteral("/settings")});
    ASSERT_TRUE(waitUntil([&] { return c.read(desktopUpdateControllerProvider).stage == DesktopUpdateStage::failed; }));
    EXPECT_EQ(installer->downloads, QStringList{QStringLiteral("2.5.0")});
}

TEST_F(UpdateViewModels, UpdateLineChecksThenInstallsTheOfferedVersion)
{
    backend.setAppRelease(QStringLiteral("2.5.0"));
    auto installer = std::make_shared<ScriptedInstaller>();
    installer->downloadFailure = QStringLiteral("checksum_mismatch");
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4.0"), {desktopUpdateInstallerProvider.overrideWithValue(installer)});
    DesktopUpdateModel model(c);
    // Idle means nothing was asked yet, so there is neither a status text nor an install to offer.
    EXPECT_EQ(model.stage(), QStringLiteral("idle"));
    EXPECT_EQ(model.statusKey(), QString());
    EXPECT_FALSE(model.offersInstall());
    // The same button has two jobs: from idle it checks for a release, from available it installs
    // the one found.
    model.activate();
    EXPECT_TRUE(model.busy());
    EXPECT_EQ(model.statusKey(), QStringLiteral("appUpdateChecking"));
    ASSERT_TRUE(waitUntil([&] { return model.stage() == QStringLiteral("available"); }));
    EXPECT_EQ(model.version(), QStringLiteral("2.5.0"));
    EXPECT_TRUE(model.offersInstall());
    // With a release on offer the version speaks for itself, so the status text is empty again.
    EXPECT_EQ(model.statusKey(), QString());
    model.activate();
    ASSERT_TRUE(waitUntil([&] { return model.stage() == QStringLiteral("failed"); }));
    // The error keeps the installer's own code, while statusKey names the text the user reads.
    EXPECT_EQ(model.error(), QStringLiteral("checksum_mismatch"));
    // the release is still known: the install failed, and the button checks again
    EXPECT_EQ(model.statusKey(), QStringLiteral("appUpdateInstallFailed"));
    EXPECT_FALSE(model.offersInstall());
    EXPECT_EQ(installer->downloads, QStringList{QStringLiteral("2.5.0")});
}

TEST_F(UpdateViewModels, ShellAsksForTheReleaseNotesOnce2500MsAfterItIsShown)
{
    fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4"));
    fw::FakeClock clock;
    TopNavShellModel shell(c, clock);
    shell.shellShown();
    // One millisecond short of the delay the request count is still 0, and the next one raises it
    // to 1.
    clock.advance(fw::Millis(2'499));
    EXPECT_EQ(c.read(releaseNotesPromptRequestProvider), 0);
    clock.advance(fw::Millis(1));
    EXPECT_EQ(c.read(releaseNotesPromptRequestProvider), 1);
    // Showing the shell again must not start a second delay; 5000 ms would be enough for it to run
    // out twice.
    shell.shellShown();
    clock.advance(fw::Millis(5'000));
    EXPECT_EQ(c.read(releaseNotesPromptRequestProvider), 1);
}

} // namespace
} // namespace tavoro::testing
