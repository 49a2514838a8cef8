// The toast host in a real window: the television card replaces the shown one and keeps its
// own 4 s; queued notes come one at a time in order; a bar's action opens its location.
#include "shared/toast_service.h"
#include "shared_ui_fixture.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using tavoro::Toast;
using tavoro::ToastService;

// Toasts are pushed into the one shared ToastService while a ToastHost in a real window shows
// them. The tests read both ends: the service for what should be showing, and the visible items
// for what is on screen. Since the service outlives each test, the fixture empties it before the
// host loads and again afterwards. Timers and animations advance only while the event loop runs,
// hence the waits and the settle calls before items are read.
class ToastHostUi : public tavoro::testing::SharedUiTest {
protected:
    void SetUp() override
    {
        SharedUiTest::SetUp();
        ToastService::instance()->clear();
        load(R"(
import QtQuick
import TavoroTV.Shared
Item {
    ToastHost { anchors.fill: parent }
}
)");
    }
    void TearDown() override
    {
        ToastService::instance()->clear();
        // A test's navigator may capture that test's locals by reference, so it must not stay in
        // the shared service.
        ToastService::instance()->setNavigator({});
    }
    static QString shown() { return ToastService::instance()->showing() ? ToastService::instance()->text() : QString(); }
    // Gives an empty string when no visible item has that name, so a missing toast fails a text
    // comparison without a null access.
    QString visibleText(const char *name) const
    {
        QQuickItem *item = harness.findVisible(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
};

TEST_F(ToastHostUi, ACardReplacesTheOldAndKeepsItsOwnFourSeconds)
{
    ToastService::instance()->show({.text = QStringLiteral("first"), .look = Toast::Look::card, .replace = true});
    harness.settle();
    EXPECT_EQ(visibleText("tvToastText"), "first") << harness.errors().toStdString();
    // Sets the two deadlines a second apart: the first card's four seconds now end about 3 s after
    // the second card appears.
    QTest::qWait(1000);
    QElapsedTimer sinceSecond;
    // Started before the second toast is shown, so the measured time is never shorter than the
    // toast's real age and the lower bound below stays valid.
    sinceSecond.start();
    ToastService::instance()->show({.text = QStringLiteral("second"), .look = Toast::Look::card, .replace = true});
    harness.settle();
    EXPECT_EQ(visibleText("tvToastText"), "second");
    EXPECT_EQ(ToastService::instance()->waiting(), 0);
    // past the first toast's four seconds; a loaded machine may already be past the second's
    // (a coarse timer may fire up to 5 % early: 3.8 s)
    QTest::qWait(int(std::max<qint64>(0, 3300 - sinceSecond.elapsed())));
    // At about 3.3 s the first card's timer would already have fired, so "second" still showing
    // proves that it got a time of its own. On a machine that wakes too late, the check is left
    // out, as the card may rightly be gone.
    if (sinceSecond.elapsed() < 3700)
        EXPECT_EQ(shown(), "second");
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return shown().isEmpty(); }));
    EXPECT_GE(sinceSecond.elapsed(), 3700);
    harness.settle();
    EXPECT_EQ(harness.findVisible(QStringLiteral("tvToastText")), nullptr);
}

TEST_F(ToastHostUi, QueuedNotesShowInOrderOneAtATime)
{
    for (const char *text : {"one", "two", "three"})
        ToastService::instance()->show({.text = QString::fromLatin1(text), .look = Toast::Look::note, .durationMs = 400});
    QStringList seen;
    // Polls the screen and notes a text only when it differs from the last one noted, so a note
    // seen in many rounds counts once. The second way out ends the wait when the queue runs dry
    // early; a skipped note then fails the comparison below instead of running into the timeout.
    ASSERT_TRUE(tavoro::testing::waitUntil([&] {
        harness.settle();
        const QString now = visibleText("toastText");
        if (!now.isEmpty() && (seen.isEmpty() || seen.last() != now))
            seen.append(now);
        return seen.size() == 3 || (seen.size() > 0 && !ToastService::instance()->showing());
    }));
    EXPECT_EQ(seen, QStringList({"one", "two", "three"}));
    EXPECT_TRUE(tavoro::testing::waitUntil([] { return !ToastService::instance()->showing(); }));
    harness.settle();
    EXPECT_EQ(harness.findVisible(QStringLiteral("toast")), nullptr);
}

TEST_F(ToastHostUi, ABarsActionOpensItsLocationAndHidesIt)
{
    QStringList opened;
    ToastService::instance()->setNavigator([&](const QString &location) { opened.append(location); });
    ToastService::instance()->show({.text = QStringLiteral("not linked"), .actionText = QStringLiteral("Manage"),
                                    .actionLocation = QStringLiteral("/settings/profiles")});
    QTest::qWait(400); // the bar slides in
    harness.settle();
    EXPECT_EQ(visibleText("profileSnackText"), "not linked");
    // A real click on the bar takes the whole path, from the button through the service to the
    // navigator set above.
    clickVisible("profileSnackAction");
    EXPECT_EQ(opened, QStringList({"/settings/profiles"}));
    EXPECT_FALSE(ToastService::instance()->showing());
}

} // namespace
