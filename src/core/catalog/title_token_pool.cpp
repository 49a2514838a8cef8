/*
 * Turns texts into numbers by open addressing over a slot table whose size stays a power of two,
 * so a mask replaces a modulo. Interning hashes the text and probes for it. On a miss the text is
 * copied into a chunk, or kept by reference, and its position in the view list becomes its number.
 * The probe also yields the free slot that the insertion then fills, so nothing may touch the
 * table between those two steps.
 */
#include "title_token_pool.h"

#include <cstring>

namespace tavoro {

namespace {

constexpr qsizetype kTokenPoolChunkChars = 1 << 16;

// Tokens are a few characters long: four at a time through a multiply and a shift, then mixed
// so that the low bits, which pick the slot, depend on every character.
quint32 tokenPoolHash(QStringView text)
{
    const char *bytes = reinterpret_cast<const char *>(text.utf16());
    size_t left = size_t(text.size()) * sizeof(char16_t);
    // The byte length goes into the seed because the tail below is padded with zeros: without it,
    // a short text and the same text followed by U+0000 would hash alike.
    quint64 h = 0x9E3779B97F4A7C15ull ^ left;
    while (left >= 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        bytes += 8;
        left -= 8;
    }
    if (left > 0) {
        quint64 word = 0;
        std::memcpy(&word, bytes, left);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    h *= 0x94D049BB133111EBull;
    h ^= h >> 32;
    return quint32(h);
}

bool tokenPoolSameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0;
}

}  // namespace

TitleTokenPool::TitleTokenPool()
{
    m_views.emplace_back();
    m_slots.assign(1024, 0);
}

QStringView TitleTokenPool::store(QStringView text)
{
    const qsizetype n = text.size();
    // A text that does not fit leaves the rest of the current chunk unused. Chunks are never
    // resized, so views handed out earlier stay valid.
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

void TitleTokenPool::reserve(qsizetype texts)
{
    m_views.reserve(size_t(texts));
    size_t slotCount = m_slots.size();
    // For 3000 texts the 1024 slots double to 8192, the first size not below 6000.
    while (slotCount < size_t(texts) * 2)
        slotCount *= 2;
    if (slotCount != m_slots.size())
        rehash(slotCount);
}

void TitleTokenPool::rehash(size_t slotCount)
{
    std::vector<quint64> table(slotCount, 0);
    const size_t mask = table.size() - 1;
    for (const quint64 slot : m_slots) {
        if (!slot)
            continue;
        // The hash kept in the slot's high half gives the new place, so no text is read again.
        size_t at = size_t(slot >> 32) & mask;
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
}

// Ends at the match or at the first free slot, which `at` then names; it terminates because growth
// keeps free slots in the table.
quint32 TitleTokenPool::find(QStringView text, quint32 hash, size_t &at) const
{
    const size_t mask = m_slots.size() - 1;
    at = hash & mask;
    while (const quint64 slot = m_slots[at]) {
        const auto id = quint32(slot);
        if (quint32(slot >> 32) == hash && tokenPoolSameText(m_views[id], text))
            return id;
        at = (at + 1) & mask;
    }
    return kEmpty;
}

quint32 TitleTokenPool::add(QStringView stored, quint32 hash, size_t at)
{
    const auto id = quint32(m_views.size());
    m_views.push_back(stored);
    // Written before any growth, since rehashing carries over only what the slots hold.
    m_slots[at] = (quint64(hash) << 32) | id;
    // keep the table at most half full
    if (m_views.size() * 2 > m_slots.size())
        rehash(m_slots.size() * 2);
    return id;
}

quint32 TitleTokenPool::intern(QStringView text)
{
    return internAs(text, true);
}

quint32 TitleTokenPool::internLasting(QStringView text)
{
    return internAs(text, false);
}

quint32 TitleTokenPool::hashOf(QStringView text)
{
    return text.isEmpty() ? 0 : tokenPoolHash(text);
}

quint32 TitleTokenPool::prefetch(quint32 hash, int step) const
{
    const quint64 *slot = &m_slots[hash & (m_slots.size() - 1)];
    if (step == 0) {
        __builtin_prefetch(slot);
        return kEmpty;
    }
    // the first slot names the text unless an earlier text took it
    if (quint32(*slot >> 32) != hash)
        return kEmpty;
    const auto id = quint32(*slot);
    if (step == 1)
        __builtin_prefetch(&m_views[id]);
    else
        __builtin_prefetch(m_views[id].utf16());
    return id;
}

quint32 TitleTokenPool::internAs(QStringView text, bool copy)
{
    if (text.isEmpty())
        return kEmpty;
    const quint32 hash = tokenPoolHash(text);
    size_t at = 0;
    if (const quint32 id = find(text, hash, at))
        return id;
    // Only a miss stores anything, so repeats take no chunk space.
    return add(copy ? store(text) : text, hash, at);
}

}  // namespace tavoro
