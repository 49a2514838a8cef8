/*
 * Drives the update status cell and the desktop update controller against a fake backend, each
 * test with its own provider container and a chosen running version. The status tests publish a
 * release, let its inputs settle and compare the result. The controller tests call check or
 * installPublished and follow the state, the error reports and the requests the backend received.
 * A scripted installer stands in for the real one, so the download and install stages run without
 * touching the disk.
 */
#include "core/updates/app_update_cells.h"
#include "core/updates/desktop_update_controller.h"
#include "updates_test_support.h"

#include "framework/http_error.h"

#include <QJsonValue>

namespace tavoro::testing {
namespace {
using fakes::FakeReply;
using namespace std::chrono_literals;

// Adds one helper to the shared fixture; the status and controller tests both use it, since a
// controller check also changes what the status cell answers.
class AppUpdateGate : public UpdatesTest {
protected:
    // The status reads upToDate while its inputs are loading, so both the release and the version
    // are awaited before it is read. The subscription lives until the return, which gives the
    // status cell a listener for the whole wait.
    AppUpdateStatus settledStatus(fw::ProviderContainer &c)
    {
        auto keep = c.listen(appUpdateStatusProvider, [](const AppUpdateStatus &) {});
        runTask(c.readAsync(appReleaseProvider));
        runTask(c.readAsync(appVersionProvider));
        return c.read(appUpdateStatusProvider);
    }
};

TEST_F(AppUpdateGate, StatusFollowsThePublishedReleaseAndNeverBlocksWhenUnreachable)
{
    struct Case {
        const char *name;
        const char *release;
        const char *minimum;
        bool unreachable;
        AppUpdateStatus expected;
    };
    // The running version is 2.4.0 in every row. Minimum 2.3 is below it, so 2.5.0 is optional;
    // minimum 2.4.1 is above it, so the same release blocks. The last row has a minimum of 9.0,
    // which would block if the answer got through.
    const std::vector<Case> cases{
        {"no update", "2.4.0", "", false, AppUpdateStatus::upToDate},
        {"optional", "2.5.0", "2.3", false, AppUpdateStatus::updateAvailable},
        {"required", "2.5.0", "2.4.1", false, AppUpdateStatus::blocked},
        {"unreachable", "2.5.0", "9.0", true, AppUpdateStatus::upToDate},
    };
    for (const Case &c : cases) {
        backend.setAppRelease(QString::fromUtf8(c.release), QString::fromUtf8(c.minimum));
        if (c.unreachable)
            backend.failNext(QStringLiteral("/app-version"), FakeReply::drop(), 10);
        // This replaces the container of the previous row, so the release is fetched afresh while
        // the backend is shared by all rows.
        fw::ProviderContainer &container = makeContainer(QStringLiteral("2.4.0"));
        // No event loop has run for this container yet, so this is the answer the app gets before
        // the backend replies.
        EXPECT_EQ(container.read(appUpdateStatusProvider), AppUpdateStatus::upToDate) << c.name << ": while loading";
        EXPECT_EQ(settledStatus(container), c.expected) << c.name;
    }
}

TEST_F(AppUpdateGate, ReleaseVersionSentAsNumberCountsAsNoRelease)
{
    // As text, 99.1 would count as newer than 2.4.0, so staying upToDate shows that the number was
    // not converted.
    backend.setRawReleaseVersion(QJsonValue(99.1));
    fw::ProviderContainer &container = makeContainer(QStringLiteral("2.4.0"));
    EXPECT_EQ(settledStatus(container), AppUpdateStatus::upToDate);
    EXPECT_FALSE(container.read(appReleaseProvider).value().has_value());
}

TEST_F(AppUpdateGate, CheckOffersANewerVersionAndRefetchesTheRelease)
{
    backend.setAppRelease(QStringLiteral("1.4.0"));
    fw::ProviderContainer &container = makeContainer(QStringLiteral("1.4.0"));
    EXPECT_EQ(settledStatus(container), AppUpdateStatus::upToDate);
    auto &controller = container.read(desktopUpdateControllerProvider.notifier());

    runTask(controller.check());
    EXPECT_EQ(controller.state().stage, DesktopUpdateStage::upToDate);
    EXPECT_FALSE(controller.state().version);

    // 1.10.0 is newer than 1.4.0 because parts compare as numbers, 10 against 4; compared as text
    // it would sort lower. The minimum 1.4.2 lies above the running 1.4.0, which turns the status
    // to blocked further down.
    backend.setAppRelease(QStringLiteral("1.10.0"), QStringLiteral("1.4.2"));
    runTask(controller.check());
    EXPECT_EQ(controller.state().stage, DesktopUpdateStage::available);
    EXPECT_EQ(controller.state().version, QStringLiteral("1.10.0"));
    // the gate follows the new answer
    EXPECT_EQ(settledStatus(container), AppUpdateStatus::blocked);
}

TEST_F(AppUpdateGate, TwoQuickChecksSendOneRequest)
{
    backend.setAppRelease(QStringLiteral("2.0.0"));
    fw::ProviderContainer &container = makeContainer(QStringLiteral("1.0.0"));
    auto &controller = container.read(desktopUpdateControllerProvider.notifier());
    // The delay keeps the first request open, so the second check starts while the first is still
    // waiting.
    backend.delayNext(QStringLiteral("/app-version"), 200ms);
    const int before = backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/app-version"));
    // A QCoro task runs up to its first suspension when called, so the stage is already checking
    // before anything awaits it.
    auto first = controller.check();
    EXPECT_EQ(controller.state().stage, DesktopUpdateStage::checking);
    // This call finds the controller in the checking stage and finishes without a request of its
    // own; the first task then brings the result.
    runTask(controller.check());
    runTask(std::move(first));
    EXPECT_EQ(controller.state().stage, DesktopUpdateStage::available);
    // one by the check, one by the release cell it invalidated when something reads it again
    EXPECT_EQ(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/app-version")) - before, 1);
}

TEST_F(AppUpdateGate, FailedCheckIsReportedAndDescribed)
{
    fw::ProviderContainer &container = makeContainer(QStringLiteral("1.0.0"));
    backend.failNext(QStringLiteral("/app-version"), FakeReply::error(503));
    auto &controller = container.read(desktopUpdateControllerProvider.notifier());
    runTask(controller.check());
    EXPECT_EQ(controller.state().stage, DesktopUpdateStage::failed);
    EXPECT_FALSE(controller.state().version);
    // The state carries the described error, here the status code with the failure kind, while the
    // exception also goes to the error reports under its own tag.
    EXPECT_EQ(controller.state().error, QStringLiteral("HTTP 503 (badResponse)"));
    EXPECT_TRUE(reported(QStringLiteral("desktop_update_check")));
}

TEST_F(AppUpdateGate, InstallGoesThroughDownloadingAndLaunchingOrFailsWithTheCode)
{
    // The test shares ownership with the container, so it can read the recorded calls and change
    // the outcome between two controllers.
    auto installer = std::make_shared<ScriptedInstaller>();
    fw::ProviderContainer &container =
        makeContainer(QStringLiteral("1.0.0"), {desktopUpdateInstallerProvider.overrideWithValue(installer)});
    auto &controller = container.read(desktopUpdateControllerProvider.notifier());
    // Every state is collected because the stages pass within a single runTask; afterwards the
    // controller shows just the last one.
    std::vector<DesktopUpdateState> seen;
    auto sub = container.listen(desktopUpdateControllerProvider, [&](const DesktopUpdateState &s) { seen.push_back(s); });

    runTask(controller.installPublished(QStringLiteral("2.0.0")));
    // An ASSERT, since the lines below index the first four entries and must not run on a shorter
    // list.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].stage, DesktopUpdateStage::available);
    EXPECT_EQ(seen[1].stage, DesktopUpdateStage::downloading);
    // Progress starts at 0.0, then 50 of 200 bytes gives 0.25. The next report has a total of 0,
    // which counts as unknown and becomes an empty optional.
    EXPECT_EQ(seen[1].progress, 0.0);
    EXPECT_EQ(seen[2].progress, 0.25);
    EXPECT_EQ(seen[3].progress, std::nullopt);
    EXPECT_EQ(seen[3].version, QStringLiteral("2.0.0"));
    EXPECT_EQ(controller.state().stage, DesktopUpdateStage::launching);
    // The path returned by download is handed to install unchanged.
    EXPECT_EQ(installer->installed, QStringList{QStringLiteral("/tmp/archive.tar.gz")});

    // a fresh controller after a refused archive
    installer->downloadFailure = QStringLiteral("checksum_mismatch");
    // Invalidating drops the old controller with its launching stage, so the notifier has to be
    // read again and the earlier reference must not be used any more.
    container.invalidate(desktopUpdateControllerProvider);
    auto &again = container.read(desktopUpdateControllerProvider.notifier());
    runTask(again.installPublished(QStringLiteral("2.0.0")));
    EXPECT_EQ(again.state().stage, DesktopUpdateStage::failed);
    EXPECT_EQ(again.state().version, QStringLiteral("2.0.0"));
    EXPECT_EQ(again.state().error, QStringLiteral("checksum_mismatch"));
    EXPECT_TRUE(reported(QStringLiteral("desktop_update_install")));
}

TEST_F(AppUpdateGate, BusyStagesIgnoreNewWorkAndDisposalCancelsQuietly)
{
    auto installer = std::make_shared<ScriptedInstaller>();
    // Holding keeps the download pending after its two progress calls, so the controller stays in
    // the downloading stage for the calls below.
    installer->hold = true;
    fw::ProviderContainer &container =
        makeContainer(QStringLiteral("1.0.0"), {desktopUpdateInstallerProvider.overrideWithValue(installer)});
    auto &controller = container.read(desktopUpdateControllerProvider.notifier());
    auto running = controller.installPublished(QStringLiteral("2.0.0"));
    EXPECT_EQ(controller.state().stage, DesktopUpdateStage::downloading);
    runTask(controller.install());
    runTask(controller.installPublished(QStringLiteral("3.0.0")));
    runTask(controller.check());
    // One entry proves that neither the install calls nor the check reached the installer, and
    // version 3.0.0 did not replace 2.0.0 in the state.
    EXPECT_EQ(installer->downloads, QStringList{QStringLiteral("2.0.0")});
    EXPECT_EQ(controller.state().version, QStringLiteral("2.0.0"));
    const auto reportsBefore = reports.size();
    // Disposing the controller ends the held download with a cancel error. The running task must
    // still finish normally, and the error must not add a report.
    container.invalidate(desktopUpdateControllerProvider);
    runTask(std::move(running));
    EXPECT_EQ(reports.size(), reportsBefore);
}

TEST(DescribeUpdateFailure, OneLineAtMost220Characters)
{
    // Runs of line breaks, tabs and spaces shrink to one space, and the ends are trimmed.
    EXPECT_EQ(describeUpdateFailure(std::make_exception_ptr(std::runtime_error("bad\n\n  thing\t here "))), QStringLiteral("bad thing here"));
    const QString long500(500, QLatin1Char('x'));
    // The cut comes after 220 characters and the dots are added to that, so 500 characters become
    // 223.
    EXPECT_EQ(describeUpdateFailure(std::make_exception_ptr(std::runtime_error(long500.toStdString()))),
              QString(220, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(describeUpdateFailure(std::make_exception_ptr(DesktopUpdateException(QStringLiteral("swap_failed")))), QStringLiteral("swap_failed"));
    EXPECT_EQ(describeUpdateFailure(std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::connectionTimeout, fw::HttpRequest{}))),
              QStringLiteral("connectionTimeout: Connection timeout"));
}

} // namespace
} // namespace tavoro::testing
