#include "core/storage/async_mutex.h"
#include "framework/clock.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

QCoro::Task<> lockedStep(AsyncMutex &mutex, std::vector<int> &log, int id, int &inside)
{
    auto guard = co_await mutex.lock();
    EXPECT_EQ(inside, 0) << "two holders at once";
    ++inside;
    log.push_back(id);
    co_await fw::Clock::instance().delay(std::chrono::milliseconds(2));
    log.push_back(-id);
    --inside;
}

} // namespace

TEST(AsyncMutex, HoldersRunOneAtATimeInTheOrderTheyAsked)
{
    AsyncMutex mutex;
    std::vector<int> log;
    int inside = 0;
    auto all = [&]() -> QCoro::Task<> {
        auto a = lockedStep(mutex, log, 1, inside);
        auto b = lockedStep(mutex, log, 2, inside);
        auto c = lockedStep(mutex, log, 3, inside);
        EXPECT_EQ(mutex.waiting(), 2u);
        co_await std::move(a);
        co_await std::move(b);
        co_await std::move(c);
    };
    tavoro::testing::runTask(all());
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2, -2, 3, -3}));
    EXPECT_FALSE(mutex.isLocked());
}

TEST(AsyncMutex, NewcomerCannotOvertakeAWaiterAfterUnlock)
{
    AsyncMutex mutex;
    std::vector<int> log;
    int inside = 0;
    ASSERT_TRUE(mutex.tryLock());
    auto waiter = lockedStep(mutex, log, 1, inside);
    mutex.unlock();
    EXPECT_FALSE(mutex.tryLock()) << "the lock passed to the waiter";
    tavoro::testing::runTask(std::move(waiter));
    EXPECT_EQ(log, (std::vector<int>{1, -1}));
}

TEST(AsyncMutex, AWaiterOfALockDestroyedMeanwhileEndsWithAsyncMutexGone)
{
    auto mutex = std::make_unique<AsyncMutex>();
    ASSERT_TRUE(mutex->tryLock());
    bool gone = false;
    bool ended = false;
    auto waiter = [](AsyncMutex &m, bool &gone, bool &ended) -> QCoro::Task<> {
        try {
            auto guard = co_await m.lock();
        } catch (const AsyncMutexGone &) {
            gone = true;
        }
        ended = true;
    }(*mutex, gone, ended);
    mutex.reset();
    EXPECT_FALSE(ended) << "resumed inside the lock's destructor";
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return ended; }, std::chrono::seconds(2)));
    EXPECT_TRUE(gone);
}
