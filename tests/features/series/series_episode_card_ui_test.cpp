// An episode card in a real window: a synopsis longer than its box scrolls through while the
// card is the current one, and goes back to its start when it no longer is; its end fades while
// more of it lies below, and a synopsis that fits has no fade.
#include "shared_ui_fixture.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// Adds nothing to its base, which supplies the load(), harness and settle() that both tests lean
// on.
class SeriesEpisodeCardUi : public tavoro::testing::SharedUiTest {};

} // namespace

TEST_F(SeriesEpisodeCardUi, ALongSynopsisScrollsWhileTheCardIsCurrentAndReturnsAfter)
{
    ASSERT_NO_FATAL_FAILURE(load(R"(
import QtQuick
import TavoroTV.Series
Item {
    width: 620; height: 220
    property var log: []
    property bool current: false
    SeriesEpisodeCard {
        objectName: "card"
        x: 10; y: 10
        width: 600; height: 170
        stillWidth: 196
        current: parent.current
        cardData: ({ index: 0, title: "1. Pilot", duration: "45 min", hasStream: false,
                     synopsis: "A quiet town. ".repeat(60) })
    }
}
)"));
    auto *box = harness.find(QStringLiteral("episodeSynopsisBox"));
    ASSERT_NE(box, nullptr) << "the synopsis sits in a box that scrolls";
    // The furthest the box can scroll: content height less visible height, so content of 300 in a
    // box of 100 would leave 200. The test reuses it below to jump straight to the end.
    const qreal room = box->property("contentHeight").toReal() - box->height();
    ASSERT_GT(room, 20) << "the synopsis is longer than its box";
    // The pause gives an unwanted scroll time to show itself. Read at once, contentY would be 0
    // whether or not the card stood still.
    QTest::qWait(1600);
    EXPECT_EQ(box->property("contentY").toReal(), 0) << "a card that is not current stands still";

    // The card binds its current to the root's property, so writing the root is what makes the
    // card current.
    harness.root()->setProperty("current", true);
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return box->property("contentY").toReal() > 2; }, std::chrono::seconds(4)))
        << "the current card's synopsis scrolls through after a rest";
    harness.root()->setProperty("current", false);
    harness.settle();
    EXPECT_EQ(box->property("contentY").toReal(), 0) << "back to its start";

    auto *fade = harness.find(QStringLiteral("episodeSynopsisFade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->property("atEnd").toBool());
    EXPECT_DOUBLE_EQ(fade->property("strength").toDouble(), 1.0) << "more lies below: the end fades";
    // Sets the end position directly instead of sitting through the scroll. The strength is polled
    // because it need not reach 0 at the moment contentY changes.
    box->setProperty("contentY", room);
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return fade->property("strength").toDouble() == 0.0; }))
        << "at the end the fade lifts";
}

TEST_F(SeriesEpisodeCardUi, ASynopsisThatFitsHasNoFade)
{
    ASSERT_NO_FATAL_FAILURE(load(R"(
import QtQuick
import TavoroTV.Series
Item {
    width: 620; height: 220
    SeriesEpisodeCard {
        x: 10; y: 10
        width: 600; height: 170
        stillWidth: 196
        cardData: ({ index: 0, title: "1. Pilot", hasStream: false, synopsis: "A quiet town." })
    }
}
)"));
    auto *fade = harness.find(QStringLiteral("episodeSynopsisFade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->property("atEnd").toBool());
    // atEnd must already hold here, while the strength gets time to fall to 0. Masking is read
    // only after that, since the fade has to be gone before the text can be drawn directly.
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return fade->property("strength").toDouble() == 0.0; }));
    EXPECT_FALSE(fade->property("masking").toBool()) << "drawn directly, with no offscreen pass";
}
