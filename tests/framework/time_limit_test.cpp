#include "framework/time_limit.h"
#include "test_support.h"

#include <QTest>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavoro::fw {
namespace {

using namespace std::chrono_literals;
using tavoro::testing::runTask;

QCoro::Task<int> answerAfter(std::chrono::milliseconds delay, int value, bool *finished = nullptr)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
    if (finished)
        *finished = true;
    co_return value;
}

QCoro::Task<int> failAfter(std::chrono::milliseconds delay)
{
    co_await answerAfter(delay, 0);
    throw std::runtime_error("refused");
}

TEST(TimeLimit, AnAnswerInTimeIsGivenAndALateOneIsNotWaitedFor)
{
    EXPECT_EQ(runTask(atMost(answerAfter(10ms, 7), 2s)), std::optional<int>(7));

    bool finished = false;
    EXPECT_EQ(runTask(atMost(answerAfter(800ms, 7, &finished), 50ms)), std::nullopt);
    EXPECT_FALSE(finished) << "the caller went on before the task's end";
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return finished; }, 3s)) << "the late task still runs to its end";
}

TEST(TimeLimit, AFailureInTimeReachesTheCallerAndALateOneIsDropped)
{
    EXPECT_THROW(runTask(atMost(failAfter(10ms), 2s)), std::runtime_error);
    EXPECT_EQ(runTask(atMost(failAfter(300ms), 20ms)), std::nullopt);
    QTest::qWait(400);
}

} // namespace
} // namespace tavoro::fw
