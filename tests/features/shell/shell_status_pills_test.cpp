/*
 * Checks which form the health pill and the rebuild pill take, without any window. The plain
 * function healthPillFormOf is tried first on a table of reports, then a ShellHealthPill is driven
 * through a scripted monitor and a hand-moved clock. Reports reach that pill through the provider
 * container, and its form is read after each report or time step. The rebuild pill follows the
 * phase notifier of its own container.
 */
#include "features/shell/shell_status_pills.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

// A monitor whose reports the test hands in.
class ScriptedHealth : public PlaylistHealthMonitor {
public:
    // Supplies the starting report, so a test sets initial before a pill is made on the container.
    std::optional<PlaylistHealthReport> build() override { return initial; }
    void report(PlaylistHealthStatus status, int notices, bool stale = false)
    {
        setState(PlaylistHealthReport{{status, 100, std::nullopt}, notices, stale});
    }
    std::optional<PlaylistHealthReport> initial;
};

class HealthPill : public ::testing::Test {
protected:
    using S = PlaylistHealthStatus;
    fw::FakeClock clock;
    std::shared_ptr<ScriptedHealth> health = std::make_shared<ScriptedHealth>();
    // Takes health in its initializer, so health has to be declared above it.
    fw::ProviderContainer cells{playlistHealthMonitorProvider.overrideWithNotifier(health)};
    void advance(fw::Millis by) { clock.advance(by); }
};

} // namespace

TEST(HealthPillForm, FollowsReachabilityNoticeAndStaleness)
{
    using S = PlaylistHealthStatus;
    auto report = [](S s, bool stale = false) { return std::optional(PlaylistHealthReport{{s, {}, {}}, 1, stale}); };
    struct Case { std::optional<PlaylistHealthReport> report; bool notice; HealthPillForm form; };
    // Staleness wins over an open notice: the second and third rows differ only in the stale flag.
    // A slow provider counts as reachable, so its notice is the one for being back.
    const Case cases[] = {
        {std::nullopt, true, HealthPillForm::idle},
        {report(S::unreachable, true), true, HealthPillForm::idle},
        {report(S::unreachable), true, HealthPillForm::outage},
        {report(S::unreachable), false, HealthPillForm::outageBadge},
        {report(S::slow), true, HealthPillForm::back},
        {report(S::online), false, HealthPillForm::idle},
    };
    for (const Case &c : cases)
        EXPECT_EQ(healthPillFormOf(c.report, c.notice), c.form);
    EXPECT_EQ(healthPillKey(HealthPillForm::outageBadge), QStringLiteral("health-outage-badge"));
}

TEST_F(HealthPill, OutageShowsTheNoticeFor20sThenTheBadgeUntilBackWhichShowsFor10s)
{
    ShellHealthPill pill(cells, clock);
    pill.start();
    EXPECT_EQ(pill.form(), QStringLiteral("health-idle"));
    // Notice number 0 announces nothing, so being online leaves the pill idle.
    health->report(S::online, 0);
    EXPECT_EQ(pill.form(), QStringLiteral("health-idle"));

    health->report(S::unreachable, 1);
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage"));
    advance(19s);
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage"));
    // a later report of the same outage (same notice number) restarts nothing
    health->report(S::unreachable, 1);
    // Completes 20 s since the first outage report. Had the repeat at 19 s restarted the timer,
    // the notice would still be showing here.
    advance(1s);
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage-badge"));
    advance(600s);
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage-badge"));
    // a stale verdict hides even the badge
    health->report(S::unreachable, 1, true);
    EXPECT_EQ(pill.form(), QStringLiteral("health-idle"));

    // The number going from 1 to 2 is what opens a new notice.
    health->report(S::online, 2);
    EXPECT_EQ(pill.form(), QStringLiteral("health-back"));
    advance(10s);
    EXPECT_EQ(pill.form(), QStringLiteral("health-idle"));
}

TEST_F(HealthPill, ATapShrinksTheNoticeAtOnceAndAnOldOutageShowsOnlyTheBadge)
{
    // Notice 3 is already there when the pill starts, so it counts as old and its long form is
    // skipped.
    health->initial = PlaylistHealthReport{{S::unreachable, {}, {}}, 3, false};
    ShellHealthPill pill(cells, clock);
    pill.start();
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage-badge"));
    pill.hideNotice(); // the badge does not react
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage-badge"));

    health->report(S::online, 4);
    health->report(S::unreachable, 5);
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage"));
    pill.hideNotice();
    EXPECT_EQ(pill.form(), QStringLiteral("health-outage-badge"));
    // the cancelled timer does not fire into a later notice
    health->report(S::online, 6);
    advance(9s);
    EXPECT_EQ(pill.form(), QStringLiteral("health-back"));
    advance(1s);
    EXPECT_EQ(pill.form(), QStringLiteral("health-idle"));
}

TEST(RebuildPill, FollowsTheRebuildPhaseBackToIdle)
{
    // ShellRebuildPill is given no clock, so time is faked for the whole scope, before the
    // container and pill exist.
    fw::ScopedFakeClock clock;
    fw::ProviderContainer cells;
    ShellRebuildPill pill(cells);
    EXPECT_EQ(pill.phase(), QStringLiteral("idle"));
    cells.read(catalogRebuildPhaseProvider.notifier()).running();
    EXPECT_EQ(pill.phase(), QStringLiteral("running"));
    cells.read(catalogRebuildPhaseProvider.notifier()).finished(true);
    EXPECT_EQ(pill.phase(), QStringLiteral("done"));
    clock->advance(CatalogRebuildPhaseNotifier::doneShownFor);
    EXPECT_EQ(pill.phase(), QStringLiteral("idle"));
}
