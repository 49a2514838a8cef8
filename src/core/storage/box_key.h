// Keys of a key-value box: a whole number (for values added without a key) or a text.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <variant>

namespace tavoro {

class BoxKey {
public:
    BoxKey() : m_key(quint32(0)) {}
    BoxKey(quint32 number) : m_key(number) {}
    BoxKey(const QString &text) : m_key(text) {}
    BoxKey(const char *text) : m_key(QString::fromUtf8(text)) {}

    bool isNumber() const { return m_key.index() == 0; }
    bool isText() const { return m_key.index() == 1; }
    quint32 number() const { return isNumber() ? std::get<0>(m_key) : 0; }
    QString text() const { return isText() ? std::get<1>(m_key) : QString(); }
    // Text form for messages and secret names; numbers as decimal.
    QString toString() const { return isText() ? std::get<1>(m_key) : QString::number(std::get<0>(m_key)); }

    // Whole-number keys first (ascending), then text keys in UTF-16 code-unit order.
    friend bool operator<(const BoxKey &a, const BoxKey &b)
    {
        if (a.m_key.index() != b.m_key.index())
            return a.m_key.index() < b.m_key.index();
        if (a.isNumber())
            return std::get<0>(a.m_key) < std::get<0>(b.m_key);
        return std::get<1>(a.m_key) < std::get<1>(b.m_key);
    }
    friend bool operator==(const BoxKey &a, const BoxKey &b) { return a.m_key == b.m_key; }

    std::size_t hash() const
    {
        return isNumber() ? std::hash<quint32>()(std::get<0>(m_key)) : std::size_t(qHash(std::get<1>(m_key)));
    }

private:
    std::variant<quint32, QString> m_key;
};

struct BoxKeyHash {
    std::size_t operator()(const BoxKey &key) const { return key.hash(); }
};

} // namespace tavoro
