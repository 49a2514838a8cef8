// Keys of a key-value box: a whole number (for values added without a key) or a text.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <variant>

namespace tavoro {

// Defined in box_key.cpp: inline, every file that includes this header compiled the variant's
// construction, comparison and destruction again.
class BoxKey {
public:
    BoxKey();
    BoxKey(quint32 number);
    BoxKey(const QString &text);
    BoxKey(const char *text);
    BoxKey(const BoxKey &other);
    BoxKey(BoxKey &&other) noexcept;
    BoxKey &operator=(const BoxKey &other);
    BoxKey &operator=(BoxKey &&other) noexcept;
    ~BoxKey();

    bool isNumber() const { return m_key.index() == 0; }
    bool isText() const { return m_key.index() == 1; }
    quint32 number() const;
    QString text() const;
    // Text form for messages and secret names; numbers as decimal.
    QString toString() const;

    // Whole-number keys first (ascending), then text keys in UTF-16 code-unit order.
    friend bool operator<(const BoxKey &a, const BoxKey &b);
    friend bool operator==(const BoxKey &a, const BoxKey &b);

    std::size_t hash() const;

private:
    std::variant<quint32, QString> m_key;
};

struct BoxKeyHash {
    std::size_t operator()(const BoxKey &key) const { return key.hash(); }
};

} // namespace tavoro
