// Crash reports that survive the crash: fatal signals and uncaught exceptions leave a report
// in the spool folder of the app's data, the next start turns raw signal dumps into scrubbed
// events, and the sender delivers them. Explicit error reports join the same spool.
#pragma once

#include "crash_event.h"

#include <QString>
#include <QStringList>

namespace tavoro {

class CrashSpool {
public:
    static constexpr int kMaxReports = 20;
    static constexpr const char *kFolderName = "crash_reports";

    explicit CrashSpool(QString folder) : m_folder(std::move(folder)) {}
    const QString &folder() const { return m_folder; }

    // Installs the fatal-signal and terminate handlers that write into this folder. Once per
    // process; the handlers stay for its whole life.
    void installHandlers() const;

    // Passes the event through the send filter and stores it; false when it was dropped or
    // could not be written.
    bool store(const CrashEvent &event) const;
    // Turns signal dumps left by a crashed run into stored events; returns how many.
    int convertSignalDumps() const;
    // Stored event files, oldest first; beyond kMaxReports the oldest are deleted.
    QStringList pendingReports() const;

private:
    bool write(const std::optional<CrashEvent> &filtered) const;

    QString m_folder;
};

// The event of one raw dump written by the signal handler (exposed for tests).
CrashEvent crashEventFromSignalDump(const QByteArray &dump);
// Frames from backtrace_symbols lines, most recent first as they come; returned oldest first.
QList<CrashFrame> framesFromBacktraceSymbols(const QList<QByteArray> &lines);

} // namespace tavoro
