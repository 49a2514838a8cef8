#pragma once

// Words, exact keys and containment anchors of a list of comparison keys, so that title lookups
// reach the few keys that can match a query without comparing it with every key.

#include "core/models/same_film_rule.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tavoro {

class TitleKeyTable {
public:
    // Keys already normalised for comparison, in catalogue order.
    explicit TitleKeyTable(QStringList keys);

    int size() const { return int(m_keys.size()); }
    QStringView key(int pos) const { return m_keys.at(pos); }
    const QStringList &keys() const { return m_keys; }

    // Id of a word (2+ characters) found in some key, else -1.
    int wordId(QStringView word) const;
    // Distinct word ids of a key, ascending.
    std::span<const int> wordsOf(int pos) const
    {
        return {m_keyWords.data() + m_keyWordStart[size_t(pos)], m_keyWords.data() + m_keyWordStart[size_t(pos) + 1]};
    }
    int wordCount(int pos) const { return int(m_keyWordStart[size_t(pos) + 1] - m_keyWordStart[size_t(pos)]); }
    // Positions of the keys holding the word, ascending, each once.
    std::span<const int> postings(int wordId) const
    {
        return {m_postings.data() + m_postingStart[size_t(wordId)], m_postings.data() + m_postingStart[size_t(wordId) + 1]};
    }

    // Positions holding exactly this text, ascending.
    template<typename F>
    void forEachEqualKey(QStringView text, F &&f) const
    {
        m_byKeyHash.forEach(keyHash(text), [&](int pos) {
            if (key(pos) == text)
                f(pos);
        });
    }

    // Positions whose key could be contained in the text or contain it with lengths within 0.9
    // and the shorter at least minLength long; a superset, a position may come more than once.
    template<typename F>
    void forEachContainmentCandidate(QStringView text, F &&f) const;

    static constexpr int kMinContainedLength = samefilm::kMinContainedLength;

    // Distinct words (2+ characters) of a text split at single spaces, in first-seen order.
    static void distinctWords(QStringView text, std::vector<QStringView> &out);

private:
    // Hash to positions, built once; equal hashes keep their positions ascending.
    class HashPostings {
    public:
        void build(std::vector<std::pair<quint64, int>> items);
        template<typename F>
        void forEach(quint64 hash, F &&f) const
        {
            if (m_starts.empty())
                return;
            const size_t bucket = size_t(hash >> m_shift);
            for (quint32 i = m_starts[bucket]; i < m_starts[bucket + 1]; ++i)
                if (m_hashes[i] == hash)
                    f(m_positions[i]);
        }

    private:
        int m_shift{63};
        std::vector<quint32> m_starts;
        std::vector<quint64> m_hashes;
        std::vector<int> m_positions;
    };

    static quint64 mix(quint64 h);
    static quint64 polyHash(QStringView text);
    static quint64 keyHash(QStringView text) { return mix(polyHash(text) ^ (quint64(text.size()) << 40)); }
    // What a key of this length must hold of the other text: its middle, without a tenth at each end.
    static std::pair<int, int> coreOf(int length) { return {length / 10, length - 2 * (length / 10)}; }
    static quint64 coreHash(quint64 poly, int length) { return mix(poly ^ (quint64(length) * 0x9E3779B97F4A7C15ull)); }

    // Calls f(word, polyHash(word)) for every token of 2+ characters, repeats too.
    template<typename F>
    static void forEachToken(QStringView text, F &&f)
    {
        qsizetype start = 0;
        quint64 h = 0;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i <= n; ++i) {
            if (i == n || text[i] == u' ') {
                if (i - start >= samefilm::kMinWordLength)
                    f(text.sliced(start, i - start), h);
                start = i + 1;
                h = 0;
            } else {
                h = h * kPolyBase + text[i].unicode();
            }
        }
    }
    int findOrAddWord(QStringView word, quint64 hash);
    void growWordSlots();

    // One slot of the open-addressing word table; the text points into m_keys.
    struct WordSlot {
        quint64 hash{0};
        const QChar *text{nullptr};
        int id{-1};
        int length{0};
    };

    QStringList m_keys;
    std::vector<WordSlot> m_wordSlots;
    int m_wordTotal{0};
    std::vector<quint32> m_keyWordStart;
    std::vector<int> m_keyWords;
    std::vector<quint32> m_postingStart;
    std::vector<int> m_postings;
    HashPostings m_byKeyHash;
    // Keys of 14+ characters by the hash of their length and middle part.
    HashPostings m_byCore;
    int m_longestKey{0};

    static constexpr quint64 kPolyBase = 0x100000001b3ull;
};

template<typename F>
void TitleKeyTable::forEachContainmentCandidate(QStringView text, F &&f) const
{
    // A key of length L within 0.9 of the text, either contained in it or containing it, has its
    // middle (L minus L/10 at each end) inside the text: look that middle up at every offset.
    static_assert(samefilm::kMinContainedShare == 0.9, "the length bounds below are written in tenths");
    const int n = int(text.size());
    if (n < kMinContainedLength)
        return;
    const int from = std::max(kMinContainedLength, (9 * n + 9) / 10);
    const int to = std::min(10 * n / 9, m_longestKey);
    for (int length = from; length <= to; ++length) {
        const int coreLength = coreOf(length).second;
        if (coreLength > n)
            continue;
        quint64 power = 1;
        for (int i = 1; i < coreLength; ++i)
            power *= kPolyBase;
        quint64 h = polyHash(text.first(coreLength));
        for (int start = 0;; ++start) {
            m_byCore.forEach(coreHash(h, length), f);
            if (start + coreLength >= n)
                break;
            h = (h - power * text[start].unicode()) * kPolyBase + text[start + coreLength].unicode();
        }
    }
}

}  // namespace tavoro
