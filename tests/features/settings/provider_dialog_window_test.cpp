// The settings dialog frame and the provider dialog in a real window (Xvfb): no close control
// without a close action, the inputs' error borders, and screenshots in both appearances, in
// English, German and Arabic, with no text wider than its box.
#include "provider_dialog_test_support.h"

#include "window_shots.h"

#include <QColor>
#include <QtTest/qtestkeyboard.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The host is declared last, so dialogs stack above the text, and the text shows what lies behind
// an open dialog in the shots.
const QByteArray kDialogWindow = R"(
import QtQuick
import TavoroTV.Settings
import TavoroTV.Shared
Rectangle {
    width: 1100
    height: 860
    color: Theme.background
    Text { x: 40; y: 40; text: "Behind the dialog"; color: Theme.text; font.pixelSize: 28 }
    DialogHost { anchors.fill: parent }
}
)";

// The second frame starts 40 px to the right of the first one's edge (20 + 420 = 440, then 480),
// so both fit in one shot without touching. closedCount is declared on the frame itself, so the
// test can read it with property().
const QByteArray kBareFrames = R"(
import QtQuick
import TavoroTV.Settings
import TavoroTV.Shared
Rectangle {
    width: 1000
    height: 500
    color: Theme.background
    SettingsDialogFrame {
        objectName: "bare"
        x: 20; y: 20
        width: 420
        title: "Bare frame"
        Rectangle { objectName: "bareBody"; width: parent.width; height: 40; color: "steelblue" }
    }
    SettingsDialogFrame {
        objectName: "withClose"
        x: 480; y: 20
        width: 420
        title: "With close"
        subtitle: "One paragraph under the heading."
        closeAction: function() { closedCount += 1 }
        property int closedCount: 0
        Rectangle { width: parent.width; height: 40; color: "steelblue" }
        actions: [ SettingsPillButton { label: "Save"; primary: true; expand: true } ]
    }
}
)";

// Hosts the provider dialog tests in a real window. Members are destroyed in reverse order, so
// shots, which is built on *harness, must stay declared after harness.
class ProviderDialogWindow : public ProviderDialogTest {
protected:
    bool windowHosted() const override { return true; }
    void openWindow(const QByteArray &qml, const QString &set)
    {
        harness = openTestWindow(qml);
        ASSERT_TRUE(harness);
        shots = std::make_unique<WindowShots>(*harness, set);
    }
    void TearDown() override
    {
        // The dialog is dismissed while its window still exists; then the window closes, and the
        // base fixture is torn down last.
        if (lastDialog)
            lastDialog->dismiss();
        closeShotWindow(shots, harness);
        ProviderDialogTest::TearDown();
    }
    // Inputs carry the same object name in whichever field they sit, so the search starts from the
    // named field. Returns null when no such field is visible, which callers must assert before
    // using the result.
    QQuickItem *fieldInput(const QString &name) const
    {
        QQuickItem *field = harness->findVisible(name);
        return field ? field->findChild<QQuickItem *>(QStringLiteral("settingsTextInput")) : nullptr;
    }
    static QObject *decorationOf(QQuickItem *input)
    {
        return input ? input->findChild<QObject *>(QStringLiteral("settingsInputDecoration")) : nullptr;
    }

    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
};

TEST_F(ProviderDialogWindow, CloseControlOnlyWithACloseActionAndNoActionGapWithoutActions)
{
    openWindow(kBareFrames, QStringLiteral("settings-frame"));
    QQuickItem *bare = harness->findVisible(QStringLiteral("bare"));
    QQuickItem *withClose = harness->findVisible(QStringLiteral("withClose"));
    ASSERT_TRUE(bare && withClose);
    const auto closeOf = [](QQuickItem *frame) { return frame->findChild<QQuickItem *>(QStringLiteral("settingsDialogClose")); };
    const auto titleOf = [](QQuickItem *frame) { return frame->findChild<QQuickItem *>(QStringLiteral("settingsDialogTitle")); };
    // The close control exists in the bare frame too and is merely invisible, so findChild gives
    // an item for both frames.
    EXPECT_FALSE(closeOf(bare)->isVisible());
    EXPECT_TRUE(closeOf(withClose)->isVisible());
    EXPECT_DOUBLE_EQ(closeOf(withClose)->width(), 36);
    // without a close control the title takes the whole row (content is 24 px in from each side)
    EXPECT_DOUBLE_EQ(titleOf(bare)->width(), 420 - 48);
    // The close control takes its 36 px plus a 12 px gap from the row: 420 - 48 - 36 - 12 = 324,
    // against 372 in the bare frame.
    EXPECT_DOUBLE_EQ(titleOf(withClose)->width(), 420 - 48 - 36 - 12);
    // bare: title, 20 px, the 40 px body and the padding; no 22 px gap for actions
    EXPECT_NEAR(bare->implicitHeight(), titleOf(bare)->height() + 20 + 40 + 48, 0.5);
    // Clicking runs the frame's closeAction, which here just raises the counter from 0 to 1.
    harness->click(closeOf(withClose));
    EXPECT_EQ(withClose->property("closedCount").toInt(), 1);
    for (const bool light : {false, true}) {
        shots->setLight(light);
        shots->shoot(QStringLiteral("frames"));
    }
}

// Follows one border through three states: width 0 without an error, 1.2 at 70 % opacity with an
// error, and 1.6 fully opaque once the field also has focus.
TEST_F(ProviderDialogWindow, FieldsShowTheirErrorBorderRedderWhileFocused)
{
    signInAsAnna(false);
    openWindow(kDialogWindow, QStringLiteral("provider-dialog"));
    auto *dialog = open(profileNamed(QStringLiteral("Anna")));
    ASSERT_TRUE(dialog);
    shots->settle(400);
    QQuickItem *server = fieldInput(QStringLiteral("providerServerField"));
    ASSERT_TRUE(server);
    QObject *decoration = decorationOf(server);
    ASSERT_TRUE(decoration);
    EXPECT_DOUBLE_EQ(decoration->property("borderWidth").toDouble(), 0);

    harness->click(harness->findVisible(QStringLiteral("providerSubmit")));
    shots->settle(200);
    EXPECT_EQ(dialog->serverError(), QStringLiteral("Required"));
    server->forceActiveFocus();
    // Focus is given to the input and then taken away, so the unfocused border is measured
    // wherever the click on the button left the focus.
    harness->findVisible(QStringLiteral("providerSubmit"))->forceActiveFocus();
    shots->settle(100);
    EXPECT_DOUBLE_EQ(decoration->property("borderWidth").toDouble(), 1.2);
    QColor red = decoration->property("borderColor").value<QColor>();
    // QColor::rgb() reports an opaque alpha in its top byte whatever the real alpha is; the mask
    // drops it, and alphaF() checks the opacity separately.
    EXPECT_EQ(red.rgb() & 0xFFFFFF, 0xFF5252u);
    EXPECT_NEAR(red.alphaF(), 0.7, 0.01);
    // The typing further down relies on this focus as well: its keys are sent to the window, which
    // hands them to the focused item.
    server->forceActiveFocus();
    shots->settle(100);
    EXPECT_DOUBLE_EQ(decoration->property("borderWidth").toDouble(), 1.6);
    red = decoration->property("borderColor").value<QColor>();
    EXPECT_NEAR(red.alphaF(), 1.0, 0.01);

    // typing reaches the view model; the close control closes when nothing is being checked
    for (const char c : QByteArray("panel.example.net"))
        QTest::keyClick(harness->window(), c);
    EXPECT_EQ(dialog->serverText(), QStringLiteral("panel.example.net"));
    harness->click(harness->findVisible(QStringLiteral("settingsDialogClose")));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));
    // The dialog's result can be there before its frame has left the screen, so the lookup below
    // waits a little.
    shots->settle(300);
    EXPECT_EQ(harness->findVisible(QStringLiteral("providerDialogFrame")), nullptr);
}

TEST_F(ProviderDialogWindow, DialogInBothAppearancesAndThreeLanguages)
{
    signInAsAnna();
    openWindow(kDialogWindow, QStringLiteral("provider-dialog"));
    // Three languages, two appearances and three states of the form give 18 shots. Each pass opens
    // a fresh dialog and ends it before the next.
    for (const char *language : {"en", "de", "ar"}) {
        shots->setLanguage(QString::fromLatin1(language));
        for (const bool light : {false, true}) {
            shots->setLight(light);
            auto *dialog = open(profileNamed(QStringLiteral("Anna")));
            ASSERT_TRUE(dialog);
            shots->shoot(QStringLiteral("xtream"));
            dialog->setServerText(QStringLiteral("ftp://panel.example.net"));
            dialog->submit();
            // The second submit, with server and password emptied, must not start while the first
            // is still busy.
            ASSERT_TRUE(waitUntil([&] { return !dialog->busy(); }));
            dialog->setServerText({});
            dialog->setPasswordText({});
            dialog->submit();
            shots->shoot(QStringLiteral("errors"));
            dialog->chooseMode(1);
            shots->shoot(QStringLiteral("m3u"));
            dialog->dismiss();
            ASSERT_TRUE(waitUntil([&] { return opened->done; }));
        }
    }
}

TEST_F(ProviderDialogWindow, CheckingAndRefusedInBothAppearances)
{
    signInAsAnna(false);
    openWindow(kDialogWindow, QStringLiteral("provider-dialog"));
    for (const bool light : {false, true}) {
        shots->setLight(light);
        // A QPointer turns null if the view model is deleted while the event loop runs, where a
        // raw pointer would dangle.
        QPointer<ProviderDialogViewModel> dialog = open(profileNamed(QStringLiteral("Anna")));
        typePanelCredentials(dialog, QStringLiteral("wrong-pass"));
        // a slow refusal: the dialog stays in its checking state for a while
        fakes::FakeReply slow = fakes::FakeReply::error(401, "Unauthorized");
        slow.delay = std::chrono::milliseconds(1500);
        panel.scriptNext(slow);
        dialog->submit();
        // No wait comes before this: submit() has to enter the checking state before it returns.
        // The 1.5 s delay then leaves time for the spinner lookup and the shot.
        ASSERT_TRUE(dialog->checking());
        EXPECT_TRUE(harness->findVisible(QStringLiteral("pillSpinner")));
        shots->shoot(QStringLiteral("checking"));
        ASSERT_TRUE(waitUntil([&] { return !dialog->busy(); }, 20s));
        EXPECT_EQ(dialog->error(), QStringLiteral("The server rejected these credentials. Check the username and the "
                                                  "password."));
        shots->shoot(QStringLiteral("refused"));
        dialog->dismiss();
        ASSERT_TRUE(waitUntil([&] { return opened->done; }));
    }
}

TEST_F(ProviderDialogWindow, RefreshProgressFollowsTheRefreshAndTheDialogMayCloseMeanwhile)
{
    signInAsAnna(false);
    openWindow(kDialogWindow, QStringLiteral("provider-dialog"));
    // Set before the submit, because a refresh that ran straight through could be over before the
    // progress is looked at.
    holdRefresh = true;
    QPointer<ProviderDialogViewModel> dialog = open(profileNamed(QStringLiteral("Anna")));
    typePanelCredentials(dialog);
    dialog->submit();
    // Syncing alone is not enough, since the label checked next belongs to a refresh that has
    // already made progress.
    ASSERT_TRUE(waitUntil([&] { return dialog->syncing() && dialog->syncProgress() > 0; }, 20s));
    EXPECT_EQ(dialog->syncLabel(), QStringLiteral("Loading movies..."));
    ASSERT_TRUE(harness->findVisible(QStringLiteral("providerSyncProgress")));
    for (const bool light : {false, true}) {
        shots->setLight(light);
        shots->shoot(QStringLiteral("refreshing"));
    }
    // closing during the refresh: it goes on, the dialog says nothing more
    harness->click(harness->findVisible(QStringLiteral("settingsDialogClose")));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }));
    holdRefresh = false;
    // A condition that is never true makes this a plain 200 ms wait with events running, so a late
    // message would have time to arrive before the list is checked. Its result is false by design
    // and is not asserted.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(snacks.empty());
}

} // namespace
} // namespace tavoro::testing
