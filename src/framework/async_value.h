// The value of an asynchronous cell: loading, data or error. A reload keeps the last data
// (isLoading() and hasValue() both true) so views can keep showing it.
#pragma once

#include <QString>

#include <concepts>
#include <type_traits>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavoro::fw {

namespace detail {
// Whether a cell value can be compared to skip no-op changes. Looks inside containers, optionals
// and pairs, whose == exists on paper even when their elements have none.
template<typename V>
constexpr bool cellComparable()
{
    if constexpr (!requires(const V &a, const V &b) {
                      { a == b } -> std::convertible_to<bool>;
                  })
        return false;
    else if constexpr (requires { typename V::first_type; typename V::second_type; })
        return cellComparable<std::remove_cv_t<typename V::first_type>>() && cellComparable<typename V::second_type>();
    else if constexpr (requires { typename V::value_type; }) {
        if constexpr (std::is_same_v<typename V::value_type, V>)
            return true;
        else
            return cellComparable<std::remove_cv_t<typename V::value_type>>();
    } else
        return true;
}
template<typename V>
inline constexpr bool kCellComparable = cellComparable<V>();
} // namespace detail

template<typename T>
class AsyncValue {
public:
    using ValueType = T;

    AsyncValue() = default; // loading, no previous value

    static AsyncValue loading() { return {}; }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_value.emplace(std::move(value));
        v.m_loading = false;
        return v;
    }
    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue v;
        v.m_error = std::move(error);
        v.m_loading = false;
        return v;
    }

    // Same value and error, marked as loading again.
    AsyncValue asLoading() const &
    {
        AsyncValue v = *this;
        v.m_loading = true;
        return v;
    }
    // Error keeping the previous data, as a failed reload.
    AsyncValue withError(std::exception_ptr error) const &
    {
        AsyncValue v = *this;
        v.m_error = std::move(error);
        v.m_loading = false;
        return v;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }
    // Data of the last success (also while reloading or after a failed reload).
    const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    const T &value() const
    {
        if (m_error && !m_value)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("AsyncValue has no value yet");
        return *m_value;
    }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const std::exception_ptr &error() const { return m_error; }
    // what() of the error, or an empty text.
    QString errorMessage() const
    {
        if (!m_error)
            return {};
        try {
            std::rethrow_exception(m_error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("unknown error");
        }
    }

    // Picks the branch for the current state: loading wins while no data or error is known.
    template<typename OnData, typename OnLoading, typename OnError>
    decltype(auto) when(OnData &&onData, OnLoading &&onLoading, OnError &&onError) const
    {
        if (m_loading && !m_value && !m_error)
            return onLoading();
        if (m_error)
            return onError(m_error);
        return onData(*m_value);
    }

    friend bool operator==(const AsyncValue &a, const AsyncValue &b)
    {
        if (a.m_loading != b.m_loading || a.m_error != b.m_error || a.m_value.has_value() != b.m_value.has_value())
            return false;
        if constexpr (detail::kCellComparable<T>)
            return !a.m_value || *a.m_value == *b.m_value;
        else
            return !a.m_value; // values without == always count as changed
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_loading{true};
};

} // namespace tavoro::fw
