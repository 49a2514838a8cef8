/*
 * Exercises runInBackground and WorkerPool from the caller's side: input is handed to a pool
 * thread, and the result, failure or cancellation comes back on the thread that awaited it. Gate
 * holds a job at a known point while the test cancels, mutates or shuts down around it, and
 * awaitJob records in a Seen how the awaiting coroutine was resumed. Deliveries pass through the
 * caller's event queue, so the tests keep events running with waitUntil or runTask before they
 * look at the outcome.
 */
#include "framework/background_job.h"
#include "test_support.h"

#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;
using tavoro::fw::CancelToken;
using tavoro::fw::JobCancelled;
using tavoro::fw::JobOptions;
using tavoro::fw::WorkerPool;
using tavoro::fw::runInBackground;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// A switch a job blocks on until the test flips it.
struct Gate {
    std::atomic<bool> open{false};
    // The limit keeps a failed test from blocking a pool thread for good: after 5 s the job goes
    // on with the gate still closed.
    bool waitOpen(std::chrono::milliseconds limit = 5s) const
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!open) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

// What the awaiting side saw, filled in by awaitJob.
template<typename T>
struct Seen {
    // A count and not a flag, so that a second resumption of the same waiter would show up as 2.
    int resumed = 0;
    std::optional<T> value;
    bool cancelled = false;
    QThread *thread = nullptr;
};

// Runs at once up to its co_await, as QCoro tasks do, so the job is already being awaited when the
// call returns. The Seen is written through a bare pointer and must outlive the job's delivery.
// Exceptions other than JobCancelled are not recorded, and resumed then stays 0.
template<typename T>
QCoro::Task<> awaitJob(QCoro::Task<T> job, Seen<T> *seen)
{
    try {
        seen->value.emplace(co_await std::move(job));
    } catch (const JobCancelled &) {
        seen->cancelled = true;
    }
    seen->thread = QThread::currentThread();
    ++seen->resumed;
}

int sumOfJobNumbers(const std::vector<int> &in)
{
    int total = 0;
    for (int n : in)
        total += n;
    return total;
}

} // namespace

TEST(BackgroundJob, RunsOnPoolThreadAndResumesOnCallersThread)
{
    WorkerPool pool(2);
    QThread *jobThread = nullptr;
    const int result = runTask(runInBackground(pool, 20, [&jobThread](int n) {
        jobThread = QThread::currentThread();
        return n * 2 + 2;
    }));
    EXPECT_EQ(result, 42);
    EXPECT_NE(jobThread, QThread::currentThread());

    // The first half showed where the job ran; this one records the thread on which the awaiting
    // coroutine goes on.
    Seen<int> seen;
    auto watcher = awaitJob(runInBackground(pool, 1, [](int n) { return n; }), &seen);
    ASSERT_TRUE(waitUntil([&] { return seen.resumed == 1; }));
    EXPECT_EQ(seen.thread, QThread::currentThread());
}

#ifdef Q_OS_LINUX
// On a two-core machine a refresh's workers must not keep the interface waiting for a core.
TEST(BackgroundJob, PoolThreadsRunBelowTheCallersPriority)
{
    WorkerPool pool(2);
    // getpriority can rightly return -1, so errno is the sole sign of failure and has to be
    // cleared first.
    errno = 0;
    // Linux keeps niceness per thread, so the kernel's thread id is asked about, not the process
    // id.
    const int callerNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    ASSERT_EQ(errno, 0);
    // Repeated so that a pool thread lowering itself again for each job would be noticed.
    for (int round = 0; round < 3; ++round) {
        const int jobNice = runTask(runInBackground(pool, 0, [](int) {
            return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
        }));
        // Linux caps niceness at 19, so a caller already there expects 19 and not the sum.
        EXPECT_EQ(jobNice, std::min(19, callerNice + WorkerPool::kBackgroundNiceness)) << "round " << round;
    }
}
#endif

TEST(BackgroundJob, MutatingTheCallersInputAfterStartDoesNotReachTheJob)
{
    // With a single thread, the sum is still queued behind the gated job while both inputs are
    // changed.
    WorkerPool pool(1);
    Gate gate;
    QStringList names{"alpha", "beta"};
    std::vector<int> numbers{1, 2, 3};
    auto joined = runInBackground(pool, names, [&gate](QStringList in) {
        gate.waitOpen();
        return in.join(',');
    });
    auto summed = runInBackground(pool, numbers, &sumOfJobNumbers);
    names[0] = "changed";
    names.append("gamma");
    // A job that shared this vector would return 10 * 100 = 1000; the copy taken at the start
    // gives 1 + 2 + 3 = 6.
    numbers.assign(10, 100);
    gate.open = true;
    EXPECT_EQ(runTask(std::move(joined)), "alpha,beta");
    EXPECT_EQ(runTask(std::move(summed)), 6);
}

TEST(BackgroundJob, CancelledJobResumesCallerWithCancellationAndDropsTheResult)
{
    WorkerPool pool(1);
    Gate gate;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    CancelToken token;
    Seen<int> seen;
    auto watcher = awaitJob(runInBackground(pool, 1, [&](int) {
        started = true;
        gate.waitOpen();
        finished = true;
        return 42;
    }, token), &seen);
    // Cancelling before this point could catch the job still in the queue, which is another case
    // than cancelling one that runs.
    ASSERT_TRUE(waitUntil([&] { return started.load(); }));

    token.cancel();
    // The caller does not wait for the job to notice.
    ASSERT_TRUE(waitUntil([&] { return seen.resumed == 1; }));
    EXPECT_TRUE(seen.cancelled);
    // The gate is still closed, so the caller was resumed while the job was blocked inside its
    // function.
    EXPECT_FALSE(finished);

    gate.open = true;
    ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
    pool.shutdown();
    // The condition is never true, so this just lets events run for 50 ms, time for a wrongly
    // delivered 42 to arrive.
    waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(seen.resumed, 1);
    EXPECT_FALSE(seen.value.has_value());
}

TEST(BackgroundJob, ResultFinishedButNotYetDeliveredIsDroppedWhenCancelled)
{
    WorkerPool pool(1);
    CancelToken token;
    Seen<int> seen;
    auto watcher = awaitJob(runInBackground(pool, 5, [](int n) { return n; }, token), &seen);
    pool.shutdown(); // the job has finished; its delivery sits in the event queue
    token.cancel();
    ASSERT_TRUE(waitUntil([&] { return seen.resumed == 1; }));
    // The cancellation wins although the value 5 had already been computed.
    EXPECT_TRUE(seen.cancelled);
    EXPECT_FALSE(seen.value.has_value());
}

TEST(BackgroundJob, AlreadyCancelledTokenNeverStartsTheJob)
{
    WorkerPool pool(1);
    CancelToken token;
    token.cancel();
    std::atomic<bool> ran{false};
    EXPECT_THROW(runTask(runInBackground(pool, 1, [&ran](int n) {
                     ran = true;
                     return n;
                 }, token)),
                 JobCancelled);
    // Once the pool has stopped, no late job can set ran after the check.
    pool.shutdown();
    EXPECT_FALSE(ran);
}

TEST(BackgroundJob, JobPollingItsTokenStopsEarly)
{
    WorkerPool pool(1);
    CancelToken token;
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    Seen<int> seen;
    // A job may take the token as a second parameter. Its loop ends when the token is cancelled,
    // and the -1 it then returns is dropped.
    auto watcher = awaitJob(runInBackground(pool, 0, [&](int, const CancelToken &t) {
        started = true;
        while (!t.isCancelled())
            std::this_thread::sleep_for(1ms);
        sawCancel = true;
        return -1;
    }, token), &seen);
    ASSERT_TRUE(waitUntil([&] { return started.load(); }));
    token.cancel();
    // Both are awaited because their order is open: the caller can be resumed before the job has
    // polled its token again.
    ASSERT_TRUE(waitUntil([&] { return sawCancel.load() && seen.resumed == 1; }));
    EXPECT_TRUE(seen.cancelled);
}

TEST(BackgroundJob, FailureOfTheJobReachesTheCallerUnchanged)
{
    WorkerPool pool(1);
    // The body only throws, so without the written return type the lambda would be a void job.
    EXPECT_THROW(runTask(runInBackground(pool, QString("bad"), [](QString in) -> int {
                     throw std::invalid_argument(in.toStdString());
                 })),
                 std::invalid_argument);
    // void jobs complete too
    std::atomic<int> hits{0};
    runTask(runInBackground(pool, 3, [&hits](int n) { hits += n; }));
    EXPECT_EQ(hits, 3);
}

TEST(BackgroundJob, ManyJobsRunInParallelAndAllDeliver)
{
    constexpr int threads = 4;
    WorkerPool pool(threads);
    std::atomic<int> running{0};
    // Sized once and never grown, because the coroutines hold pointers to the elements; squares
    // follows the same rule.
    std::vector<Seen<bool>> together(threads);
    std::vector<QCoro::Task<>> watchers;
    // Each of the first jobs waits until all of them run at once.
    for (auto &seen : together) {
        watchers.push_back(awaitJob(runInBackground(pool, 0, [&running](int) {
            ++running;
            const auto until = std::chrono::steady_clock::now() + 5s;
            // With only three threads, the first three jobs would see running stop at 3, give up
            // after 5 s and return false.
            while (running < threads && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            return running >= threads;
        }), &seen));
    }
    std::vector<Seen<int>> squares(200);
    for (int i = 0; i < int(squares.size()); ++i)
        watchers.push_back(awaitJob(runInBackground(pool, i, [](int n) { return n * n; }), &squares[i]));

    // The 10 s exceed the jobs' own 5 s, so a pool that is not parallel enough fails on the values
    // below and not on this wait.
    ASSERT_TRUE(waitUntil([&] {
        for (auto &s : squares)
            if (s.resumed != 1)
                return false;
        for (auto &s : together)
            if (s.resumed != 1)
                return false;
        return true;
    }, 10s));
    for (auto &s : together)
        EXPECT_TRUE(s.value.value_or(false));
    for (int i = 0; i < int(squares.size()); ++i)
        EXPECT_EQ(squares[i].value.value_or(-1), i * i);
}

TEST(BackgroundJob, ShuttingDownThePoolCancelsJobsThatNeverStarted)
{
    WorkerPool pool(1);
    Gate gate;
    Seen<int> first;
    Seen<int> queued;
    std::atomic<bool> queuedRan{false};
    // Takes up the only thread, so the second job is still waiting in the queue when the pool
    // shuts down.
    auto a = awaitJob(runInBackground(pool, 1, [&gate](int n) {
        gate.waitOpen();
        return n;
    }), &first);
    auto b = awaitJob(runInBackground(pool, 2, [&queuedRan](int n) {
        queuedRan = true;
        return n;
    }), &queued);
    // shutdown() blocks this thread until the running job has ended, so another thread has to open
    // the gate.
    std::thread opener([&gate] {
        std::this_thread::sleep_for(50ms);
        gate.open = true;
    });
    pool.shutdown();
    opener.join();
    ASSERT_TRUE(waitUntil([&] { return first.resumed == 1 && queued.resumed == 1; }));
    // A job that was already running keeps its result: shutting down cancels only what is still
    // queued.
    EXPECT_EQ(first.value, 1);
    EXPECT_TRUE(queued.cancelled);
    EXPECT_FALSE(queuedRan);
}

TEST(BackgroundJob, CallerWhoseContextIsDestroyedEndsCancelled)
{
    WorkerPool pool(1);
    Gate gate;
    auto *owner = new QObject;
    Seen<int> seen;
    auto watcher = awaitJob(runInBackground(pool, 7, [&gate](int n) {
        gate.waitOpen();
        return n;
    }, JobOptions{.context = owner}), &seen);
    // The context goes while the job is held at the gate, so its result of 7 comes too late to be
    // delivered and the waiter ends as cancelled instead of hanging.
    delete owner;
    gate.open = true;
    ASSERT_TRUE(waitUntil([&] { return seen.resumed == 1; }));
    EXPECT_TRUE(seen.cancelled);
    pool.shutdown();
}
