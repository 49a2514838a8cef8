/*
 * Groups title keys that differ only in spacing or shortened words, and maps each distinct key to
 * the first key of its group in sort order. Keys are sorted and made unique, then handled by index
 * in a union-find forest. Short lists compare every pair; longer ones use word indexes to find
 * candidates and check those with the same word rule. Grouping is transitive: "SP" joins both
 * "SPACE" and "SPORT", so all three share a group although the longer two are not compatible.
 */
#include "live_title_clusters.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tavoro::livegrouping {

namespace {

// Small sets are cheaper to compare pair by pair than to index.
constexpr qsizetype kLiveClusterPairwiseLimit = 24;

bool liveWordHasDigit(QStringView w)
{
    return std::any_of(w.begin(), w.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString liveKeyWithoutSpaces(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (c != u' ')
            out += c;
    return out;
}

class LiveClusterForest {
public:
    // Every index starts as its own parent, that is, as a cluster of one.
    explicit LiveClusterForest(qsizetype n)
        : m_parent(size_t(n))
    {
        std::iota(m_parent.begin(), m_parent.end(), qsizetype(0));
    }

    qsizetype find(qsizetype i)
    {
        qsizetype root = i;
        while (m_parent[size_t(root)] != root)
            root = m_parent[size_t(root)];
        // Second pass: points each node on the path straight at the root, so later searches from
        // them are short. It changes no cluster.
        while (m_parent[size_t(i)] != root) {
            const qsizetype next = m_parent[size_t(i)];
            m_parent[size_t(i)] = root;
            i = next;
        }
        return root;
    }

    // The root that sorts later hangs under the earlier one, so every root is its cluster's minimum.
    void unite(qsizetype a, qsizetype b)
    {
        const qsizetype ra = find(a);
        const qsizetype rb = find(b);
        if (ra == rb)
            return;
        if (ra < rb)
            m_parent[size_t(rb)] = ra;
        else
            m_parent[size_t(ra)] = rb;
    }

private:
    std::vector<qsizetype> m_parent;
};

// Sorting makes index order equal key order, which the forest relies on to choose a cluster's
// name. The result therefore does not depend on the order or repeats of the input.
QStringList sortedDistinctLiveKeys(const QStringList &titleKeys)
{
    QStringList keys = titleKeys;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

QHash<QString, QString> liveClusterRoots(const QStringList &keys, LiveClusterForest &forest)
{
    QHash<QString, QString> out;
    out.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        out.insert(keys[i], keys[forest.find(i)]);
    return out;
}

// Index entries are keyed by word count, position and word (or word prefix); the views point
// into the sorted key list, which outlives the indexes.
struct LiveWordSlot {
    qsizetype wordCount{0};
    qsizetype position{0};
    QStringView word;

    bool operator==(const LiveWordSlot &o) const
    {
        return wordCount == o.wordCount && position == o.position && word == o.word;
    }
};

size_t qHash(const LiveWordSlot &slot, size_t seed = 0)
{
    // Covers the same three fields as the equality operator; slots that compare equal must hash
    // alike, or index lookups would miss them.
    return qHashMulti(seed, slot.wordCount, slot.position, slot.word);
}

}  // namespace

// Words with a digit must be equal, so "1" and "10" stay apart. Otherwise the shorter word has to
// begin the longer one: "SPO" fits "SPORT" because it has at most three letters, "SPOR" fits
// because one letter is missing, and "SPOR" does not fit "SPORTS". A single letter fits only
// itself.
bool liveTitleWordsCompatible(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    if (liveWordHasDigit(a) || liveWordHasDigit(b))
        return false;
    const QStringView s = a.size() <= b.size() ? a : b;
    const QStringView l = a.size() <= b.size() ? b : a;
    return s.size() >= 2 && l.startsWith(s) && (s.size() <= 3 || l.size() == s.size() + 1);
}

namespace {

bool liveWordListsCompatible(const QList<QStringView> &a, const QList<QStringView> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!liveTitleWordsCompatible(a[i], b[i]))
            return false;
    return true;
}

}  // namespace

bool liveTitlesCompatible(QStringView a, QStringView b)
{
    // Catches titles split differently, such as "SPORT 1" and "SPORT1", which the word comparison
    // rejects for their unequal word counts.
    if (liveKeyWithoutSpaces(a) == liveKeyWithoutSpaces(b))
        return true;
    return liveWordListsCompatible(a.split(u' '), b.split(u' '));
}

QHash<QString, QString> clusterCompatibleLiveTitlesPairwise(const QStringList &titleKeys)
{
    const QStringList keys = sortedDistinctLiveKeys(titleKeys);
    LiveClusterForest forest(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            if (liveTitlesCompatible(keys[i], keys[j]))
                forest.unite(i, j);
    return liveClusterRoots(keys, forest);
}

QHash<QString, QString> clusterCompatibleLiveTitles(const QStringList &titleKeys)
{
    const QStringList keys = sortedDistinctLiveKeys(titleKeys);
    if (keys.size() <= kLiveClusterPairwiseLimit)
        return clusterCompatibleLiveTitlesPairwise(keys);

    const qsizetype n = keys.size();
    LiveClusterForest forest(n);

    // Equal once spaces are removed.
    QHash<QString, qsizetype> bySpaceless;
    bySpaceless.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // Each later key with the same spaceless form joins the first one, so one stored index per
        // form is enough.
        const QString spaceless = liveKeyWithoutSpaces(keys[i]);
        const auto it = bySpaceless.constFind(spaceless);
        if (it != bySpaceless.constEnd())
            forest.unite(it.value(), i);
        else
            bySpaceless.insert(spaceless, i);
    }

    // Word-by-word compatibility needs the same word count and, at every position, an equal word,
    // a prefix partner or an extension partner. Index titles by each kind of partner.
    std::vector<QList<QStringView>> words(static_cast<size_t>(n));
    QHash<LiveWordSlot, std::vector<qsizetype>> exact;
    QHash<LiveWordSlot, std::vector<qsizetype>> extensions;
    for (qsizetype i = 0; i < n; ++i) {
        auto &w = words[size_t(i)];
        w = QStringView(keys[i]).split(u' ');
        for (qsizetype pos = 0; pos < w.size(); ++pos) {
            const QStringView word = w[pos];
            exact[LiveWordSlot{w.size(), pos, word}].push_back(i);
            // The shorter partner needs at least two letters, so only words of three or more can
            // be an extension of another, and words with digits match by equality alone.
            if (word.size() < 3 || liveWordHasDigit(word))
                continue;
            // a 2- or 3-letter word is compatible with any longer word it begins; a longer word
            // only with one exactly one letter longer
            extensions[LiveWordSlot{w.size(), pos, word.left(2)}].push_back(i);
            if (word.size() >= 4)
                extensions[LiveWordSlot{w.size(), pos, word.left(3)}].push_back(i);
            // Words of four letters are already filed under their first three, so this entry
            // starts at five: "SPORT" is filed under "SP", "SPO" and "SPOR".
            if (word.size() - 1 >= 4)
                extensions[LiveWordSlot{w.size(), pos, word.left(word.size() - 1)}].push_back(i);
        }
    }

    // Gives lookup an empty list to refer to on a miss. The pointers collected below stay valid
    // because neither index changes after it is built.
    static const std::vector<qsizetype> kNone;
    const auto lookup = [](const QHash<LiveWordSlot, std::vector<qsizetype>> &index, const LiveWordSlot &slot)
        -> const std::vector<qsizetype> & {
        const auto it = index.constFind(slot);
        return it == index.constEnd() ? kNone : *it;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const auto &w = words[size_t(i)];
        // the position whose partners are fewest bounds the candidates to check
        std::vector<const std::vector<qsizetype> *> best;
        size_t bestCount = size_t(-1);
        // Compatible titles need a partner at every position, so the candidates of any one
        // position include them all. If hundreds of keys start with "SPORT" but three have "7" in
        // third place, only those three are checked.
        for (qsizetype pos = 0; pos < w.size() && bestCount > 0; ++pos) {
            const QStringView word = w[pos];
            std::vector<const std::vector<qsizetype> *> lists{&lookup(exact, LiveWordSlot{w.size(), pos, word})};
            if (word.size() >= 2 && !liveWordHasDigit(word)) {
                // shorter partners: its 2- and 3-letter beginnings and itself less the last letter
                qsizetype previous = 0;
                for (const qsizetype len : {qsizetype(2), qsizetype(3), word.size() - 1}) {
                    // Drops lengths that are too short, not shorter than the word, or repeated.
                    // Three letters leave only 2; four leave 2 and 3; six leave 2, 3 and 5.
                    if (len < 2 || len >= word.size() || len <= previous)
                        continue;
                    previous = len;
                    lists.push_back(&lookup(exact, LiveWordSlot{w.size(), pos, word.left(len)}));
                }
                lists.push_back(&lookup(extensions, LiveWordSlot{w.size(), pos, word}));
            }
            size_t count = 0;
            for (const auto *l : lists)
                count += l->size();
            if (count < bestCount) {
                bestCount = count;
                best = std::move(lists);
            }
        }
        // The chosen position only suggests partners, so the full word lists are still compared.
        // Pairs already in one cluster are skipped first, which saves that comparison.
        for (const auto *list : best)
            for (const qsizetype j : *list)
                if (j != i && forest.find(i) != forest.find(j) && liveWordListsCompatible(w, words[size_t(j)]))
                    forest.unite(i, j);
    }
    return liveClusterRoots(keys, forest);
}

}  // namespace tavoro::livegrouping
