#pragma once

// A text that may be absent, held in one pointer: for the fields a catalogue's records seldom
// carry, where std::optional<QString> spends 32 bytes on each absent one (a 100k-film list has
// seven such fields a record). Reads like a const std::optional<QString>; present and empty stay
// apart from absent.

#include <QSharedData>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace tavoro {

class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}
    OptionalText(const QString &text) : m_node(new Node(text)) {}
    OptionalText(QString &&text) : m_node(new Node(std::move(text))) {}
    OptionalText(const std::optional<QString> &text)
    {
        if (text)
            m_node = new Node(*text);
    }
    OptionalText(std::optional<QString> &&text)
    {
        if (text)
            m_node = new Node(std::move(*text));
    }
    // literals and other texts QString is made from
    template<typename S>
        requires(std::is_constructible_v<QString, S &&> && !std::is_same_v<std::remove_cvref_t<S>, QString>
                 && !std::is_same_v<std::remove_cvref_t<S>, OptionalText>
                 && !std::is_same_v<std::remove_cvref_t<S>, std::optional<QString>>
                 && !std::is_same_v<std::remove_cvref_t<S>, std::nullopt_t>)
    OptionalText(S &&text) : OptionalText(QString(std::forward<S>(text)))
    {
    }

    bool has_value() const { return m_node.data() != nullptr; }
    explicit operator bool() const { return has_value(); }
    const QString &operator*() const { return m_node->text; }
    const QString *operator->() const { return &m_node->text; }
    const QString &value() const
    {
        if (!m_node)
            throw std::bad_optional_access();
        return m_node->text;
    }
    QString value_or(const QString &fallback) const { return m_node ? m_node->text : fallback; }
    void reset() { m_node.reset(); }
    template<typename... Args>
    const QString &emplace(Args &&...args)
    {
        m_node = new Node(QString(std::forward<Args>(args)...));
        return m_node->text;
    }

    std::optional<QString> toOptional() const
    {
        return m_node ? std::optional<QString>(m_node->text) : std::nullopt;
    }
    operator std::optional<QString>() const { return toOptional(); }

    friend bool operator==(const OptionalText &a, const OptionalText &b)
    {
        if (a.m_node == b.m_node)
            return true;
        return a.m_node && b.m_node && a.m_node->text == b.m_node->text;
    }
    friend bool operator==(const OptionalText &a, std::nullopt_t) { return !a.m_node; }
    friend bool operator==(const OptionalText &a, const std::optional<QString> &b)
    {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    friend bool operator==(const OptionalText &a, const QString &b) { return a.m_node && a.m_node->text == b; }
    template<typename S>
        requires(std::is_constructible_v<QString, const S &> && !std::is_same_v<S, QString>
                 && !std::is_same_v<S, OptionalText> && !std::is_same_v<S, std::optional<QString>>
                 && !std::is_same_v<S, std::nullopt_t>)
    friend bool operator==(const OptionalText &a, const S &b)
    {
        return a.m_node && a.m_node->text == QString(b);
    }

private:
    // shared by copies and never changed: a new value gets a new node
    struct Node : QSharedData {
        explicit Node(QString t) : text(std::move(t)) {}
        QString text;
    };
    QExplicitlySharedDataPointer<Node> m_node;
};

} // namespace tavoro

Q_DECLARE_TYPEINFO(tavoro::OptionalText, Q_RELOCATABLE_TYPE);
static_assert(sizeof(tavoro::OptionalText) == sizeof(void *));
