// Failures of the Xtream layer beyond the HTTP ones: an account paused by the panel's rate
// limit, and an answer larger than its cap.
#pragma once

#include <QDateTime>
#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

namespace tavoro {

// UTC ISO 8601 with milliseconds ("2026-07-15T20:00:15.000Z").
QString xtreamIsoUtc(const QDateTime &time);

// A body that is not valid JSON (or a list that is cut short or followed by other data).
class XtreamJsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XtreamRateLimitedException : public std::exception {
public:
    explicit XtreamRateLimitedException(QDateTime until);
    const QDateTime &until() const { return m_until; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QDateTime m_until;
    std::string m_what;
};

class XtreamResponseTooLargeException : public std::exception {
public:
    // A cap on the characters of a text answer, or on the bytes of any answer (after the
    // transfer's own compression is undone).
    enum class Unit { characters, bytes };
    explicit XtreamResponseTooLargeException(qint64 cap, Unit unit = Unit::characters);
    qint64 cap() const { return m_cap; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    qint64 m_cap;
    std::string m_what;
};

} // namespace tavoro
