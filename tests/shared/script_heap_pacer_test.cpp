// ScriptHeapPacer: a collection is due once the rows made since the last one are half again as
// many as those made before it (and at least `least`); it runs on a later turn of the loop,
// collecting what the script heap no longer reaches.
#include "shared/script_heap_pacer.h"
#include "test_support.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using tavoro::ScriptHeapPacer;
using tavoro::testing::waitUntil;

// makes `count` rows, then whether a collection is due; a due one is let run
bool dueAfter(ScriptHeapPacer &pacer, int count)
{
    pacer.made(count);
    if (!pacer.collectSoon())
        return false;
    QSignalSpy collected(&pacer, &ScriptHeapPacer::collected);
    EXPECT_TRUE(waitUntil([&] { return collected.count() == 1; }));
    EXPECT_EQ(pacer.madeSince(), 0);
    return true;
}

TEST(ScriptHeapPacer, ACollectionIsDueAtHalfAgainTheRowsMadeBeforeAndNeverBelowTheLeast)
{
    QQmlEngine engine;
    ScriptHeapPacer pacer;
    QQmlEngine::setContextForObject(&pacer, engine.rootContext());
    const int least = ScriptHeapPacer::least;
    struct Step {
        int made;
        bool due;
    };
    // made before each step's rows: 0, 19, 20, 39, 40, 59, 60, 89, 90
    const Step steps[] = {
        {least - 1, false}, {1, true},           // the first rows: the least
        {least - 1, false}, {1, true},           // 20 before: half is 10, the least still holds
        {least - 1, false}, {1, true},           // 40 before: half is 20
        {29, false},        {1, true},           // 60 before: 30 more
        {44, false},        {1, true},           // 90 before: 45 more
    };
    int i = 0;
    for (const Step &step : steps) {
        EXPECT_EQ(dueAfter(pacer, step.made), step.due) << "step " << i << ", made in all " << pacer.madeInAll();
        ++i;
    }
    EXPECT_EQ(pacer.madeInAll(), 135);
}

TEST(ScriptHeapPacer, RowsMadeAnewArePacedAsTheFirstWere)
{
    ScriptHeapPacer pacer;
    EXPECT_TRUE(dueAfter(pacer, 200));
    EXPECT_FALSE(dueAfter(pacer, ScriptHeapPacer::least)) << "200 before: 100 more";
    pacer.restart();
    EXPECT_EQ(pacer.madeInAll(), 0);
    EXPECT_TRUE(dueAfter(pacer, ScriptHeapPacer::least));
}

TEST(ScriptHeapPacer, ADueCollectionRunsOnceOnALaterTurnAndAsksMeanwhileWait)
{
    QQmlEngine engine;
    ScriptHeapPacer pacer;
    QQmlEngine::setContextForObject(&pacer, engine.rootContext());
    QSignalSpy collected(&pacer, &ScriptHeapPacer::collected);
    pacer.made(ScriptHeapPacer::least);
    ASSERT_TRUE(pacer.collectSoon());
    EXPECT_EQ(collected.count(), 0) << "not in the stretch of the frame that asked";
    pacer.made(5);
    EXPECT_TRUE(pacer.collectSoon()) << "under way: the rows wait for it";
    ASSERT_TRUE(waitUntil([&] { return collected.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(collected.count(), 1);
    EXPECT_FALSE(pacer.collectSoon());
}

TEST(ScriptHeapPacer, TheCollectionFreesWhatTheScriptHeapNoLongerReaches)
{
    QQmlEngine engine;
    ScriptHeapPacer pacer;
    QQmlEngine::setContextForObject(&pacer, engine.rootContext());
    QPointer<QObject> dropped;
    {
        auto *object = new QObject;
        dropped = object;
        QJSValue held = engine.newQObject(object); // owned by the script heap
        ASSERT_TRUE(held.isQObject());
    }
    pacer.made(ScriptHeapPacer::least);
    ASSERT_TRUE(pacer.collectSoon());
    QSignalSpy collected(&pacer, &ScriptHeapPacer::collected);
    ASSERT_TRUE(waitUntil([&] { return collected.count() == 1; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropped.isNull());
}

TEST(ScriptHeapPacer, WithoutAnEngineItStillSaysTheTurnIsOver)
{
    ScriptHeapPacer pacer;
    pacer.made(-3);
    EXPECT_EQ(pacer.madeInAll(), 0) << "a count below zero makes nothing";
    EXPECT_TRUE(dueAfter(pacer, ScriptHeapPacer::least));
}

} // namespace
