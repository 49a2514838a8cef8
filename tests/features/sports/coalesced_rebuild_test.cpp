#include "features/sports/coalesced_rebuild.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tavoro;

TEST(CoalescedRebuild, ManyRequestsInOneTurnRebuildOnceAndAGoneOwnerNever)
{
    QObject owner;
    int runs = 0;
    {
        CoalescedRebuild rebuild(&owner, [&runs] { ++runs; });
        for (int i = 0; i < 5; ++i)
            rebuild.request();
        EXPECT_TRUE(rebuild.queued());
        EXPECT_EQ(runs, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(rebuild.queued());
        // a request during a later turn is served again
        rebuild.request();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 2);
        rebuild.request();
    }
    // the rebuild went with its view model before the turn came
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}
