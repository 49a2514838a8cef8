#include "report_error.h"

#include <QDebug>

namespace tavoro {

namespace {
ErrorReportSink &errorReportSinkSlot()
{
    static ErrorReportSink sink;
    return sink;
}
} // namespace

QCoro::Task<> reportError(QString error, QString stackTrace, QString contextLabel, bool warning,
                          QHash<QString, QString> tags)
{
    ErrorReport report{std::move(error), std::move(stackTrace), std::move(contextLabel), warning, std::move(tags)};
    if (auto &sink = errorReportSinkSlot()) {
        sink(report);
    } else {
        qWarning().noquote() << "[ErrorReport]" << (report.warning ? "warning" : "error") << report.context << "-"
                             << report.error;
    }
    co_return;
}

ErrorReportSink setErrorReportSink(ErrorReportSink sink)
{
    return std::exchange(errorReportSinkSlot(), std::move(sink));
}

} // namespace tavoro
