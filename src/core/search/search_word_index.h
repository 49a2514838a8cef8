// The words of one catalogue's search keys and the keys each word is in, built once when the
// catalogue is loaded: a search scores only the keys that can match its query instead of every
// key. Words are the key's runs between blanks; a query part is found in a key only inside one
// of them, so the keys of the words holding a part are exactly the keys holding it.
#pragma once

#include "core/models/fuzzy_search.h"

#include <string>
#include <vector>

namespace tavoro {

class SearchWordIndex final : public FuzzyCandidateSource {
public:
    SearchWordIndex() = default;
    static SearchWordIndex build(const FuzzySearchIndex &keys);

    std::optional<FuzzyPositionSet> mayContain(std::u16string_view needle) const override;
    std::optional<FuzzyPositionSet> withLength(size_t min, size_t max) const override;

    qsizetype keyCount() const { return m_keyCount; }
    qsizetype wordCount() const { return qsizetype(m_wordStarts.size()) - 1; }

private:
    std::u16string_view word(size_t w) const
    {
        return std::u16string_view(m_words).substr(m_wordStarts[w], m_wordStarts[w + 1] - m_wordStarts[w]);
    }
    // Adds the keys of every word that holds `part` (no blank in it).
    void addKeysOfWordsHolding(std::u16string_view part, FuzzyPositionSet &into) const;

    qsizetype m_keyCount{0};
    // the distinct words back to back
    std::u16string m_words;
    std::vector<uint32_t> m_wordStarts{0};
    std::vector<FuzzyTextMasks> m_wordMasks;
    // a word in a thirty-second of the keys or more keeps them as a set (no larger than the list
    // would be); the others as a list of key positions
    std::vector<int32_t> m_wordSet;
    std::vector<FuzzyPositionSet> m_sets;
    std::vector<uint32_t> m_listStarts{0};
    std::vector<uint32_t> m_lists;
    // key positions by key length, and where each length's run begins
    std::vector<uint32_t> m_byLength;
    std::vector<uint32_t> m_lengthStarts;
};

} // namespace tavoro
