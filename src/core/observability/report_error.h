// Error reports for the crash-report service. Until that service is wired in, reports go to the
// log; the service (or a test) installs a sink to receive them.
#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavoro {

struct ErrorReport {
    QString error;
    QString stackTrace;
    QString context;
    bool warning{false};
    // Further tags of the report beside its context (for example why a session was lost).
    QHash<QString, QString> tags;
};

using ErrorReportSink = std::function<void(const ErrorReport &)>;

// Sends the error with its stack trace and context label; callers wait but get no result.
QCoro::Task<> reportError(QString error, QString stackTrace, QString contextLabel, bool warning = false,
                          QHash<QString, QString> tags = {});
// Replaces the receiver of reports; an empty sink restores logging. Returns the previous one.
ErrorReportSink setErrorReportSink(ErrorReportSink sink);

} // namespace tavoro
