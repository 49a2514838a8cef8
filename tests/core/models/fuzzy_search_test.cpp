/*
 * Pins down normalisation, exact scores, hit order and limits of the fuzzy search on small lists
 * whose results can be worked out by hand. Most search cases go through searchTexts, which indexes
 * raw texts and searches them, and scoreOf, which picks one text's score out of the hits. Hits
 * carry a position in the list, and the filter and memoizer cases check that these lead back to
 * the right items and that repeated work is avoided. The last case builds one index text by text
 * and expects it to answer as one built from the whole list.
 */
#include "core/models/fuzzy_search.h"

#include "model_test_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tavoro;

namespace {

// Texts that normalise to nothing still count in the numbering, so a hit's index is the position
// in the braces of the call.
std::vector<FuzzyScanHit> searchTexts(const char *query, std::initializer_list<const char *> texts,
                                      qsizetype limit = 80)
{
    QStringList raw;
    for (const char *t : texts)
        raw << QString::fromUtf8(t);
    return FuzzySearchIndex::fromRawTexts(raw).search(QString::fromUtf8(query), limit);
}

// Gives 0 for a text without a hit, so expecting a positive score also checks that the text was
// found.
double scoreOf(const std::vector<FuzzyScanHit> &hits, qsizetype index)
{
    for (const auto &h : hits)
        if (h.index == index)
            return h.score;
    return 0;
}

TEST(FuzzyNormalize, LowersFoldsAndCollapsesPunctuation)
{
    EXPECT_EQ(fuzzy::normalize(u"  Amélie  "), QStringLiteral("amelie"));
    EXPECT_EQ(fuzzy::normalize(u"Spider-Man"), fuzzy::normalize(u"spider man"));
    EXPECT_EQ(fuzzy::normalize(u"(The) [Dark]_Knight!!"), QStringLiteral("the dark knight"));
    EXPECT_EQ(fuzzy::normalize(u"?!..."), QString());
    // Only marks are removed here and case is kept. Đ and Ø have no Unicode decomposition, so
    // dropping combining marks alone would leave them as they are.
    EXPECT_EQ(fuzzy::removeDiacritics(u"ŠžĐØñ"), QStringLiteral("SzDOn"));
}

// ASCII texts are normalised in one pass of their own; the same text behind a letter that takes
// the full path (an é, folded to e) normalises to the same words.
TEST(FuzzyNormalize, AsciiTextsNormaliseAsTheFullPathDoes)
{
    std::mt19937 rng(7);
    // Both cases, a digit, several kinds of blank, punctuation and control characters, so that
    // runs of them meet in random order.
    const QString alphabet = QStringLiteral("aZq9 _-.,;:!?|/\\()[]{}\t\n\r\x0b\x0c\x01\x7f\"'~&Mw ");
    for (int n = 0; n < 5000; ++n) {
        QString text;
        for (int len = int(rng() % 24); len > 0; --len)
            text += alphabet[qsizetype(rng() % quint32(alphabet.size()))];
        const QString fast = fuzzy::normalize(text);
        const QString full = fuzzy::normalize(QStringLiteral("\u00e9 ") + text);
        // The leading é becomes "e". When the rest normalises to nothing, no blank may remain
        // behind it, so the expected text is then "e" alone.
        ASSERT_EQ(QStringLiteral("e") + (fast.isEmpty() ? QString() : QStringLiteral(" ") + fast), full) << text.toStdString();
    }
}

TEST(FuzzySearch, EmptyOrPunctuationQueryFindsNothing)
{
    EXPECT_TRUE(searchTexts("", {"a"}).empty());
    EXPECT_TRUE(searchTexts("   ", {"a"}).empty());
    EXPECT_TRUE(searchTexts("?!-", {"a"}).empty());
}

TEST(FuzzySearch, FastPassScores)
{
    // "Heat" has neither "mat" nor an "m", so it is no candidate for the slow pass either, and the
    // empty text never gives a hit.
    const auto hits = searchTexts("matrix", {"Matrix", "Matrix Reloaded", "The Matrix", "Heat", ""});
    EXPECT_DOUBLE_EQ(scoreOf(hits, 0), 1.0);
    EXPECT_DOUBLE_EQ(scoreOf(hits, 1), 0.97);
    EXPECT_DOUBLE_EQ(scoreOf(hits, 2), 0.9);
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits.front().index, 0);
    EXPECT_DOUBLE_EQ(scoreOf(searchTexts("Amélie", {"amelie"}), 0), 1.0);
}

TEST(FuzzySearch, TokenCoverageScoresOutOfOrderWords)
{
    // Both tokens are found though the phrase is not: 0.5 + (1.0 - 0.8) * 1.5 = 0.8.
    EXPECT_DOUBLE_EQ(scoreOf(searchTexts("knight dark", {"The Dark Knight"}), 0), 0.8);
    // 3 of 4 tokens: 0.4 + (0.75 - 0.6) * 0.5
    EXPECT_DOUBLE_EQ(scoreOf(searchTexts("lord rings ring zzz", {"lord of the rings the ring"}), 0), 0.475);
}

TEST(FuzzySearch, SlowPassRescuesTypos)
{
    // The swapped letters count as two edits, so the word "matrix" gives 0.65 - 0.2.
    const auto hits = searchTexts("matirx", {"The Matrix", "Heat"});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].index, 0);
    EXPECT_NEAR(hits[0].score, 0.45, 1e-9);  // word rule, distance 2
    EXPECT_NEAR(scoreOf(searchTexts("matrx", {"Matrix"}), 0), 0.65, 1e-9);  // prefix rule, distance 1
    // The prefix rule compares "matrx" with the eight units "matrix r", which are 3 edits away, so
    // the word rule gives 0.65 - 0.1 instead.
    EXPECT_NEAR(scoreOf(searchTexts("matrx", {"Matrix Reloaded"}), 0), 0.55, 1e-9);  // word rule, distance 1
}

// Twelve titles score 0.97 by prefix alone and fill the limit of 10, so the misspelt text at index
// 12 must not be looked at.
TEST(FuzzySearch, NoSlowScoringOnceTheLimitIsFilled)
{
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts << QStringLiteral("matrix %1").arg(i);
    texts << QStringLiteral("matrx");  // would only be found by the slow pass
    const auto hits = FuzzySearchIndex::fromRawTexts(texts).search(u"matrix", 10);
    EXPECT_EQ(hits.size(), 10u);
    for (const auto &h : hits)
        EXPECT_NE(h.index, 12);
}

// Each of the four scores occurs 15 times, spread through the list. The limits 15, 16 and 31 cut
// exactly at the end of the first group, one past it, and one past the second, where a wrong tie
// order would show.
TEST(FuzzySearch, LimitKeepsTheBestHitsInScoreThenListOrder)
{
    QStringList texts;
    for (int i = 0; i < 60; ++i) {
        switch (i % 4) {
        case 0: texts << QStringLiteral("dark knight %1").arg(i); break;  // 0.97
        case 1: texts << QStringLiteral("the dark knight %1").arg(i); break;  // 0.9
        case 2: texts << QStringLiteral("dark knight"); break;  // 1.0
        default: texts << QStringLiteral("knight of the dark %1").arg(i); break;  // 0.8
        }
    }
    const auto index = FuzzySearchIndex::fromRawTexts(texts);
    const auto all = index.search(u"dark knight", 1000);
    ASSERT_EQ(all.size(), 60u);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_TRUE(all[i - 1].score > all[i].score || (all[i - 1].score == all[i].score && all[i - 1].index < all[i].index));
    // A search with a small limit must give the opening part of the full result, whichever way it
    // keeps its best hits.
    for (const qsizetype limit : {1, 7, 15, 16, 31}) {
        const auto top = index.search(u"dark knight", limit);
        ASSERT_EQ(top.size(), size_t(limit));
        EXPECT_TRUE(std::equal(top.begin(), top.end(), all.begin())) << limit;
    }
}

TEST(FuzzySearch, LongWeakQueriesRescueCandidatesContainingAHalf)
{
    // Not a typo candidate (no "qst", lengths far apart), but it contains the half "rs saga";
    // the slow pass then finds both tokens (qstarwars within one edit of starwars).
    const auto hits = searchTexts("qstarwars saga", {"the epic starwars saga"});
    ASSERT_EQ(hits.size(), 1u);
    // Both tokens count as found, one exactly and one by a single edit: 0.4 + (1.0 - 0.7) * 0.6 =
    // 0.58.
    EXPECT_NEAR(hits[0].score, 0.58, 1e-9);
    // A strong first hit means no rescue.
    EXPECT_EQ(searchTexts("qstarwars saga", {"qstarwars saga", "the epic starwars saga"}).size(), 1u);
}

// The query is normalised, as "Matrix" finds the lower-case text, but the list is taken as given:
// the capitals of "The Matrix" keep it from matching.
TEST(FuzzySearch, PrenormalizedTextsAreNotNormalizedAgain)
{
    const auto hits = fuzzyFilterPrenormalized(u"Matrix", {QStringLiteral("the matrix"), QStringLiteral("The Matrix")}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].index, 0);
}

TEST(FuzzyFilter, MapsHitsToItemsBestFirst)
{
    struct Film {
        int id;
        QString name;
    };
    // The blank name in the middle makes hit positions and result positions differ: Heatwave is
    // the second result but the third film.
    const QList<Film> films{{1, QStringLiteral("Heat")}, {2, QStringLiteral("  ")}, {3, QStringLiteral("Heatwave")}};
    const auto results = fuzzyFilter<Film>(u"heat", films, [](const Film &f) { return f.name; }, 10);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].item.id, 1);
    EXPECT_EQ(results[1].item.id, 3);
    EXPECT_DOUBLE_EQ(results[1].score, 0.97);
}

// A result is reused when the list object is the same and the queries normalise alike. A copy with
// equal contents is another list and gets a new result.
TEST(FuzzySearchMemoizer, SameListAndEquivalentQueryReturnsSameResultObject)
{
    auto list = std::make_shared<const QList<QString>>(QList<QString>{QStringLiteral("Spider-Man"), QStringLiteral("Heat")});
    FuzzySearchMemoizer<QString> memo([](const QString &s) { return s; });
    const auto first = memo.filter(u"Spider Man", list);
    ASSERT_EQ(first->size(), 1);
    // first is still held, so an equal address can only mean the same result object.
    EXPECT_EQ(memo.filter(u"spider-man!", list).get(), first.get());
    auto other = std::make_shared<const QList<QString>>(*list);
    const auto third = memo.filter(u"spider-man", other);
    EXPECT_NE(third.get(), first.get());
    EXPECT_EQ(third->size(), 1);
    // A query with nothing left after normalising still gives an empty list that can be
    // dereferenced.
    EXPECT_TRUE(memo.filter(u"?", other)->isEmpty());
}

// The key function counts its calls. prime() makes one per title, and the searches that follow
// must add none, whatever the query.
TEST(FuzzySearchMemoizer, NormalisesEachTitleOncePerList)
{
    int normalised = 0;
    FuzzySearchMemoizer<QString> memo([&normalised](const QString &s) {
        ++normalised;
        return s;
    });
    auto list = std::make_shared<const QList<QString>>(QList<QString>{QStringLiteral("Heat"), QStringLiteral("Heist")});
    memo.prime(list);
    EXPECT_EQ(normalised, 2);
    for (const auto *q : {u"h", u"he", u"hea", u"heat", u"heis"})
        memo.filter(q, list);
    EXPECT_EQ(normalised, 2);
    EXPECT_EQ(memo.filter(u"heist", list)->front().item, QStringLiteral("Heist"));
}

}  // namespace

TEST(FuzzySearch, AnIndexMadeATextAtATimeIsTheIndexOfTheList)
{
    std::mt19937 random(1220);
    const char *const words[] = {"the", "last", "harbor", "signal", "caf\xC3\xA9", "noir", "2019", "4k", "x", "matrix"};
    QStringList texts;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int w = int(random() % 5); w >= 0; --w)
            text += QString::fromUtf8(words[random() % std::size(words)]) + QLatin1Char(' ');
        // empty texts among them, as records without a key
        texts.append(random() % 9 == 0 ? QString() : fuzzy::normalize(text));
    }
    // No text and one text are the borders where building step by step could differ from building
    // at once.
    for (const qsizetype count : {qsizetype(0), qsizetype(1), texts.size()}) {
        const QStringList list = texts.mid(0, count);
        const FuzzySearchIndex whole = FuzzySearchIndex::fromNormalizedTexts(list);
        FuzzySearchIndex grown;
        for (const QString &text : list)
            grown.appendNormalized(text);
        // Called once, after the last append and before the first search.
        grown.finishAppending();
        ASSERT_EQ(grown.size(), whole.size());
        for (qsizetype i = 0; i < whole.size(); ++i)
            ASSERT_EQ(grown.text(i), whole.text(i)) << i;
        // The queries cover containment, a cut-off word, a folded accent, a typo, words out of
        // order and a single letter.
        for (const char *query : {"harbor", "last sig", "cafe", "matrx", "2019 noir", "t", "signal harbor the"})
            EXPECT_EQ(grown.search(QString::fromUtf8(query), 50), whole.search(QString::fromUtf8(query), 50)) << query;
    }
}
