// The status pills in a real window (Xvfb): the catalogue rebuild pill, the provider outage
// notice, its badge and the "reachable again" notice, in both appearances and in Arabic, with
// no text wider than its box.
#include "app/app_entry.h"
#include "core/updates/app_update_cells.h"
#include "features/shell/shell_status_pills.h"
#include "qml_harness.h"
#include "test_support.h"
#include "window_shots.h"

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
    }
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

class StatusPillsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::setAppContainer(&cells);
        harness = openTestWindow(kPillsHost);
        ASSERT_TRUE(harness);
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("shell-pills"));
        waitUntil([] { return false; }, std::chrono::milliseconds(100)); // the first frame's start
    }
    void TearDown() override
    {
        closeShotWindow(shots, harness);
        fw::setAppContainer(nullptr);
    }
    QString visibleForm() const
    {
        for (const char *name : {"health-outage", "health-outage-badge", "health-back"})
            if (harness->findVisible(QLatin1String(name)))
                return QLatin1String(name);
        return {};
    }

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
    shots->shoot(QStringLiteral("badge-refreshing"));

    harness->root()->setProperty("refreshKind", QStringLiteral("none"));
    cells.read(catalogRebuildPhaseProvider.notifier()).finished(true);
    health->report(PlaylistHealthStatus::online, 2);
    ASSERT_TRUE(waitUntil([&] { return visibleForm() == QLatin1String("health-back"); }));
    EXPECT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("rebuildPill-done")) != nullptr; }));
    for (const bool light : {false, true}) {
        shots->setLight(light);
        shots->shoot(QStringLiteral("back-rebuilt"));
    }
}

} // namespace tavoro::testing
