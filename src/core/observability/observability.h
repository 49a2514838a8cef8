// Start-up of crash reporting and the diagnostics log: the crash handlers with their spool,
// debug output routed (scrubbed) into the in-app log, explicit error reports stored and sent,
// and the delivery of reports left by earlier runs.
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace tavoro {

class CrashSpool;

struct ObservabilityOptions {
    QString spoolFolder;     // <app data>/crash_reports
    QString dsn;             // empty: reports stay in the spool
    QString clientVersion;
};

// Once, before anything else of the start-up.
void initObservability(const ObservabilityOptions &options);
// Every Qt message goes, scrubbed, to the in-app log and then to the previous handler.
void captureDebugPrintToAppLog();
// Converts dumps of a crashed run and sends pending reports (when a DSN was given).
QCoro::Task<int> deliverPendingCrashReports();
const CrashSpool *crashSpool();

} // namespace tavoro
