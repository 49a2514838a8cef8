/*
 * Ties the crash spool, the error report sink and the sender together around one static state. An
 * error report becomes a crash event, is stored in the spool and starts a delivery if an endpoint
 * exists and none is running; without a spool it is filtered and logged instead. Debug output
 * takes a separate path through a message handler that scrubs the text before passing it on.
 */
#include "observability.h"

#include "app_log_buffer.h"
#include "crash_report_sender.h"
#include "crash_spool.h"
#include "framework/application_exit.h"
#include "framework/caught.h"
#include "framework/http_network_client.h"
#include "framework/scrubber.h"
#include "report_error.h"

#include <QDateTime>
#include <QMutex>

#include <memory>

namespace tavoro {

namespace {

struct ObservabilityState {
    std::unique_ptr<CrashSpool> spool;
    std::optional<CrashReportEndpoint> endpoint;
    std::unique_ptr<fw::HttpNetworkClient> client;
    // Set for the whole of a delivery, across its suspension, so that two deliveries never work on
    // the same spool files at once.
    bool delivering{false};
};

ObservabilityState &state()
{
    static ObservabilityState s;
    return s;
}

QtMessageHandler g_previousHandler = nullptr;

void appLogMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString scrubbed = fw::scrubSensitiveText(message);
    if (!scrubbed.isEmpty())
        appLogBuffer().add(scrubbed);
    if (g_previousHandler)
        g_previousHandler(type, context, scrubbed);
}

CrashEvent eventOfReport(const ErrorReport &report)
{
    CrashEvent event;
    event.eventId = newCrashEventId();
    event.timestampSecs = QDateTime::currentSecsSinceEpoch();
    if (report.warning)
        event.level = QStringLiteral("warning");
    event.error = report.errorObject;
    CrashException exception{QStringLiteral("Error"), report.error, {}};
    const QStringList lines = report.stackTrace.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Walks the trace from its last line to its first, so the top line of the trace becomes the
    // last frame, the same oldest-first order the backtrace frames have.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        exception.frames.append({it->trimmed(), {}, {}, std::nullopt});
    event.exceptions.append(exception);
    event.tags = report.tags;
    // Inserted after the report's own tags, so the context replaces a tag of the same name.
    event.tags.insert(QStringLiteral("report_context"), report.context);
    return event;
}

void scheduleDelivery()
{
    if (!state().endpoint || state().delivering)
        return;
    // The task is not awaited: a QCoro task starts at once and goes on from the event loop. The
    // lambda captures nothing, so the coroutine does not depend on the temporary lambda object.
    [] () -> QCoro::Task<> { co_await deliverPendingCrashReports(); }();
}

} // namespace

void captureDebugPrintToAppLog()
{
    static bool installed = false;
    // A second installation would return our own handler as the previous one, and each message
    // would then call itself without end.
    if (installed)
        return;
    installed = true;
    g_previousHandler = qInstallMessageHandler(&appLogMessageHandler);
}

void initObservability(const ObservabilityOptions &options)
{
    auto &s = state();
    if (!options.spoolFolder.isEmpty()) {
        s.spool = std::make_unique<CrashSpool>(options.spoolFolder);
        s.spool->installHandlers();
    }
    s.endpoint = parseCrashReportDsn(options.dsn, options.clientVersion);
    setErrorReportSink([](const ErrorReport &report) {
        const CrashEvent event = eventOfReport(report);
        if (state().spool) {
            if (state().spool->store(event))
                scheduleDelivery();
        } else if (const auto filtered = beforeSendCrashEvent(event)) {
            qWarning().noquote() << "[ErrorReport]" << filtered->level.value_or(QStringLiteral("error"))
                                 << filtered->tags.value(QStringLiteral("report_context")) << "-" << filtered->exceptions.first().value;
        }
    });
}

QCoro::Task<int> deliverPendingCrashReports()
{
    auto &s = state();
    if (!s.spool || s.delivering)
        co_return 0;
    // Comes before the endpoint check, so dumps become stored events even when nothing can be
    // sent.
    s.spool->convertSignalDumps();
    if (!s.endpoint)
        co_return 0;
    s.delivering = true;
    if (!s.client) {
        s.client = std::make_unique<fw::HttpNetworkClient>();
        // The state is a static, destroyed after the application object and its event loop: a
        // delivery still running at exit ends with the application, its coroutine unwound.
        fw::callAtApplicationExit(&s, [] {
            if (auto &client = state().client) {
                client->closeNow();
                client.reset();
            }
        });
    }
    int sent = 0;
    try {
        // The spool, endpoint and client live in the static state, so the references stay valid
        // while this is suspended. A failure is caught here because otherwise the delivering flag
        // would stay set and block later deliveries.
        sent = co_await sendPendingCrashReports(*s.spool, *s.endpoint, *s.client);
    } catch (...) {
        fw::logCaught("tavoro.crash", "sending the stored crash reports");
    }
    s.delivering = false;
    co_return sent;
}

const CrashSpool *crashSpool()
{
    return state().spool.get();
}

} // namespace tavoro
