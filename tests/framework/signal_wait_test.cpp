#include "framework/signal_wait.h"
#include "test_support.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

class Asker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int answeredReceivers() { return receivers(SIGNAL(answered(int))); }
    int destroyedReceivers() { return receivers(SIGNAL(destroyed(QObject *))); }
Q_SIGNALS:
    void answered(int value);
    void closed();
};

// Waits on the signal and records what came back; done says whether the waiter ran to its end.
QCoro::Task<> waitForAnswer(Asker *asker, std::optional<int> &answer, bool &done)
{
    const auto result = co_await tavoro::fw::signalOrGone(asker, &Asker::answered);
    if (result)
        answer = std::get<0>(*result);
    done = true;
}

} // namespace

TEST(SignalOrGone, GivesTheSignalsArgumentsAndLeavesNoConnectionBehind)
{
    Asker asker;
    for (int round = 1; round <= 3; ++round) {
        std::optional<int> answer;
        bool done = false;
        waitForAnswer(&asker, answer, done);
        EXPECT_FALSE(done);
        Q_EMIT asker.answered(round * 7);
        EXPECT_FALSE(done);
        tavoro::testing::waitUntil([&] { return done; }, 2s);
        ASSERT_TRUE(done);
        EXPECT_EQ(answer, round * 7);
    }
    // a long-lived object asked again and again gathers no stale connections
    EXPECT_EQ(asker.answeredReceivers(), 0);
    EXPECT_EQ(asker.destroyedReceivers(), 0);
}

TEST(SignalOrGone, ASenderDestroyedFirstResumesTheWaiterWithNothingFromTheEventLoop)
{
    auto *asker = new Asker;
    std::optional<int> answer;
    bool done = false;
    waitForAnswer(asker, answer, done);
    delete asker;
    // not from inside the destructor: the waiter may touch what the sender's owner is tearing down
    EXPECT_FALSE(done);
    tavoro::testing::waitUntil([&] { return done; }, 2s);
    EXPECT_TRUE(done);
    EXPECT_FALSE(answer.has_value());
}

TEST(SignalOrGone, AnAlreadyGoneSenderDoesNotWaitAtAll)
{
    QPointer<Asker> asker = new Asker;
    delete asker.data();
    bool done = false;
    [](Asker *gone, bool &finished) -> QCoro::Task<> {
        const auto result = co_await tavoro::fw::signalOrGone(gone, &Asker::closed);
        EXPECT_FALSE(result.has_value());
        finished = true;
    }(asker.data(), done);
    EXPECT_TRUE(done);
}

// A signal emitted again before the waiter has resumed (a backend that reports twice in one
// turn, a button pressed twice) resumes it once, with the first arguments; the waiter's frame may
// end at once and nothing comes back to it later.
TEST(SignalWaits, ASignalEmittedTwiceBeforeTheWaiterResumesResumesItOnce)
{
    using Wait = std::function<QCoro::Task<std::optional<int>>(Asker *)>;
    const std::pair<const char *, Wait> waits[] = {
        {"signalOrGone",
         [](Asker *a) -> QCoro::Task<std::optional<int>> {
             const auto r = co_await tavoro::fw::signalOrGone(a, &Asker::answered);
             co_return r ? std::optional<int>(std::get<0>(*r)) : std::nullopt;
         }},
        {"nextSignal",
         [](Asker *a) -> QCoro::Task<std::optional<int>> {
             const auto r = co_await tavoro::fw::nextSignal(a, &Asker::answered, 5s);
             co_return r ? std::optional<int>(std::get<0>(*r)) : std::nullopt;
         }},
    };
    for (const auto &[name, wait] : waits) {
        SCOPED_TRACE(name);
        Asker asker;
        auto resumes = std::make_shared<int>(0);
        auto answer = std::make_shared<std::optional<int>>();
        [](Wait w, Asker *a, std::shared_ptr<int> count, std::shared_ptr<std::optional<int>> out) -> QCoro::Task<> {
            *out = co_await w(a);
            ++*count;
        }(wait, &asker, resumes, answer);
        Q_EMIT asker.answered(1);
        Q_EMIT asker.answered(2);
        tavoro::testing::waitUntil([&] { return *resumes > 0; }, 2s);
        // the second emission's turn
        tavoro::testing::waitUntil([] { return false; }, 50ms);
        EXPECT_EQ(*resumes, 1);
        EXPECT_EQ(*answer, 1);
        EXPECT_EQ(asker.answeredReceivers(), 0);
        EXPECT_EQ(asker.destroyedReceivers(), 0);
    }
}

#include "signal_wait_test.moc"
