/*
 * Exercises a long-lived worker from its owner's side: the order and thread of handling, the way
 * replies and failures travel back, and the fate of waiting requests when the worker stops, is
 * destroyed or cannot build its state. A test passes a LogProbe to logWorkerFactory, whose handler
 * records into it on the worker thread while the test thread reads. Tests that must go on while a
 * request is pending wrap it in awaitRequest, which turns the outcome into plain flags. The
 * handler keeps a raw pointer to the probe, so the probe is declared before the worker and
 * outlives it.
 */
#include "framework/long_lived_worker.h"
#include "test_support.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <variant>
#include <vector>

using namespace std::chrono_literals;
using tavoro::fw::CancelToken;
using tavoro::fw::LongLivedWorker;
using tavoro::fw::WorkerStopped;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// A tiny in-order log kept on the worker thread: Add appends, Dump returns the log so far.
struct Add {
    int value;
};
struct Dump {};
struct Fail {};
struct Block {}; // holds the worker until released or stopped
using LogMessage = std::variant<Add, Dump, Fail, Block>;

// Written by the handler on the worker thread and read by the test while the worker runs, so the
// fields are atomics.
struct LogProbe {
    std::atomic<QThread *> builtOn{nullptr};
    std::atomic<QThread *> handledOn{nullptr};
    std::atomic<int> handled{0};
    std::atomic<bool> blocking{false};
    std::atomic<bool> release{false};
};

using LogWorker = LongLivedWorker<LogMessage, std::vector<int>>;

LogWorker::HandlerFactory logWorkerFactory(LogProbe *probe)
{
    return [probe](const CancelToken &stopping) -> LogWorker::Handler {
        probe->builtOn = QThread::currentThread();
        // The log belongs to the mutable handler itself, so it carries over from message to
        // message without a lock. The stop token is held by reference and must outlive the
        // handler.
        return [probe, &stopping, log = std::vector<int>()](LogMessage &m) mutable {
            probe->handledOn = QThread::currentThread();
            // Counted before the message is acted on, so one that throws or blocks counts too.
            ++probe->handled;
            if (auto *add = std::get_if<Add>(&m))
                log.push_back(add->value);
            else if (std::holds_alternative<Fail>(m))
                throw std::runtime_error("bad message");
            else if (std::holds_alternative<Block>(m)) {
                // Raised before the wait, so a test that sees it knows the worker is occupied and
                // that later messages stay queued.
                probe->blocking = true;
                while (!probe->release && !stopping.isCancelled())
                    std::this_thread::sleep_for(1ms);
            }
            // A copy of the log as it stands: the reply to the third Add has three entries. A
            // Block ended by the stop token also gets here, so it replies normally.
            return log;
        };
    };
}

struct RequestSeen {
    bool resumed = false;
    bool stopped = false;
    std::vector<int> reply;
};

// The request is taken by value so that it lives in the coroutine's frame; `seen` is a bare
// pointer and must outlive the wait. While `resumed` is false the request is still pending, or it
// ended with an exception other than WorkerStopped.
QCoro::Task<> awaitRequest(QCoro::Task<std::vector<int>> request, RequestSeen *seen)
{
    try {
        seen->reply = co_await std::move(request);
    } catch (const WorkerStopped &) {
        seen->stopped = true;
    }
    seen->resumed = true;
}

} // namespace

TEST(LongLivedWorker, HandlesMessagesInOrderOnItsOwnThreadAndRepliesOnTheOwnersThread)
{
    LogProbe probe;
    LogWorker worker("log", logWorkerFactory(&probe));
    std::vector<QThread *> replyThreads;
    std::vector<std::size_t> replySizes;
    worker.setReplyHandler([&](std::vector<int> log) {
        replyThreads.push_back(QThread::currentThread());
        replySizes.push_back(log.size());
    });
    std::vector<int> expected;
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(worker.post(Add{i}));
        expected.push_back(i);
    }
    // Queued behind the 500 Adds, so its reply must hold all of them in posting order.
    EXPECT_EQ(runTask(worker.request(Dump{})), expected);

    ASSERT_TRUE(waitUntil([&] { return replySizes.size() == 500; }));
    // Reply i is the log just after Add i, so the sizes run from 1 to 500; a lost or reordered
    // reply breaks the sequence.
    for (std::size_t i = 0; i < replySizes.size(); ++i)
        ASSERT_EQ(replySizes[i], i + 1);
    for (QThread *t : replyThreads)
        ASSERT_EQ(t, QThread::currentThread());
    EXPECT_NE(probe.builtOn.load(), QThread::currentThread());
    EXPECT_EQ(probe.handledOn.load(), probe.builtOn.load());
}

TEST(LongLivedWorker, FailingMessageReachesItsRequesterAndTheWorkerGoesOn)
{
    LogProbe probe;
    LogWorker worker("log", logWorkerFactory(&probe));
    int errors = 0;
    worker.setErrorHandler([&errors](std::exception_ptr) { ++errors; });
    worker.post(Add{1});
    worker.post(Fail{});
    EXPECT_THROW(runTask(worker.request(Fail{})), std::runtime_error);
    worker.post(Add{2});
    EXPECT_EQ(runTask(worker.request(Dump{})), (std::vector<int>{1, 2}));
    // Of the two Fail messages, the posted one goes to the error handler and the requested one
    // throws at its caller, which leaves one error.
    EXPECT_EQ(errors, 1);
}

TEST(LongLivedWorker, StopWithQueuedMessagesDropsThemAndJoins)
{
    LogProbe probe;
    LogWorker worker("log", logWorkerFactory(&probe));
    RequestSeen inHand;
    RequestSeen queued;
    auto a = awaitRequest(worker.request(Block{}), &inHand);
    // Until the Block is in hand it could still be counted as queued, and the count of 11 below
    // (ten Adds and a Dump) would not be dependable.
    ASSERT_TRUE(waitUntil([&] { return probe.blocking.load(); }));
    for (int i = 0; i < 10; ++i)
        worker.post(Add{i});
    auto b = awaitRequest(worker.request(Dump{}), &queued);
    EXPECT_EQ(worker.queuedCount(), 11u);

    // The blocked handler gives up through the stop token; stop() returns once it has.
    worker.stop();
    EXPECT_TRUE(worker.isStopped());
    EXPECT_EQ(probe.handled, 1);
    EXPECT_EQ(worker.queuedCount(), 0u);
    EXPECT_FALSE(worker.post(Add{99}));
    EXPECT_THROW(runTask(worker.request(Dump{})), WorkerStopped);

    ASSERT_TRUE(waitUntil([&] { return inHand.resumed && queued.resumed; }));
    EXPECT_FALSE(inHand.stopped); // it was handled, so its reply arrives
    EXPECT_TRUE(queued.stopped);
    EXPECT_EQ(probe.handled, 1);
}

TEST(LongLivedWorker, DestroyedWorkerEndsWaitingRequestsAsStoppedAndNeverCallsItsOwner)
{
    LogProbe probe;
    auto worker = std::make_unique<LogWorker>("log", logWorkerFactory(&probe));
    int replies = 0;
    worker->setReplyHandler([&replies](std::vector<int>) { ++replies; });
    RequestSeen handled;
    RequestSeen dropped;
    worker->post(Add{1});
    auto a = awaitRequest(worker->request(Dump{}), &handled);
    // Wait without spinning the event loop: both replies then sit in the owner's queue.
    while (probe.handled < 2)
        std::this_thread::sleep_for(1ms);
    auto b = awaitRequest(worker->request(Block{}), &dropped);
    // The count reaches 2 when the Dump begins, not when it ends. Messages are handled one at a
    // time, so a blocking Block shows that the Add and the Dump are done.
    while (!probe.blocking)
        std::this_thread::sleep_for(1ms);
    worker.reset();
    // at once, without the event loop: the callers' frames unwind
    EXPECT_TRUE(handled.resumed && handled.stopped);
    EXPECT_TRUE(dropped.resumed && dropped.stopped);
    // The condition is never true, so this waits out the 50 ms, giving a stray reply time to show
    // up before the count is checked.
    waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(replies, 0);
}

TEST(LongLivedWorker, FactoryFailureFailsEveryMessage)
{
    LongLivedWorker<int, int> worker("broken", [](const CancelToken &) -> std::function<int(int &)> {
        throw std::runtime_error("no state");
    });
    // Asked twice to show that the failure outlasts the first message.
    EXPECT_THROW(runTask(worker.request(1)), std::runtime_error);
    EXPECT_THROW(runTask(worker.request(2)), std::runtime_error);
}
