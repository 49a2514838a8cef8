/*
 * Narrows a catalogue list to the positions worth a full comparison with a query key. Positions
 * come from equal short keys, from the key lists of the query's rarest words and from a
 * containment lookup; each then passes the same candidate test before the result is sorted. The
 * first call moves the keys into the shared table, and later calls reuse that table and the query
 * buffers, so calls on one object must not overlap.
 */
#include "title_fallback_scan.h"

#include "core/models/sorted_ranges.h"

#include <algorithm>
#include <vector>

namespace tavoro {

QStringList TitleFallbackScan::_wordsOf(QStringView text)
{
    std::vector<QStringView> words;
    TitleKeyTable::distinctWords(text, words);
    QStringList out;
    out.reserve(qsizetype(words.size()));
    for (QStringView w : words)
        out.append(w.toString());
    return out;
}

bool TitleFallbackScan::_contained(QStringView a, QStringView b)
{
    const QStringView shorter = a.size() <= b.size() ? a : b;
    const QStringView longer = a.size() <= b.size() ? b : a;
    return samefilm::containmentLengthsFit(shorter.size(), longer.size()) && longer.contains(shorter);
}

bool TitleFallbackScan::_isCandidate(QStringView query, qsizetype queryWords, QStringView key, qsizetype keyWords,
                                     qsizetype sharedWords)
{
    // A word share of 0.82 of the union needs more than 0.81 of each side's words; lengths within
    // nine tenths of each other are bounded in whole numbers.
    static_assert(samefilm::kMinSharedWordShare >= 0.81 && samefilm::kMinContainedShare == 0.9);
    const qsizetype n = query.size();
    if (queryWords == 0 && n < kMinContainedLength && key == query)
        return true;
    // Both sides need the share: 5 common words of 6 give 500 against 486 and pass, 4 of 5 give
    // 400 against 405 and fail.
    if (queryWords > 0 && sharedWords * 100 >= 81 * queryWords && sharedWords * 100 >= 81 * keyWords)
        return true;
    if (n < kMinContainedLength)
        return false;
    // For a query of 20 characters the bounds are 18 and 22, so the substring search runs on few
    // keys.
    const qsizetype length = key.size();
    return length >= std::max<qsizetype>(kMinContainedLength, (9 * n + 9) / 10) && length <= 10 * n / 9
           && _contained(query, key);
}

QList<int> TitleFallbackScan::candidatesFor(const QString &query)
{
    if (!m_table)
        m_table = std::make_shared<const TitleKeyTable>(std::move(m_keys));
    const TitleKeyTable &table = *m_table;
    TitleKeyTable::distinctWords(query, m_queryWords);
    const qsizetype queryWords = qsizetype(m_queryWords.size());
    m_queryIds.clear();
    for (QStringView w : m_queryWords)
        if (const int id = table.wordId(w); id >= 0)
            m_queryIds.push_back(id);
    // sortedCommonCount walks two ascending lists, so the ids must be sorted before consider runs.
    std::sort(m_queryIds.begin(), m_queryIds.end());

    std::vector<int> out;
    const auto consider = [&](int pos) {
        const QStringView key = table.key(pos);
        const qsizetype shared = queryWords == 0 ? 0 : sortedCommonCount(m_queryIds, table.wordsOf(pos));
        if (_isCandidate(query, queryWords, key, table.wordCount(pos), shared))
            out.push_back(pos);
    };
    if (queryWords == 0 && query.size() < kMinContainedLength)
        table.forEachEqualKey(query, consider);
    if (queryWords > 0) {
        // A key sharing 81 % of the query's words holds at least one of its rarest few.
        const qsizetype needed = (81 * queryWords + 99) / 100;
        std::vector<std::span<const int>> lists;
        for (int id : m_queryIds)
            lists.push_back(table.postings(id));
        // With 6 query words 5 are needed, so a match can miss one and must appear in one of the
        // two shortest lists. One unknown word leaves one list to read, two leave none.
        std::sort(lists.begin(), lists.end(), [](const auto &a, const auto &b) { return a.size() < b.size(); });
        // unknown words have no keys: they count among the rarest
        const qsizetype seeds = queryWords - needed + 1 - (queryWords - qsizetype(m_queryIds.size()));
        for (qsizetype i = 0; i < seeds && i < qsizetype(lists.size()); ++i)
            for (int pos : lists[size_t(i)])
                consider(pos);
    }
    table.forEachContainmentCandidate(query, consider);

    // A position can arrive through several word lists and through containment as well.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return QList<int>(out.begin(), out.end());
}

}  // namespace tavoro
