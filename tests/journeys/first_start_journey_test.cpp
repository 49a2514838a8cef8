// First start: the demo account signs in, a new profile is made with the demo panel's playlist
// typed into its playlist dialog, home fills; the next start is still signed in and opens the
// same profile.
#include "journey.h"
#include "still_window.h"

#include <QQuickItem>

namespace tavoro::journeys {
namespace {

class FirstStartJourney : public Journey {};

TEST_F(FirstStartJourney, SignInMakeAProfileHomeFillsAndTheNextStartKeepsBoth)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());

    // a new profile from the picker, on the first profile's playlist
    ASSERT_TRUE(clickUntil(QStringLiteral("profileSelectAdd"), [&] { return shown(QStringLiteral("profileEditorPage")) != nullptr; }))
        << screen();
    QQuickItem *name = waitShown(QStringLiteral("editorNameField"));
    ASSERT_NE(name, nullptr) << screen();
    click(name);
    ASSERT_TRUE(waitFor([&] { return focusedIn(QStringLiteral("editorNameField")); }, 5s)) << screen();
    type(QStringLiteral("Lena"));
    step(QStringLiteral("new-profile"));
    ASSERT_TRUE(clickUntil(QStringLiteral("editorSave"), [&] { return shown(QStringLiteral("profileEditorPage")) == nullptr; }))
        << screen();
    // the new profile opens on the first profile's playlist (the editor's first choice when
    // offered), or asks for one of its own: the demo panel's, typed in
    ASSERT_TRUE(waitFor([&] { return path() == QStringLiteral("/") || shown(QStringLiteral("providerDialogFrame")) || shown(QStringLiteral("Lena")); }, 30s))
        << screen();
    if (path() != QStringLiteral("/")) {
        ASSERT_TRUE(waitFor([&] {
            if (shown(QStringLiteral("providerDialogFrame")) || path() == QStringLiteral("/"))
                return true;
            // the circles move aside for the new one
            testing::waitForStillWindow(window, 1500ms);
            if (QQuickItem *circle = shown(QStringLiteral("Lena")); circle && path() == QStringLiteral("/select-profile"))
                click(circle);
            return waitShown(QStringLiteral("providerDialogFrame"), 2s) != nullptr;
        }, 30s)) << screen();
    }
    if (path() != QStringLiteral("/")) {
        const auto fill = [&](const char *field, const QString &text) {
            // the dialog may still be coming in when the first click lands
            ASSERT_TRUE(waitFor([&] {
                if (QQuickItem *input = findWithPrefix(shown(QString::fromLatin1(field)), QStringLiteral("settingsTextInput")))
                    click(input);
                return waitFor([&] { return focusedIn(QString::fromLatin1(field)); }, 1s);
            }, 15s)) << field << screen();
            type(text);
        };
        ASSERT_NO_FATAL_FAILURE(fill("providerServerField", stack.panelUrl()));
        ASSERT_NO_FATAL_FAILURE(fill("providerUsernameField", DemoStack::panelUsername()));
        ASSERT_NO_FATAL_FAILURE(fill("providerPasswordField", DemoStack::panelPassword()));
        step(QStringLiteral("playlist"));
        ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("providerSubmit"))));
        ASSERT_TRUE(waitGone(QStringLiteral("providerDialogFrame"), 60s)) << "the playlist is taken" << screen();
        if (path() != QStringLiteral("/"))
            ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Lena")));
    }

    // home filled from the playlist: the hero and rails of cards
    ASSERT_TRUE(waitFor([&] { return shownWithPrefix(QStringLiteral("homeCard_")) != nullptr; }, 60s)) << screen();
    EXPECT_EQ(shown(QStringLiteral("homeNoPlaylist")), nullptr) << screen();
    step(QStringLiteral("home"));
    ASSERT_TRUE(clickUntil(QStringLiteral("navProfileAvatar"), [&] { return shown(QStringLiteral("drawerActiveName")) != nullptr; }))
        << screen();
    EXPECT_EQ(textOf(shown(QStringLiteral("drawerActiveName"))), QStringLiteral("Lena")) << screen();
    press(Qt::Key_Escape);

    // the next start: still signed in (the picker, or the startup profile's home if one was
    // chosen), the new profile kept with its playlist, home filled again
    ASSERT_NO_FATAL_FAILURE(restart());
    currentStep = QStringLiteral("restart");
    ASSERT_TRUE(waitFor([&] { return path() == QStringLiteral("/") || path() == QStringLiteral("/select-profile"); }, 40s)) << screen();
    EXPECT_EQ(shown(QStringLiteral("authEmailField")), nullptr) << "still signed in" << screen();
    if (path() == QStringLiteral("/select-profile"))
        ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Lena")));
    ASSERT_TRUE(waitFor([&] { return shownWithPrefix(QStringLiteral("homeCard_")) != nullptr; }, 60s)) << screen();
    step(QStringLiteral("home-after-restart"));
    ASSERT_TRUE(clickUntil(QStringLiteral("navProfileAvatar"), [&] { return shown(QStringLiteral("drawerActiveName")) != nullptr; }))
        << screen();
    EXPECT_EQ(textOf(shown(QStringLiteral("drawerActiveName"))), QStringLiteral("Lena")) << screen();
    step(QStringLiteral("drawer-after-restart"));
}

} // namespace
} // namespace tavoro::journeys
