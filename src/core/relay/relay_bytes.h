// Byte helpers shared by the relay's readers and writers: unsigned access to QByteArray and the
// errors the binary readers raise.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <stdexcept>

namespace tavoro::relay {

// A malformed element or block: the input is not what its framing says.
class RelayFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read outside the bytes at hand; the readers never read past a buffer.
class RelayRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

inline QByteArray zeroBytes(qsizetype n)
{
    return QByteArray(n, '\0');
}

inline std::uint8_t byteAt(const QByteArray &b, qsizetype i)
{
    return static_cast<std::uint8_t>(b.constData()[i]);
}

inline std::uint8_t checkedByteAt(const QByteArray &b, qsizetype i)
{
    if (i < 0 || i >= b.size())
        throw RelayRangeError("read past the end of the bytes");
    return byteAt(b, i);
}

// Arithmetic on values read from a file: wraps instead of overflowing, since a damaged file
// must give a wrong number, never undefined behaviour.
inline std::int64_t wrapMul(std::int64_t a, std::int64_t b)
{
    return std::int64_t(std::uint64_t(a) * std::uint64_t(b));
}
inline std::int64_t wrapAdd(std::int64_t a, std::int64_t b)
{
    return std::int64_t(std::uint64_t(a) + std::uint64_t(b));
}

} // namespace tavoro::relay
