/*
 * Keeps recent log lines in a queue bounded by count and age, with the mutex guarding every access
 * to it. Both adding and reading prune old lines, so a quiet period leaves none to be returned.
 */
#include "app_log_buffer.h"

#include "framework/scrubber.h"

#include <cstdio>

namespace tavoro {

void AppLogBuffer::add(const QString &message)
{
    // Scrubbing comes before the cut, so the scrubber sees the whole text and not a truncated
    // piece.
    QString text = fw::scrubSensitiveText(message);
    if (text.size() > kMaxChars)
        text = text.left(kMaxChars) + QStringLiteral("...");
    const fw::Millis now = clock().monotonic();
    std::lock_guard lock(m_mutex);
    m_lines.push_back({now, {QDateTime::currentDateTime(), std::move(text)}});
    while (m_lines.size() > size_t(kMaxEntries))
        m_lines.pop_front();
    prune(now);
}

QList<AppLogEntry> AppLogBuffer::recent()
{
    const fw::Millis now = clock().monotonic();
    std::lock_guard lock(m_mutex);
    prune(now);
    QList<AppLogEntry> out;
    out.reserve(qsizetype(m_lines.size()));
    for (const Line &line : m_lines)
        out.append(line.entry);
    return out;
}

void AppLogBuffer::clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

// The caller must hold m_mutex, which is not recursive. A line exactly kRetention old stays.
void AppLogBuffer::prune(fw::Millis now)
{
    while (!m_lines.empty() && m_lines.front().at < now - kRetention)
        m_lines.pop_front();
}

AppLogBuffer &appLogBuffer()
{
    static AppLogBuffer buffer;
    return buffer;
}

void logToConsoleAndAppLog(const QString &message)
{
    const QString text = fw::scrubSensitiveText(message);
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    appLogBuffer().add(text);
}

} // namespace tavoro
