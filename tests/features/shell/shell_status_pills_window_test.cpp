// The status pills in a real window (Xvfb): the catalogue rebuild pill, the provider outage
// notice, its badge and the "reachable again" notice, in both appearances and in Arabic, with
// no text wider than its box.
#include "app/app_entry.h"
#include "core/updates/app_update_cells.h"
#include "features/shell/shell_status_pills.h"
#include "qml_harness.h"
#include "test_support.h"
#include "window_shots.h"

#include "framework/clock.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

const QByteArray kPillsHost = R"qml(
import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Shell
Rectangle {
    width: 720
    height: 420
    color: Theme.background
    property alias refreshKind: refreshModel.refreshPillKind
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    QtObject {
        id: refreshModel
        property string refreshPillKind: "none"
        property string refreshTitleKey: refreshPillKind === "running" ? "playlistRefreshing" : ""
        property string refreshDetailKey: ""
        property string refreshDetailText: "Loading movies (1200)"
        property var refreshKindKeys: []
        property real refreshProgress: 0.25
        property int cancels: 0
        property int retries: 0
        function cancelRefresh() { cancels++ }
        function retryRefresh() { retries++ }
    }
    property alias cancels: refreshModel.cancels
    property alias retries: refreshModel.retries
    ShellStatusPills {
        objectName: "pills"
        anchors { right: parent.right; rightMargin: 20; top: parent.top; topMargin: 24 }
        model: refreshModel
    }
}
)qml";

class ScriptedHealth : public PlaylistHealthMonitor {
public:
    std::optional<PlaylistHealthReport> build() override { return std::nullopt; }
    void report(PlaylistHealthStatus status, int notices) { setState(PlaylistHealthReport{{status, 90, std::nullopt}, notices, false}); }
};

// How far a pill is moved off its place (its slide), in its own size.
QPointF slideOf(QQuickItem *pill)
{
    const QPointF shift = pill->mapToScene({0, 0}) - pill->parentItem()->mapToScene({0, 0});
    return {shift.x() / pill->width(), shift.y() / pill->height()};
}

class StatusPillsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness = openTestWindow(host(), {}, &cells);
        ASSERT_TRUE(harness);
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("shell-pills"));
        waitUntil([] { return false; }, std::chrono::milliseconds(100)); // the first frame's start
    }
    void TearDown() override
    {
        closeShotWindow(shots, harness);
    }
    virtual QByteArray host() const { return kPillsHost; }
    // Lets the switches' frames run: the fake clock's and the window's.
    void advance(int ms)
    {
        clock->advance(std::chrono::milliseconds(ms));
        harness->settle();
    }
    QString visibleForm() const
    {
        for (const char *name : {"health-outage", "health-outage-badge", "health-back"})
            if (harness->findVisible(QLatin1String(name)))
                return QLatin1String(name);
        return {};
    }

    // the pills' switches run on this clock (the health pill's own timers too)
    fw::ScopedFakeClock clock;
    std::shared_ptr<ScriptedHealth> health = std::make_shared<ScriptedHealth>();
    fw::ProviderContainer cells{playlistHealthMonitorProvider.overrideWithNotifier(health),
                                appReleaseProvider.overrideWithValue(std::optional<AppRelease>{})};
    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
};

} // namespace

TEST_F(StatusPillsWindow, RebuildAndHealthPillsInBothAppearancesAndArabic)
{
    cells.read(catalogRebuildPhaseProvider.notifier()).running();
    health->report(PlaylistHealthStatus::unreachable, 1);
    ASSERT_TRUE(waitUntil([&] { return visibleForm() == QLatin1String("health-outage"); }));
    EXPECT_TRUE(harness->findVisible(QStringLiteral("rebuildPill-running")));
    advance(240);
    for (const bool light : {false, true}) {
        shots->setLight(light);
        shots->shoot(QStringLiteral("outage-rebuilding"));
    }
    shots->setLight(false);
    shots->setLanguage(QStringLiteral("ar"));
    shots->shoot(QStringLiteral("outage-rebuilding"));
    shots->setLanguage(QStringLiteral("en"));

    // a click on the notice leaves the short badge; a refresh hides the rebuild pill
    QQuickItem *notice = harness->findVisible(QStringLiteral("health-outage"));
    ASSERT_TRUE(notice);
    // a pill with a detail takes the width limit: 300 in a wide window, the window less 64
    // in a narrow one, never under 200
    for (const auto &[window, width] : {std::pair{1280, 300}, {300, 236}, {200, 200}}) {
        notice->setProperty("windowWidth", window);
        EXPECT_DOUBLE_EQ(notice->width(), width) << window;
    }
    notice->setProperty("windowWidth", 1280);
    harness->click(notice);
    ASSERT_TRUE(waitUntil([&] { return visibleForm() == QLatin1String("health-outage-badge"); }));
    harness->root()->setProperty("refreshKind", QStringLiteral("running"));
    ASSERT_TRUE(waitUntil([&] { return !harness->findVisible(QStringLiteral("rebuildPill-running")); }));
    advance(240);
    shots->shoot(QStringLiteral("badge-refreshing"));

    harness->root()->setProperty("refreshKind", QStringLiteral("none"));
    cells.read(catalogRebuildPhaseProvider.notifier()).finished(true);
    health->report(PlaylistHealthStatus::online, 2);
    ASSERT_TRUE(waitUntil([&] { return visibleForm() == QLatin1String("health-back"); }));
    EXPECT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("rebuildPill-done")) != nullptr; }));
    advance(240);
    for (const bool light : {false, true}) {
        shots->setLight(light);
        shots->shoot(QStringLiteral("back-rebuilt"));
    }
}

} // namespace tavoro::testing

namespace tavoro::testing {

// A pill that is replaced leaves with the look of its own state, fading and sliding back to 6 %
// of its width to the right and 12 % of its height up along the ease-in cubic curve, while the
// new one arrives along the ease-out cubic curve; 220 ms each, on the fake clock.
TEST_F(StatusPillsWindow, AReplacedPillLeavesWithItsOwnLookWhileTheNewOneArrives)
{
    health->report(PlaylistHealthStatus::unreachable, 1);
    harness->settle();
    QQuickItem *notice = harness->findVisible(QStringLiteral("health-outage"));
    ASSERT_TRUE(notice);
    const qreal noticeHeight = notice->height();
    // eased presence at 48, 112 and 176 ms of 220 (the switch steps in 16 ms frames)
    struct Step {
        int atMs;
        double arriving, leaving;
    };
    const Step steps[] = {{48, 0.5432, 0.5056}, {112, 0.8809, 0.1390}, {176, 0.9853, 0.0279}};
    int at = 0;
    for (const Step &step : steps) {
        advance(step.atMs - at);
        at = step.atMs;
        EXPECT_NEAR(notice->opacity(), step.arriving, 0.01) << step.atMs;
        EXPECT_NEAR(slideOf(notice).x(), 0.06 * (1 - step.arriving), 0.002) << step.atMs;
        EXPECT_NEAR(slideOf(notice).y(), -0.12 * (1 - step.arriving), 0.002) << step.atMs;
    }
    advance(64);
    EXPECT_DOUBLE_EQ(notice->opacity(), 1.0);
    EXPECT_NEAR(slideOf(notice).x(), 0, 1e-4);

    // the click shrinks the notice to its badge: the notice leaves as it was, with its detail
    harness->click(notice);
    QQuickItem *leaving = harness->findVisible(QStringLiteral("leaving-health-outage"));
    QQuickItem *badge = harness->findVisible(QStringLiteral("health-outage-badge"));
    ASSERT_TRUE(leaving && badge);
    EXPECT_FALSE(harness->findVisible(QStringLiteral("health-outage")));
    EXPECT_EQ(leaving->property("detail").toString(), QStringLiteral("Check your internet connection. If it works, the problem is your provider's, not the app's."));
    EXPECT_DOUBLE_EQ(leaving->height(), noticeHeight);
    EXPECT_TRUE(badge->property("detail").toString().isEmpty());
    EXPECT_LT(badge->height(), noticeHeight);
    EXPECT_FALSE(leaving->property("tappable").toBool()); // a leaving pill takes no clicks
    at = 0;
    for (const Step &step : steps) {
        advance(step.atMs - at);
        at = step.atMs;
        EXPECT_NEAR(leaving->opacity(), step.leaving, 0.01) << step.atMs;
        EXPECT_NEAR(slideOf(leaving).x(), 0.06 * (1 - step.leaving), 0.002) << step.atMs;
        EXPECT_NEAR(slideOf(leaving).y(), -0.12 * (1 - step.leaving), 0.002) << step.atMs;
        EXPECT_NEAR(badge->opacity(), step.arriving, 0.01) << step.atMs;
        // while both are there the box holds the larger one
        EXPECT_GE(harness->find(QStringLiteral("healthPillSwitch"))->height(), badge->height());
    }
    shots->shoot(QStringLiteral("outage-to-badge"));
    advance(64);
    EXPECT_FALSE(harness->findVisible(QStringLiteral("leaving-health-outage")));
    EXPECT_DOUBLE_EQ(badge->opacity(), 1.0);

    // the provider is back: the badge leaves as the "reachable again" notice arrives; that one
    // replaced half-way leaves from where it got to, not from fully in place
    health->report(PlaylistHealthStatus::online, 2);
    harness->settle();
    QQuickItem *back = harness->findVisible(QStringLiteral("health-back"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(harness->findVisible(QStringLiteral("leaving-health-outage-badge")));
    advance(112);
    const double reached = back->opacity();
    EXPECT_NEAR(reached, 0.8809, 0.01);
    health->report(PlaylistHealthStatus::unreachable, 3);
    harness->settle();
    QQuickItem *backLeaving = harness->findVisible(QStringLiteral("leaving-health-back"));
    ASSERT_TRUE(backLeaving);
    EXPECT_LE(backLeaving->opacity(), reached + 1e-9);
    advance(112); // half its run was enough to leave
    EXPECT_FALSE(harness->findVisible(QStringLiteral("leaving-health-back")));
}

// A new phase or a new run of the playlist refresh swaps the pill; its buttons cancel the running
// refresh and retry a failed one. The rebuild pill only cross-fades.
TEST_F(StatusPillsWindow, RefreshPillSwapsByPhaseAndRunAndItsButtonsAct)
{
    QObject *root = harness->root();
    root->setProperty("refreshKind", QStringLiteral("running"));
    harness->settle();
    QQuickItem *running = harness->findVisible(QStringLiteral("refreshPill-running-0"));
    ASSERT_TRUE(running);
    advance(240);
    auto buttonOf = [&](QQuickItem *pill) -> QQuickItem * {
        for (QQuickItem *child : pill->childItems())
            if (child->width() == 26 && child->height() == 26 && child->isVisible())
                return child;
        return nullptr;
    };
    QQuickItem *cancel = buttonOf(running);
    ASSERT_TRUE(cancel);
    harness->click(cancel);
    EXPECT_EQ(root->property("cancels").toInt(), 1);

    root->setProperty("refreshKind", QStringLiteral("failed"));
    harness->settle();
    QQuickItem *leaving = harness->findVisible(QStringLiteral("leaving-refreshPill-running-0"));
    QQuickItem *failed = harness->findVisible(QStringLiteral("refreshPill-failed-0"));
    ASSERT_TRUE(leaving && failed);
    // the running pill keeps its spinner and its title while it leaves
    EXPECT_TRUE(leaving->property("busy").toBool());
    EXPECT_EQ(leaving->property("title").toString(), QStringLiteral("Refreshing playlist"));
    EXPECT_EQ(leaving->property("buttonIcon").toString(), QStringLiteral("close"));
    EXPECT_EQ(failed->property("buttonIcon").toString(), QStringLiteral("refresh"));
    advance(240);
    EXPECT_FALSE(harness->findVisible(QStringLiteral("leaving-refreshPill-running-0")));
    QQuickItem *retry = buttonOf(failed);
    ASSERT_TRUE(retry);
    harness->click(retry);
    EXPECT_EQ(root->property("retries").toInt(), 1);
    EXPECT_EQ(root->property("cancels").toInt(), 1);

    // the rebuild pill fades without sliding
    root->setProperty("refreshKind", QStringLiteral("none"));
    cells.read(catalogRebuildPhaseProvider.notifier()).running();
    harness->settle();
    QQuickItem *rebuild = harness->findVisible(QStringLiteral("rebuildPill-running"));
    ASSERT_TRUE(rebuild);
    advance(112);
    EXPECT_NEAR(rebuild->opacity(), 0.8809, 0.01);
    EXPECT_NEAR(slideOf(rebuild).x(), 0, 1e-4);
    EXPECT_NEAR(slideOf(rebuild).y(), 0, 1e-4);
}

} // namespace tavoro::testing

namespace tavoro::testing {
namespace {

// The refresh starts while the pills are being made (the shell opens with the profile).
class StatusPillsMadeDuringARefresh : public StatusPillsWindow {
protected:
    QByteArray host() const override
    {
        return QByteArray(kPillsHost).replace("property alias cancels",
                                              "Component.onCompleted: refreshKind = \"running\"\n    property alias cancels");
    }
};

} // namespace

// The pill of a refresh that began while the switch was being made leaves when the refresh ends;
// it stayed, spinning, for as long as the window was open.
TEST_F(StatusPillsMadeDuringARefresh, TheRunningPillLeavesWhenTheRefreshEnds)
{
    harness->settle();
    ASSERT_TRUE(harness->findVisible(QStringLiteral("refreshPill-running-0")));
    harness->root()->setProperty("refreshKind", QStringLiteral("none"));
    advance(240);
    advance(240);
    EXPECT_FALSE(harness->findVisible(QStringLiteral("refreshPill-running-0")));
    EXPECT_FALSE(harness->findVisible(QStringLiteral("leaving-refreshPill-running-0")));
}

} // namespace tavoro::testing
