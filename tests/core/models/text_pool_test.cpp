/*
 * Checks that strings copied through a TextPool equal their sources, keep null apart from empty,
 * stay valid after the pool is destroyed and can be edited without changing a neighbour. A
 * parameterized suite covers single texts of different kinds and lengths; the plain tests cover
 * many copies at once and later edits.
 */
#include "core/models/text_pool.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace tavoro;

namespace {

struct TextPoolCase {
    const char *name;
    QString text;
};

class TextPoolCopies : public ::testing::TestWithParam<TextPoolCase> {};

TEST_P(TextPoolCopies, AreTheTextWithItsNullness)
{
    TextPool pool;
    // a few before, so the copy does not start a block
    pool.copy(QStringLiteral("before"));
    const QString copy = pool.copy(GetParam().text);
    EXPECT_EQ(copy, GetParam().text);
    EXPECT_EQ(copy.size(), GetParam().text.size());
    // QString's == treats null and empty as equal, so nullness needs its own check.
    EXPECT_EQ(copy.isNull(), GetParam().text.isNull());
    // The index is size(), one past the last letter, where utf16() promises a terminator.
    EXPECT_EQ(copy.utf16()[copy.size()], u'\0');
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextPoolCopies,
    ::testing::Values(TextPoolCase{"Null", QString()}, TextPoolCase{"Empty", QStringLiteral("")},
                      TextPoolCase{"Short", QStringLiteral("Heat")},
                      TextPoolCase{"NonLatin", QString::fromUtf8("Ṭalā‘ al-Badr 🌙 (1999)")},
                      TextPoolCase{"LongerThanPooled", QString(5000, QLatin1Char('x'))},
                      TextPoolCase{"AsLongAsPooled", QString(1024, QLatin1Char('y'))}),
    [](const ::testing::TestParamInfo<TextPoolCase> &info) { return std::string(info.param.name); });

TEST(TextPool, ManyCopiesShareFewBlocksAndOutliveThePool)
{
    QStringList originals;
    for (int i = 0; i < 20000; ++i)
        originals.append(QStringLiteral("Title number %1").arg(i));
    QStringList copies;
    {
        // The inner scope destroys the pool before a copy is read, so the copies themselves must
        // keep the blocks alive.
        auto pool = std::make_unique<TextPool>();
        for (const QString &text : originals)
            copies.append(pool->copy(text));
    }
    QSet<const void *> blocks;
    for (qsizetype i = 0; i < copies.size(); ++i) {
        ASSERT_EQ(copies[i], originals[i]) << i;
        // d_ptr() is the header with the reference count, so equal pointers mean copies that share
        // a block.
        blocks.insert(const_cast<QString &>(copies[i]).data_ptr().d_ptr());
    }
    // about 340,000 letters in 32k-letter blocks
    EXPECT_LE(blocks.size(), 12);
    // A null header would mean a string that owns no allocation and so cannot keep a block alive.
    EXPECT_FALSE(blocks.contains(nullptr));
}

TEST(TextPool, ChangingACopyLeavesItsNeighboursAlone)
{
    TextPool pool;
    QString first = pool.copy(QStringLiteral("Alien"));
    const QString second = pool.copy(QStringLiteral("Aliens"));
    // If both copies lie in one block, growing the first in place would overwrite the letters of
    // the second.
    first.append(QStringLiteral(" 3"));
    first[0] = QLatin1Char('a');
    EXPECT_EQ(first, QStringLiteral("alien 3"));
    EXPECT_EQ(second, QStringLiteral("Aliens"));
    pool.release();
    // the last copy in a block may grow in place without harm
    QString alone = TextPool().copy(QStringLiteral("Solo"));
    alone.append(QStringLiteral(" run"));
    EXPECT_EQ(alone, QStringLiteral("Solo run"));
}

} // namespace
