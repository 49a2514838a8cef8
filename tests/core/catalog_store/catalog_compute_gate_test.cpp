/*
 * Tests the gate that limits how many catalogue jobs run at once, orders those waiting, holds
 * background jobs back until it has been quiet for three seconds, and asks for freed memory to be
 * returned. Jobs are coroutines whose length is a delay on a fake clock, so a test sets the moment
 * each one ends by advancing it. Events are then pumped so that resumed jobs run on. Memory passes
 * happen on a real thread and are awaited in real time. The shutdown tests build their own gates
 * to check that ended background waits unwind their coroutines.
 */
#include "core/catalog_store/catalog_compute_gate.h"

#include "framework/clock.h"
#include "framework/freed_memory.h"
#include "test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

// Jobs that run until the fake clock passes their length; their start and end are recorded.
class GateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Told of four processors, the gate has two slots, so the third job launched is the first
        // to wait.
        gate = std::make_unique<CatalogComputeGate>(4);
        gate->setLogSink([this](const QString &line) { logs.append(line); });
    }

    // Jobs still waiting end while the gate exists, so no coroutine is left parked.
    void TearDown() override
    {
        // Ends all delays at once. Freed slots let queued jobs start and wait anew, so the loop
        // keeps pumping until the gate is empty, for 100 rounds at most.
        clock->releaseWaiters();
        for (int i = 0; i < 100 && (gate->active() > 0 || gate->queued() > 0); ++i)
            settle();
        EXPECT_EQ(gate->active() + gate->queued(), 0);
        for (const auto &task : tasks)
            EXPECT_TRUE(task.isReady());
    }

    QCoro::Task<int> job(QString name, fw::Millis length, bool fail = false)
    {
        // Reached when the gate calls the body, not when the job is asked for, so the list shows
        // who was given a slot.
        started.append(name);
        co_await fw::Clock::instance().delay(length);
        // Recorded before the throw, so a failing job is listed in finished as well as in failed.
        finished.append(name);
        if (fail)
            throw std::runtime_error("job failed");
        co_return 1;
    }

    void launch(const QString &name, fw::Millis length, GatePriority priority = GatePriority::normal, bool fail = false)
    {
        // The coroutine lambda captures nothing and takes its data as parameters, which are copied
        // into the coroutine's frame. Captures would live in the temporary lambda, which is gone
        // while the job still waits.
        auto task = [](CatalogComputeGate *g, GateFixture *self, QString name, fw::Millis length, GatePriority p,
                       bool fail) -> QCoro::Task<> {
            try {
                // Named first: g++ 12 may destroy temporaries of a co_await operand twice.
                auto body = [=] { return self->job(name, length, fail); };
                auto gated = g->run(std::move(body), name, p);
                co_await std::move(gated);
            } catch (const std::exception &) {
                self->failed.append(name);
            }
        }(gate.get(), this, name, length, priority, fail);
        // Keeping the task keeps its frame alive and lets TearDown() check that each launch came
        // to an end.
        tasks.push_back(std::move(task));
        settle();
    }

    // Lets queued resumptions run.
    void settle()
    {
        // A resumed coroutine may post a further resumption, so one round would not be enough.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void advance(fw::Millis by)
    {
        clock->advance(by);
        settle();
    }

    // Members are destroyed last to first: the strings, then the tasks, the gate and the clock.
    // The log sink writes into logs, which goes first, so TearDown() must have emptied the gate
    // before that.
    fw::ScopedFakeClock clock;
    std::unique_ptr<CatalogComputeGate> gate;
    std::vector<QCoro::Task<>> tasks;
    QStringList started, finished, failed, logs;
};

} // namespace

TEST(CatalogComputeGateSlots, FollowTheProcessorCount)
{
    struct Case {
        int processors, slotCount;
    };
    // The steps lie between 3 and 4 and between 6 and 7 processors, and even 64 get no more than
    // three slots. An empty gate has a slot to spare just when it has more than one.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{6, 2}, Case{7, 3}, Case{8, 3}, Case{64, 3}}) {
        CatalogComputeGate gate(c.processors);
        EXPECT_EQ(gate.maxConcurrency(), c.slotCount) << c.processors;
        EXPECT_EQ(gate.hasSpareSlot(), c.slotCount > 1);
    }
}

TEST_F(GateFixture, WithFourProcessorsTheThirdJobWaitsForASlot)
{
    launch("a", 100ms);
    launch("b", 200ms);
    launch("c", 50ms);
    EXPECT_EQ(started, (QStringList{"a", "b"}));
    EXPECT_EQ(gate->active(), 2);
    EXPECT_EQ(gate->queued(), 1);
    advance(100ms);
    EXPECT_EQ(started, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(gate->active(), 2) << "the slot passed straight to the waiter";
    // Moves from 100 to 300 ms in one go. Job c is due at 150 and b at 200, so they still finish
    // in that order.
    advance(200ms);
    EXPECT_EQ(finished, (QStringList{"a", "c", "b"}));
    EXPECT_EQ(gate->active(), 0);
    ASSERT_EQ(logs.size(), 3);
    // The figures are those after the hand-over: c already holds the slot of a, so two are active
    // and nobody is queued.
    EXPECT_EQ(logs[0], "[GATE] a waited=0ms ran=100ms active=2 queued=0");
    EXPECT_TRUE(logs[1].startsWith("[GATE] c waited=100ms ran=50ms")) << logs[1].toStdString();
}

TEST_F(GateFixture, UrgentJobsJumpTheQueueNewestFirst)
{
    launch("run1", 100ms);
    launch("run2", 100ms);
    launch("normal1", 10ms);
    launch("normal2", 10ms);
    launch("urgent1", 10ms, GatePriority::urgent);
    launch("urgent2", 10ms, GatePriority::urgent);
    // Both runners end together and free two slots. The urgent jobs take them, the last one asked
    // for first, and mid(2) leaves the two runners out of the comparison.
    advance(100ms);
    EXPECT_EQ(started.mid(2), (QStringList{"urgent2", "urgent1"}));
    // Normal jobs keep the order they came in once no urgent job is left.
    advance(10ms);
    EXPECT_EQ(started.mid(2), (QStringList{"urgent2", "urgent1", "normal1", "normal2"}));
}

TEST_F(GateFixture, AFailingJobFreesItsSlotAndIsLogged)
{
    // With b in the other slot, c can start just when the failing job gives its slot back.
    launch("bad", 10ms, GatePriority::normal, true);
    launch("b", 100ms);
    launch("c", 10ms);
    advance(10ms);
    EXPECT_EQ(failed, QStringList{"bad"});
    EXPECT_TRUE(started.contains("c"));
    EXPECT_TRUE(logs.first().startsWith("[GATE] bad waited=0ms ran=10ms"));
}

TEST_F(GateFixture, BackgroundJobWaitsForThreeQuietSeconds)
{
    // Without the warm job, the background job would find its quiet time already over. The end of
    // warm starts that time afresh.
    advance(10s); // the gate has long been idle
    launch("warm", 100ms);
    advance(100ms); // ends at T
    advance(1s);
    launch("bg", 10ms, GatePriority::background);
    EXPECT_TRUE(!started.contains("bg"));
    // 1 s passed before the request and 1999 ms now, which makes 2999 ms of quiet, one short of
    // the limit. The wait counts from the end of the last job, not from the request.
    advance(1999ms);
    EXPECT_TRUE(!started.contains("bg"));
    advance(1ms);
    EXPECT_TRUE(started.contains("bg")) << "starts 3 s after the last job ended";
}

TEST_F(GateFixture, BackgroundJobRequestedWhileBusyWaitsInStepsUntilIdleAndQuiet)
{
    advance(10s);
    launch("long", 4s);
    // Looks again at 3 s and finds the gate busy, at 6 s and finds 2 s of quiet, then waits the
    // missing second and starts at 7 s.
    launch("bg", 10ms, GatePriority::background);
    advance(3s);
    EXPECT_FALSE(started.contains("bg")); // busy at 3 s: waits another 3 s
    advance(1s);                           // "long" ends at 4 s
    advance(2s);                           // 6 s: idle, but only 2 s quiet
    EXPECT_FALSE(started.contains("bg"));
    advance(1s);                           // 7 s: 3 s quiet
    EXPECT_TRUE(started.contains("bg"));
}

namespace {

// The passes run on a thread of their own; one asked for before may still end: the count once
// no pass has ended for a while.
int settledReleases()
{
    int count = fw::freedMemoryReleases();
    for (int i = 0; i < 100; ++i) {
        // Real time, as the fake clock does not drive the releasing thread. One 20 ms stretch
        // without a new pass counts as settled, and 100 rounds limit the whole wait to about 2 s.
        std::this_thread::sleep_for(20ms);
        if (fw::freedMemoryReleases() == count)
            return count;
        count = fw::freedMemoryReleases();
    }
    return count;
}

// A pass starts on its thread when that thread gets a core: a loaded machine waits.
bool releasedSince(int before, int tries)
{
    // Each try takes 20 ms: 250 tries allow 5 s for a pass that should come, and 15 allow 300 ms
    // for one that should not, since that wait runs its full length.
    for (int i = 0; i < tries; ++i) {
        if (fw::freedMemoryReleases() > before)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return fw::freedMemoryReleases() > before;
}

} // namespace

TEST_F(GateFixture, FreedMemoryGoesBackAfterAJobOfAFifthOfASecondWhileOthersRun)
{
    struct Case {
        fw::Millis length;
        bool released;
    };
    // The limit of 200 ms is included: a job of exactly that length asks for a pass, one of 150 ms
    // does not.
    for (const Case c : {Case{150ms, false}, Case{200ms, true}, Case{900ms, true}}) {
        SCOPED_TRACE(c.length.count());
        launch(QStringLiteral("holder"), 2s); // keeps the gate from falling idle
        launch(QStringLiteral("job"), c.length);
        // Taken with both jobs running and earlier passes settled, so a rise after this comes from
        // the end of the short job.
        const int before = settledReleases();
        advance(c.length);
        ASSERT_TRUE(finished.contains(QStringLiteral("job")));
        EXPECT_EQ(releasedSince(before, c.released ? 250 : 15), c.released);
        // Ends the holder too, which is itself long enough to ask for a pass. That pass has to
        // settle here, or it would be counted in the next case.
        advance(2s);
        settledReleases();
        finished.clear();
    }
}

TEST_F(GateFixture, FreedMemoryGoesBackOnceAfterTheGateHasStayedIdleASecond)
{
    const int before = settledReleases();
    // short reads, each letting the gate fall idle, as a page filling makes them
    for (int i = 0; i < 4; ++i) {
        // At 50 ms a read is too short to ask for a pass by its length, so just the idle rule can
        // cause one.
        launch(QStringLiteral("read %1").arg(i), 50ms);
        advance(50ms);
        advance(300ms);
    }
    EXPECT_FALSE(releasedSince(before, 10)) << "no pass while reads keep coming";
    // The loop ended 300 ms after the last read; 400 more make 700, and the next 300 complete the
    // second. Each earlier read had restarted the count.
    advance(400ms); // 700 ms after the last read
    EXPECT_FALSE(releasedSince(before, 10));
    advance(300ms); // a second after it
    EXPECT_TRUE(releasedSince(before, 250));
    // Four spells of idleness must add up to one pass, not to one for each read.
    EXPECT_LE(settledReleases(), before + 1);
}

TEST_F(GateFixture, ComputeRunsTheCallbackOnAWorker)
{
    // Here the gate gets a plain callback and its argument separately, not a coroutine: 21 goes in
    // and 42 comes back through the task. The job is logged like the others.
    const int result = tavoro::testing::runTask(gate->compute([](int n) { return n * 2; }, 21, QStringLiteral("double")));
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(logs.last().startsWith("[GATE] double waited=0ms"));
}

TEST(CatalogComputeGateShutdown, EndingBackgroundWaitsUnwindsParkedBackgroundJobsOnly)
{
    struct Case {
        const char *name;
        bool endBeforeRequest;
        bool busy; // a normal job holds the gate while the background job waits
    };
    const Case cases[] = {
        {"parked in the quiet period of an idle gate", false, false},
        {"parked behind a running job", false, true},
        {"requested after the end", true, false},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        fw::ScopedFakeClock clock;
        fw::CancelToken waitsEnded;
        // The token is the gate's signal to end background waits; normal and urgent jobs must not
        // react to it.
        CatalogComputeGate gate(4, waitsEnded);
        gate.setLogSink([](const QString &) {});
        QStringList outcomes;
        const auto launch = [&](QString name, fw::Millis length, GatePriority priority) {
            // The coroutine keeps references to the gate and the outcomes. Both are declared
            // before the tasks and so outlive them.
            return [](CatalogComputeGate &g, QStringList &out, QString name, fw::Millis length,
                      GatePriority p) -> QCoro::Task<> {
                try {
                    auto body = [length]() -> QCoro::Task<int> {
                        co_await fw::Clock::instance().delay(length);
                        co_return 1;
                    };
                    auto gated = g.run(std::move(body), name, p);
                    co_await std::move(gated);
                    out.append(name + ":done");
                } catch (const fw::ClockStopped &) {
                    out.append(name + ":stopped");
                }
            }(gate, outcomes, std::move(name), length, priority);
        };
        auto holder = tc.busy ? std::optional(launch("normal", 10s, GatePriority::normal)) : std::nullopt;
        if (tc.endBeforeRequest)
            waitsEnded.cancel();
        auto background = launch("bg", 10ms, GatePriority::background);
        // One second is less than the quiet time, so the background job is still parked unless the
        // end came before its request.
        clock->advance(1s);
        EXPECT_EQ(background.isReady(), tc.endBeforeRequest);
        // In the third case this is the second cancel, which must change nothing.
        waitsEnded.cancel();
        // No events are pumped in between, so the unwinding has to take place inside cancel()
        // itself.
        EXPECT_TRUE(background.isReady()) << "its frames unwound";
        EXPECT_EQ(outcomes, QStringList{"bg:stopped"});
        EXPECT_EQ(gate.queued(), 0);
        // The parked job must also take its delay off the clock, or a later advance would still
        // find it there.
        EXPECT_EQ(clock->pendingWaiters(), tc.busy ? 1u : 0u) << "only the running job's own wait is left";

        // jobs that do not wait for quiet go on as before
        auto urgent = launch("urgent", 1s, GatePriority::urgent);
        // The clock goes from 1 s to 11 s. The urgent job is due at 2 s and the normal one, begun
        // at 0 with 10 s to run, at 10 s, which gives the order expected below.
        clock->advance(10s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(urgent.isReady());
        const QStringList later = tc.busy ? QStringList{"urgent:done", "normal:done"} : QStringList{"urgent:done"};
        EXPECT_EQ(outcomes.mid(1), later);
        EXPECT_EQ(gate.active(), 0);
    }
}

// The process's one gate outlives app sessions (the tests open one after another): a background
// job parked when a session ends unwinds then, and one asked for in the next session waits again.
TEST(CatalogComputeGateShutdown, TheProcessGateEndsEachSessionsBackgroundWaits)
{
    fw::ScopedFakeClock clock;
    // Built without a token, so its background waits follow the process-wide begin and end calls.
    CatalogComputeGate gate(4);
    gate.setLogSink([](const QString &) {});
    QStringList outcomes;
    const auto launch = [&](QString name) {
        return [](CatalogComputeGate &g, QStringList &out, QString name) -> QCoro::Task<> {
            try {
                auto body = []() -> QCoro::Task<int> { co_return 1; };
                auto gated = g.run(std::move(body), name, GatePriority::background);
                co_await std::move(gated);
                out.append(name + ":done");
            } catch (const fw::ClockStopped &) {
                out.append(name + ":stopped");
            }
        }(gate, outcomes, std::move(name));
    };
    auto first = launch(QStringLiteral("first"));
    clock->advance(1s);
    fw::endBackgroundWaits();
    EXPECT_TRUE(first.isReady());
    // The end stays in force until the next begin, so a job asked for in between is stopped at
    // once instead of being parked.
    auto late = launch(QStringLiteral("late"));
    EXPECT_TRUE(late.isReady()) << "asked for after the end, before a next session";
    fw::beginBackgroundWaits();
    auto next = launch(QStringLiteral("next"));
    clock->advance(1s);
    EXPECT_FALSE(next.isReady()) << "the next session's job waits for quiet";
    // Four seconds after the request the three quiet ones are over, and the job runs to its end.
    clock->advance(3s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(next.isReady());
    EXPECT_EQ(outcomes, (QStringList{"first:stopped", "late:stopped", "next:done"}));
    // This state is shared by the whole process, so it is left begun for tests that run later;
    // otherwise their background jobs would be stopped at once.
    fw::beginBackgroundWaits();
}
