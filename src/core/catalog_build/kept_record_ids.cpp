#include "kept_record_ids.h"

namespace tavoro {

namespace {

// Bits per expected record (a provider's ids run a little past its count: removed records,
// other kinds numbered alongside), and at least this many ids whatever the count.
constexpr quint64 kKeptIdBitsPerRecord = 64;
constexpr quint64 kKeptIdLeastBits = quint64(1) << 20;

}  // namespace

KeptRecordIds::KeptRecordIds(qsizetype expected)
    : m_bitLimit(quint64(std::max<qsizetype>(expected, 0)) * kKeptIdBitsPerRecord + kKeptIdLeastBits)
    , m_bitWords(size_t((m_bitLimit + 63) / 64))
    , m_slots(64, 0)
{
}

bool KeptRecordIds::addToTable(qint64 id)
{
    size_t at = slotOf(id);
    while (const qint64 there = m_slots[at]) {
        if (there == id)
            return false;
        at = (at + 1) & (m_slots.size() - 1);
    }
    m_slots[at] = id;
    // at most half full
    if (++m_count * 2 > m_slots.size())
        grow();
    return true;
}

size_t KeptRecordIds::slotOf(qint64 id) const
{
    return size_t((quint64(id) * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
}

void KeptRecordIds::grow()
{
    std::vector<qint64> old(m_slots.size() * 2, 0);
    old.swap(m_slots);
    for (const qint64 id : old) {
        if (!id)
            continue;
        size_t at = slotOf(id);
        while (m_slots[at])
            at = (at + 1) & (m_slots.size() - 1);
        m_slots[at] = id;
    }
}

}  // namespace tavoro
