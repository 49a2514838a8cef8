// Error reports for the crash-report service: start-up installs the sink that stores and sends
// them; without one (tests, tools) they go to the log.
#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace tavoro {

struct ErrorReport {
    QString error;
    QString stackTrace;
    QString context;
    bool warning{false};
    // Further tags of the report beside its context (for example why a session was lost).
    QHash<QString, QString> tags;
    // The error object itself when the caller has it (decides whether it counts as environmental).
    std::exception_ptr errorObject;
};

using ErrorReportSink = std::function<void(const ErrorReport &)>;

// Sends the error with its stack trace and context label; callers wait but get no result.
QCoro::Task<> reportError(QString error, QString stackTrace, QString contextLabel, bool warning = false,
                          QHash<QString, QString> tags = {});
// The same with the error object, so the report can tell network trouble from our own faults.
QCoro::Task<> reportException(std::exception_ptr error, QString stackTrace, QString contextLabel, bool warning = false);

enum class ExternalApi { tmdb, aiSuggestions };
QString externalApiName(ExternalApi api);
// At most one report per service and key every 600 s (monotonic clock); the key is the context.
QCoro::Task<> reportExternalApiFailure(ExternalApi api, QString error, QString stackTrace, QString key, bool warning = false);

// Replaces the receiver of reports; an empty sink restores logging. Returns the previous one.
ErrorReportSink setErrorReportSink(ErrorReportSink sink);

} // namespace tavoro
