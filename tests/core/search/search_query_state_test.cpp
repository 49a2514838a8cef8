/*
 * Tests the state behind the search box: the typed query, its delayed copy for the catalogue
 * search, the session flag, and the clearing of query and flag after a time in the background.
 * Where delays matter the time comes from a fake clock, so they can be checked to the millisecond.
 */
#include "core/search/search_query_state.h"
#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

TEST(SearchQueryState, TypingWithinDebounceUpdatesOnceToTheLastText)
{
    fw::ScopedFakeClock clock;
    fw::ProviderContainer c;
    std::vector<QString> seen;
    auto sub = c.listen(debouncedCatalogSearchQueryProvider, [&](const QString &v) { seen.push_back(v); });
    auto &query = c.read(appSearchQueryProvider.notifier());
    // The last text is set at 300 ms and each change restarts the 260 ms wait, so the copy is due
    // at 560 ms. If the first timer kept running, it would fire at 260 ms with matr, before matrix
    // is typed.
    query.set(QStringLiteral("mat"));
    clock->advance(100ms);
    query.set(QStringLiteral("matr"));
    clock->advance(200ms);
    query.set(QStringLiteral("matrix"));
    clock->advance(259ms);
    EXPECT_TRUE(seen.empty());
    clock->advance(1ms);
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("matrix")});

    query.set(QString());
    EXPECT_EQ(seen.back(), QString()) << "clearing applies without delay";
    EXPECT_EQ(c.read(debouncedCatalogSearchQueryProvider), QString());
}

TEST(SearchQueryState, FlushNowCopiesAtOnce)
{
    fw::ScopedFakeClock clock;
    fw::ProviderContainer c;
    auto sub = c.listen(debouncedCatalogSearchQueryProvider, [](const QString &) {});
    c.read(appSearchQueryProvider.notifier()).set(QStringLiteral("heat"));
    c.read(debouncedCatalogSearchQueryProvider.notifier()).flushNow();
    EXPECT_EQ(c.read(debouncedCatalogSearchQueryProvider), QStringLiteral("heat"));
    // The flush also ends the waiting timer, so no second copy comes later.
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST(SearchQueryState, SettingTheSameTextNotifiesNobody)
{
    fw::ProviderContainer c;
    int calls = 0;
    auto sub = c.listen(appSearchQueryProvider, [&](const QString &) { ++calls; });
    auto &query = c.read(appSearchQueryProvider.notifier());
    query.set(QStringLiteral("a"));
    query.set(QStringLiteral("a"));
    query.clear();
    query.clear();
    // One call is for a and one for the first clear; the repeats change nothing. The session flag
    // below starts as false, so there only the first set(true) counts.
    EXPECT_EQ(calls, 2);
    auto &session = c.read(searchSessionActiveProvider.notifier());
    int sessionCalls = 0;
    auto sub2 = c.listen(searchSessionActiveProvider, [&](bool) { ++sessionCalls; });
    session.set(false);
    session.set(true);
    session.set(true);
    EXPECT_EQ(sessionCalls, 1);
}

struct ExpiryCase {
    std::chrono::milliseconds away;
    bool cleared;
    friend std::ostream &operator<<(std::ostream &os, const ExpiryCase &c) { return os << c.away.count() << "ms"; }
};

class SearchQueryExpiryTest : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(SearchQueryExpiryTest, ClearsOnlyAfterTenMinutesAway)
{
    fw::ScopedFakeClock clock;
    fw::ProviderContainer c;
    auto expiry = c.read(searchQueryExpiryProvider);
    c.read(appSearchQueryProvider.notifier()).set(QStringLiteral("alien"));
    c.read(searchSessionActiveProvider.notifier()).set(true);
    expiry->didChangeAppLifecycleState(Qt::ApplicationHidden);
    clock->advance(std::chrono::minutes(1));
    expiry->didChangeAppLifecycleState(Qt::ApplicationSuspended); // keeps the first moment
    // The minute already passed is taken off, so the time since hidden is exactly away. In the 10
    // minute case, counting from suspended would give 9 minutes and the query would stay.
    clock->advance(GetParam().away - std::chrono::minutes(1));
    expiry->didChangeAppLifecycleState(Qt::ApplicationActive);
    EXPECT_EQ(c.read(appSearchQueryProvider).isEmpty(), GetParam().cleared);
    EXPECT_EQ(c.read(searchSessionActiveProvider), !GetParam().cleared);
    EXPECT_FALSE(expiry->pausedAt());
}

// Exactly ten minutes already clears the query, so the limit is inclusive.
INSTANTIATE_TEST_SUITE_P(Away, SearchQueryExpiryTest,
                         ::testing::Values(ExpiryCase{std::chrono::minutes(9), false},
                                           ExpiryCase{std::chrono::minutes(10), true},
                                           ExpiryCase{std::chrono::minutes(45), true}),
    ::tavoro::testing::namedBy([](const ExpiryCase &c) { return std::to_string(std::chrono::duration_cast<std::chrono::minutes>(c.away).count()) + " minutes"; }));
