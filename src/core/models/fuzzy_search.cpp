#include "fuzzy_search.h"

#include "es_regex.h"
#include "text_utils.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavoro {

namespace {

using U16View = std::u16string_view;

struct FuzzyDiacriticTable {
    char16_t map[0x180];
    FuzzyDiacriticTable()
    {
        for (int i = 0; i < 0x180; ++i)
            map[i] = char16_t(i);
        const std::u16string_view from =
            u"ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿÑñÇçŠšŽžĐđ";
        const std::u16string_view to = u"AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOOooooooUUUUuuuuYyyNnCcSsZzDd";
        for (size_t i = 0; i < from.size(); ++i)
            map[from[i]] = to[i];
    }
    static const FuzzyDiacriticTable &get()
    {
        static const FuzzyDiacriticTable t;
        return t;
    }
};

bool isFuzzyPunctuation(char16_t c)
{
    switch (c) {
    case ',': case ';': case ':': case '!': case '?': case '.': case '-': case '|': case '/': case '\\':
    case '_': case '(': case ')': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

}  // namespace

uint64_t fuzzyCharMask(std::u16string_view text)
{
    // One bit per letter/digit class: a text can only contain a needle whose bits it has.
    uint64_t mask = 0;
    for (const char16_t c : text) {
        unsigned bit;
        if (c >= 'a' && c <= 'z')
            bit = c - 'a';
        else if (c >= '0' && c <= '9')
            bit = 26 + (c - '0');
        else
            bit = 36 + (c * 2654435761u >> 16) % 28;
        mask |= uint64_t(1) << bit;
    }
    return mask;
}

FuzzyTextMasks FuzzyTextMasks::of(std::u16string_view text)
{
    FuzzyTextMasks m;
    m.chars = fuzzyCharMask(text);
    for (size_t i = 1; i < text.size(); ++i)
        m.pairs |= uint64_t(1) << ((uint32_t(text[i - 1]) * 31u + text[i]) * 2654435761u >> 26);
    return m;
}

namespace {

// Every text of an index is followed by at least this many readable chars (the next texts
// or the buffer's padding), so a scan may load whole blocks past a text's end.
constexpr size_t kScanPadding = 8;

// Whether `needle` occurs in `haystack`, a text of an index (see kScanPadding). Blocks of
// eight starts are tested on the needle's first and last char at once; only starts that
// match both are compared in full.
bool fuzzyContains(U16View haystack, U16View needle)
{
    const size_t m = needle.size();
    if (m > haystack.size())
        return false;
    if (m == 0)
        return true;
#if defined(__SSE2__)
    const char16_t *h = haystack.data();
    const size_t lastStart = haystack.size() - m;
    const __m128i first = _mm_set1_epi16(short(needle[0]));
    const __m128i last = _mm_set1_epi16(short(needle[m - 1]));
    for (size_t p = 0; p <= lastStart; p += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + p + m - 1));
        unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
        if (lastStart - p < 7)
            bits &= (1u << (2 * (lastStart - p + 1))) - 1;
        while (bits) {
            const unsigned k = unsigned(__builtin_ctz(bits)) / 2;
            if (m <= 2 || std::memcmp(h + p + k + 1, needle.data() + 1, (m - 2) * sizeof(char16_t)) == 0)
                return true;
            bits &= ~(3u << (2 * k));
        }
    }
    return false;
#else
    return haystack.find(needle) != U16View::npos;
#endif
}

struct FuzzyQuerySpec {
    std::u16string query;
    FuzzyTextMasks queryMask;
    std::vector<std::u16string> tokens;
    std::vector<FuzzyTextMasks> tokenMasks;
    FuzzyTextMasks prefix3Mask;
    FuzzyTextMasks firstCharMask;
    FuzzyTextMasks firstHalfMask;
    FuzzyTextMasks secondHalfMask;
    std::optional<std::u16string> prefix3;
    std::optional<std::u16string> firstHalf;
    std::optional<std::u16string> secondHalf;
    std::u16string firstChar;

    explicit FuzzyQuerySpec(QStringView normalized)
        : query(reinterpret_cast<const char16_t *>(normalized.utf16()), normalized.size())
    {
        for (const QStringView word : normalized.split(u' '))
            if (word.size() >= 2)
                tokens.emplace_back(reinterpret_cast<const char16_t *>(word.utf16()), word.size());
        std::stable_sort(tokens.begin(), tokens.end(),
                         [](const std::u16string &a, const std::u16string &b) { return a.size() > b.size(); });
        if (query.size() >= 4)
            prefix3 = query.substr(0, 3);
        if (query.size() >= 8) {
            firstHalf = query.substr(0, query.size() / 2);
            secondHalf = query.substr(query.size() / 2);
        }
        if (!query.empty())
            firstChar = query.substr(0, 1);
        queryMask = FuzzyTextMasks::of(query);
        for (const auto &t : tokens)
            tokenMasks.push_back(FuzzyTextMasks::of(t));
        if (prefix3)
            prefix3Mask = FuzzyTextMasks::of(*prefix3);
        firstCharMask = FuzzyTextMasks::of(firstChar);
        if (firstHalf) {
            firstHalfMask = FuzzyTextMasks::of(*firstHalf);
            secondHalfMask = FuzzyTextMasks::of(*secondHalf);
        }
    }
};

// The fast pass's score of a text holding `found` of the query's `n` words (n >= 2).
double fuzzyCoverageScore(size_t found, size_t n)
{
    const double r = double(found) / double(n);
    if (r >= 0.8)
        return 0.5 + (r - 0.8) * 1.5;
    if (r >= 0.6)
        return 0.4 + (r - 0.6) * 0.5;
    return 0;
}

// The fast pass's score of a text holding the whole query (0 for one that does not).
double fuzzyWholeScore(const FuzzyQuerySpec &spec, U16View candidate, const FuzzyTextMasks &mask)
{
    const U16View q = spec.query;
    if (q.empty() || candidate.empty())
        return 0;
    if (candidate.size() >= q.size() && mask.mayContain(spec.queryMask)) {
        if (candidate == q)
            return 1.0;
        if (candidate.substr(0, q.size()) == q)
            return 0.97;
        if (fuzzyContains(candidate, q))
            return 0.9;
    }
    return 0;
}

double fuzzyFastScore(const FuzzyQuerySpec &spec, U16View candidate, const FuzzyTextMasks &mask)
{
    if (spec.query.empty() || candidate.empty())
        return 0;
    if (const double whole = fuzzyWholeScore(spec, candidate, mask); whole > 0)
        return whole;
    const size_t n = spec.tokens.size();
    if (n < 2)
        return 0;
    size_t found = 0;
    for (size_t i = 0; i < n; ++i) {
        if (mask.mayContain(spec.tokenMasks[i]) && fuzzyContains(candidate, spec.tokens[i])) {
            ++found;
        } else if (double(found + (n - i - 1)) / double(n) < 0.6) {
            return 0;
        }
    }
    return fuzzyCoverageScore(found, n);
}

int fuzzyLevenshtein(U16View a, U16View b)
{
    if (a == b)
        return 0;
    if (a.empty())
        return int(b.size());
    if (b.empty())
        return int(a.size());
    thread_local std::vector<int> prev;
    thread_local std::vector<int> cur;
    prev.resize(b.size() + 1);
    cur.resize(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        prev[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
        }
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

template<typename Fn>
void forEachFuzzyWord(U16View text, Fn fn)
{
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isEsWhiteSpace(text[i])) {
            if (i > start && fn(text.substr(start, i - start)))
                return;
            start = i + 1;
        }
    }
}

double fuzzySlowScore(const FuzzyQuerySpec &spec, U16View candidate)
{
    const U16View q = spec.query;
    const size_t ql = q.size();
    if (ql >= 3) {
        const int d = fuzzyLevenshtein(q, candidate.substr(0, ql + 3));
        if (d <= 2)
            return 0.75 - 0.1 * d;
        std::optional<int> wordDistance;
        forEachFuzzyWord(candidate, [&](U16View word) {
            if (word.size() < 3)
                return false;
            const int wd = fuzzyLevenshtein(word, q);
            if (wd <= 2) {
                wordDistance = wd;
                return true;
            }
            return false;
        });
        if (wordDistance)
            return 0.65 - 0.1 * *wordDistance;
    }
    const size_t n = spec.tokens.size();
    if (n < 2)
        return 0;
    size_t found = 0;
    for (size_t i = 0; i < n; ++i) {
        const U16View token = spec.tokens[i];
        bool hit = fuzzyContains(candidate, token);
        if (!hit && token.size() >= 3) {
            forEachFuzzyWord(candidate, [&](U16View word) {
                hit = word.size() >= 3 && fuzzyLevenshtein(word, token) <= 1;
                return hit;
            });
        }
        if (hit)
            ++found;
        else if (double(found + (n - i - 1)) / double(n) < 0.7)
            return 0;
    }
    const double r = double(found) / double(n);
    return r >= 0.7 ? 0.4 + (r - 0.7) * 0.6 : 0;
}

bool isFuzzyTypoCandidate(const FuzzyQuerySpec &spec, U16View candidate, const FuzzyTextMasks &mask)
{
    if (spec.query.empty() || candidate.empty())
        return false;
    if (spec.prefix3 && mask.mayContain(spec.prefix3Mask) && fuzzyContains(candidate, *spec.prefix3))
        return true;
    const size_t diff = candidate.size() > spec.query.size() ? candidate.size() - spec.query.size()
                                                             : spec.query.size() - candidate.size();
    return diff <= 3 && mask.mayContain(spec.firstCharMask) && fuzzyContains(candidate, spec.firstChar);
}

bool fuzzyHitBefore(const FuzzyScanHit &a, const FuzzyScanHit &b)
{
    // equal scores keep list order
    return a.score > b.score || (a.score == b.score && a.index < b.index);
}

// Best `limit` hits first; only those are fully ordered.
void sortFuzzyHits(std::vector<FuzzyScanHit> &hits, qsizetype limit)
{
    if (qsizetype(hits.size()) > limit) {
        std::partial_sort(hits.begin(), hits.begin() + limit, hits.end(), fuzzyHitBefore);
        hits.resize(size_t(limit));
    } else {
        std::sort(hits.begin(), hits.end(), fuzzyHitBefore);
    }
}

// Whether a text holds one half of a long query (the rescue of a search with only weak hits).
bool fuzzyHoldsHalf(const FuzzyQuerySpec &spec, U16View t, const FuzzyTextMasks &mask)
{
    return (mask.mayContain(spec.firstHalfMask) && fuzzyContains(t, *spec.firstHalf))
        || (mask.mayContain(spec.secondHalfMask) && fuzzyContains(t, *spec.secondHalf));
}

// The fast hits with the candidates' edit-distance hits, best `limit` first.
std::vector<FuzzyScanHit> withTypoHits(const FuzzySearchIndex &index, const FuzzyQuerySpec &spec, std::vector<FuzzyScanHit> hits,
                                       const std::vector<qsizetype> &candidates, qsizetype limit)
{
    for (const qsizetype i : candidates) {
        const double score = fuzzySlowScore(spec, index.text(i));
        if (score >= fuzzy::kScoreThreshold)
            hits.push_back({i, score});
    }
    sortFuzzyHits(hits, limit);
    return hits;
}

}  // namespace

QString fuzzy::removeDiacritics(QStringView text)
{
    const auto &table = FuzzyDiacriticTable::get();
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        dst[i] = QChar(c < 0x180 ? table.map[c] : c);
    }
    return out;
}

namespace {

// fuzzy::normalize of a text of ASCII only, in one pass: lowering is A-Z to a-z and no letter
// has a diacritic to drop.
bool isFuzzyBreak(char16_t c)
{
    return isFuzzyPunctuation(c) || isEsWhiteSpace(c);
}

QString fuzzyNormalizeAscii(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *const o = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    bool pendingBlank = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isFuzzyBreak(c)) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && n > 0)
            o[n++] = u' ';
        pendingBlank = false;
        o[n++] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    // nothing but breaks: the empty text exactly as the full path makes it
    if (n == 0)
        return textutil::joinedWords(textutil::trimmed(text), isFuzzyBreak);
    out.truncate(n);
    return out;
}

void keepFuzzyHit(std::vector<FuzzyScanHit> &hits, qsizetype limit, const FuzzyScanHit &hit)
{
    if (qsizetype(hits.size()) < limit) {
        hits.push_back(hit);
        std::push_heap(hits.begin(), hits.end(), fuzzyHitBefore);
    } else if (fuzzyHitBefore(hit, hits.front())) {
        std::pop_heap(hits.begin(), hits.end(), fuzzyHitBefore);
        hits.back() = hit;
        std::push_heap(hits.begin(), hits.end(), fuzzyHitBefore);
    }
}

}  // namespace

QString fuzzy::normalize(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return fuzzyNormalizeAscii(text);
    const QString lowered = removeDiacritics(textutil::trimmed(text.toString().toLower()));
    return textutil::joinedWords(lowered, isFuzzyBreak);
}

void FuzzySearchIndex::append(QStringView normalized)
{
    m_buffer.append(normalized.data(), normalized.size());
    m_offsets.push_back(uint32_t(m_buffer.size()));
    m_masks.push_back(FuzzyTextMasks::of(text(size() - 1)));
}

void FuzzySearchIndex::pad()
{
    m_buffer.resize(m_buffer.size() + qsizetype(kScanPadding), QChar(u'\0'));
    m_buffer.squeeze();
}

void FuzzySearchIndex::finishAppending()
{
    pad();
    // grown a text at a time, the lists may have up to twice the room they use
    m_offsets.shrink_to_fit();
    m_masks.shrink_to_fit();
}

FuzzySearchIndex FuzzySearchIndex::fromRawTexts(const QStringList &texts)
{
    FuzzySearchIndex index;
    index.m_offsets.reserve(texts.size() + 1);
    index.m_masks.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        index.append(textutil::trimmed(t).isEmpty() ? QString() : fuzzy::normalize(t));
    index.pad();
    return index;
}

FuzzySearchIndex FuzzySearchIndex::fromNormalizedTexts(const QStringList &texts)
{
    FuzzySearchIndex index;
    index.m_offsets.reserve(texts.size() + 1);
    index.m_masks.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        index.append(t);
    index.pad();
    return index;
}

std::vector<FuzzyScanHit> FuzzySearchIndex::search(QStringView query, qsizetype limit) const
{
    const QString q = fuzzy::normalize(query);
    if (q.isEmpty())
        return {};
    return searchNormalized(q, limit);
}

std::vector<FuzzyScanHit> FuzzySearchIndex::searchNormalized(QStringView normalizedQuery, qsizetype limit) const
{
    if (normalizedQuery.isEmpty() || limit <= 0)
        return {};
    const FuzzyQuerySpec spec(normalizedQuery);
    const qsizetype count = size();
    // Only the best `limit` hits are kept (a heap whose top is the weakest kept hit), so a
    // one-letter query over a large list does not collect every title.
    std::vector<FuzzyScanHit> hits;
    hits.reserve(size_t(std::min<qsizetype>(limit, count)));
    qsizetype hitCount = 0;
    std::vector<qsizetype> typo;
    // A long query with only weak hits also scores the first titles that contain one of its
    // halves. They are gathered in this same pass (a second pass over a large list costs as
    // much as the first) while the answer may still need them: fewer hits than the limit and
    // none strong.
    std::vector<qsizetype> rescue;
    bool mayRescue = spec.firstHalf.has_value();
    for (qsizetype i = 0; i < count; ++i) {
        const U16View t = text(i);
        // The masks skip many texts, which hides the scan from the hardware prefetcher.
        if (i + 16 < count)
            __builtin_prefetch(m_buffer.constData() + m_offsets[size_t(i) + 16]);
        if (t.empty())
            continue;
        const FuzzyTextMasks &mask = m_masks[size_t(i)];
        const double score = fuzzyFastScore(spec, t, mask);
        if (score >= fuzzy::kScoreThreshold) {
            ++hitCount;
            if (score >= fuzzy::kStrongHit || hitCount >= limit)
                mayRescue = false;
            keepFuzzyHit(hits, limit, FuzzyScanHit{i, score});
        } else if (hitCount < limit && typo.size() < size_t(fuzzy::kTypoCandidateCap)
                   && isFuzzyTypoCandidate(spec, t, mask)) {
            typo.push_back(i);
        } else if (mayRescue && rescue.size() < size_t(fuzzy::kRescueCap) && fuzzyHoldsHalf(spec, t, mask)) {
            rescue.push_back(i);
        }
    }
    std::sort_heap(hits.begin(), hits.end(), fuzzyHitBefore);
    if (hitCount >= limit)
        return hits;
    if (mayRescue)
        typo.insert(typo.end(), rescue.begin(), rescue.end());
    return withTypoHits(*this, spec, std::move(hits), typo, limit);
}

namespace {

// The positions that are in at least `need` of the sets: a count per position, kept a bit of it
// per block word, so 64 positions are counted at once.
constexpr size_t kCountBits = 7;

FuzzyPositionSet inAtLeast(const std::vector<FuzzyPositionSet> &sets, size_t need, size_t blocks)
{
    FuzzyPositionSet out;
    out.blocks().assign(blocks, 0);
    for (size_t b = 0; b < blocks; ++b) {
        uint64_t count[kCountBits] = {};
        for (const FuzzyPositionSet &set : sets) {
            uint64_t carry = set.blocks()[b];
            for (size_t j = 0; j < kCountBits && carry; ++j) {
                const uint64_t next = count[j] & carry;
                count[j] ^= carry;
                carry = next;
            }
        }
        uint64_t greater = 0;
        uint64_t equal = ~uint64_t(0);
        for (size_t j = kCountBits; j-- > 0;) {
            if ((need >> j) & 1) {
                equal &= count[j];
            } else {
                greater |= equal & count[j];
                equal &= ~count[j];
            }
        }
        out.blocks()[b] = greater | equal;
    }
    return out;
}

void uniteWith(FuzzyPositionSet &into, const FuzzyPositionSet &other)
{
    for (size_t b = 0; b < into.blocks().size(); ++b)
        into.blocks()[b] |= other.blocks()[b];
}

}  // namespace

std::vector<FuzzyScanHit> FuzzySearchIndex::search(QStringView query, qsizetype limit, const FuzzyCandidateSource &source) const
{
    const QString q = fuzzy::normalize(query);
    if (q.isEmpty())
        return {};
    return searchNormalized(q, limit, source);
}

// The scan's answer from the texts that can take part in it. The scan scores every text, keeps
// the best `limit` and, with fewer hits than that, scores the first 120 typo candidates (and,
// with no strong hit, the first 120 texts holding half of a long query) by edit distance. A text
// the source leaves out of every set below would score nothing, be no typo candidate and hold no
// half, so visiting only the sets, in list order, gives the scan's hits.
std::vector<FuzzyScanHit> FuzzySearchIndex::searchNormalized(QStringView normalizedQuery, qsizetype limit,
                                                             const FuzzyCandidateSource &source) const
{
    if (normalizedQuery.isEmpty() || limit <= 0)
        return {};
    const FuzzyQuerySpec spec(normalizedQuery);
    const qsizetype count = size();
    const size_t blocks = size_t(count + 63) / 64;
    const auto narrowed = [&](std::optional<FuzzyPositionSet> set) -> std::optional<FuzzyPositionSet> {
        if (set && set->blocks().size() != blocks)
            return std::nullopt;
        return set;
    };
    const auto everything = [&] {
        FuzzyPositionSet all;
        all.blocks().assign(blocks, ~uint64_t(0));
        if (count % 64)
            all.blocks().back() = (uint64_t(1) << (count % 64)) - 1;
        return all;
    };
    // the texts holding the whole query: the only ones that score 0.9 or more
    std::optional<FuzzyPositionSet> holding = narrowed(source.mayContain(spec.query));
    if (!holding)
        return searchNormalized(normalizedQuery, limit);
    std::vector<FuzzyScanHit> hits;
    hits.reserve(size_t(std::min<qsizetype>(limit, count)));
    // the texts that do hold it; the others score by the words they hold, below
    FuzzyPositionSet hitSet(count);
    qsizetype hitCount = 0;
    qsizetype strongCount = 0;
    holding->forEach([&](qsizetype i) {
        if (const double s = fuzzyWholeScore(spec, text(i), m_masks[size_t(i)]); s > 0) {
            ++hitCount;
            ++strongCount;
            hitSet.insert(i);
            keepFuzzyHit(hits, limit, {i, s});
        }
        return true;
    });
    // word hits score 0.8 at most: with `limit` whole-query hits none of them is kept
    const size_t n = spec.tokens.size();
    if (strongCount < limit && n >= 2) {
        if (n >= (size_t(1) << kCountBits))
            return searchNormalized(normalizedQuery, limit);
        size_t need = 1;
        while (double(need) / double(n) < 0.6)
            ++need;
        std::vector<FuzzyPositionSet> tokenSets;
        tokenSets.reserve(n);
        for (const std::u16string &token : spec.tokens) {
            std::optional<FuzzyPositionSet> set = narrowed(source.mayContain(token));
            if (!set)
                return searchNormalized(normalizedQuery, limit);
            tokenSets.push_back(std::move(*set));
        }
        // A text without the whole query scores by how many of its words it holds, which the word
        // sets tell exactly: every text holding as many is a hit of that score. Levels are taken
        // from the most words down; once the kept hits all beat a level, it is only counted.
        const FuzzyPositionSet whole = hitSet;
        FuzzyPositionSet more;
        more.blocks().assign(blocks, 0);
        for (size_t found = n; found >= need; --found) {
            FuzzyPositionSet level = inAtLeast(tokenSets, found, blocks);
            for (size_t b = 0; b < blocks; ++b) {
                const uint64_t atLeast = level.blocks()[b] & ~whole.blocks()[b];
                level.blocks()[b] = atLeast & ~more.blocks()[b];
                more.blocks()[b] = atLeast;
                hitCount += __builtin_popcountll(level.blocks()[b]);
                hitSet.blocks()[b] |= level.blocks()[b];
            }
            const double s = fuzzyCoverageScore(found, n);
            if (qsizetype(hits.size()) >= limit && s < hits.front().score)
                continue;
            level.forEach([&](qsizetype i) {
                keepFuzzyHit(hits, limit, {i, s});
                return true;
            });
        }
    }
    std::sort_heap(hits.begin(), hits.end(), fuzzyHitBefore);
    if (hitCount >= limit)
        return hits;

    // with fewer hits than the limit the scan gathers typo candidates all along
    std::vector<qsizetype> typo;
    FuzzyPositionSet typoSet(count);
    {
        std::optional<FuzzyPositionSet> candidates = spec.prefix3 ? narrowed(source.mayContain(*spec.prefix3))
                                                                  : std::optional<FuzzyPositionSet>(FuzzyPositionSet(count));
        const size_t ql = spec.query.size();
        std::optional<FuzzyPositionSet> near = narrowed(source.withLength(ql > 3 ? ql - 3 : 0, ql + 3));
        if (!candidates || !near)
            candidates = everything();
        else
            uniteWith(*candidates, *near);
        candidates->forEach([&](qsizetype i) {
            if (!hitSet.contains(i) && isFuzzyTypoCandidate(spec, text(i), m_masks[size_t(i)])) {
                typoSet.insert(i);
                typo.push_back(i);
            }
            return typo.size() < size_t(fuzzy::kTypoCandidateCap);
        });
    }
    std::vector<qsizetype> rescue;
    if (spec.firstHalf && strongCount == 0) {
        std::optional<FuzzyPositionSet> candidates = narrowed(source.mayContain(*spec.firstHalf));
        std::optional<FuzzyPositionSet> second = narrowed(source.mayContain(*spec.secondHalf));
        if (!candidates || !second)
            candidates = everything();
        else
            uniteWith(*candidates, *second);
        candidates->forEach([&](qsizetype i) {
            if (!hitSet.contains(i) && !typoSet.contains(i) && fuzzyHoldsHalf(spec, text(i), m_masks[size_t(i)]))
                rescue.push_back(i);
            return rescue.size() < size_t(fuzzy::kRescueCap);
        });
        typo.insert(typo.end(), rescue.begin(), rescue.end());
    }
    return withTypoHits(*this, spec, std::move(hits), typo, limit);
}

std::vector<FuzzyScanHit> fuzzyFilterPrenormalized(QStringView query, const QStringList &normalizedTexts,
                                                    qsizetype limit)
{
    const QString q = fuzzy::normalize(query);
    if (q.isEmpty())
        return {};
    return FuzzySearchIndex::fromNormalizedTexts(normalizedTexts).searchNormalized(q, limit);
}

}  // namespace tavoro
