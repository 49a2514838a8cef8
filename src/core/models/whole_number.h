#pragma once

// Whole numbers from outside and stored doubles. Casting NaN, an infinity or a double outside
// an integer's range to that integer is undefined, so every such number is converted here;
// one that does not fit reads as none and the caller applies the field's default.

#include <QJsonValue>
#include <QVariant>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace tavoro {

// The number truncated toward zero when the result fits Int; none for NaN, infinities and
// numbers out of range.
template<std::signed_integral Int = qint64>
inline std::optional<Int> truncatedWholeNumber(double d)
{
    // 2^(bits-1) is exact as a double: the range is [-limit, limit).
    constexpr double limit = -static_cast<double>(std::numeric_limits<Int>::min());
    const double t = std::trunc(d);
    if (!(t >= -limit && t < limit))
        return std::nullopt;
    return static_cast<Int>(t);
}

// The number when it is whole and fits Int; none for a fraction, NaN, infinities and numbers
// out of range.
template<std::signed_integral Int = qint64>
inline std::optional<Int> exactWholeNumber(double d)
{
    if (d != std::trunc(d))
        return std::nullopt;
    return truncatedWholeNumber<Int>(d);
}

namespace wholenumber {

// JSON integers arrive as qint64 and are taken as sent, not rounded through a double.
inline std::optional<qint64> jsonInteger(const QJsonValue &v)
{
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong)
        return var.toLongLong();
    return std::nullopt;
}

template<std::signed_integral Int>
std::optional<Int> fitted(std::optional<qint64> n)
{
    if (n && std::in_range<Int>(*n))
        return static_cast<Int>(*n);
    return std::nullopt;
}

template<std::signed_integral Int>
std::optional<Int> fromJson(const QJsonValue &v, std::optional<Int> (*fromDouble)(double))
{
    if (!v.isDouble())
        return std::nullopt;
    if (const auto n = jsonInteger(v))
        return fitted<Int>(n);
    return fromDouble(v.toDouble());
}

}  // namespace wholenumber

// A JSON number truncated toward zero when it fits Int; none for other kinds and out of range.
template<std::signed_integral Int = qint64>
std::optional<Int> jsonTruncatedWholeNumber(const QJsonValue &v)
{
    return wholenumber::fromJson<Int>(v, &truncatedWholeNumber<Int>);
}

// A JSON number that is whole and fits Int; none for other kinds, fractions and out of range.
template<std::signed_integral Int = qint64>
std::optional<Int> jsonExactWholeNumber(const QJsonValue &v)
{
    return wholenumber::fromJson<Int>(v, &exactWholeNumber<Int>);
}

}  // namespace tavoro
