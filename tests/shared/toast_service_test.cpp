// The toast queue without a window: order, durations, replacement, and an action toast giving
// way to a newer one, so nothing is held back when no host shows them.
#include "shared/app_theme.h"
#include "shared/toast_service.h"
#include "test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using tavoro::Toast;
using tavoro::ToastService;

// The queue is driven directly through the shared ToastService, with no host to show anything. The
// fixture clears it around each test, since a toast left over would make the next one wait. What
// is showing can be checked right after show() or dismiss(), but durations run out only while
// waitUntil turns the event loop.
class ToastQueue : public ::testing::Test {
protected:
    void SetUp() override { service()->clear(); }
    void TearDown() override { service()->clear(); }
    static ToastService *service() { return ToastService::instance(); }
};

TEST_F(ToastQueue, ShowsOneAtATimeInOrderEachForItsDuration)
{
    service()->show({.text = QStringLiteral("a"), .durationMs = 150});
    service()->show({.text = QStringLiteral("b"), .durationMs = 150});
    EXPECT_EQ(service()->text(), "a");
    // The count leaves out the toast being shown: "a" is up, so only "b" waits.
    EXPECT_EQ(service()->waiting(), 1);
    ASSERT_TRUE(tavoro::testing::waitUntil([] { return service()->text() == "b"; }));
    EXPECT_EQ(service()->waiting(), 0);
    ASSERT_TRUE(tavoro::testing::waitUntil([] { return !service()->showing(); }));
}

TEST_F(ToastQueue, ADurationOfNoneIsTheThemes)
{
    // The signal comes for every show(), also for "b", which is still queued behind "a". Its
    // fourth argument is the duration after the default has been filled in.
    QSignalSpy requested(service(), &ToastService::requested);
    service()->show({.text = QStringLiteral("a")});
    service()->show({.text = QStringLiteral("b"), .durationMs = 7000});
    ASSERT_EQ(requested.size(), 2);
    EXPECT_EQ(requested.at(0).at(3).toInt(), tavoro::AppTheme::durationToast());
    EXPECT_EQ(requested.at(1).at(3).toInt(), 7000);
}

TEST_F(ToastQueue, AReplacingToastShowsAtOnceAndTheRestStillFollow)
{
    service()->show({.text = QStringLiteral("a")});
    service()->show({.text = QStringLiteral("b")});
    // The replacing toast takes the place of "a" and passes "b", which keeps its turn. After the
    // dismissal "b" follows, and "a" doesn't come back.
    service()->show({.text = QStringLiteral("now"), .replace = true});
    EXPECT_EQ(service()->text(), "now");
    service()->dismiss();
    EXPECT_EQ(service()->text(), "b");
}

TEST_F(ToastQueue, AnActionToastWaitsForItsActionButGivesWayToANewerOne)
{
    QStringList opened;
    service()->setNavigator([&](const QString &location) { opened.append(location); });
    service()->show({.text = QStringLiteral("act"), .actionText = QStringLiteral("Manage"), .actionLocation = QStringLiteral("/x"),
                     .durationMs = 50});
    // The condition is never true, so this merely runs the event loop for 200 ms, four times the
    // toast's 50 ms. That "act" is still up shows that a toast with an action isn't closed by its
    // duration.
    tavoro::testing::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(service()->text(), "act");
    // No replace flag is set here: a waiting action toast yields to any plain newcomer, or it
    // would block the queue until someone acted on it.
    service()->show({.text = QStringLiteral("later")});
    EXPECT_EQ(service()->text(), "later");
    service()->runAction(); // the shown one has no location
    EXPECT_TRUE(opened.isEmpty());

    service()->show({.text = QStringLiteral("act"), .actionText = QStringLiteral("Manage"), .actionLocation = QStringLiteral("/x")});
    service()->runAction();
    EXPECT_EQ(opened, QStringList({"/x"}));
    EXPECT_FALSE(service()->showing());
    // The navigator refers to the local list, and TearDown clears only the toasts, so it has to be
    // removed before the list goes out of scope.
    service()->setNavigator({});
}

} // namespace
