/*
 * Checks how an account is held back after the panel refuses it for asking too often. A refusal
 * starts a pause whose length comes from the Retry-After header or, without a readable one, from a
 * ladder of growing steps, and its end is stored so that a restart keeps it. The first tests drive
 * the throttle directly under a fake clock, which makes pauses exact and lets no real time pass.
 * The later ones use storage and the fake panel to follow a refusal from the service to the stored
 * end and back.
 */
#include "core/api/xtream_providers.h"
#include "core/api/xtream_throttle.h"
#include "core/storage/local_storage_provider.h"
#include "framework/clock.h"
#include "../storage/local_storage_fixture.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using testing::runTask;

qint64 pauseSeconds(const QDateTime &from, const QDateTime &until)
{
    return from.secsTo(until);
}

TEST(XtreamAccountKey, HashesBaseAddressAndUserNameOnly)
{
    // Fixed results matter because the key is part of the name under which a pause is stored:
    // another hash would leave stored pauses unfound. As the second value shows, a key can start
    // with a minus sign.
    EXPECT_EQ(xtreamAccountKeyOfText(QStringLiteral("a|b")), QStringLiteral("e4e6983f898cfb4"));
    EXPECT_EQ(xtreamAccountKeyOfText(QStringLiteral("abc")), QStringLiteral("-3e84e7c11f8bc8d"));
    Credential c;
    // The slash at the end of the address is dropped and name and address are joined by a bar, so
    // this credential hashes the text "a|b" and gives the same key as above.
    c.serverUrl = QStringLiteral("a/");
    c.username = QStringLiteral("b");
    c.password = QStringLiteral("one");
    EXPECT_EQ(xtreamAccountKey(c), QStringLiteral("e4e6983f898cfb4"));
    // Another password leaves the key as it is, so both passwords share one pause.
    c.password = QStringLiteral("two");
    EXPECT_EQ(xtreamAccountKey(c), QStringLiteral("e4e6983f898cfb4"));
}

TEST(XtreamThrottle, RefusalsClimbTheLadderAndStayAtItsTop)
{
    fw::ScopedFakeClock clock;
    std::vector<QDateTime> stored;
    XtreamThrottle throttle(std::nullopt, [&](const QDateTime &end) { stored.push_back(end); });
    std::vector<qint64> pauses;
    for (int i = 0; i < 5; ++i) {
        const QDateTime now = clock->now();
        pauses.push_back(pauseSeconds(now, throttle.recordRateLimited(std::nullopt)));
        // The next refusal must fall after the pause, since one that arrives during a pause does
        // not climb the ladder. The extra millisecond puts the clock past the end.
        clock->advance(std::chrono::seconds(pauses.back()) + 1ms);
    }
    // The step doubles from 15 to 120 seconds and then stays there. The fifth refusal still starts
    // and stores a pause of its own, hence five stored ends for five refusals.
    EXPECT_EQ(pauses, (std::vector<qint64>{15, 30, 60, 120, 120}));
    EXPECT_EQ(stored.size(), 5u);
}

TEST(XtreamThrottle, SuccessBetweenRefusalsRestartsTheLadder)
{
    fw::ScopedFakeClock clock;
    XtreamThrottle throttle;
    throttle.recordRateLimited(std::nullopt);
    clock->advance(16s);
    // Letting the pause run out is not enough to go back to the start; the success does that.
    // Without it the second refusal would give 30 seconds.
    throttle.recordSuccess();
    EXPECT_EQ(pauseSeconds(clock->now(), throttle.recordRateLimited(std::nullopt)), 15);
}

TEST(XtreamThrottle, PauseEndsByItselfAndCatalogueGateOpens)
{
    fw::ScopedFakeClock clock;
    XtreamThrottle throttle;
    const QDateTime end = throttle.recordRateLimited(std::nullopt);
    ASSERT_EQ(throttle.pausedUntil(), end);
    try {
        throttle.ensureOpen();
        FAIL() << "paused throttle let a catalogue request through";
    } catch (const XtreamRateLimitedException &e) {
        EXPECT_EQ(e.until(), end);
        // The text gives the end in UTC with milliseconds. The fake clock starts at 12:00:00, so
        // the first step of 15 seconds ends at 12:00:15.
        EXPECT_STREQ(e.what(), "XtreamRateLimitedException: rate limited until 2026-01-01T12:00:15.000Z");
    }
    // Exactly at its end the pause is already over; the end itself does not belong to it.
    clock->advance(15s);
    EXPECT_FALSE(throttle.pausedUntil());
    EXPECT_NO_THROW(throttle.ensureOpen());
}

TEST(XtreamThrottle, ThePauseLastsItsLengthWhateverTheWallClockDoes)
{
    // The wall clock is set back an hour or forward a day in the middle of a pause. Neither may
    // stretch or end it, so the throttle has to measure the time that passed and not compare
    // dates.
    for (const qint64 jumpSeconds : {qint64(-3600), qint64(86400)}) {
        fw::ScopedFakeClock clock;
        XtreamThrottle throttle;
        throttle.recordRateLimited(std::nullopt);
        clock->advance(5s);
        // Five of the 15 seconds are gone. After the jump pausedUntil is expected 10 seconds from
        // the new time, so the reported end moves with the wall clock while the rest of the pause
        // stays the same.
        clock->setNow(clock->now().addSecs(jumpSeconds));
        ASSERT_TRUE(throttle.pausedUntil()) << jumpSeconds;
        EXPECT_EQ(pauseSeconds(clock->now(), *throttle.pausedUntil()), 10) << jumpSeconds;
        // Nine more seconds leave one, so the gate is still shut; the next second opens it.
        clock->advance(9s);
        EXPECT_THROW(throttle.ensureOpen(), XtreamRateLimitedException) << jumpSeconds;
        clock->advance(1s);
        EXPECT_NO_THROW(throttle.ensureOpen()) << jumpSeconds;
    }
}

TEST(XtreamThrottle, AStoredPauseEndHoldsAtMostTheLongestPauseFromNow)
{
    fw::ScopedFakeClock clock;
    struct Case {
        qint64 storedInSeconds;
        std::optional<qint64> pausedSeconds;
    };
    // An end 90 seconds ahead is kept, one 30 days ahead is cut to 600 seconds, and one already
    // past gives no pause.
    for (const Case &c : {Case{90, 90}, Case{86400 * 30, 600}, Case{-60, std::nullopt}}) {
        XtreamThrottle throttle(clock->now().addSecs(c.storedInSeconds));
        const auto until = throttle.pausedUntil();
        EXPECT_EQ(until ? std::optional<qint64>(pauseSeconds(clock->now(), *until)) : std::nullopt, c.pausedSeconds)
            << c.storedInSeconds;
    }
    XtreamThrottle farAhead(clock->now().addDays(365));
    // Even an end a year ahead lets requests through after the ten minutes.
    clock->advance(600s);
    EXPECT_NO_THROW(farAhead.ensureOpen()) << "a pause written under a wrong clock ends";
}

TEST(XtreamThrottle, RefusalWhilePausedOnlyLengthensThePause)
{
    fw::ScopedFakeClock clock;
    int stores = 0;
    XtreamThrottle throttle(std::nullopt, [&](const QDateTime &) { ++stores; });
    const QDateTime first = throttle.recordRateLimited(std::chrono::milliseconds(100s));
    // The second refusal asks for 10 seconds while 100 are still to run, so the end stays, nothing
    // is stored again and the strike count remains 1.
    EXPECT_EQ(throttle.recordRateLimited(std::chrono::milliseconds(10s)), first);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(throttle.strikes(), 1);
    const QDateTime later = throttle.recordRateLimited(std::chrono::milliseconds(200s));
    // This one reaches beyond the running pause and replaces it: 200 seconds from now, not added
    // to the 100. The changed end is stored.
    EXPECT_EQ(pauseSeconds(clock->now(), later), 200);
    EXPECT_EQ(stores, 2);
}

// An absent header value stands for an answer without the header, and an absent expectation for
// one that cannot be read. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct RetryAfterCase {
    const char *name;
    std::optional<QString> header;
    std::optional<qint64> expectedSeconds;
};

class ParseRetryAfter : public ::testing::TestWithParam<RetryAfterCase> {};

TEST_P(ParseRetryAfter, ReadsSecondsAndEachHttpDateForm)
{
    fw::ScopedFakeClock clock; // 2026-01-01 12:00:00 UTC, a Thursday
    const auto parsed = parseRetryAfter(GetParam().header);
    // Unreadable is not the same as zero: "0" must give a parsed length of nothing, while "soon"
    // gives no value, and the throttle then takes its ladder.
    if (!GetParam().expectedSeconds) {
        EXPECT_FALSE(parsed);
        return;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->count() / 1000, *GetParam().expectedSeconds);
}

// The three date forms name the same moment, 90 seconds after the fake clock's 12:00:00. A date in
// the past gives 0 and not a negative length, and blanks around a number are ignored.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseRetryAfter,
    ::testing::Values(RetryAfterCase{"seconds", QStringLiteral(" 120 "), 120},
                      RetryAfterCase{"zero", QStringLiteral("0"), 0},
                      RetryAfterCase{"negative", QStringLiteral("-5"), std::nullopt},
                      RetryAfterCase{"garbage", QStringLiteral("soon"), std::nullopt},
                      RetryAfterCase{"empty", QStringLiteral("  "), std::nullopt},
                      RetryAfterCase{"absent", std::nullopt, std::nullopt},
                      RetryAfterCase{"imfFixdate", QStringLiteral("Thu, 01 Jan 2026 12:01:30 GMT"), 90},
                      RetryAfterCase{"rfc850", QStringLiteral("Thursday, 01-Jan-26 12:01:30 GMT"), 90},
                      RetryAfterCase{"asctime", QStringLiteral("Thu Jan  1 12:01:30 2026"), 90},
                      RetryAfterCase{"pastDate", QStringLiteral("Wed, 31 Dec 2025 23:00:00 GMT"), 0},
                      RetryAfterCase{"badDay", QStringLiteral("Thu, 32 Jan 2026 12:01:30 GMT"), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XtreamThrottle, RetryAfterIsCappedAtTenMinutesAndUnreadableFallsBackToTheLadder)
{
    fw::ScopedFakeClock clock;
    XtreamThrottle throttle;
    // An hour is asked for and 600 seconds are granted.
    EXPECT_EQ(pauseSeconds(clock->now(), throttle.recordRateLimited(parseRetryAfter(QStringLiteral("3600")))), 600);
    clock->advance(601s);
    throttle.recordSuccess();
    // A negative value cannot be read, so the ladder decides, and after the success it begins at
    // 15 again.
    EXPECT_EQ(pauseSeconds(clock->now(), throttle.recordRateLimited(parseRetryAfter(QStringLiteral("-5")))), 15);
}

// Notes its id before and after a short wait, so two steps that overlapped would leave 1, 2, 1, 2.
// The failure comes after the second note, which keeps the order readable for a failing step too.
QCoro::Task<int> throttleStep(std::vector<int> &order, int id, bool fail)
{
    order.push_back(id);
    co_await fw::Clock::instance().delay(1ms);
    order.push_back(id);
    if (fail)
        throw std::runtime_error("step failed");
    co_return id;
}

TEST(XtreamThrottle, RunAloneRunsActionsInCallOrderAndKeepsFailuresToTheirCaller)
{
    XtreamThrottle throttle;
    std::vector<int> order;
    bool firstFailed = false;
    int secondResult = 0;
    // The closures are kept in named variables because a coroutine made from a lambda reaches its
    // captures through the closure object. A temporary closure would be gone while the coroutine
    // is still waiting.
    auto first = [&]() -> QCoro::Task<> {
        try {
            co_await throttle.runAlone([&] { return throttleStep(order, 1, true); });
        } catch (const std::runtime_error &) {
            firstFailed = true;
        }
    };
    auto second = [&]() -> QCoro::Task<> {
        secondResult = co_await throttle.runAlone([&] { return throttleStep(order, 2, false); });
    };
    // A QCoro task starts running when it is called, so the first action is already under way when
    // the second asks for its turn.
    auto a = first();
    auto b = second();
    ASSERT_TRUE(testing::waitUntil([&] { return a.isReady() && b.isReady(); }));
    // The failure reaches the first caller alone; the second action still gets its turn and its
    // result.
    EXPECT_TRUE(firstFailed);
    EXPECT_EQ(secondResult, 2);
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 2}));
}

class XtreamThrottleStorage : public testing::LocalStorageFixture {};

TEST_F(XtreamThrottleStorage, PauseSurvivesARestart)
{
    fw::ScopedFakeClock clock;
    init();
    const QString key = QStringLiteral("e4e6983f898cfb4");
    QDateTime end;
    {
        // The inner block ends the first container before the restart, so what the second one
        // knows can come only from storage.
        fw::ProviderContainer c({localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>())});
        end = c.read(xtreamThrottleProvider(key))->recordRateLimited(std::nullopt);
    }
    restart();
    fw::ProviderContainer c({localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>())});
    const auto &throttle = c.read(xtreamThrottleProvider(key));
    EXPECT_EQ(throttle->pausedUntil(), end);
    // The end of the pause is stored but not the number of strikes, so the ladder starts over
    // after a restart.
    EXPECT_EQ(throttle->strikes(), 0);
    EXPECT_THROW(throttle->ensureOpen(), XtreamRateLimitedException);
}

TEST_F(XtreamThrottleStorage, FourPanelRefusalsClimbTheLadderAndTheLastPauseOutlivesARestart)
{
    fw::ScopedFakeClock clock;
    init();
    fakes::FakeXtreamPanel panel;
    const Credential credential = testing::credentialOf(panel);
    QDateTime lastEnd;
    {
        fw::ProviderContainer c({localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>())});
        c.read(credentialProvider.notifier()).set(credential);
        const auto service = c.read(xtreamServiceProvider);
        std::vector<qint64> pauses;
        for (int i = 0; i < 4; ++i) {
            // Without a Retry-After value the ladder sets the length, which is what the four
            // pauses below show.
            panel.scriptNext(fakes::FakeXtreamPanel::rateLimited());
            try {
                runTask(service->getLiveCategories());
                ADD_FAILURE() << "a 429 answer did not fail";
            } catch (const XtreamRateLimitedException &e) {
                pauses.push_back(clock->now().secsTo(e.until()));
                lastEnd = e.until();
            }
            // The clock is moved exactly to the end of the first three pauses. After the fourth it
            // stays put, so its 120 seconds are still running at the restart.
            if (i < 3)
                clock->advance(std::chrono::seconds(pauses.back()));
        }
        EXPECT_EQ(pauses, (std::vector<qint64>{15, 30, 60, 120}));
    }
    restart();
    fw::ProviderContainer c({localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>())});
    c.read(credentialProvider.notifier()).set(credential);
    const auto service = c.read(xtreamServiceProvider);
    // The same credential leads to the same account key, and so to the stored end.
    EXPECT_EQ(service->rateLimitedUntil(), lastEnd);
    const int before = panel.requestCount();
    EXPECT_THROW(runTask(service->getVodStreams("10")), XtreamRateLimitedException);
    EXPECT_EQ(panel.requestCount(), before);
}

TEST_F(XtreamThrottleStorage, StoredZeroOrTextReadsAsNoPause)
{
    init();
    LocalStorage storage;
    storage.writePreference(QStringLiteral("xtream_paused_until_k1"), BoxValue(0));
    // The text consists of digits but is not converted: a stored value that is not a number counts
    // as no pause, as does zero or a missing entry.
    storage.writePreference(QStringLiteral("xtream_paused_until_k2"), BoxValue(QStringLiteral("1767225600000")));
    EXPECT_FALSE(storage.getXtreamPausedUntil(QStringLiteral("k1")));
    EXPECT_FALSE(storage.getXtreamPausedUntil(QStringLiteral("k2")));
    EXPECT_FALSE(storage.getXtreamPausedUntil(QStringLiteral("missing")));
}

} // namespace
} // namespace tavoro
