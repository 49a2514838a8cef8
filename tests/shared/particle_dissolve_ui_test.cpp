// Removing a rail item through its particle dissolve, in a real window: the removal runs once
// after the dissolve, at once without effects, and still when the view goes away mid-dissolve.
// A dialog wrapped in the particle transition gathers as it opens and blows away before it closes.
#include "shared/particle_dissolve.h"
#include "shared/visual_effects.h"
#include "shared_ui_fixture.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

class ParticleDissolveUi : public tavoro::testing::SharedUiTest {
protected:
    void TearDown() override { tavoro::VisualEffects::instance()->setReducedMotion(false); }
    int removals() const { return harness.root()->property("removals").toInt(); }
    void remove() { QMetaObject::invokeMethod(harness.find(QStringLiteral("item")), "remove"); }
    // a plain rectangle to take snapshots of
    QQuickItem *loadSource(int width, int height)
    {
        load(QStringLiteral("import QtQuick\nItem { Rectangle { objectName: \"source\"; width: %1; height: %2; "
                            "color: \"#3060a0\" } }")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
        return harness.find(QStringLiteral("source"));
    }

    static constexpr const char *rail = R"(
import QtQuick
import TavoroTV.Shared
Item {
    property int removals: 0
    property bool shown: true
    Loader {
        objectName: "loader"
        active: shown
        sourceComponent: ParticleDissolveOnRemove {
            objectName: "item"
            trailingGap: 12
            removal: function() { removals += 1 }
            Rectangle { width: 120; height: 180; color: "#3060a0" }
        }
    }
}
)";
};

TEST_F(ParticleDissolveUi, RemovalRunsOnceAfterTheDissolveAndTheSlotCloses)
{
    load(rail);
    QQuickItem *item = harness.find(QStringLiteral("item"));
    EXPECT_DOUBLE_EQ(item->implicitWidth(), 132);
    remove();
    remove(); // a second request while busy does nothing
    QTest::qWait(400);
    EXPECT_EQ(removals(), 0);
    EXPECT_TRUE(item->property("dissolving").toBool());
    // in the second half the slot closes, and only then is the item removed; every width it
    // takes is seen, however late this thread looks
    double narrowest = item->implicitWidth();
    const auto c = QObject::connect(item, &QQuickItem::implicitWidthChanged, [&] {
        if (removals() == 0)
            narrowest = std::min(narrowest, item->implicitWidth());
    });
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return removals() != 0; }, std::chrono::seconds(5)));
    QObject::disconnect(c);
    EXPECT_LT(narrowest, 66);
    EXPECT_EQ(removals(), 1);
    EXPECT_FALSE(item->property("busy").toBool());
}

TEST_F(ParticleDissolveUi, WithoutEffectsTheRemovalRunsAtOnce)
{
    tavoro::VisualEffects::instance()->setReducedMotion(true);
    load(rail);
    remove();
    EXPECT_EQ(removals(), 1);
}

TEST_F(ParticleDissolveUi, AViewDisposedMidDissolveStillRemovesTheItem)
{
    load(rail);
    remove();
    QTest::qWait(300);
    harness.root()->setProperty("shown", false);
    harness.settle();
    QTest::qWait(50);
    EXPECT_EQ(removals(), 1);
}

// The render thread finishes a snapshot while the GUI thread runs on; a dissolve dropped at any
// moment of that frame must not leave the render thread writing to, or posting to, freed memory.
TEST_F(ParticleDissolveUi, ADissolveDroppedWhileItsSnapshotIsTakenLeavesNothingBehind)
{
    QQuickItem *source = loadSource(1200, 780);
    auto *root = qobject_cast<QQuickItem *>(harness.root());
    ASSERT_TRUE(source && root);
    std::atomic<bool> synced{false};
    QObject::connect(harness.window(), &QQuickWindow::afterSynchronizing, harness.window(),
                     [&synced] { synced = true; }, Qt::DirectConnection);
    for (int round = 0; round < 60; ++round) {
        auto *dissolve = new tavoro::ParticleDissolve(root);
        synced = false;
        dissolve->capture(source);
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return synced.load(); }));
        // somewhere inside the frame that takes the snapshot
        QElapsedTimer since;
        since.start();
        while (since.nsecsElapsed() < (round % 12) * 400'000) {
        }
        if (round % 2)
            dissolve->clear();
        delete dissolve;
    }
    harness.settle();
    QTest::qWait(100);
}

TEST_F(ParticleDissolveUi, ASnapshotTakenAgainReportsOnlyTheNewOne)
{
    QQuickItem *source = loadSource(200, 120);
    tavoro::ParticleDissolve dissolve(qobject_cast<QQuickItem *>(harness.root()));
    QSignalSpy captured(&dissolve, &tavoro::ParticleDissolve::captured);
    dissolve.capture(source);
    dissolve.capture(source);
    ASSERT_TRUE(captured.wait(5000));
    QTest::qWait(100);
    ASSERT_EQ(captured.size(), 1);
    EXPECT_TRUE(captured.at(0).at(0).toBool());
    EXPECT_TRUE(dissolve.hasField());
}

class ParticleDialogUi : public tavoro::testing::SharedUiTest {
protected:
    void TearDown() override
    {
        tavoro::VisualEffects::instance()->setReducedMotion(false);
        tavoro::VisualEffects::instance()->setCatalogColdWindow(false);
        tavoro::VisualEffects::instance()->setPerformanceMode(tavoro::VisualEffects::Off);
    }
    // a closed popup's items leave the window's tree: kept from when it was open
    QQuickItem *transition() const { return m_transition; }
    QString phase() const { return transition()->property("phase").toString(); }
    void open()
    {
        QMetaObject::invokeMethod(harness.root(), "openDialog");
        harness.settle();
        m_transition = harness.find(QStringLiteral("transition"));
        ASSERT_NE(m_transition, nullptr);
    }
    void requestClose(const QString &result)
    {
        QMetaObject::invokeMethod(transition(), "requestClose", Q_ARG(QVariant, result));
        harness.settle();
    }
    bool dialogOpen() const { return harness.root()->property("dialogOpen").toBool(); }
    QRgb bodyPixel() const
    {
        const QImage shot = harness.window()->grabWindow();
        return shot.pixel(250, 200) & 0xFFFFFF;
    }

    QPointer<QQuickItem> m_transition;
    static constexpr QRgb bodyColour = 0xD04060;
    static constexpr const char *dialog = R"(
import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
Rectangle {
    color: "#000000"
    property var log: []
    readonly property bool dialogOpen: dialog.visible
    function openDialog() { dialog.open() }
    Popup {
        id: dialog
        parent: Overlay.overlay
        x: 100; y: 100; width: 300; height: 200
        padding: 0
        modal: true
        closePolicy: Popup.NoAutoClose
        background: null
        onAboutToShow: transition.begin()
        contentItem: ParticleDialogTransition {
            id: transition
            objectName: "transition"
            pop: function(result) { log = log.concat([String(result)]); dialog.close() }
            Rectangle { width: 300; height: 200; color: "#d04060" }
        }
    }
}
)";
};

TEST_F(ParticleDialogUi, GathersWhenOpenedAndBlowsAwayBeforeItCloses)
{
    load(dialog);
    open();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return phase() == u"appearing"; }));
    // the body itself stays unseen while the particles gather
    EXPECT_NE(bodyPixel(), bodyColour);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return phase() == u"shown"; }));
    EXPECT_FALSE(transition()->property("hasParticles").toBool());
    QTest::qWait(50);
    EXPECT_EQ(bodyPixel(), bodyColour);

    requestClose(QStringLiteral("done"));
    requestClose(QStringLiteral("again")); // a second request while it dissolves does nothing
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return phase() == u"dissolving"; }));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(dialogOpen());
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return !log().isEmpty(); }));
    EXPECT_EQ(log(), QStringList{QStringLiteral("done")});
    requestClose(QStringLiteral("late")); // once popped, requests go straight through
    EXPECT_EQ(log(), (QStringList{QStringLiteral("done"), QStringLiteral("late")}));
}

TEST_F(ParticleDialogUi, AReopenedDialogGathersAgain)
{
    load(dialog);
    open();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return phase() == u"shown"; }));
    requestClose(QStringLiteral("first"));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return !dialogOpen(); }));
    open();
    EXPECT_FALSE(transition()->property("popped").toBool());
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return phase() == u"shown"; }));
    requestClose(QStringLiteral("second"));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return log().size() == 2; }));
}

TEST_F(ParticleDialogUi, ClosedWhileGatheringItClosesAtOnce)
{
    load(dialog);
    open();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return phase() == u"appearing"; }));
    requestClose(QStringLiteral("early"));
    QTest::qWait(30);
    EXPECT_EQ(log(), QStringList{QStringLiteral("early")});
    EXPECT_FALSE(transition()->property("hasParticles").toBool());
}

TEST_F(ParticleDialogUi, WithoutEffectsItOpensAndClosesAtOnce)
{
    using tavoro::VisualEffects;
    VisualEffects *effects = VisualEffects::instance();
    // reduced motion, the first catalogue still being built, a lighter performance mode
    const std::vector<std::function<void(bool)>> switches = {
        [effects](bool on) { effects->setReducedMotion(on); },
        [effects](bool on) { effects->setCatalogColdWindow(on); },
        [effects](bool on) { effects->setPerformanceMode(on ? VisualEffects::Animations : VisualEffects::Off); },
    };
    for (std::size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(i);
        switches[i](true);
        load(dialog);
        open();
        EXPECT_EQ(phase(), u"shown");
        QTest::qWait(50);
        EXPECT_EQ(bodyPixel(), bodyColour);
        requestClose(QStringLiteral("now"));
        EXPECT_EQ(log(), QStringList{QStringLiteral("now")});
        switches[i](false);
    }
}

} // namespace
