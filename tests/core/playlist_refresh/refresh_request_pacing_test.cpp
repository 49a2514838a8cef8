/*
 * Checks how the requests of a refresh are retried, paused and given up, on a fake clock, so that
 * minutes of waiting cost almost no real time. Scripted requests go through fetchWithRetries or
 * downloadRefreshCategory, and the tests compare when each call was made and what came out. A
 * RateLimitPacing object carries the state of a run, such as time waited and the cost of failures,
 * while CategoryFailures carries the skipped categories. GoogleTest builds a new fixture for each
 * test, but loops inside a test go on with the same clock and pacing.
 */
#include "core/playlist_refresh/refresh_request_pacing.h"

#include "core/playlist_refresh/playlist_content_signature.h"
#include "refresh_test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using testing::driveOnFakeClock;

class PacingTest : public ::testing::Test {
protected:
    fw::ScopedFakeClock clock;
    std::optional<QDateTime> pauseEnd;
    std::vector<qint64> waitsLeftMs;
    bool cancelled{false};
    // The callbacks read the fields above at the time of the call, so a test can start a pause or
    // cancel by assigning to pauseEnd or cancelled.
    RateLimitPacing pacing{[this] { return pauseEnd; }, [this](fw::Millis left) { waitsLeftMs.push_back(left.count()); },
                           [this] { return cancelled; }};

    qint64 nowMs() { return clock->monotonic().count(); }

    // A request that answers with the scripted failures in turn, then `value`; notes when it was called.
    RefreshRequest<int> scripted(std::vector<std::exception_ptr> failures, std::vector<qint64> &calledAt, int value = 7)
    {
        // The remaining failures sit behind a shared pointer so that copies of the request use up
        // one common script. Exception pointers let one script mix error types. calledAt is held
        // by reference and must outlive the request.
        auto left = std::make_shared<std::vector<std::exception_ptr>>(std::move(failures));
        return [this, left, &calledAt, value]() -> QCoro::Task<int> {
            calledAt.push_back(nowMs());
            if (!left->empty()) {
                auto failure = left->front();
                left->erase(left->begin());
                std::rethrow_exception(failure);
            }
            co_return value;
        };
    }
};

std::exception_ptr status404()
{
    return std::make_exception_ptr(testing::httpStatusError(404));
}

std::exception_ptr timeout()
{
    return std::make_exception_ptr(testing::httpTimeout());
}

// A 404 is retried after 2, 4 and 8 s, a time-out after 1 and 4 s; the failure after the last step
// is passed on. The kind of the latest failure picks the ladder, and the attempt count picks the
// step: a 404 and then a time-out wait 2 s and then 4 s, not 1 s, giving calls at 0, 2000 and 6000
// ms.
TEST_F(PacingTest, RetryLaddersDependOnTheFailure)
{
    struct Case {
        const char *name;
        std::vector<std::exception_ptr> failures;
        std::vector<qint64> calledAt;
        bool succeeds;
    };
    const std::vector<Case> cases{
        {"404 three times", {status404(), status404(), status404()}, {0, 2000, 6000, 14000}, true},
        {"404 four times", {status404(), status404(), status404(), status404()}, {0, 2000, 6000, 14000}, false},
        {"time-out twice", {timeout(), timeout()}, {0, 1000, 5000}, true},
        {"time-out three times", {timeout(), timeout(), timeout()}, {0, 1000, 5000}, false},
        {"404 then a time-out share the attempt count", {status404(), timeout()}, {0, 2000, 6000}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> calledAt;
        const qint64 start = nowMs();
        bool ok = true;
        try {
            EXPECT_EQ(driveOnFakeClock(fetchWithRetries(scripted(c.failures, calledAt), pacing), *clock), 7);
        } catch (const fw::HttpError &) {
            ok = false;
        }
        EXPECT_EQ(ok, c.succeeds);
        // The clock runs on from case to case, so times are made relative to the start of their
        // own case.
        for (qint64 &t : calledAt)
            t -= start;
        EXPECT_EQ(calledAt, c.calledAt);
    }
}

TEST_F(PacingTest, RateLimitIsWaitedOutWithoutUsingAnAttempt)
{
    const QDateTime until = clock->now().addMSecs(3400);
    pauseEnd = until;
    std::vector<qint64> calledAt;
    const auto limited = std::make_exception_ptr(XtreamRateLimitedException(until));
    const int value = driveOnFakeClock(
        fetchWithRetries(scripted({limited, timeout(), timeout()}, calledAt), pacing), *clock);
    EXPECT_EQ(value, 7);
    // 3.4 s of pause, then both steps of the ladder are still there
    EXPECT_EQ(calledAt, (std::vector<qint64>{0, 3400, 4400, 8400}));
    // The time left is reported before each step of at most one second, so a pause of 3.4 s ends
    // with a step of 400 ms.
    EXPECT_EQ(waitsLeftMs, (std::vector<qint64>{3400, 2400, 1400, 400}));
    // Stays true after the pause is over.
    EXPECT_TRUE(pacing.rateLimited());
    EXPECT_EQ(pacing.pauses(), 1);
    EXPECT_EQ(pacing.waited(), 3400ms);
}

TEST_F(PacingTest, TimeLeftIsShownInWholeSecondsRoundedUp)
{
    std::vector<QString> labels;
    // Rounding up keeps the countdown from showing 0 while there is still time to wait: 400 ms
    // reads as 1 s.
    for (qint64 ms : {3400, 2400, 1400, 400})
        labels.push_back(rateLimitedPlaylistRefreshLabel(fw::Millis(ms)));
    EXPECT_EQ(labels, (std::vector<QString>{"Rate limited, resuming in 4s", "Rate limited, resuming in 3s",
                                            "Rate limited, resuming in 2s", "Rate limited, resuming in 1s"}));
    EXPECT_EQ(rateLimitedPlaylistRefreshSeconds(rateLimitedPlaylistRefreshLabel(12s)), 12);
    // Reading the seconds back needs digits followed by exactly one final "s"; anything else gives
    // no value.
    EXPECT_FALSE(rateLimitedPlaylistRefreshSeconds(QStringLiteral("Rate limited, resuming in soons")));
    EXPECT_FALSE(rateLimitedPlaylistRefreshSeconds(QStringLiteral("Rate limited, resuming in s")));
    EXPECT_FALSE(rateLimitedPlaylistRefreshSeconds(QStringLiteral("Rate limited, resuming in 5")));
    EXPECT_FALSE(rateLimitedPlaylistRefreshSeconds(QStringLiteral("Loading movies...")));
}

// Pauses of one run add up against a budget of 480 s. The first takes 470 s, so the second, which
// asks for 20 s, gets 10 s and then throws the rate limit error. The pause that was given up is
// counted too.
TEST_F(PacingTest, BudgetSpentFailsAtTheNextPauseStep)
{
    pauseEnd = clock->now().addSecs(470);
    EXPECT_TRUE(driveOnFakeClock(pacing.waitOut(XtreamRateLimitedException(*pauseEnd)), *clock));
    EXPECT_EQ(pacing.waited(), 470s);
    pauseEnd = clock->now().addSecs(20);
    bool threw = false;
    try {
        driveOnFakeClock(pacing.waitOut(XtreamRateLimitedException(*pauseEnd)), *clock);
    } catch (const XtreamRateLimitedException &) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(pacing.waited(), 480s);
    EXPECT_EQ(pacing.pauses(), 2);
}

TEST_F(PacingTest, PauseEndedEarlyByTheThrottleOrCancelled)
{
    pauseEnd = clock->now().addSecs(30);
    int steps = 0;
    // The first two polls return the pause and cost a second each. The third returns nothing,
    // which leaves the end time in the error.
    RateLimitPacing early{[&] { return ++steps > 2 ? std::optional<QDateTime>() : pauseEnd; }, {}, [] { return false; }};
    // the throttle forgets its pause: the error's own end counts, which has passed
    EXPECT_TRUE(driveOnFakeClock(early.waitOut(XtreamRateLimitedException(clock->now())), *clock));
    EXPECT_EQ(early.waited(), 2s);

    // waitOut reports a cancel by returning false, and fetchWithRetries turns that into
    // PlaylistRefreshCancelled. The pause still has 28 s to go here, so it's the cancel that ends
    // the wait.
    cancelled = true;
    EXPECT_FALSE(driveOnFakeClock(pacing.waitOut(XtreamRateLimitedException(*pauseEnd)), *clock));
    std::vector<qint64> calledAt;
    const auto limited = std::make_exception_ptr(XtreamRateLimitedException(*pauseEnd));
    EXPECT_THROW(driveOnFakeClock(fetchWithRetries(scripted({limited}, calledAt), pacing), *clock),
                 PlaylistRefreshCancelled);
}

// Without a pause source the length comes from the error's end time, here 20 s ahead. It must not
// be worked out again from the wall clock: after the jump of a day the pause would look over, and
// after the jump back by an hour it would last an hour longer.
TEST_F(PacingTest, TheErrorsOwnPauseLastsItsLengthWhateverTheWallClockDoes)
{
    for (const qint64 jumpSeconds : {qint64(-3600), qint64(86400)}) {
        int steps = 0;
        RateLimitPacing alone{{}, [&](fw::Millis) {
                                  if (++steps == 2)
                                      clock->setNow(clock->now().addSecs(jumpSeconds));
                              },
                              [] { return false; }};
        EXPECT_TRUE(driveOnFakeClock(alone.waitOut(XtreamRateLimitedException(clock->now().addSecs(20))), *clock));
        EXPECT_EQ(alone.waited(), 20s) << jumpSeconds;
    }
}

TEST_F(PacingTest, TwoFailedCategoriesInARowAreSkippedTheThirdFailsTheRun)
{
    CategoryFailures failures;
    // One letter per category, F for a failure and S for a success. A and B are skipped, C
    // succeeds and resets the row, D and E are skipped, and F is the third failure in a row, so it
    // throws.
    const QString outcomes = QStringLiteral("FFSFFF");
    QStringList skippedInOrder;
    bool failedAt = false;
    for (int i = 0; i < outcomes.size(); ++i) {
        const Category category{QString(QChar(u'A' + i)), QStringLiteral("Cat ") + QChar(u'A' + i), std::nullopt};
        std::vector<qint64> calledAt;
        // Three time-outs use up the ladder, so the category fails rather than recovering on a
        // retry.
        auto request = outcomes[i] == u'S' ? scripted({}, calledAt)
                                           : scripted({timeout(), timeout(), timeout()}, calledAt);
        try {
            const auto got = driveOnFakeClock(
                downloadRefreshCategory<int>(catalogkind::movies, category, failures, pacing, {}, request), *clock);
            if (!got)
                skippedInOrder << category.categoryId;
        } catch (const CategoryDownloadError &e) {
            failedAt = true;
            EXPECT_EQ(e.category().categoryId, QStringLiteral("F"));
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("movies category \"Cat F\" (id=F): ")));
        }
    }
    EXPECT_TRUE(failedAt);
    EXPECT_EQ(skippedInOrder, (QStringList{"A", "B", "D", "E"}));
    // Five and not four: the category that ends the run is recorded as skipped as well.
    EXPECT_EQ(failures.skipped.size(), 5);
}

// A panel that trickles every answer until it is cut: the run gives up once its failures have
// cost it its budget, instead of trying each of its categories in turn for an hour.
TEST_F(PacingTest, ARunGivesUpOnceItsFailuresHaveCostItsBudget)
{
    int asked = 0;
    RefreshRequest<int> trickling = [&]() -> QCoro::Task<int> {
        ++asked;
        co_await fw::Clock::instance().delay(60s);
        throw testing::httpTimeout();
        co_return 0;
    };
    CategoryFailures failures;
    const qint64 startedAt = nowMs();
    const auto runAll = [&] {
        for (int i = 0; i < 40; ++i) {
            const Category category{QString::number(i), QStringLiteral("Cat"), std::nullopt};
            driveOnFakeClock(downloadRefreshCategory<int>(catalogkind::live, category, failures, pacing, {}, trickling), *clock);
        }
    };
    EXPECT_THROW(runAll(), PlaylistRefreshTooSlow);
    // Three requests are one category's full time-out ladder, so no second category is asked.
    // Three answers of 60 s plus waits of 1 s and 4 s come to about 185 s, which has to fit in the
    // budget plus 10 s.
    EXPECT_EQ(asked, 3);
    EXPECT_LE(nowMs() - startedAt, RateLimitPacing::failureBudget.count() + 10'000);
    // and nothing more is asked in this run
    std::vector<qint64> calledAt;
    // The spent budget stays with the pacing object, so even a request that would succeed at once
    // is refused before it's called.
    EXPECT_THROW(driveOnFakeClock(fetchWithRetries(scripted({}, calledAt), pacing), *clock), PlaylistRefreshTooSlow);
    EXPECT_TRUE(calledAt.empty());
}

// A 403 alone may concern just one category, so the login is asked through the callback. If the
// login still works, the category is skipped like any other failure; if it's refused too, the run
// stops.
TEST_F(PacingTest, RefusedAddressStopsTheRunOnlyWhenTheLoginIsRefusedToo)
{
    const Category category{QStringLiteral("3"), QStringLiteral("News"), std::nullopt};
    const auto forbidden = std::make_exception_ptr(testing::httpStatusError(403, "text/html; charset=utf-8"));
    for (const bool loginRefused : {false, true}) {
        SCOPED_TRACE(loginRefused);
        CategoryFailures failures;
        std::vector<qint64> calledAt;
        RefreshAddressBanned banned = [loginRefused]() -> QCoro::Task<bool> { co_return loginRefused; };
        auto task = downloadRefreshCategory<int>(catalogkind::live, category, failures, pacing, banned,
                                                 scripted({forbidden, forbidden, forbidden}, calledAt));
        if (loginRefused) {
            EXPECT_THROW(driveOnFakeClock(std::move(task), *clock), PanelRefusedAddress);
            // A refused address isn't held against the category, so the row of failures stays at
            // zero.
            EXPECT_EQ(failures.consecutive, 0);
        } else {
            EXPECT_FALSE(driveOnFakeClock(std::move(task), *clock).has_value());
            EXPECT_EQ(failures.skipped, QSet<QString>{"3"});
        }
    }
}

TEST_F(PacingTest, PrefetcherHandsOverWhatItStartedAndAsksAgainOnRetries)
{
    std::vector<int> fetched;
    CategoryPrefetcher<int> prefetcher(
        [&](int i) -> QCoro::Task<int> {
            fetched.push_back(i);
            co_return i * 10;
        },
        5, pacing);
    prefetcher.start(0);
    prefetcher.start(1);
    prefetcher.start(1);
    // Indexes outside 0 to 4 are ignored, as is a second start of the same index.
    prefetcher.start(5);
    prefetcher.start(-1);
    // The fetches have already been called here, before anything drives the clock, because a task
    // runs as soon as it's created.
    EXPECT_EQ(fetched, (std::vector<int>{0, 1}));
    auto take0 = prefetcher.take(0);
    EXPECT_EQ(driveOnFakeClock(take0(), *clock), 0);
    // The first call hands over the answer started ahead, so no new fetch is seen. The second call
    // stands for a retry and must fetch afresh, since the old answer is used up.
    EXPECT_EQ(fetched.size(), 2u);
    EXPECT_EQ(driveOnFakeClock(take0(), *clock), 0);
    EXPECT_EQ(fetched.size(), 3u);
    // An index that was never started is simply fetched when its request is called.
    auto take3 = prefetcher.take(3);
    EXPECT_EQ(driveOnFakeClock(take3(), *clock), 30);

    // once rate-limited, nothing more is started ahead
    pauseEnd = clock->now();
    driveOnFakeClock(pacing.waitOut(XtreamRateLimitedException(*pauseEnd)), *clock);
    prefetcher.start(4);
    // Only index 1 is left: 0 was taken, and 4 wasn't started because of the rate limit.
    EXPECT_EQ(prefetcher.startedCount(), 1);
}

} // namespace
} // namespace tavoro
