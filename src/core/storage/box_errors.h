// Failures of the key-value store, by who is at fault: the store's own format or misuse,
// an undecodable value inside a sound frame, or the file system.
#pragma once

#include <QString>

#include <stdexcept>

namespace tavoro {

// Unknown key kind, type byte or record type; a box used while not open; a record stored twice.
class BoxError : public std::runtime_error {
public:
    explicit BoxError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A value that cannot be decoded: invalid UTF-8, bytes that run out, a record its adapter rejects.
class BoxDecodeError : public std::runtime_error {
public:
    explicit BoxDecodeError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A value nested deeper than the format allows, which only a writer other than ours makes; the
// frame is sound otherwise, so a reader can pass over it to the next one.
class BoxTooDeepError : public BoxDecodeError {
public:
    using BoxDecodeError::BoxDecodeError;
};

// A failing file-system call; errorCode is the errno value.
class BoxIoError : public std::runtime_error {
public:
    BoxIoError(const QString &message, int errorCode)
        : std::runtime_error(message.toStdString()), m_errorCode(errorCode)
    {
    }
    int errorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// Another process holds the box's lock: it is open elsewhere, not damaged.
class BoxLockedError : public BoxIoError {
public:
    using BoxIoError::BoxIoError;
};

} // namespace tavoro
