// The guide request limiter: four at once, first come first served, waiting requests of
// channels that went away dropped unasked, and the pause after a rate limit or server error.
#include "core/api/xtream_errors.h"
#include "features/live/epg_request_queue.h"
#include "framework/http_error.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

ShortEpgListing listing(const QString &title)
{
    ShortEpgListing l;
    l.title = title;
    return l;
}

fw::HttpError serverError(int status, const QByteArray &retryAfter = {})
{
    fw::HttpResponse response;
    response.statusCode = status;
    if (!retryAfter.isEmpty())
        response.headers.append({QByteArrayLiteral("retry-after"), retryAfter});
    return fw::HttpError(fw::HttpFailureKind::badResponse, fw::HttpRequest{}, response);
}

class EpgQueue : public ::testing::Test {
protected:
    struct Request {
        std::shared_ptr<bool> wanted = std::make_shared<bool>(true);
        bool fetched{false};
        bool done{false};
        ShortGuideAnswer answer;
    };

    // A request whose answer takes `takes` on the fake clock, then gives or throws; the queue
    // sends what it may at the next pass of the event loop, which it is given.
    std::shared_ptr<Request> ask(fw::Millis takes, std::function<QList<ShortEpgListing>()> give = [] {
        return QList<ShortEpgListing>{listing(QStringLiteral("News"))};
    })
    {
        auto r = askInThisPass(takes, std::move(give));
        QCoreApplication::processEvents();
        return r;
    }
    // The same without the pass.
    std::shared_ptr<Request> askInThisPass(fw::Millis takes, std::function<QList<ShortEpgListing>()> give = [] {
        return QList<ShortEpgListing>{listing(QStringLiteral("News"))};
    })
    {
        auto r = std::make_shared<Request>();
        auto run = [](EpgRequestQueue &q, std::shared_ptr<Request> r, fw::Millis takes,
                      std::function<QList<ShortEpgListing>()> give) -> QCoro::Task<> {
            auto wanted = r->wanted;
            r->answer = co_await q.run([wanted] { return *wanted; }, [r, takes, give]() -> QCoro::Task<QList<ShortEpgListing>> {
                r->fetched = true;
                co_await fw::Clock::instance().delay(takes);
                co_return give();
            });
            r->done = true;
        };
        tasks.push_back(run(queue, r, takes, std::move(give)));
        return r;
    }
    void advance(fw::Millis by)
    {
        clock->advance(by);
        QCoreApplication::processEvents();
    }
    // answers still under way end while the queue exists, not parked past the clock
    void TearDown() override
    {
        clock->releaseWaiters();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    fw::ScopedFakeClock clock;
    EpgRequestQueue queue;
    std::vector<QCoro::Task<>> tasks;
};

TEST_F(EpgQueue, FourRunAtOnceAndTheFifthStartsWhenOneFinishes)
{
    std::vector<std::shared_ptr<Request>> r;
    r.push_back(ask(1s));
    for (int i = 0; i < 4; ++i)
        r.push_back(ask(5s));
    EXPECT_EQ(queue.running(), 4);
    EXPECT_EQ(queue.waiting(), 1);
    EXPECT_FALSE(r[4]->fetched);
    advance(1s);
    EXPECT_TRUE(r[0]->done);
    EXPECT_TRUE(r[4]->fetched);
    EXPECT_EQ(queue.running(), 4);
    advance(10s);
    for (const auto &each : r) {
        EXPECT_TRUE(each->done);
        EXPECT_EQ(each->answer.outcome, ShortGuideAnswer::Outcome::listings);
    }
    EXPECT_EQ(queue.peakRunning(), 4);
    EXPECT_EQ(queue.running(), 0);
}

// a step of a scroll asks for a screen of channels at once: none is sent within it, and one whose
// tile took another channel before the next pass is never sent
TEST_F(EpgQueue, RequestsGoOutAtTheNextPassAndOneNoLongerWantedByThenIsNeverSent)
{
    auto first = askInThisPass(1s);
    auto scrolledPast = askInThisPass(1s);
    auto second = askInThisPass(1s);
    EXPECT_FALSE(first->fetched);
    EXPECT_EQ(queue.running(), 0);
    EXPECT_EQ(queue.waiting(), 3);
    *scrolledPast->wanted = false;
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->fetched);
    EXPECT_TRUE(second->fetched);
    EXPECT_FALSE(scrolledPast->fetched);
    EXPECT_TRUE(scrolledPast->done);
    EXPECT_EQ(scrolledPast->answer.outcome, ShortGuideAnswer::Outcome::skipped);
    EXPECT_EQ(queue.running(), 2);
    EXPECT_EQ(queue.started(), 2);
}

// A dropped request's caller ends as the queue drops it; when that caller held the queue's last
// owner, the queue goes within its own turn, and the turn stops there.
TEST(EpgQueueOwnership, TheQueueMayGoWithTheCallerOfARequestItDrops)
{
    auto queue = std::make_shared<EpgRequestQueue>();
    bool ended = false;
    auto caller = [](std::shared_ptr<EpgRequestQueue> q, bool &ended) -> QCoro::Task<> {
        // held in the body, so it goes as the body ends (as a guide cell's build holds it)
        const std::shared_ptr<EpgRequestQueue> owner = std::move(q);
        const ShortGuideAnswer answer = co_await owner->run([] { return false; }, []() -> QCoro::Task<QList<ShortEpgListing>> { co_return {}; });
        EXPECT_EQ(answer.outcome, ShortGuideAnswer::Outcome::skipped);
        ended = true;
    };
    QCoro::Task<> first = caller(std::exchange(queue, nullptr), ended);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
}

TEST_F(EpgQueue, AFailureHandsItsPlaceOnAndReachesItsCaller)
{
    auto failing = ask(1s, []() -> QList<ShortEpgListing> { throw std::runtime_error("connection reset"); });
    for (int i = 0; i < 3; ++i)
        ask(5s);
    auto waiting = ask(5s);
    EXPECT_FALSE(waiting->fetched);
    advance(1s);
    EXPECT_TRUE(failing->done);
    EXPECT_EQ(failing->answer.outcome, ShortGuideAnswer::Outcome::failed);
    EXPECT_TRUE(failing->answer.listings.isEmpty());
    EXPECT_TRUE(waiting->fetched);
    // a plain failure does not pause the others
    EXPECT_FALSE(queue.pausedUntil());
}

TEST_F(EpgQueue, AWaitingRequestNoLongerWantedIsDroppedWithoutAsking)
{
    for (int i = 0; i < 4; ++i)
        ask(2s);
    auto gone = ask(2s);
    auto next = ask(2s);
    *gone->wanted = false;
    advance(2s);
    EXPECT_TRUE(gone->done);
    EXPECT_FALSE(gone->fetched);
    EXPECT_EQ(gone->answer.outcome, ShortGuideAnswer::Outcome::skipped);
    EXPECT_TRUE(next->fetched);
    EXPECT_EQ(queue.started(), 5);
}

TEST_F(EpgQueue, ARateLimitPausesEveryRequestUntilThePanelsPauseEnds)
{
    const QDateTime until = fw::Clock::instance().now().addSecs(45);
    auto limited = ask(1s, [until]() -> QList<ShortEpgListing> { throw XtreamRateLimitedException(until); });
    advance(1s);
    EXPECT_EQ(limited->answer.outcome, ShortGuideAnswer::Outcome::rateLimited);
    EXPECT_EQ(limited->answer.retryAt, until);
    EXPECT_EQ(queue.pausedUntil(), until);
    auto later = ask(1s);
    EXPECT_FALSE(later->fetched);
    advance(43s);
    EXPECT_FALSE(later->fetched);
    advance(2s);
    EXPECT_TRUE(later->fetched);
}

TEST_F(EpgQueue, ServerErrorsBackOffLongerEachTimeUntilAnAnswerSucceeds)
{
    struct Step {
        int status;
        QByteArray retryAfter;
        fw::Millis pause;
    };
    const std::vector<Step> steps{{503, {}, 30s}, {500, {}, 60s}, {502, "90", 90s}, {404, {}, 0s}};
    for (const Step &step : steps) {
        const QDateTime asked = fw::Clock::instance().now();
        auto r = ask(1s, [step]() -> QList<ShortEpgListing> { throw serverError(step.status, step.retryAfter); });
        advance(1s);
        ASSERT_TRUE(r->done) << step.status;
        if (step.pause == 0s) {
            EXPECT_EQ(r->answer.outcome, ShortGuideAnswer::Outcome::failed);
            EXPECT_FALSE(queue.pausedUntil());
            continue;
        }
        EXPECT_EQ(r->answer.outcome, ShortGuideAnswer::Outcome::serverError) << step.status;
        EXPECT_EQ(r->answer.retryAt, asked.addMSecs((1s + step.pause).count())) << step.status;
        advance(step.pause);
        EXPECT_FALSE(queue.pausedUntil());
    }
    auto ok = ask(1s);
    advance(1s);
    EXPECT_EQ(ok->answer.outcome, ShortGuideAnswer::Outcome::listings);
    auto after = ask(1s, []() -> QList<ShortEpgListing> { throw serverError(503); });
    advance(1s);
    // a success starts the ladder again
    EXPECT_EQ(after->answer.retryAt, fw::Clock::instance().now().addSecs(30));
}

} // namespace
} // namespace tavoro::testing
