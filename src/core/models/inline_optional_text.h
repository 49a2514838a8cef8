#pragma once

// A text that may be absent, in a QString's own 24 bytes: for the fields a catalogue's records
// mostly carry, where std::optional<QString> spends 32 (a 100k-film list has seven such fields a
// record). Absent is a text of size -1, which no QString has (nothing allocated). Reads like a const
// std::optional<QString>, as OptionalText does; present and empty stay apart from absent.

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace tavoro {

class InlineOptionalText {
public:
    InlineOptionalText() : m_text(absentText()) {}
    InlineOptionalText(std::nullopt_t) : InlineOptionalText() {}
    InlineOptionalText(const QString &text) : m_text(text) {}
    InlineOptionalText(QString &&text) : m_text(std::move(text)) {}
    // explicit, with assignments beside: a choice between this and a std::optional<QString>
    // (`c ? film.year : other`) is then a std::optional<QString>, as it was before
    explicit InlineOptionalText(const std::optional<QString> &text) : m_text(text ? *text : absentText()) {}
    explicit InlineOptionalText(std::optional<QString> &&text) : m_text(text ? std::move(*text) : absentText()) {}
    InlineOptionalText &operator=(const std::optional<QString> &text)
    {
        m_text = text ? *text : absentText();
        return *this;
    }
    InlineOptionalText &operator=(std::optional<QString> &&text)
    {
        m_text = text ? std::move(*text) : absentText();
        return *this;
    }
    InlineOptionalText &operator=(const QString &text)
    {
        m_text = text;
        return *this;
    }
    InlineOptionalText &operator=(QString &&text)
    {
        m_text = std::move(text);
        return *this;
    }
    InlineOptionalText &operator=(std::nullopt_t)
    {
        reset();
        return *this;
    }
    // literals and other texts QString is made from
    template<typename S>
        requires(std::is_constructible_v<QString, S &&> && !std::is_same_v<std::remove_cvref_t<S>, QString>
                 && !std::is_same_v<std::remove_cvref_t<S>, InlineOptionalText>
                 && !std::is_same_v<std::remove_cvref_t<S>, std::optional<QString>>
                 && !std::is_same_v<std::remove_cvref_t<S>, std::nullopt_t>)
    InlineOptionalText(S &&text) : InlineOptionalText(QString(std::forward<S>(text)))
    {
    }

    bool has_value() const { return m_text.size() >= 0; }
    explicit operator bool() const { return has_value(); }
    // an absent one reads as an empty text, never as the marker itself
    const QString &operator*() const { return has_value() ? m_text : emptyText(); }
    const QString *operator->() const { return &**this; }
    const QString &value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_text;
    }
    QString value_or(const QString &fallback) const { return has_value() ? m_text : fallback; }
    void reset() { m_text = absentText(); }
    template<typename... Args>
    const QString &emplace(Args &&...args)
    {
        m_text = QString(std::forward<Args>(args)...);
        return m_text;
    }

    std::optional<QString> toOptional() const { return has_value() ? std::optional<QString>(m_text) : std::nullopt; }
    operator std::optional<QString>() const { return toOptional(); }

    friend bool operator==(const InlineOptionalText &a, const InlineOptionalText &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_text == b.m_text);
    }
    friend bool operator==(const InlineOptionalText &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const InlineOptionalText &a, const std::optional<QString> &b)
    {
        return a.has_value() == b.has_value() && (!b || a.m_text == *b);
    }
    friend bool operator==(const InlineOptionalText &a, const QString &b) { return a.has_value() && a.m_text == b; }
    template<typename S>
        requires(std::is_constructible_v<QString, const S &> && !std::is_same_v<S, QString>
                 && !std::is_same_v<S, InlineOptionalText> && !std::is_same_v<S, std::optional<QString>>
                 && !std::is_same_v<S, std::nullopt_t>)
    friend bool operator==(const InlineOptionalText &a, const S &b)
    {
        return a.has_value() && a.m_text == QString(b);
    }

private:
    // no block (nothing to free or count) and no data; only this class reads its size
    static QString absentText() { return QString(QString::DataPointer(nullptr, nullptr, -1)); }
    static const QString &emptyText()
    {
        static const QString empty;
        return empty;
    }
    QString m_text;
};

} // namespace tavoro

Q_DECLARE_TYPEINFO(tavoro::InlineOptionalText, Q_RELOCATABLE_TYPE);
static_assert(sizeof(tavoro::InlineOptionalText) == sizeof(QString));
