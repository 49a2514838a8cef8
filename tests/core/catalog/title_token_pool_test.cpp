#include "core/catalog/title_token_pool.h"

#include <QHash>
#include <QString>

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// Random texts of a few letters (many repeats, texts that differ in one unit or in length only,
// texts of an odd number of units and longer than a word) interned through several growths of
// the table: equal texts get one number, different texts different numbers, in order of first
// appearance, and each number gives its text back. Texts interned after the prefetch steps of
// their hash get the same numbers.
TEST(TitleTokenPool, EqualTextsShareOneNumberThroughGrowth)
{
    std::mt19937 rng(3);
    const QString letters = QStringLiteral("abe\u00e9\u0627 1");
    TitleTokenPool pool;
    QHash<QString, quint32> reference;
    QStringList kept;
    for (int n = 0; n < 200000; ++n) {
        QString text;
        for (int len = int(rng() % (n % 7 == 0 ? 20 : 6)); len > 0; --len)
            text += letters[qsizetype(rng() % quint32(letters.size()))];
        // a text the pool keeps by reference must outlive it
        const bool lasting = rng() % 4 == 0;
        if (lasting)
            kept.append(text);
        const bool hashed = !lasting && rng() % 2 == 0;
        quint32 id = TitleTokenPool::kEmpty;
        if (hashed) {
            const quint32 hash = TitleTokenPool::hashOf(text);
            for (int step = 0; step < 3; ++step) {
                const quint32 found = pool.prefetch(hash, step);
                ASSERT_TRUE(found == TitleTokenPool::kEmpty
                            || (found < pool.size() && TitleTokenPool::hashOf(pool.view(found)) == hash));
            }
            id = pool.intern(text);
        } else {
            id = lasting ? pool.internLasting(kept.last()) : pool.intern(text);
        }
        if (text.isEmpty()) {
            ASSERT_EQ(id, TitleTokenPool::kEmpty);
            continue;
        }
        const auto it = reference.constFind(text);
        if (it == reference.constEnd()) {
            ASSERT_EQ(id, quint32(reference.size() + 1)) << text.toStdString();
            reference.insert(text, id);
        } else {
            ASSERT_EQ(id, *it) << text.toStdString();
        }
    }
    ASSERT_EQ(pool.size(), quint32(reference.size() + 1));
    for (auto it = reference.cbegin(); it != reference.cend(); ++it)
        EXPECT_EQ(pool.view(it.value()), it.key());
    EXPECT_GT(reference.size(), 10000);
}

}  // namespace
