/*
 * Drives a queue of coroutine lookups through its two limits: the default one of four at a time,
 * and an explicit one of one. Each lookup records itself in locals captured by reference, so a
 * test has to wait for the queue to drain before those locals go out of scope.
 */
#include "core/library/bounded_request_queue.h"
#include "test_support.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

TEST(BoundedRequestQueue, RunsAtMostFourAndDropsCancelledWaitingLookups)
{
    BoundedRequestQueue queue;
    int inFlight = 0;
    int most = 0;
    QList<qint64> ran;
    for (qint64 key = 1; key <= 12; ++key) {
        queue.enqueue(key, [&, key]() -> QCoro::Task<> {
            ++inFlight;
            most = std::max(most, inFlight);
            ran.append(key);
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(20ms);
            co_await timer;
            --inFlight;
        });
    }
    // Nothing has spun the event loop yet, so keys 1 to 4 were started inside enqueue itself and 5
    // to 12 wait.
    EXPECT_EQ(queue.running(), 4);
    EXPECT_EQ(queue.waiting(), 8);
    // tiles 6 and 9 left the screen before their turn; 2 already runs
    queue.cancel(6);
    queue.cancel(9);
    queue.cancel(2);
    EXPECT_TRUE(waitUntil([&] { return queue.running() == 0 && queue.waiting() == 0; }, 5s));
    EXPECT_EQ(most, 4);
    EXPECT_EQ(ran, (QList<qint64>{1, 2, 3, 4, 5, 7, 8, 10, 11, 12}));
}

TEST(BoundedRequestQueue, AFailingLookupFreesItsPlace)
{
    BoundedRequestQueue queue(1);
    bool second = false;
    // The trailing co_return makes the lambda a coroutine, so the exception ends up in its task
    // instead of leaving enqueue.
    queue.enqueue(1, []() -> QCoro::Task<> { throw std::runtime_error("panel down"); co_return; });
    queue.enqueue(2, [&]() -> QCoro::Task<> { second = true; co_return; });
    EXPECT_TRUE(waitUntil([&] { return second; }, 2s));
    EXPECT_EQ(queue.running(), 0);
}

} // namespace
} // namespace tavoro::testing
