#pragma once

// Typo-tolerant catalogue search: a fast pass (equality, prefix, containment, token
// coverage) and, when it finds too few, an edit-distance pass over a few candidates.
// Texts are normalised once per list (FuzzySearchIndex), never per query.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavoro {

namespace fuzzy {
// Search form: lower case, trimmed, diacritics removed, punctuation runs as one blank.
QString normalize(QStringView text);
QString removeDiacritics(QStringView text);

constexpr double kScoreThreshold = 0.4;
constexpr int kTypoCandidateCap = 120;
constexpr int kRescueCap = 120;
constexpr double kStrongHit = 0.9;
constexpr int kMemoizerLimit = 600;
}  // namespace fuzzy

template<typename T>
struct SearchResult {
    T item;
    double score{0};
};

struct FuzzyScanHit {
    qsizetype index{0};
    double score{0};

    bool operator==(const FuzzyScanHit &) const = default;
};

uint64_t fuzzyCharMask(std::u16string_view text);

// What a text holds, in two 64-bit sets: its letter/digit classes and its hashed pairs of
// neighbouring chars. A text can only contain a needle whose bits it has in both.
struct FuzzyTextMasks {
    uint64_t chars{0};
    uint64_t pairs{0};

    static FuzzyTextMasks of(std::u16string_view text);
    bool mayContain(const FuzzyTextMasks &needle) const
    {
        return ((needle.chars & ~chars) | (needle.pairs & ~pairs)) == 0;
    }
};

// A set of positions in one list, one bit each.
class FuzzyPositionSet {
public:
    FuzzyPositionSet() = default;
    explicit FuzzyPositionSet(qsizetype size) : m_bits(size_t(size + 63) / 64, 0) {}

    void insert(qsizetype i) { m_bits[size_t(i) / 64] |= uint64_t(1) << (size_t(i) % 64); }
    bool contains(qsizetype i) const { return (m_bits[size_t(i) / 64] >> (size_t(i) % 64)) & 1; }
    std::vector<uint64_t> &blocks() { return m_bits; }
    const std::vector<uint64_t> &blocks() const { return m_bits; }
    // Calls fn(position) in ascending order until it returns false.
    template<typename Fn>
    void forEach(Fn fn) const
    {
        for (size_t b = 0; b < m_bits.size(); ++b) {
            for (uint64_t bits = m_bits[b]; bits; bits &= bits - 1) {
                if (!fn(qsizetype(b * 64 + size_t(__builtin_ctzll(bits)))))
                    return;
            }
        }
    }

private:
    std::vector<uint64_t> m_bits;
};

// Where a search over one list may look instead of at every text. For a needle without a blank:
// exactly the texts containing it; with blanks: at least every text containing it (more is
// allowed, none may be missing). None when it cannot tell.
class FuzzyCandidateSource {
public:
    virtual ~FuzzyCandidateSource() = default;
    virtual std::optional<FuzzyPositionSet> mayContain(std::u16string_view needle) const = 0;
    // Every text of `min` to `max` chars (exactly these), or none when it cannot tell.
    virtual std::optional<FuzzyPositionSet> withLength(size_t min, size_t max) const = 0;
};

// Normalised texts of one list, stored contiguously for fast scans.
class FuzzySearchIndex {
public:
    FuzzySearchIndex() = default;
    // Normalises every text once.
    static FuzzySearchIndex fromRawTexts(const QStringList &texts);
    // Takes texts that are already in search form (the catalogue's stored index).
    static FuzzySearchIndex fromNormalizedTexts(const QStringList &texts);
    // The same index made a text at a time, without a list of them all beside it: each text in
    // search form, in order, then finishAppending once before the first search.
    void appendNormalized(QStringView normalized) { append(normalized); }
    void finishAppending();

    qsizetype size() const { return qsizetype(m_offsets.size()) - 1; }
    std::u16string_view text(qsizetype i) const
    {
        return std::u16string_view(reinterpret_cast<const char16_t *>(m_buffer.constData()) + m_offsets[i],
                                   m_offsets[i + 1] - m_offsets[i]);
    }

    // Hits for a query; the query is normalised here.
    std::vector<FuzzyScanHit> search(QStringView query, qsizetype limit) const;
    // Hits for a query already in search form.
    std::vector<FuzzyScanHit> searchNormalized(QStringView normalizedQuery, qsizetype limit) const;
    // The same hits, in the same order, scoring only the texts the source says may match (a
    // source that cannot narrow a query down gives a full scan).
    std::vector<FuzzyScanHit> search(QStringView query, qsizetype limit, const FuzzyCandidateSource &source) const;
    std::vector<FuzzyScanHit> searchNormalized(QStringView normalizedQuery, qsizetype limit,
                                               const FuzzyCandidateSource &source) const;

private:
    void append(QStringView normalized);
    // Ends the buffer with blank chars that scans may read past the last text.
    void pad();

    // the texts back to back, then the padding; a QString grows and shrinks in place (realloc),
    // where a string would copy a catalogue's 8 MB of keys into a larger block and again into an
    // exact one, with both held meanwhile
    QString m_buffer;
    std::vector<uint32_t> m_offsets{0};
    std::vector<FuzzyTextMasks> m_masks;
};

std::vector<FuzzyScanHit> fuzzyFilterPrenormalized(QStringView query, const QStringList &normalizedTexts,
                                                    qsizetype limit);

// One-off search over items: normalises each item's text for this call. Callers that
// search one list repeatedly keep a FuzzySearchIndex or a FuzzySearchMemoizer.
template<typename T>
QList<SearchResult<T>> fuzzyFilter(QStringView query, const QList<T> &items,
                                   const std::function<QString(const T &)> &textOf, qsizetype limit)
{
    const QString q = fuzzy::normalize(query);
    if (q.isEmpty())
        return {};
    QStringList texts;
    texts.reserve(items.size());
    for (const T &item : items)
        texts.append(textOf(item));
    const FuzzySearchIndex index = FuzzySearchIndex::fromRawTexts(texts);
    QList<SearchResult<T>> out;
    for (const FuzzyScanHit &hit : index.searchNormalized(q, limit))
        out.append(SearchResult<T>{items[hit.index], hit.score});
    return out;
}

// Remembers the last search of one screen: the same list object and an equivalent query
// return the same result object; a new list object is normalised once, on its first search.
template<typename T>
class FuzzySearchMemoizer {
public:
    using Items = std::shared_ptr<const QList<T>>;
    using Results = std::shared_ptr<const QList<SearchResult<T>>>;

    explicit FuzzySearchMemoizer(std::function<QString(const T &)> textOf) : m_textOf(std::move(textOf)) {}

    // Normalises a newly loaded list ahead of its first search.
    void prime(const Items &items)
    {
        if (items == m_items)
            return;
        m_items = items;
        m_result.reset();
        QStringList texts;
        if (items) {
            texts.reserve(items->size());
            for (const T &item : *items)
                texts.append(m_textOf(item));
        }
        m_index = FuzzySearchIndex::fromRawTexts(texts);
    }

    Results filter(QStringView query, const Items &items)
    {
        const QString q = fuzzy::normalize(query);
        if (items && items == m_items && q == m_query && m_result)
            return m_result;
        prime(items);
        auto result = std::make_shared<QList<SearchResult<T>>>();
        if (items && !q.isEmpty()) {
            for (const FuzzyScanHit &hit : m_index.searchNormalized(q, fuzzy::kMemoizerLimit))
                result->append(SearchResult<T>{items->at(hit.index), hit.score});
        }
        m_query = q;
        m_result = result;
        return m_result;
    }

private:
    std::function<QString(const T &)> m_textOf;
    Items m_items;
    FuzzySearchIndex m_index;
    QString m_query;
    Results m_result;
};

}  // namespace tavoro
