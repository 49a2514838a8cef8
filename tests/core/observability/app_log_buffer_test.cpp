/*
 * Exercises the in-memory log buffer and the limit on repeated error reports against a fake clock,
 * so minutes pass by calling advance. Lines go in through add, and recent returns what is left
 * after the limits on length, count and age. The report test swaps in a sink that collects the
 * context of each report that gets through.
 */
#include "core/observability/app_log_buffer.h"
#include "core/observability/report_error.h"
#include "framework/clock.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tavoro::AppLogBuffer;

TEST(AppLogBuffer, LongLineKeepsItsFirst4000CharactersAndAnEllipsis)
{
    tavoro::fw::FakeClock clock;
    AppLogBuffer buffer(&clock);
    buffer.add(QString(10'000, QLatin1Char('x')));
    const auto lines = buffer.recent();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().message, QString(4000, QLatin1Char('x')) + QStringLiteral("..."));
}

TEST(AppLogBuffer, The4001stLineDropsTheOldest)
{
    tavoro::fw::FakeClock clock;
    AppLogBuffer buffer(&clock);
    // The bound is inclusive, so this adds kMaxEntries + 1 lines and just the line "0" falls out.
    for (int i = 0; i <= AppLogBuffer::kMaxEntries; ++i)
        buffer.add(QString::number(i));
    const auto lines = buffer.recent();
    ASSERT_EQ(lines.size(), AppLogBuffer::kMaxEntries);
    EXPECT_EQ(lines.first().message, QStringLiteral("1"));
    EXPECT_EQ(lines.last().message, QString::number(AppLogBuffer::kMaxEntries));
}

TEST(AppLogBuffer, LinesOlderThanThreeMinutesOnTheMonotonicClockAreDropped)
{
    tavoro::fw::FakeClock clock;
    AppLogBuffer buffer(&clock);
    buffer.add(QStringLiteral("old"));
    clock.advance(2s);
    buffer.add(QStringLiteral("young"));
    // a wall-clock jump does not age anything
    clock.setNow(clock.now().addDays(3));
    EXPECT_EQ(buffer.recent().size(), 2);
    clock.advance(177s); // 179 s and 177 s old
    EXPECT_EQ(buffer.recent().size(), 2);
    clock.advance(2s); // 181 s and 179 s old
    ASSERT_EQ(buffer.recent().size(), 1);
    EXPECT_EQ(buffer.recent().first().message, QStringLiteral("young"));
    // The younger line is now 181 s old, past the 180 s limit.
    clock.advance(2s);
    EXPECT_TRUE(buffer.recent().isEmpty());
}

TEST(AppLogBuffer, SecretsAreScrubbedWhenTheLineArrives)
{
    tavoro::fw::FakeClock clock;
    AppLogBuffer buffer(&clock);
    buffer.add(QStringLiteral("GET http://h:80/live/anna/pw/42.ts Authorization: Bearer abc.def"));
    const QString stored = buffer.recent().first().message;
    EXPECT_FALSE(stored.contains(QStringLiteral("anna")));
    EXPECT_FALSE(stored.contains(QStringLiteral("abc.def")));
    // Just the two path parts after /live/ are masked; the file name stays readable for diagnosis.
    EXPECT_TRUE(stored.contains(QStringLiteral("/live/***/***/42.ts")));
}

TEST(ReportExternalApiFailure, OneReportPerServiceAndKeyEveryTenMinutes)
{
    tavoro::fw::ScopedFakeClock scoped;
    tavoro::fw::FakeClock &clock = *scoped;
    QStringList contexts;
    // The sink is shared by the process and this one captures a local list by reference, so the
    // previous sink must be put back before the test returns.
    auto previous = tavoro::setErrorReportSink([&](const tavoro::ErrorReport &r) { contexts.append(r.context); });
    using tavoro::ExternalApi;
    const auto report = [](const QString &key) {
        tavoro::testing::runTask(tavoro::reportExternalApiFailure(ExternalApi::tmdb, QStringLiteral("e"), {}, key, true));
    };
    // The key gets through at 0 s and again at 600 s, but not at 599 s. The suppressed report does
    // not restart the ten minutes, or the one at 600 s would be held back as well.
    report(QStringLiteral("tmdb_http_429"));
    clock.advance(599s);
    report(QStringLiteral("tmdb_http_429"));
    report(QStringLiteral("tmdb_http_500"));
    clock.advance(1s);
    report(QStringLiteral("tmdb_http_429"));
    // The same key under another service has an interval of its own.
    tavoro::testing::runTask(tavoro::reportExternalApiFailure(ExternalApi::aiSuggestions, QStringLiteral("e"), {},
                                                              QStringLiteral("tmdb_http_429")));
    EXPECT_EQ(contexts, (QStringList{"tmdb_http_429", "tmdb_http_500", "tmdb_http_429", "tmdb_http_429"}));
    tavoro::setErrorReportSink(previous);
}
