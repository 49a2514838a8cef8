#include "framework/clock.h"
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

// On the app's clock the limit passes only when that clock does, whatever real time does (an
// answer a second and a half later in real time still comes in time).
TEST(TimeLimit, OnAClockTheLimitFollowsThatClock)
{
    ScopedFakeClock clock;
    struct Case {
        std::chrono::milliseconds answer;
        std::chrono::milliseconds moved;
        std::optional<int> expected;
    };
    for (const Case &c : {Case{10ms, 0ms, 7}, Case{1500ms, 999ms, 7}, Case{300ms, 1000ms, std::nullopt}}) {
        SCOPED_TRACE(c.moved.count());
        std::optional<std::optional<int>> got;
        auto wait = [](QCoro::Task<int> task, ScopedFakeClock *clock, std::optional<std::optional<int>> *got) -> QCoro::Task<> {
            *got = co_await atMost(std::move(task), 1s, &**clock);
        };
        wait(answerAfter(c.answer, 7), &clock, &got);
        clock->advance(c.moved);
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return got.has_value(); }, 3s));
        EXPECT_EQ(*got, c.expected);
        // the limit's timer is spent or harmless: moving on gives nothing new
        clock->advance(2s);
        QTest::qWait(400);
    }
}

} // namespace
} // namespace tavoro::fw
