/*
 * Checks how a change from one title to another is split into words that move, words that appear
 * and letters that evaporate. Each test builds a plan from two strings with the same font and
 * inspects the three lists; nothing is painted. Matching ignores punctuation and accents, and a
 * plan built twice from the same input must come out the same.
 */
#include "shared/morph_plan.h"

#include <QFont>

#include <gtest/gtest.h>

namespace {

// The fixed pixel size keeps positions comparable within a test; expectations compare positions
// with each other, never with absolute widths.
tavoro::MorphPlan morphPlanOf(const QString &from, const QString &to, bool tv = false)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(12);
    return tavoro::MorphPlan::build(from, tv, font, QColor(Qt::white), Qt::LeftToRight, to);
}

} // namespace

TEST(MorphPlan, SharedWordsGlideAndPunctuationDoesNotCount)
{
    const auto plan = morphPlanOf(QStringLiteral("The Matrix"), QStringLiteral("Matrix, The (1999)"));
    ASSERT_EQ(plan.moving.size(), 2u);
    EXPECT_EQ(plan.moving[0].fromText, QStringLiteral("Matrix"));
    EXPECT_EQ(plan.moving[0].toText, QStringLiteral("Matrix,"));
    EXPECT_GT(plan.moving[0].fromX, plan.moving[0].toX); // it moves to the front
    EXPECT_EQ(plan.moving[1].fromText, QStringLiteral("The")); // found by the second search
    ASSERT_EQ(plan.appearing.size(), 1u);
    EXPECT_EQ(plan.appearing[0].text, QStringLiteral("(1999)"));
    EXPECT_EQ(plan.appearing[0].delay, 0.0);
    EXPECT_TRUE(plan.evaporating.empty());
    EXPECT_GT(plan.height, 0);
}

TEST(MorphPlan, AccentChangeCrossFadesInPlace)
{
    const auto plan = morphPlanOf(QStringLiteral("Amelie"), QStringLiteral("Amélie"));
    ASSERT_EQ(plan.moving.size(), 1u);
    EXPECT_NE(plan.moving[0].fromText, plan.moving[0].toText);
    EXPECT_DOUBLE_EQ(plan.moving[0].fromX, plan.moving[0].toX);
}

TEST(MorphPlan, EmptiedTextEvaporatesEveryLetterTheSameWayEachTime)
{
    const auto plan = morphPlanOf(QStringLiteral("Old Title"), QString());
    EXPECT_TRUE(plan.moving.empty());
    EXPECT_TRUE(plan.appearing.empty());
    // The title has nine characters, but the space produces no letter.
    ASSERT_EQ(plan.evaporating.size(), 8u);
    for (const auto &letter : plan.evaporating) {
        EXPECT_GE(letter.delay, 0);
        EXPECT_LE(letter.delay, 0.18 + 1e-9);
        EXPECT_LT(letter.driftY, -8 + 1e-9); // always upward
        ASSERT_EQ(letter.particles.size(), 2u);
    }
    const auto again = morphPlanOf(QStringLiteral("Old Title"), QString());
    // The drift looks random but must be repeatable, so exact equality is intended.
    EXPECT_EQ(again.evaporating[3].driftX, plan.evaporating[3].driftX);
    // no sparks on the television layout
    EXPECT_TRUE(morphPlanOf(QStringLiteral("Old Title"), QString(), true).evaporating[0].particles.empty());
}

TEST(MorphPlan, LaterAppearingWordsWaitLonger)
{
    const auto plan = morphPlanOf(QStringLiteral("A"), QStringLiteral("one two three four five"));
    ASSERT_EQ(plan.appearing.size(), 5u);
    EXPECT_DOUBLE_EQ(plan.appearing[1].delay, 0.05);
    // The second word waits 0.05, so steady steps would give the fifth 0.20; the wait is capped at
    // 0.15.
    EXPECT_DOUBLE_EQ(plan.appearing[4].delay, 0.15);
    EXPECT_EQ(tavoro::morphPhase(0.5, 0.1, 0.55), (0.5 - 0.1) / 0.55);
    // (0.9 - 0.1) / 0.55 is about 1.45, which is limited to 1.
    EXPECT_EQ(tavoro::morphPhase(0.9, 0.1, 0.55), 1.0);
}
