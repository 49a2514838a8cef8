#include "title_token_pool.h"

#include <QHashFunctions>

#include <cstring>

namespace tavoro {

namespace {

constexpr qsizetype kTokenPoolChunkChars = 1 << 16;

}  // namespace

TitleTokenPool::TitleTokenPool()
{
    m_views.emplace_back();
    m_hashes.push_back(0);
    m_slots.assign(1024, 0);
}

QStringView TitleTokenPool::store(QStringView text)
{
    const qsizetype n = text.size();
    if (n > m_freeLeft) {
        const qsizetype chunk = std::max(n, kTokenPoolChunkChars);
        m_chunks.push_back(std::make_unique<char16_t[]>(size_t(chunk)));
        m_free = m_chunks.back().get();
        m_freeLeft = chunk;
    }
    char16_t *at = m_free;
    std::memcpy(at, text.utf16(), size_t(n) * sizeof(char16_t));
    m_free += n;
    m_freeLeft -= n;
    return QStringView(at, n);
}

void TitleTokenPool::grow()
{
    std::vector<quint32> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (quint32 id = 1; id < m_views.size(); ++id) {
        size_t at = m_hashes[id] & mask;
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = id;
    }
    m_slots = std::move(table);
}

quint32 TitleTokenPool::intern(QStringView text)
{
    if (text.isEmpty())
        return kEmpty;
    const size_t hash = qHash(text);
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (const quint32 id = m_slots[at]) {
        if (m_hashes[id] == hash && m_views[id] == text)
            return id;
        at = (at + 1) & mask;
    }
    const auto id = quint32(m_views.size());
    m_views.push_back(store(text));
    m_hashes.push_back(hash);
    m_slots[at] = id;
    // keep the table at most half full
    if (m_views.size() * 2 > m_slots.size())
        grow();
    return id;
}

}  // namespace tavoro
