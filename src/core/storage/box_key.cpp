/*
 * Holds a key as either a number or a text in one variant, and derives ordering, equality and hash
 * from that variant so that they agree with each other.
 */
#include "box_key.h"

namespace tavoro {

BoxKey::BoxKey() : m_key(quint32(0)) {}
BoxKey::BoxKey(quint32 number) : m_key(number) {}
BoxKey::BoxKey(const QString &text) : m_key(text) {}
BoxKey::BoxKey(const char *text) : m_key(QString::fromUtf8(text)) {}
BoxKey::BoxKey(const BoxKey &other) = default;
BoxKey::BoxKey(BoxKey &&other) noexcept = default;
BoxKey &BoxKey::operator=(const BoxKey &other) = default;
BoxKey &BoxKey::operator=(BoxKey &&other) noexcept = default;
BoxKey::~BoxKey() = default;

quint32 BoxKey::number() const
{
    // A text key also gives 0 here, the same as the real key 0, so check isNumber() before relying
    // on the result.
    return isNumber() ? std::get<0>(m_key) : 0;
}

QString BoxKey::text() const
{
    return isText() ? std::get<1>(m_key) : QString();
}

QString BoxKey::toString() const
{
    // Number 7 and text "7" both give "7" here, although they compare as different keys.
    return isText() ? std::get<1>(m_key) : QString::number(std::get<0>(m_key));
}

bool operator<(const BoxKey &a, const BoxKey &b)
{
    // The kind decides first, so number 900 sorts before text "1".
    if (a.m_key.index() != b.m_key.index())
        return a.m_key.index() < b.m_key.index();
    if (a.isNumber())
        return std::get<0>(a.m_key) < std::get<0>(b.m_key);
    return std::get<1>(a.m_key) < std::get<1>(b.m_key);
}

bool operator==(const BoxKey &a, const BoxKey &b)
{
    return a.m_key == b.m_key;
}

std::size_t BoxKey::hash() const
{
    return isNumber() ? std::hash<quint32>()(std::get<0>(m_key)) : std::size_t(qHash(std::get<1>(m_key)));
}

} // namespace tavoro
