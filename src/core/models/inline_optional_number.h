#pragma once

// A number that may be absent, in the number's own 8 bytes: std::optional<qint64> or <double>
// spends 16 (a 100k-film list has two such fields a record). Absent is one bit pattern that no
// value of the record takes: the lowest qint64 (ids are positive), and for a double a NaN whose
// payload no parse or arithmetic makes. Reads like a const std::optional of the number.

#include <QTypeInfo>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavoro {

template<typename T>
    requires(std::is_same_v<T, qint64> || std::is_same_v<T, double>)
class InlineOptionalNumber {
public:
    InlineOptionalNumber() = default;
    InlineOptionalNumber(std::nullopt_t) {}
    InlineOptionalNumber(T value) : m_bits(bitsOf(value)) {}
    // explicit, with an assignment beside: a choice between this and a std::optional
    // (`c ? other : film.rating`) is then a std::optional, as it was before
    explicit InlineOptionalNumber(const std::optional<T> &value) : m_bits(value ? bitsOf(*value) : kAbsent) {}
    InlineOptionalNumber &operator=(std::nullopt_t)
    {
        reset();
        return *this;
    }
    InlineOptionalNumber &operator=(T value)
    {
        m_bits = bitsOf(value);
        return *this;
    }
    InlineOptionalNumber &operator=(const std::optional<T> &value)
    {
        m_bits = value ? bitsOf(*value) : kAbsent;
        return *this;
    }

    bool has_value() const { return m_bits != kAbsent; }
    explicit operator bool() const { return has_value(); }
    // an absent one reads as zero, never as the marker itself
    T operator*() const { return has_value() ? std::bit_cast<T>(m_bits) : T{}; }
    T value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return std::bit_cast<T>(m_bits);
    }
    T value_or(T fallback) const { return has_value() ? std::bit_cast<T>(m_bits) : fallback; }
    void reset() { m_bits = kAbsent; }
    T emplace(T value)
    {
        m_bits = bitsOf(value);
        return value;
    }

    std::optional<T> toOptional() const { return has_value() ? std::optional<T>(std::bit_cast<T>(m_bits)) : std::nullopt; }
    operator std::optional<T>() const { return toOptional(); }

    // as std::optional compares: absent equals absent, values by their number (0.0 == -0.0)
    friend bool operator==(const InlineOptionalNumber &a, const InlineOptionalNumber &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const InlineOptionalNumber &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const InlineOptionalNumber &a, const std::optional<T> &b)
    {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    friend bool operator==(const InlineOptionalNumber &a, T b) { return a.has_value() && *a == b; }

private:
    using Bits = std::uint64_t;
    // a signalling NaN with a payload: parsing and arithmetic give the quiet NaN 0x7ff8'0000'0000'0000
    static constexpr Bits kAbsent = std::is_same_v<T, double> ? Bits{0x7ff4'a5e0'0000'0001}
                                                              : std::bit_cast<Bits>(std::numeric_limits<qint64>::min());
    // the one value with the marker's bits (never read from a record) is kept as the nearest
    // value that is not: the lowest qint64 plus one, or the quiet NaN
    static Bits bitsOf(T value)
    {
        const Bits bits = std::bit_cast<Bits>(value);
        if (bits != kAbsent) [[likely]]
            return bits;
        if constexpr (std::is_same_v<T, double>)
            return std::bit_cast<Bits>(std::numeric_limits<double>::quiet_NaN());
        else
            return bits + 1;
    }

    Bits m_bits{kAbsent};
};

using InlineOptionalId = InlineOptionalNumber<qint64>;
using InlineOptionalDecimal = InlineOptionalNumber<double>;

} // namespace tavoro

Q_DECLARE_TYPEINFO(tavoro::InlineOptionalId, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tavoro::InlineOptionalDecimal, Q_RELOCATABLE_TYPE);
static_assert(sizeof(tavoro::InlineOptionalId) == 8 && sizeof(tavoro::InlineOptionalDecimal) == 8);
