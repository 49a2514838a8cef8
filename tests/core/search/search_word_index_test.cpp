// A search through the word index answers as the scan of every key does, hit for hit, on lists
// where the scan's every stage has work: whole-query hits, token coverage, typo candidates, the
// rescued halves, their caps, and blanks, short words and letters outside ASCII.
#include "core/search/resident_search_catalog.h"
#include "core/search/search_word_index.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// Searches the same keys by scan and through the word index, and wants the same hits in the same
// order with exactly equal scores. A failed ASSERT leaves only this function, so the calling test
// goes on with its next list.
void expectSameAsScan(const FuzzySearchIndex &keys, const QStringList &queries, const char *what)
{
    const SearchWordIndex words = SearchWordIndex::build(keys);
    for (const QString &query : queries) {
        // The limits run from a cut after one hit up to 600, which is more than the 384 keys of
        // the titles test, so there the largest limit cuts nothing.
        for (const qsizetype limit : {qsizetype(1), qsizetype(12), qsizetype(30), qsizetype(600)}) {
            const std::vector<FuzzyScanHit> scanned = keys.search(query, limit);
            const std::vector<FuzzyScanHit> indexed = keys.search(query, limit, words);
            ASSERT_EQ(indexed.size(), scanned.size()) << what << ": \"" << query.toStdString() << "\" limit " << limit;
            for (size_t i = 0; i < scanned.size(); ++i) {
                ASSERT_EQ(indexed[i].index, scanned[i].index) << what << ": \"" << query.toStdString() << "\" hit " << i;
                ASSERT_EQ(indexed[i].score, scanned[i].score) << what << ": \"" << query.toStdString() << "\" hit " << i;
            }
        }
    }
}

// Every prefix of a typed query, as the search box sends them.
QStringList prefixesOf(const QStringList &typed)
{
    // matirx gives m, ma, mat and so on up to the whole word. Some prefixes of longer queries end
    // in a blank, such as the one after "the".
    QStringList out;
    for (const QString &t : typed)
        for (qsizetype n = 1; n <= t.size(); ++n)
            out << t.left(n);
    return out;
}

TEST(SearchWordIndex, TitlesInSeveralLanguagesGiveTheScansHits)
{
    const QStringList titles{
        "The Matrix (1999)",   "The Matrix Reloaded", "Matrix Revolutions", "Le Fabuleux Destin d'Amélie Poulain",
        "Amélie",              "Die Hard 2",          "Die Hard: With a Vengeance", "Star Wars: Episode IV - A New Hope",
        "Star Trek II",        "Stargate",            "La Casa de Papel",  "El Laberinto del Fauno",
        "Cidade de Deus",      "Das Boot",            "Léon",              "Les Misérables (2012)",
        "FR: TF1 HD",          "FR: Canal+ Sport",    "UK: BBC One",       "AR: MBC 2",
        "Крёстный отец",       "الرسالة",             "Le Seigneur des anneaux : Le Retour du roi", "",
        "  ",                  "Harry Potter and the Philosopher's Stone", "Harry Potter à l'école des sorciers",
        "The Godfather Part II", "Le Parrain 2e partie", "Toy Story 3", "Rocky IV", "Chapitre 3: la suite"};
    QStringList many;
    // Twelve copies of the 32 titles give 384 keys. Copies of a title have equal scores, so the
    // order among equals has to agree too, also where a limit cuts between them.
    for (int copy = 0; copy < 12; ++copy)
        many << titles;
    const FuzzySearchIndex keys = FuzzySearchIndex::fromRawTexts(many);
    expectSameAsScan(keys,
                     prefixesOf({"the matrix", "matirx", "amelie poulain", "star wars episode iv", "die hrad",
                                 "le seigneur des anneaux le retour", "fr canal sport", "harry potter philosopher",
                                 "крёстный", "الرسالة", "godfather part 2", "x y", "ii", "unknown title 13"}),
                     "titles");
}

// Keys from a few letters, so containment, shared halves and near misses are common.
QString randomKey(std::mt19937 &rng, int maxWords)
{
    // a stands twice and so comes up twice as often; the last two letters lie outside ASCII. The
    // array also holds the closing null, which the size - 1 below leaves out.
    static const char16_t letters[] = u"aabeinrstlx\u00e9\u0416";
    QString out;
    // The result can be 0 words, so some keys and queries are empty.
    const int n = int(rng() % unsigned(maxWords + 1));
    for (int w = 0; w < n; ++w) {
        if (w)
            out += rng() % 9 ? QStringLiteral(" ") : QStringLiteral("  ");
        const int len = 1 + int(rng() % 7);
        for (int k = 0; k < len; ++k)
            out += QChar(letters[rng() % (std::size(letters) - 1)]);
    }
    return out;
}

TEST(SearchWordIndex, RandomListsAndQueriesGiveTheScansHits)
{
    // The fixed seed gives the same lists on each run, so a failing round can be repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        QStringList keys;
        const int count = int(rng() % 3000);
        for (int i = 0; i < count; ++i)
            keys << randomKey(rng, 6);
        QStringList queries;
        for (int k = 0; k < 30; ++k) {
            // count > 0 is tested first because the list may be empty, and a modulo by 0 is
            // undefined. About two thirds of the queries start from a key of the list.
            QString q = count > 0 && rng() % 3 ? keys[int(rng() % unsigned(count))] : randomKey(rng, 4);
            // Cuts less than half from the front, often inside a word: of 8 letters, 0 to 3 go. A
            // size over 2 keeps the divisor at 1 or more.
            if (q.size() > 2 && rng() % 2)
                q = q.mid(qsizetype(rng() % unsigned(q.size() / 2)));
            // Overwrites one place with a letter, like a typing error; if that place is a blank,
            // two words become one.
            if (!q.isEmpty() && rng() % 2)
                q[qsizetype(rng() % unsigned(q.size()))] = QChar(u'a' + char16_t(rng() % 26));
            queries << q;
        }
        // stored keys as they are (blank runs kept), and normalised ones
        expectSameAsScan(FuzzySearchIndex::fromNormalizedTexts(keys), queries, "stored keys");
        expectSameAsScan(FuzzySearchIndex::fromRawTexts(keys), queries, "normalised keys");
    }
}

TEST(SearchWordIndex, LongListsReachTheCandidateAndRescueCaps)
{
    std::mt19937 rng(11);
    // Two times out of three no blank follows a part, so words like interstellar and paddington
    // arise, along with many that share just a half with the misspelt queries.
    static const char *parts[] = {"inter", "stellar", "pad", "ding", "ton", "dark", "knight", "return", "s", "the"};
    QStringList raw;
    for (int i = 0; i < 5000; ++i) {
        QString t;
        const int n = 1 + int(rng() % 5);
        for (int w = 0; w < n; ++w)
            t += QString::fromUtf8(parts[rng() % std::size(parts)]) + (rng() % 3 ? QString() : QStringLiteral(" "));
        raw << t;
    }
    expectSameAsScan(FuzzySearchIndex::fromRawTexts(raw), prefixesOf({"interstelar paddingtn dark knigth", "the dark s"}),
                     "caps");
}

TEST(SearchWordIndex, TheCatalogueSearchesThroughItsWords)
{
    QByteArray lines;
    // i = 3 gives Return to Oz (1953), i = 4 Night of the Living Dead (1954) and i = 49 Night of
    // the Hunter (1999), so each query below has a title to find.
    for (int i = 0; i < 2000; ++i)
        lines += QStringLiteral("{\"stream_id\":%1,\"name\":\"%2 %3 (%4)\"}\n")
                     .arg(i)
                     .arg(i % 3 ? QStringLiteral("Night of the") : QStringLiteral("Return to"))
                     .arg(QStringList{"Living Dead", "Hunter", "Iguana", "Oz"}.at(i % 4))
                     .arg(1950 + i % 70)
                     .toUtf8();
    const ResidentSearchCatalog catalog = ResidentSearchCatalog::fromBytes(lines, {}, true);
    // A smaller count would mean records that the word index does not cover.
    EXPECT_EQ(catalog.words().keyCount(), catalog.size());
    for (const QString &q : {QStringLiteral("night living"), QStringLiteral("retrun oz"), QStringLiteral("1999")})
        EXPECT_EQ(catalog.search(q, 12), catalog.keys().search(q, 12)) << q.toStdString();
}

} // namespace
