/*
 * Runs the update check and the install as coroutines that publish each step through setState.
 * Both refuse to start while a busy stage is set, and test mounted() after their suspensions
 * before they change the state. A failure is caught as an exception pointer, then reported and
 * turned into a short text for the failed stage. The version travels in the state: a check or
 * installPublished puts it there and install takes it from there.
 */
#include "desktop_update_controller.h"

#include "app_update_cells.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_session_notifier.h"
#include "core/observability/report_error.h"
#include "framework/http_error.h"
#include "linux_update_installer.h"

#include <QRegularExpression>

namespace tavoro {

namespace {
constexpr qsizetype kMaxFailureChars = 220;
const QString kCheckContext = QStringLiteral("desktop_update_check");
const QString kInstallContext = QStringLiteral("desktop_update_install");

QString rawFailureText(std::exception_ptr error)
{
    // The handler for std::exception must stay below the one for DesktopUpdateException, which
    // derives from it. Otherwise the text would be "DesktopUpdateException(checksum_mismatch)"
    // instead of the bare code.
    try {
        std::rethrow_exception(error);
    } catch (const DesktopUpdateException &e) {
        return e.code();
    } catch (const fw::HttpError &e) {
        const QString kind = fw::httpFailureKindName(e.kind());
        if (const auto status = e.statusCode())
            return QStringLiteral("HTTP %1 (%2)").arg(*status).arg(kind);
        return e.message().isEmpty() ? kind : kind + QStringLiteral(": ") + e.message();
    } catch (const BackendApiException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}
} // namespace

bool DesktopUpdateState::busy() const
{
    // available and failed are not busy, so an install or a new check can start from them.
    return stage == DesktopUpdateStage::checking || stage == DesktopUpdateStage::downloading || stage == DesktopUpdateStage::launching;
}

DesktopUpdateState DesktopUpdateState::copyWithProgress(std::optional<double> next) const
{
    DesktopUpdateState s = *this;
    s.progress = next;
    return s;
}

QString describeUpdateFailure(std::exception_ptr error)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Blanks and line breaks collapse before the length is measured. A remaining text of 300
    // characters is cut to 220 and ends up as 223 with the dots.
    QString text = rawFailureText(error).replace(blanks, QStringLiteral(" ")).trimmed();
    if (text.size() > kMaxFailureChars)
        text = text.left(kMaxFailureChars) + QStringLiteral("...");
    return text;
}

std::shared_ptr<DesktopUpdateInstaller> buildDesktopUpdateInstaller(fw::Ref &ref)
{
    return LinuxUpdateInstaller::forRunningApp(ref.watch(tavoroBackendClientProvider), ref.watch(tavoroBackendBaseUrlProvider));
}

DesktopUpdateState DesktopUpdateController::build()
{
    // Only an install sets a token. A check that is still running ends at its own mounted() test
    // instead.
    ref().onDispose([this] {
        if (m_cancel)
            m_cancel->cancel();
    });
    return {};
}

QCoro::Task<> DesktopUpdateController::check()
{
    if (state().busy())
        co_return;
    // Nothing suspends between the busy test and this line, so a second call already finds the
    // checking stage and returns.
    setState(DesktopUpdateState{.stage = DesktopUpdateStage::checking});
    auto self = retainSelf();
    // Taken before the first suspension, so the later reads need no ref() from a cell that may be
    // disposed by then.
    fw::ProviderContainer &container = ref().container();
    std::exception_ptr failure;
    try {
        const std::shared_ptr<TavoroBackendClient> client = container.read(tavoroBackendClientProvider);
        // The client is asked directly because appReleaseProvider turns a failure into an empty
        // value; here the failure must reach the catch block and be shown.
        const AppRelease release = co_await client->fetchAppRelease();
        const AppVersion running = co_await container.readAsync(appVersionProvider);
        if (!mounted())
            co_return;
        const bool newer = !release.version.isEmpty() && compareAppVersions(running.version, release.version) < 0;
        // Makes the application-wide release cell stale, so the update status follows what this
        // check found.
        container.invalidate(appReleaseProvider);
        setState(newer ? DesktopUpdateState{.stage = DesktopUpdateStage::available, .version = release.version}
                      : DesktopUpdateState{.stage = DesktopUpdateStage::upToDate});
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!mounted())
        co_return;
    reportException(failure, {}, kCheckContext);
    setState(DesktopUpdateState{.stage = DesktopUpdateStage::failed, .error = describeUpdateFailure(failure)});
}

QCoro::Task<> DesktopUpdateController::installPublished(QString version)
{
    if (state().busy())
        co_return;
    // install() reads its version from the state, so it is stored first. The available stage is
    // not busy, so install() passes its own test.
    setState(DesktopUpdateState{.stage = DesktopUpdateStage::available, .version = version});
    co_await install();
}

QCoro::Task<> DesktopUpdateController::install()
{
    if (state().busy())
        co_return;
    // Saved because each setState below replaces the whole state and has to be given the version
    // again.
    const std::optional<QString> version = state().version;
    const fw::CancelToken cancel;
    // Disposal cancels through m_cancel, while the local copy serves the progress callback and the
    // tests below even after m_cancel is reset.
    m_cancel = cancel;
    setState(DesktopUpdateState{.stage = DesktopUpdateStage::downloading, .version = version, .progress = 0.0});
    auto self = retainSelf();
    const std::shared_ptr<DesktopUpdateInstaller> installer = ref().read(desktopUpdateInstallerProvider);
    std::exception_ptr failure;
    try {
        const QString archive = co_await installer->download(version.value_or(QString()), cancel, [this, cancel](qint64 received, qint64 total) {
            if (cancel.isCancelled() || !mounted())
                return;
            // 50 of 200 bytes gives 0.25. A total below 1 means the size is unknown and clears the
            // progress.
            setState(state().copyWithProgress(total < 1 ? std::nullopt : std::optional<double>(double(received) / double(total))));
        });
        if (cancel.isCancelled() || !mounted())
            co_return;
        setState(DesktopUpdateState{.stage = DesktopUpdateStage::launching, .version = version});
        co_await installer->install(archive);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!mounted())
        co_return;
    m_cancel.reset();
    // After a successful install the state stays at launching while the process quits. A cancelled
    // download is not reported as an error.
    if (!failure || cancel.isCancelled())
        co_return;
    reportException(failure, {}, kInstallContext);
    setState(DesktopUpdateState{.stage = DesktopUpdateStage::failed, .version = version, .error = describeUpdateFailure(failure)});
}

} // namespace tavoro
