#include "framework/sliced_incubation.h"

#include "test_support.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace tavoro::fw;

namespace {

// A loader made between frames whose page is a few thousand items: more than one slice's work.
constexpr const char *kLargeLoader =
    "import QtQuick\n"
    "Item {\n"
    "  property alias loader: loader\n"
    "  Loader { id: loader; asynchronous: true\n"
    "    sourceComponent: Item { property alias made: cells.count\n"
    "      Repeater { id: cells; model: 3000\n"
    "        Item { required property int index; width: index % 50; height: width * 2\n"
    "          Item { width: parent.height; height: parent.width } } } } } }\n";

// The same, counting the cells made so far.
constexpr const char *kCountedLoader =
    "import QtQuick\n"
    "Item { id: root\n"
    "  property alias loader: loader\n"
    "  property int made: 0\n"
    "  Loader { id: loader; asynchronous: true\n"
    "    sourceComponent: Item {\n"
    "      Repeater { model: 3000\n"
    "        Item { required property int index; width: index % 50; height: width * 2\n"
    "          Component.onCompleted: root.made++\n"
    "          Item { width: parent.height; height: parent.width } } } } } }\n";

// Runs the loop until done() or 20 s; each turn counted in turns.
bool runUntil(const std::function<bool()> &done, int &turns)
{
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&turns] { ++turns; });
    tick.start();
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

// All of it is made, in turns with the loop's other events run between them (a frame, a key);
// the engine's own controller, where one was set, is kept.
TEST(SlicedIncubation, MakesAllOfItInTurnsWithOtherEventsBetween)
{
    QQmlEngine engine;
    useSlicedIncubation(engine);
    ASSERT_NE(dynamic_cast<SlicedIncubationController *>(engine.incubationController()), nullptr);
    QQmlComponent component(&engine);
    component.setData(kLargeLoader, QUrl(QStringLiteral("qrc:/sliced-incubation/Large.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << qPrintable(component.errorString());
    auto *loader = root->property("loader").value<QObject *>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->property("status").toInt(), 2) << "made at once, not between frames"; // Loader.Loading

    int turns = 0;
    ASSERT_TRUE(runUntil([&] { return loader->property("status").toInt() == 1; }, turns)); // Loader.Ready
    EXPECT_EQ(loader->property("item").value<QObject *>()->property("made").toInt(), 3000);
    EXPECT_GT(turns, 1) << "the whole page was made in one stretch";

    QQmlEngine other;
    QQmlIncubationController own;
    other.setIncubationController(&own);
    useSlicedIncubation(other);
    EXPECT_EQ(other.incubationController(), &own);
}

// The engine goes while a page is still being made: nothing of it runs after.
TEST(SlicedIncubation, AnEngineGoneMidwayLeavesNothingToRun)
{
    auto engine = std::make_unique<QQmlEngine>();
    useSlicedIncubation(*engine);
    QQmlComponent component(engine.get());
    component.setData(kLargeLoader, QUrl(QStringLiteral("qrc:/sliced-incubation/Large.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root);
    int turns = 0;
    runUntil([&] { return turns > 3; }, turns);
    root.reset();
    engine.reset();
    runUntil([&] { return turns > 50; }, turns);
    SUCCEED();
}

// The loop was away longer than a slice (a frame drawn): what came due meanwhile runs before
// anything more is built, not a slice later; then the building goes on.
TEST(SlicedIncubation, AfterALongStretchWhatCameDueRunsBeforeMoreIsBuilt)
{
    QQmlEngine engine;
    useSlicedIncubation(engine);
    QQmlComponent component(&engine);
    component.setData(kCountedLoader, QUrl(QStringLiteral("qrc:/sliced-incubation/Counted.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << qPrintable(component.errorString());
    const auto made = [&] { return root->property("made").toInt(); };
    int turns = 0;
    ASSERT_TRUE(runUntil([&] { return made() > 0; }, turns)) << "nothing was made";

    for (int round = 0; round < 3 && made() < 2500; ++round) {
        int before = -1;
        int whenDue = -1;
        QTimer::singleShot(0, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
            before = made();
            QTimer::singleShot(0, [&] { whenDue = made(); });
        });
        ASSERT_TRUE(runUntil([&] { return whenDue >= 0; }, turns));
        EXPECT_EQ(whenDue, before) << "a slice was built between the long stretch and what came due in it (round " << round << ")";
    }
    auto *loader = root->property("loader").value<QObject *>();
    ASSERT_TRUE(runUntil([&] { return loader->property("status").toInt() == 1; }, turns)); // Loader.Ready
    EXPECT_EQ(made(), 3000);
}
