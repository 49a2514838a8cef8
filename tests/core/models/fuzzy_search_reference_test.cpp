// The index's search against a plain reference (std::u16string::find, no masks, no heap)
// on random lists and queries: the scan may take any shortcut but must answer the same,
// hit for hit.
#include "core/models/es_regex.h"
#include "core/models/fuzzy_search.h"

#include "model_test_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

using namespace tavoro;

namespace {

using U16 = std::u16string;
using View = std::u16string_view;

bool has(View h, View n) { return h.find(n) != View::npos; }

// Keeps two rows of the edit-distance table: prev has the distances from the first i - 1 units of
// a to each prefix of b, cur those from the first i units. Two swapped neighbours cost 2, as a
// swap has no step of its own.
int levenshtein(View a, View b)
{
    std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        prev[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    // The swap after each row leaves the answer in prev; with an empty a no row is made and the
    // opening row gives b.size().
    return prev[b.size()];
}

std::vector<View> words(View text)
{
    std::vector<View> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the end so that a last word with no blank after it is kept;
        // the size test comes first, so that step reads no unit.
        if (i == text.size() || isEsWhiteSpace(text[i])) {
            if (i > start)
                out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::vector<U16> tokensOf(View q)
{
    std::vector<U16> tokens;
    size_t start = 0;
    for (size_t i = 0; i <= q.size(); ++i) {
        if (i == q.size() || q[i] == u' ') {
            // A one-letter piece makes no token: "x men" has the single token "men" and so never
            // reaches the coverage rules, which need two.
            if (i - start >= 2)
                tokens.emplace_back(q.substr(start, i - start));
            start = i + 1;
        }
    }
    std::stable_sort(tokens.begin(), tokens.end(), [](const U16 &a, const U16 &b) { return a.size() > b.size(); });
    return tokens;
}

// The rules go from strongest to weakest, since an equal text also passes the prefix and
// containment tests and would score too low if these came first.
double fastScore(View q, const std::vector<U16> &tokens, View c)
{
    if (q.empty() || c.empty())
        return 0;
    if (c == q)
        return 1.0;
    if (c.substr(0, q.size()) == q)
        return 0.97;
    if (has(c, q))
        return 0.9;
    const size_t n = tokens.size();
    if (n < 2)
        return 0;
    size_t found = 0;
    for (size_t i = 0; i < n; ++i) {
        // The early return gives what the full loop would: with 4 tokens and the first two
        // missing, at most 2 of 4 can be found, and 0.5 is below 0.6.
        if (has(c, tokens[i]))
            ++found;
        else if (double(found + (n - i - 1)) / double(n) < 0.6)
            return 0;
    }
    const double r = double(found) / double(n);
    // Two of 2 tokens give 0.5 + 0.2 * 1.5 = 0.8, 4 of 5 give 0.5, and 3 of 5 give 0.4.
    return r >= 0.8 ? 0.5 + (r - 0.8) * 1.5 : r >= 0.6 ? 0.4 + (r - 0.6) * 0.5 : 0;
}

double slowScore(View q, const std::vector<U16> &tokens, View c)
{
    if (q.size() >= 3) {
        // The window is three units longer than the query, so a text longer by three or more is at
        // least 3 edits away. This rule can therefore only match texts at most two units longer
        // than the query.
        const int d = levenshtein(q, c.substr(0, q.size() + 3));
        if (d <= 2)
            return 0.75 - 0.1 * d;
        for (View w : words(c)) {
            // The first word within two edits decides the score, even when a later word is nearer.
            if (w.size() >= 3 && levenshtein(w, q) <= 2)
                return 0.65 - 0.1 * levenshtein(w, q);
        }
    }
    const size_t n = tokens.size();
    if (n < 2)
        return 0;
    size_t found = 0;
    for (size_t i = 0; i < n; ++i) {
        bool hit = has(c, tokens[i]);
        if (!hit && tokens[i].size() >= 3) {
            for (View w : words(c))
                if (w.size() >= 3 && levenshtein(w, tokens[i]) <= 1) {
                    hit = true;
                    break;
                }
        }
        // Stricter than the fast pass: 2 of 3 tokens (0.67) fail here, while 3 of 4 give 0.4 +
        // 0.05 * 0.6 = 0.43.
        if (hit)
            ++found;
        else if (double(found + (n - i - 1)) / double(n) < 0.7)
            return 0;
    }
    const double r = double(found) / double(n);
    return r >= 0.7 ? 0.4 + (r - 0.7) * 0.6 : 0;
}

// A cheap test for texts worth an edit distance. "matirx" lets "the matrix" through by its "mat";
// a shorter query needs its first letter in a text whose length differs by at most 3.
bool typoCandidate(View q, View c)
{
    if (q.size() >= 4 && has(c, q.substr(0, 3)))
        return true;
    const size_t diff = c.size() > q.size() ? c.size() - q.size() : q.size() - c.size();
    return diff <= 3 && has(c, q.substr(0, 1));
}

// Scores every text by containment first, and turns to edit distances only while the limit is
// unfilled. The query must be normalised and not empty, and the texts normalised in the same way.
std::vector<FuzzyScanHit> referenceSearch(const std::vector<U16> &texts, View q, qsizetype limit)
{
    // Each text gives at most one hit, so breaking ties by index leaves exactly one right order,
    // though std::sort is not stable.
    const auto before = [](const FuzzyScanHit &a, const FuzzyScanHit &b) {
        return a.score > b.score || (a.score == b.score && a.index < b.index);
    };
    const std::vector<U16> tokens = tokensOf(q);
    std::vector<FuzzyScanHit> hits;
    std::vector<qsizetype> typo;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty())
            continue;
        const double s = fastScore(q, tokens, texts[i]);
        if (s >= fuzzy::kScoreThreshold)
            hits.push_back({qsizetype(i), s});
        else if (typo.size() < size_t(fuzzy::kTypoCandidateCap) && typoCandidate(q, texts[i]))
            typo.push_back(qsizetype(i));
    }
    std::sort(hits.begin(), hits.end(), before);
    // A full list is returned before any slow scoring, even if a typo candidate would have
    // outscored its weakest hit.
    if (qsizetype(hits.size()) >= limit) {
        hits.resize(size_t(limit));
        return hits;
    }
    // The hits are sorted by now, so front() is the best one. Eight units make halves of at least
    // four; an odd length gives the extra unit to the second half.
    if (q.size() >= 8 && (hits.empty() || hits.front().score < fuzzy::kStrongHit)) {
        const View first = q.substr(0, q.size() / 2), second = q.substr(q.size() / 2);
        int rescued = 0;
        for (size_t i = 0; i < texts.size() && rescued < fuzzy::kRescueCap; ++i) {
            // A text already scored or waiting must not be added again: it would give two hits and
            // use up a place under the rescue cap.
            const bool taken = std::any_of(hits.begin(), hits.end(), [&](auto &h) { return h.index == qsizetype(i); })
                || std::find(typo.begin(), typo.end(), qsizetype(i)) != typo.end();
            if (!texts[i].empty() && !taken && (has(texts[i], first) || has(texts[i], second))) {
                typo.push_back(qsizetype(i));
                ++rescued;
            }
        }
    }
    for (const qsizetype i : typo) {
        const double s = slowScore(q, tokens, texts[size_t(i)]);
        if (s >= fuzzy::kScoreThreshold)
            hits.push_back({i, s});
    }
    // Slow hits were appended behind the fast ones but may outrank them, so the whole list is
    // sorted again before it is cut.
    std::sort(hits.begin(), hits.end(), before);
    if (qsizetype(hits.size()) > limit)
        hits.resize(size_t(limit));
    return hits;
}

U16 u16(const QString &s) { return U16(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())); }

// Texts from a few letters, so containment, shared halves and near misses are common.
QString randomText(std::mt19937 &rng, int maxWords)
{
    static const char16_t letters[] = u"aabeinrstlx\u00e9\u0416";
    QString out;
    const int n = int(rng() % unsigned(maxWords + 1));
    for (int w = 0; w < n; ++w) {
        if (w)
            out += u' ';
        const int len = 1 + int(rng() % 7);
        for (int k = 0; k < len; ++k)
            out += QChar(letters[rng() % (std::size(letters) - 1)]);
    }
    return out;
}

// A query near a listed text: a piece of it with a letter changed, dropped or doubled.
QString queryNear(std::mt19937 &rng, const QStringList &texts)
{
    QString q = texts[int(rng() % unsigned(texts.size()))];
    // The guard keeps q.size() / 2 above zero for the remainder below. The piece starts in the
    // first half and has at least one letter.
    if (q.size() > 2) {
        const qsizetype from = qsizetype(rng() % unsigned(q.size() / 2));
        q = q.mid(from, 1 + qsizetype(rng() % unsigned(q.size() - from)));
    }
    if (!q.isEmpty() && rng() % 2) {
        const qsizetype at = qsizetype(rng() % unsigned(q.size()));
        switch (rng() % 3) {
        case 0: q[at] = QChar(u'a' + char16_t(rng() % 26)); break;
        case 1: q.remove(at, 1); break;
        default: q.insert(at, q[at]); break;
        }
    }
    // One query in four has nothing to do with the list; it may be empty, as may a near one after
    // a drop, and the caller skips those.
    return rng() % 4 == 0 ? randomText(rng, 3) : q;
}

TEST(FuzzySearchReference, RandomListsAndQueriesGiveTheReferenceHits)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        QStringList raw;
        const int count = 1 + int(rng() % 400);
        for (int i = 0; i < count; ++i)
            raw << randomText(rng, 5);
        const FuzzySearchIndex index = FuzzySearchIndex::fromRawTexts(raw);
        std::vector<U16> normalized;
        // Texts that normalise to nothing are kept, so that positions here match the positions the
        // index reports.
        for (const QString &t : raw)
            normalized.push_back(u16(fuzzy::normalize(t)));
        for (int k = 0; k < 40; ++k) {
            const QString q = fuzzy::normalize(queryNear(rng, raw));
            if (q.isEmpty())
                continue;
            for (const qsizetype limit : {qsizetype(1), qsizetype(5), qsizetype(80)})
                ASSERT_EQ(index.searchNormalized(q, limit), referenceSearch(normalized, u16(q), limit))
                    << "query " << q.toStdString() << " limit " << limit << " round " << round;
        }
    }
}

TEST(FuzzySearchReference, LongListsReachTheCandidateAndRescueCaps)
{
    // Enough similar titles that the typo candidates and the rescued halves hit their caps.
    std::mt19937 rng(11);
    static const char *parts[] = {"inter", "stellar", "pad", "ding", "ton", "dark", "knight", "return", "s", "the"};
    QStringList raw;
    for (int i = 0; i < 3000; ++i) {
        QString t;
        const int n = 1 + int(rng() % 5);
        for (int w = 0; w < n; ++w)
            t += QString::fromUtf8(parts[rng() % std::size(parts)]) + (rng() % 3 ? QString() : QStringLiteral(" "));
        raw << t;
    }
    const FuzzySearchIndex index = FuzzySearchIndex::fromRawTexts(raw);
    std::vector<U16> normalized;
    for (const QString &t : raw)
        normalized.push_back(u16(fuzzy::normalize(t)));
    const QString typed = QStringLiteral("interstelar paddingtn dark knigth");
    // Each prefix of the text stands for one more typed letter. Limits up to 600 are harder to
    // fill, which lets more queries go on to the slow pass and the rescue.
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        const QString q = fuzzy::normalize(typed.left(n));
        if (q.isEmpty())
            continue;
        for (const qsizetype limit : {qsizetype(10), qsizetype(80), qsizetype(600)})
            ASSERT_EQ(index.searchNormalized(q, limit), referenceSearch(normalized, u16(q), limit))
                << "query " << q.toStdString() << " limit " << limit;
    }
}

}  // namespace
