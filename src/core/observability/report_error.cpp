/*
 * Packs errors into an ErrorReport and hands it to the installed sink, or to the log when there is
 * none. The coroutines here never suspend on real work, so the sink has run by the time the caller
 * gets the task back. Failures of external services first pass a rate limit kept per service and
 * key.
 */
#include "report_error.h"

#include "framework/clock.h"

#include <QDebug>
#include <QMutex>

#include <map>

namespace tavoro {

namespace {
ErrorReportSink &errorReportSinkSlot()
{
    // Created on first use, so a report made during static initialisation finds a valid, empty
    // sink.
    static ErrorReportSink sink;
    return sink;
}

constexpr fw::Millis kExternalApiReportInterval{600'000};

void deliver(ErrorReport report)
{
    if (auto &sink = errorReportSinkSlot()) {
        sink(report);
    } else {
        qWarning().noquote() << "[ErrorReport]" << (report.warning ? "warning" : "error") << report.context << "-"
                             << report.error;
    }
}
} // namespace

QCoro::Task<> reportError(QString error, QString stackTrace, QString contextLabel, bool warning,
                          QHash<QString, QString> tags)
{
    deliver(ErrorReport{std::move(error), std::move(stackTrace), std::move(contextLabel), warning, std::move(tags), {}});
    co_return;
}

QCoro::Task<> reportException(std::exception_ptr error, QString stackTrace, QString contextLabel, bool warning)
{
    QString text = QStringLiteral("unknown error");
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("non-standard failure ") + fw::caughtKind(error);
    }
    // The exception itself travels along with its text, so the sink can still judge it by type.
    deliver(ErrorReport{text, std::move(stackTrace), std::move(contextLabel), warning, {}, error});
    co_return;
}

QString externalApiName(ExternalApi api)
{
    switch (api) {
    case ExternalApi::tmdb:
        return QStringLiteral("tmdb");
    case ExternalApi::aiSuggestions:
        return QStringLiteral("aiSuggestions");
    }
    return {};
}

QCoro::Task<> reportExternalApiFailure(ExternalApi api, QString error, QString stackTrace, QString key, bool warning)
{
    static QMutex mutex;
    static std::map<QString, fw::Millis> lastReport;
    // Service and key together: "tmdb:search" and "aiSuggestions:search" are limited separately.
    const QString dedupKey = externalApiName(api) + QLatin1Char(':') + key;
    const fw::Millis now = fw::Clock::instance().monotonic();
    {
        QMutexLocker lock(&mutex);
        const auto it = lastReport.find(dedupKey);
        // Suppressed calls do not move the stored time. After a report at 0 s, one at 300 s is
        // dropped and one at 600 s goes out.
        if (it != lastReport.end() && now - it->second < kExternalApiReportInterval)
            co_return;
        // Recorded under the same lock as the check, so of two threads with the same key only one
        // reports. The lock ends before the co_await below.
        lastReport[dedupKey] = now;
    }
    co_await reportError(std::move(error), std::move(stackTrace), std::move(key), warning);
}

ErrorReportSink setErrorReportSink(ErrorReportSink sink)
{
    return std::exchange(errorReportSinkSlot(), std::move(sink));
}

} // namespace tavoro
