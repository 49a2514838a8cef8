/*
 * Builds word, exact-key and middle-part lookups over a fixed list of keys. The constructor
 * numbers the words of each key in an open-addressing table and collects key and middle hashes,
 * then a second pass lays out the word postings from the counts of the first. Nothing changes
 * afterwards, which matters because the word slots point into the key strings. wordId and
 * forEachEqualKey compare the real text after the hash, so a collision there costs time but gives
 * no wrong hit.
 */
#include "title_key_table.h"

#include <QSet>

#include <algorithm>

namespace tavoro {

// Word slots are picked by the low bits of a hash and HashPostings buckets by the high ones, and
// the bare polyHash of a short word leaves the high bits empty. Each step is reversible, so
// different inputs keep different results.
quint64 TitleKeyTable::mix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// Must stay the same recurrence as in forEachToken and in the rolling update of
// forEachContainmentCandidate, or build and lookup hashes stop matching. Overflow wraps modulo
// 2^64, which the rolling subtraction relies on.
quint64 TitleKeyTable::polyHash(QStringView text)
{
    quint64 h = 0;
    for (QChar c : text)
        h = h * kPolyBase + c.unicode();
    return h;
}

void TitleKeyTable::distinctWords(QStringView text, std::vector<QStringView> &out)
{
    out.clear();
    // titles have a handful of words; a set only pays for long texts
    QSet<QStringView> seen;
    forEachToken(text, [&](QStringView word, quint64) {
        if (out.size() < 16) {
            if (std::find(out.begin(), out.end(), word) != out.end())
                return;
            // The 16th distinct word switches to the set, which must then know the 15 earlier
            // words and this one.
            if (out.size() == 15)
                seen = QSet<QStringView>(out.begin(), out.end()) << word;
        } else {
            if (seen.contains(word))
                return;
            seen.insert(word);
        }
        out.push_back(word);
    });
}

int TitleKeyTable::wordId(QStringView word) const
{
    const quint64 h = mix(polyHash(word));
    const size_t mask = m_wordSlots.size() - 1;
    // Ends because growth keeps at least half of the slots empty.
    for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
        const WordSlot &slot = m_wordSlots[i];
        if (slot.id < 0)
            return -1;
        if (slot.hash == h && QStringView(slot.text, slot.length) == word)
            return slot.id;
    }
}

int TitleKeyTable::findOrAddWord(QStringView word, quint64 hash)
{
    const size_t mask = m_wordSlots.size() - 1;
    size_t i = size_t(hash) & mask;
    for (;; i = (i + 1) & mask) {
        const WordSlot &slot = m_wordSlots[i];
        if (slot.id < 0)
            break;
        if (slot.hash == hash && QStringView(slot.text, slot.length) == word)
            return slot.id;
    }
    const int id = m_wordTotal++;
    m_wordSlots[i] = WordSlot{hash, word.data(), id, int(word.size())};
    // With 64 slots, the 33rd word makes the table grow to 128.
    if (size_t(m_wordTotal) * 2 > m_wordSlots.size())
        growWordSlots();
    return id;
}

void TitleKeyTable::growWordSlots()
{
    // The constructor's first call turns the empty table into 64 slots; doubling keeps the size a
    // power of two, as the masks need.
    std::vector<WordSlot> grown(std::max<size_t>(64, m_wordSlots.size() * 2));
    const size_t mask = grown.size() - 1;
    for (const WordSlot &slot : m_wordSlots) {
        if (slot.id < 0)
            continue;
        size_t i = size_t(slot.hash) & mask;
        while (grown[i].id >= 0)
            i = (i + 1) & mask;
        grown[i] = slot;
    }
    m_wordSlots = std::move(grown);
}

void TitleKeyTable::HashPostings::build(std::vector<std::pair<quint64, int>> items)
{
    // At least one bit, since shifting a 64-bit hash by 64 is undefined. Five items give 3 bits, 8
    // buckets and a shift of 61.
    int bits = 1;
    while ((size_t(1) << bits) < items.size())
        ++bits;
    m_shift = 64 - bits;
    const size_t buckets = size_t(1) << bits;
    m_starts.assign(buckets + 1, 0);
    for (const auto &item : items)
        ++m_starts[size_t(item.first >> m_shift) + 1];
    for (size_t b = 0; b < buckets; ++b)
        m_starts[b + 1] += m_starts[b];
    m_hashes.resize(items.size());
    m_positions.resize(items.size());
    std::vector<quint32> fill(m_starts.begin(), m_starts.end() - 1);
    // items come in ascending positions and the fill is stable, so each bucket stays ascending
    for (const auto &item : items) {
        const quint32 at = fill[size_t(item.first >> m_shift)]++;
        m_hashes[at] = item.first;
        m_positions[at] = item.second;
    }
}

TitleKeyTable::TitleKeyTable(QStringList keys) : m_keys(std::move(keys))
{
    const int n = int(m_keys.size());
    m_keyWordStart.reserve(size_t(n) + 1);
    m_keyWordStart.push_back(0);
    m_keyWords.reserve(size_t(n) * 4);
    growWordSlots();
    std::vector<int> wordCounts;
    std::vector<std::pair<quint64, int>> keyItems;
    keyItems.reserve(size_t(n));
    std::vector<std::pair<quint64, int>> coreItems;
    coreItems.reserve(size_t(n));
    for (int pos = 0; pos < n; ++pos) {
        const QStringView k = key(pos);
        // An offset rather than an iterator, because push_back may reallocate.
        const auto begin = m_keyWords.end() - m_keyWords.begin();
        forEachToken(k, [&](QStringView w, quint64 poly) { m_keyWords.push_back(findOrAddWord(w, mix(poly))); });
        std::sort(m_keyWords.begin() + begin, m_keyWords.end());
        m_keyWords.erase(std::unique(m_keyWords.begin() + begin, m_keyWords.end()), m_keyWords.end());
        wordCounts.resize(size_t(m_wordTotal), 0);
        for (auto it = m_keyWords.begin() + begin; it != m_keyWords.end(); ++it)
            ++wordCounts[size_t(*it)];
        m_keyWordStart.push_back(quint32(m_keyWords.size()));
        keyItems.emplace_back(keyHash(k), pos);
        m_longestKey = std::max(m_longestKey, int(k.size()));
        if (k.size() >= kMinContainedLength) {
            // A key of 25 characters skips 2 and hashes the middle 21.
            const auto [skip, length] = coreOf(int(k.size()));
            coreItems.emplace_back(coreHash(polyHash(k.sliced(skip, length)), int(k.size())), pos);
        }
    }
    m_postingStart.assign(wordCounts.size() + 1, 0);
    for (size_t w = 0; w < wordCounts.size(); ++w)
        m_postingStart[w + 1] = m_postingStart[w] + quint32(wordCounts[w]);
    m_postings.resize(m_keyWords.size());
    std::vector<quint32> fill(m_postingStart.begin(), m_postingStart.end() - 1);
    // Going through pos in order keeps each posting list ascending, and distinct ids in wordsOf
    // put a key into a list once.
    for (int pos = 0; pos < n; ++pos)
        for (int w : wordsOf(pos))
            m_postings[fill[size_t(w)]++] = pos;
    m_byKeyHash.build(std::move(keyItems));
    m_byCore.build(std::move(coreItems));
}

}  // namespace tavoro
