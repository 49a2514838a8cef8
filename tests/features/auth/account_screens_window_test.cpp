// The sign-in page in a real window (Xvfb, OpenGL) against the fake backend: a keyboard-only
// sign-in, the forgot-password sheet and the verification dialog, and every state drawn in
// both appearances in English, German and Arabic with no text wider than its box. The PNGs
// land in $TAVORO_SCREENSHOT_DIR (default: the build's "screenshots/auth").
#include "auth_test_support.h"

#include "app/app_entry.h"
#include "core/offline/offline_library_data.h"
#include "framework/clock.h"
#include "framework/router.h"
#include "qml_harness.h"
#include "shared/dialog_service.h"
#include "shared/visual_effects.h"
#include "window_shots.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tavoro::testing {
namespace {

// The screen fills a host of 1280x800, and mirroring is inherited by everything below it, so
// Arabic turns the whole page. DialogHost comes after the screen and is therefore drawn above it.
const QByteArray kHost = R"(
import QtQuick
import TavoroTV.Auth
import TavoroTV.L10n
import TavoroTV.Shared
Item {
    width: 1280
    height: 800
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    TavoroAccountScreen { objectName: "screen"; anchors.fill: parent }
    // the sheets and dialogs open through the app's dialog host
    DialogHost { anchors.fill: parent }
}
)";

// Opens the page in a window and drives it as a user would, by keys and clicks. The page creates
// its own view model, which the tests reach by property and method name.
class AccountScreensWindow : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        // Replaces the base's cells before the window is opened on them. The downloads override
        // reads hasDownloads when it is evaluated, so a test that changes the flag must also
        // invalidate the provider.
        cells = makeCells({desktopSignInSettingsProvider.overrideWith([this](fw::Ref &) { return signInSettings(); }),
                           deviceHasDownloadsProvider.overrideWith([this](fw::Ref &) { return hasDownloads; })});
        // Set before the window opens, because the entrance starts with the page.
        VisualEffects::instance()->setReducedMotion(reducedMotion);
        harness = openTestWindow(kHost, {}, cells.get());
        ASSERT_TRUE(harness);
        screen = harness->find(QStringLiteral("screen"));
        ASSERT_NE(screen, nullptr);
        vm = screen->property("vm").value<QObject *>();
        ASSERT_NE(vm, nullptr);
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("auth"));
        // Lets the entrance finish so that clicks and pictures meet a page at rest. The motion
        // tests skip this wait to catch the first frames.
        if (waitForEntrance)
            waitUntil([] { return false; }, std::chrono::milliseconds(1700));
    }
    void TearDown() override
    {
        closeShotWindow(shots, harness);
        // VisualEffects is shared by the whole process, so a reduced-motion test would otherwise
        // change the tests after it.
        VisualEffects::instance()->setReducedMotion(false);
        AuthTest::TearDown();
    }

    void resize(int w, int h)
    {
        // The host item has a fixed size of its own, so resizing the window alone would leave the
        // page at its old size.
        harness->window()->resize(w, h);
        harness->root()->setProperty("width", w);
        harness->root()->setProperty("height", h);
        settle(200);
    }
    void settle(int ms = 500) { shots->settle(ms); }
    void shoot(const QString &name) { shots->shoot(name); }
    // Sends one key click per character to whatever has the focus. Characters pass through
    // Latin-1, so text outside it can't be typed this way.
    void typeText(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(harness->window(), c.toLatin1());
    }
    QQuickItem *visible(const char *name) const { return harness->findVisible(QString::fromLatin1(name)); }
    // Empties the field before typing, since clicks add to what is there. A missing field ends
    // only this helper, not the calling test.
    void typeInto(const char *field, const QString &text)
    {
        QQuickItem *item = visible(field);
        ASSERT_NE(item, nullptr) << field;
        item->setProperty("text", QString());
        item->forceActiveFocus();
        typeText(text);
    }

    // set before SetUp opens the window
    bool reducedMotion{false};
    bool waitForEntrance{true};
    bool hasDownloads{false};
    std::unique_ptr<QmlHarness> harness;
    // The screen and its view model are taken from the open window and not owned here, so they
    // must not be used once the harness is closed.
    QQuickItem *screen{nullptr};
    QObject *vm{nullptr};
    std::unique_ptr<WindowShots> shots;
};

TEST_F(AccountScreensWindow, KeyboardOnlySignInShowsTheWrongPasswordThenLeadsOn)
{
    // The view model is known here only as a QObject, so the signal is named by its text
    // signature. A misspelt name fails at run time, not when compiling.
    QSignalSpy navigations(vm, SIGNAL(navigationRequested(QString)));
    typeInto("authEmailField", QString::fromLatin1(kEmail));
    QTest::keyClick(harness->window(), Qt::Key_Tab);
    typeInto("authPasswordField", QStringLiteral("not-the-password"));
    QTest::keyClick(harness->window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !vm->property("busy").toBool(); }));
    // Gives the error line time to unfold before it is looked up among the visible items.
    settle();
    QQuickItem *error = visible("errorText");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Wrong email or password."));
    // the refused password does not stay in the field
    EXPECT_TRUE(visible("authPasswordField")->property("text").toString().isEmpty());

    // Only the password is typed again; the address is still in its field from the first attempt.
    typeInto("authPasswordField", QString::fromLatin1(kPassword));
    QTest::keyClick(harness->window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return navigations.count() > 0; }));
    EXPECT_EQ(navigations.first().at(0).toString(), QStringLiteral("/select-profile"));
}

TEST_F(AccountScreensWindow, PasswordIsNeverExposedToAssistiveTools)
{
    typeInto("authPasswordField", QStringLiteral("secret-words-1"));
    QQuickItem *field = visible("authPasswordField");
    ASSERT_NE(field, nullptr);
    // displayText is what the field offers for display, as opposed to the typed text.
    EXPECT_EQ(field->property("displayText").toString().contains(QStringLiteral("secret")), false);
    // In Qt Quick, echo mode 0 is Normal, which shows plain text; any other mode hides or masks
    // it.
    EXPECT_NE(field->property("echoMode").toInt(), 0);
}

TEST_F(AccountScreensWindow, ForgotPasswordSheetSendsAndConfirms)
{
    harness->click(visible("forgotPasswordLink"));
    settle();
    ASSERT_NE(visible("forgotPasswordForm"), nullptr);
    EXPECT_EQ(DialogService::instance()->openCount(), 1) << "the sheet is the dialog host's";
    shoot(QStringLiteral("forgot"));
    // Typed without choosing a field, so the sheet must have put the focus into its address field
    // itself. The blanks around the address must not prevent sending.
    typeText(QStringLiteral(" maria@example.com "));
    QTest::keyClick(harness->window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return visible("forgotSuccess") != nullptr; }));
    shoot(QStringLiteral("forgot-success"));
    QTest::keyClick(harness->window(), Qt::Key_Escape);
    // The sheet may take a moment to close, so both the dialog count and its content are waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return DialogService::instance()->openCount() == 0 && visible("forgotSuccess") == nullptr; }));
}

TEST_F(AccountScreensWindow, SignUpOpensTheVerificationDialogThatClosesOnceConfirmed)
{
    QSignalSpy navigations(vm, SIGNAL(navigationRequested(QString)));
    // The terms row belongs to sign-up, so the mode is switched and the page left to settle before
    // the row is clicked.
    harness->click(visible("modeSwitch"));
    settle();
    harness->click(visible("termsRow"));
    typeInto("authEmailField", QStringLiteral("new@example.com"));
    typeInto("authPasswordField", QStringLiteral("new-password"));
    harness->click(visible("primaryButton"));
    ASSERT_TRUE(waitUntil([&] { return visible("emailVerificationContent") != nullptr; }));
    shoot(QStringLiteral("verification"));

    // The test plays the person reading the mail: it takes the mailed code and opens the
    // verification address with a separate client, outside the page.
    const QString code = backend.lastMailedCode(QStringLiteral("new@example.com"), QStringLiteral("verify"));
    runTask(fw::HttpNetworkClient().get(backend.url(QStringLiteral("/auth/verify-email?code=") + code + QStringLiteral("&email=new@example.com"))));
    // the dialog reads the account again every 5 s
    ASSERT_TRUE(waitUntil([&] { return navigations.count() > 0; }, std::chrono::seconds(12)));
    // Once the page navigates, the dialog must already be gone. The limit of 12 s leaves room for
    // two of the 5 s reads, in case the first one just misses the confirmation.
    EXPECT_EQ(visible("emailVerificationContent"), nullptr);
}

TEST_F(AccountScreensWindow, BrowserSignInWaitsWithCancel)
{
    // Keeps the flow waiting, so that the page stays in its browser state for the picture and the
    // clicks.
    followBrowser = false;
    harness->click(visible("googleButton"));
    ASSERT_TRUE(waitUntil([&] { return !openedUrls.isEmpty(); }));
    shoot(QStringLiteral("browser-waiting"));
    // the eye still works while the fields are off
    harness->click(visible("authPasswordEye"));
    EXPECT_TRUE(vm->property("passwordVisible").toBool());
    // While the browser flow runs, the primary button cancels instead of submitting. The fields
    // are empty here, yet no message appears and busy ends at once.
    harness->click(visible("primaryButton"));
    EXPECT_FALSE(vm->property("busy").toBool());
    EXPECT_TRUE(vm->property("errorKey").toString().isEmpty());
}

TEST_F(AccountScreensWindow, OfflineNoticeOffersTheDownloadsOnTopOfThePage)
{
    EXPECT_EQ(visible("offlineLoginNotice"), nullptr);
    // Every request now gets a 503, which makes the backend look down; together with stored
    // downloads this brings up the notice.
    backend.setOverride(FakeReply::error(503));
    hasDownloads = true;
    cells->invalidate(deviceHasDownloadsProvider);
    ASSERT_TRUE(waitUntil([&] { return visible("offlineLoginNotice") != nullptr; }));
    for (const char *language : {"en", "de", "ar"}) {
        shots->setLanguage(QString::fromLatin1(language));
        for (const bool light : {false, true}) {
            shots->setLight(light);
            shoot(QStringLiteral("offline-notice"));
        }
    }
    // Back to English, so that the rest of the test doesn't run in the last language of the loop.
    shots->setLanguage(QStringLiteral("en"));

    // Only the paths matter to this test, so both routes share a placeholder page address.
    fw::RouteTable table;
    for (const char *path : {"/tavoro-connect", "/offline-library"})
        table.routes.append(fw::RouteDef{QString::fromLatin1(path), QUrl(QStringLiteral("qrc:/none.qml")), {}, {}});
    fw::Router router(std::move(table));
    // Starts on the sign-in route, so that there is something to go back to. Had the click
    // replaced the route instead of adding one, canPop would be false.
    router.go(QStringLiteral("/tavoro-connect"));
    screen->setProperty("router", QVariant::fromValue(&router));
    harness->click(visible("offlineLoginOpenDownloads"));
    EXPECT_EQ(router.path(), QStringLiteral("/offline-library"));
    EXPECT_TRUE(router.canPop()) << "the downloads open on top of the sign-in page";
    // The router is a local of this test, so the page lets go of it before it is destroyed.
    screen->setProperty("router", QVariant());

    backend.setOverride(std::nullopt);
    hasDownloads = false;
    // With the backend answering again and no downloads left, this makes the provider be read
    // anew; the notice must go without further waiting.
    cells->invalidate(deviceHasDownloadsProvider);
    EXPECT_EQ(visible("offlineLoginNotice"), nullptr);
}

// With less motion asked for, the page stands in place from its first frame, the glow stays
// still and reveals jump; otherwise they move.
class AccountScreensMotion : public AccountScreensWindow, public ::testing::WithParamInterface<bool> {
protected:
    // The base SetUp reads both flags while it opens the window, so they have to be set before it
    // is called.
    void SetUp() override
    {
        reducedMotion = GetParam();
        waitForEntrance = false;
        AccountScreensWindow::SetUp();
    }
};

TEST_P(AccountScreensMotion, EntranceGlowAndRevealsFollowTheDesktopsWish)
{
    const bool reduced = GetParam();
    // Checked in the reduced case only: with motion allowed, the entrance may be at any point by
    // now.
    if (reduced)
        EXPECT_EQ(screen->property("entrance").toReal(), 1.0) << "no entrance to play";
    QQuickItem *error = harness->find(QStringLiteral("errorReveal"));
    ASSERT_NE(error, nullptr);
    QMetaObject::invokeMethod(vm, "setSignUp", Q_ARG(bool, true));
    // The address and password are valid but the terms are not ticked, so submit fails at once
    // without a request. That starts the reveal at a known moment.
    QMetaObject::invokeMethod(vm, "submit", Q_ARG(QString, QStringLiteral("new@example.com")), Q_ARG(QString, QStringLiteral("long-enough")));
    ASSERT_EQ(vm->property("errorKey").toString(), QStringLiteral("signupTermsRequired"));
    // Read before any further frame: with less motion the progress must already be 1.0, otherwise
    // it must still be below it.
    EXPECT_EQ(error->property("progress").toReal() == 1.0, reduced) << "a reveal jumps only with less motion";
    // the scene graph's animations step by frames: on a busy machine 600 ms of frames take longer
    settle(600);
    // Both cases have to end fully revealed; the longer limit only allows for slow frames.
    EXPECT_TRUE(waitUntil([&] { return error->property("progress").toReal() == 1.0; }, std::chrono::seconds(5)))
        << error->property("progress").toReal();
    // By now the glow's clock must have moved if motion is allowed, and must still be exactly 0 if
    // it is not.
    EXPECT_EQ(screen->property("clock").toReal() == 0.0, reduced) << "the glow drifts only with motion allowed";
    if (reduced)
        shoot(QStringLiteral("reduced-motion-signup"));
}

// Bool() runs the test with false and true, and the names replace the default index: false becomes
// "Full", true "Reduced".
INSTANTIATE_TEST_SUITE_P(Motion, AccountScreensMotion, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Reduced" : "Full"; });

TEST(AuthMotionClock, TheGlowKeepsElapsedTimeWhenTheWallClockJumps)
{
    // Installed before the window opens, so that the glow runs on this clock from its first tick.
    fw::ScopedFakeClock clock;
    auto harness = openTestWindow(R"(
import QtQuick
import TavoroTV.Auth
Item {
    property AuthMotionScope motion: AuthMotionScope {}
    property real glowClock: motion.clock
}
)");
    ASSERT_TRUE(harness);
    // The wall clock goes back an hour, then 2 s pass: the glow must read 2.0, not something near
    // -3598.
    clock->setNow(clock->now().addSecs(-3600));
    clock->advance(std::chrono::seconds(2));
    EXPECT_TRUE(waitUntil([&] { return qAbs(harness->root()->property("glowClock").toReal() - 2.0) < 1e-6; }))
        << harness->root()->property("glowClock").toReal();
    // A jump of a whole day must add nothing either: only the 1 s that passes counts, giving 2.0 +
    // 1.0 = 3.0.
    clock->setNow(clock->now().addDays(1));
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(waitUntil([&] { return qAbs(harness->root()->property("glowClock").toReal() - 3.0) < 1e-6; }))
        << harness->root()->property("glowClock").toReal();
}

TEST_F(AccountScreensWindow, EveryStateInBothAppearancesAndThreeLanguages)
{
    struct Size {
        const char *name;
        int w;
        int h;
    };
    // A landscape, a portrait and a low window, so that each arrangement of the page gets drawn.
    const std::vector<Size> sizes{{"wide", 1280, 800}, {"narrow", 600, 900}, {"compact", 900, 560}};
    // Three languages, two appearances and four pictures each make 24 pictures in all. Language
    // and appearance are set on the shots object beforehand, so the names passed to shoot repeat.
    for (const char *language : {"en", "de", "ar"}) {
        shots->setLanguage(QString::fromLatin1(language));
        for (const bool light : {false, true}) {
            shots->setLight(light);
            for (const Size &size : sizes) {
                resize(size.w, size.h);
                // The pass before may have left another mode, so sign-in is chosen explicitly. "x"
                // has no at sign and "short" is under eight units, so both field messages are in
                // the picture.
                QMetaObject::invokeMethod(vm, "setSignUp", Q_ARG(bool, false));
                QMetaObject::invokeMethod(vm, "submit", Q_ARG(QString, QStringLiteral("x")), Q_ARG(QString, QStringLiteral("short")));
                shoot(QLatin1String(size.name) + QStringLiteral("-signin-invalid"));
            }
            // The size loop ends on the low window, so the wide size is restored for the sign-up
            // picture.
            resize(1280, 800);
            QMetaObject::invokeMethod(vm, "setSignUp", Q_ARG(bool, true));
            QMetaObject::invokeMethod(vm, "submit", Q_ARG(QString, QStringLiteral("new@example.com")),
                                      Q_ARG(QString, QStringLiteral("long-enough")));
            shoot(QStringLiteral("wide-signup-terms"));
            // Leaves sign-up mode, so that the next appearance or language starts from the sign-in
            // page.
            QMetaObject::invokeMethod(vm, "setSignUp", Q_ARG(bool, false));
        }
    }
}

} // namespace
} // namespace tavoro::testing
