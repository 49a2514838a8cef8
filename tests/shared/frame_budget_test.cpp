// FrameBudget: a frame's first ask always has room, the later ones only within its share of
// time from that first, and a renewed budget counts from its next first ask.
#include "shared/frame_budget.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using tavoro::FrameBudget;

// holds the thread for at least ms, as a long line's making does
void busyFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() <= ms) {
    }
}

TEST(FrameBudget, AsksWithinTheShareHaveRoomAndLaterOnesNone)
{
    FrameBudget budget;
    budget.setShare(10000);
    EXPECT_TRUE(budget.hasRoom()) << "the first ask";
    EXPECT_TRUE(budget.hasRoom());
    EXPECT_TRUE(budget.hasRoom());

    FrameBudget spent;
    spent.setShare(2);
    EXPECT_TRUE(spent.hasRoom());
    busyFor(5);
    EXPECT_FALSE(spent.hasRoom()) << "the share has passed since the first ask";
    EXPECT_FALSE(spent.hasRoom());
}

TEST(FrameBudget, TheClockStartsAtTheFirstAskNotAtTheRenewal)
{
    FrameBudget budget;
    budget.setShare(2);
    EXPECT_TRUE(budget.hasRoom());
    busyFor(5);
    ASSERT_FALSE(budget.hasRoom());

    budget.renew();
    busyFor(5);
    EXPECT_TRUE(budget.hasRoom()) << "a frame that began long ago still has its share from its first ask";
    busyFor(5);
    EXPECT_FALSE(budget.hasRoom());
}

TEST(FrameBudget, ASpentFirstAskStillHasRoom)
{
    // a frame always makes one, whatever came before it
    FrameBudget budget;
    budget.setShare(0);
    EXPECT_TRUE(budget.hasRoom());
    busyFor(1);
    EXPECT_FALSE(budget.hasRoom());
    budget.renew();
    EXPECT_TRUE(budget.hasRoom());
}

TEST(FrameBudget, TheShareNotifiesOnlyWhenItChanges)
{
    FrameBudget budget;
    QSignalSpy changed(&budget, &FrameBudget::shareChanged);
    budget.setShare(budget.share());
    EXPECT_EQ(changed.count(), 0);
    budget.setShare(4.5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(budget.share(), 4.5);
}

} // namespace
