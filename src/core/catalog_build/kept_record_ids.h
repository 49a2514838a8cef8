#pragma once

// The ids of the records a build keeps so far: a bit per id for the ids up to a bound that
// grows with the expected count (providers number their records from 1 up), an open table for
// any other. Id 0 (none) is never added.

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace tavoro {

class KeptRecordIds {
public:
    explicit KeptRecordIds(qsizetype expected);

    // True when the id was not there yet.
    bool add(qint64 id)
    {
        // a provider's ids are dense: a bit each stays in the cache where a table slot did not
        if (id > 0 && quint64(id) < m_bitLimit) {
            const size_t word = size_t(id) >> 6;
            if (word >= m_bits.size())
                m_bits.resize(std::max(word + 1, std::min(m_bits.size() * 2, m_bitWords)), 0);
            const quint64 bit = quint64(1) << (id & 63);
            if (m_bits[word] & bit)
                return false;
            m_bits[word] |= bit;
            return true;
        }
        return addToTable(id);
    }

private:
    bool addToTable(qint64 id);
    size_t slotOf(qint64 id) const;
    void grow();

    // ids in [1, m_bitLimit) have a bit; the bits grow as larger ids come
    quint64 m_bitLimit{0};
    size_t m_bitWords{0};
    std::vector<quint64> m_bits;
    std::vector<qint64> m_slots;
    size_t m_count{0};
};

}  // namespace tavoro
