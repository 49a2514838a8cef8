// The in-app log: the last three minutes of diagnostic lines (at most 4,000, each at most 4,000
// characters) for support reports. Lines are scrubbed as they arrive, so nothing secret is ever
// held; age is measured on the monotonic clock. Safe from any thread.
#pragma once

#include "framework/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <deque>
#include <mutex>

namespace tavoro {

struct AppLogEntry {
    QDateTime time;  // local time the line was added
    QString message; // scrubbed, at most kMaxChars plus "..."
};

class AppLogBuffer {
public:
    static constexpr fw::Millis kRetention{180'000};
    static constexpr int kMaxEntries = 4000;
    static constexpr int kMaxChars = 4000;

    explicit AppLogBuffer(fw::Clock *clock = nullptr) : m_clock(clock) {}

    void add(const QString &message);
    // Oldest first; lines older than the retention window are dropped first.
    QList<AppLogEntry> recent();
    void clear();

private:
    struct Line {
        fw::Millis at;
        AppLogEntry entry;
    };
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }
    void prune(fw::Millis now);

    fw::Clock *m_clock;
    std::mutex m_mutex;
    std::deque<Line> m_lines;
};

// The process-wide buffer.
AppLogBuffer &appLogBuffer();

// Prints the (scrubbed) message to the console and adds it to the in-app log.
void logToConsoleAndAppLog(const QString &message);

} // namespace tavoro
