/*
 * Maps each distinct word to the keys it occurs in, so that a query can be narrowed before
 * scoring. build() goes over the keys once to number and count the words, chooses a storage form
 * for each word, then goes over the occurrences again to fill it. mayContain() joins the keys of
 * all words holding a query part and intersects the parts, while withLength() reads a slice of the
 * keys sorted by length.
 */
#include "search_word_index.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace tavoro {

namespace {

template<typename Fn>
void forEachWord(std::u16string_view text, Fn fn)
{
    size_t start = 0;
    // The loop runs one past the end so that the last word closes like one followed by a blank.
    // Blanks in a row give no empty words.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u' ') {
            if (i > start)
                fn(text.substr(start, i - start));
            start = i + 1;
        }
    }
}

} // namespace

SearchWordIndex SearchWordIndex::build(const FuzzySearchIndex &keys)
{
    SearchWordIndex index;
    const qsizetype count = keys.size();
    index.m_keyCount = count;
    // each key's distinct words, as word numbers, key after key
    std::unordered_map<std::u16string_view, uint32_t> numbers;
    std::vector<uint32_t> occurrences;
    std::vector<uint32_t> keyEnds;
    std::vector<qsizetype> lastKey;
    std::vector<uint32_t> keysPerWord;
    keyEnds.reserve(size_t(count));
    size_t longest = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const std::u16string_view key = keys.text(i);
        longest = std::max(longest, key.size());
        forEachWord(key, [&](std::u16string_view w) {
            // The map's views point into the text of keys, not into m_words, whose buffer can move
            // as it grows.
            const auto [it, added] = numbers.try_emplace(w, uint32_t(keysPerWord.size()));
            if (added) {
                keysPerWord.push_back(0);
                lastKey.push_back(-1);
                index.m_words.append(w);
                index.m_wordStarts.push_back(uint32_t(index.m_words.size()));
                index.m_wordMasks.push_back(FuzzyTextMasks::of(w));
            }
            // A word repeated within one key counts once: "la la land" records "la" and "land", so
            // keysPerWord is a number of keys, not of occurrences.
            if (lastKey[it->second] != i) {
                lastKey[it->second] = i;
                ++keysPerWord[it->second];
                occurrences.push_back(it->second);
            }
        });
        keyEnds.push_back(uint32_t(occurrences.size()));
    }
    const size_t words = keysPerWord.size();
    index.m_wordSet.assign(words, -1);
    std::vector<uint32_t> listAt(words, 0);
    for (size_t w = 0; w < words; ++w) {
        // A set costs one bit per key and a list 32 bits per entry. With 3200 keys, a word in 100
        // of them takes 400 bytes either way and becomes a set.
        if (qsizetype(keysPerWord[w]) * 32 >= count) {
            index.m_wordSet[w] = int32_t(index.m_sets.size());
            index.m_sets.emplace_back(count);
            // A word kept as a set gets an empty list range, so that m_listStarts[w] and
            // m_listStarts[w + 1] bound the list of any word.
            index.m_listStarts.push_back(index.m_listStarts.back());
        } else {
            listAt[w] = index.m_listStarts.back();
            index.m_listStarts.push_back(index.m_listStarts.back() + keysPerWord[w]);
        }
    }
    index.m_lists.resize(index.m_listStarts.back());
    size_t at = 0;
    // Keys are visited in ascending order, so each list comes out sorted. listAt[w] is the word's
    // write position and stops where the next list begins.
    for (qsizetype i = 0; i < count; ++i) {
        for (; at < keyEnds[size_t(i)]; ++at) {
            const uint32_t w = occurrences[at];
            if (index.m_wordSet[w] >= 0)
                index.m_sets[size_t(index.m_wordSet[w])].insert(i);
            else
                index.m_lists[listAt[w]++] = uint32_t(i);
        }
    }
    // A counting sort: keys of length L are counted at L + 1, so the running sum leaves the start
    // of L's run at L. Lengths 3, 1, 3 give starts 0, 0, 1, 1, 3 and the order 1, 0, 2.
    index.m_lengthStarts.assign(longest + 2, 0);
    for (qsizetype i = 0; i < count; ++i)
        ++index.m_lengthStarts[keys.text(i).size() + 1];
    for (size_t l = 1; l < index.m_lengthStarts.size(); ++l)
        index.m_lengthStarts[l] += index.m_lengthStarts[l - 1];
    index.m_byLength.resize(size_t(count));
    // The write positions are a copy, because m_lengthStarts must keep the run starts for
    // withLength().
    std::vector<uint32_t> fill(index.m_lengthStarts.begin(), index.m_lengthStarts.end() - 1);
    for (qsizetype i = 0; i < count; ++i)
        index.m_byLength[fill[keys.text(i).size()]++] = uint32_t(i);
    index.m_words.shrink_to_fit();
    index.m_wordStarts.shrink_to_fit();
    index.m_wordMasks.shrink_to_fit();
    return index;
}

void SearchWordIndex::addKeysOfWordsHolding(std::u16string_view part, FuzzyPositionSet &into) const
{
    const FuzzyTextMasks partMask = FuzzyTextMasks::of(part);
    for (size_t w = 0; w + 1 < m_wordStarts.size(); ++w) {
        const std::u16string_view candidate = word(w);
        // The size and mask tests are cheap and only rule words out; find() gives the final
        // answer.
        if (candidate.size() < part.size() || !m_wordMasks[w].mayContain(partMask)
            || candidate.find(part) == std::u16string_view::npos)
            continue;
        if (m_wordSet[w] >= 0) {
            const std::vector<uint64_t> &bits = m_sets[size_t(m_wordSet[w])].blocks();
            std::vector<uint64_t> &out = into.blocks();
            // Both sets are made for m_keyCount positions, so their blocks line up.
            for (size_t b = 0; b < out.size(); ++b)
                out[b] |= bits[b];
        } else {
            for (uint32_t k = m_listStarts[w]; k < m_listStarts[w + 1]; ++k)
                into.insert(m_lists[k]);
        }
    }
}

std::optional<FuzzyPositionSet> SearchWordIndex::mayContain(std::u16string_view needle) const
{
    std::optional<FuzzyPositionSet> out;
    std::vector<std::u16string_view> seen;
    forEachWord(needle, [&](std::u16string_view part) {
        // A repeated part would only intersect the same keys again.
        if (std::find(seen.begin(), seen.end(), part) != seen.end())
            return;
        seen.push_back(part);
        FuzzyPositionSet keys(m_keyCount);
        addKeysOfWordsHolding(part, keys);
        // No value means that nothing was narrowed, whereas an empty set means that no key can
        // match. For "star wars" a key stays if one of its words holds "star" and one holds
        // "wars", in whatever order or distance, so the result is only a list of candidates.
        if (!out) {
            out = std::move(keys);
            return;
        }
        for (size_t b = 0; b < keys.blocks().size(); ++b)
            out->blocks()[b] &= keys.blocks()[b];
    });
    // a needle of blanks only is in any key with as many blanks in a row
    return out;
}

std::optional<FuzzyPositionSet> SearchWordIndex::withLength(size_t min, size_t max) const
{
    FuzzyPositionSet out(m_keyCount);
    if (m_lengthStarts.empty())
        return out;
    const size_t lengths = m_lengthStarts.size() - 1;
    // A minimum above the longest key, or a reversed range, matches no key and gives an empty set.
    if (min >= lengths || min > max)
        return out;
    const size_t end = std::min(max + 1, lengths);
    for (uint32_t k = m_lengthStarts[min]; k < m_lengthStarts[end]; ++k)
        out.insert(m_byLength[k]);
    return out;
}

} // namespace tavoro
