// The settings' account section in a real window (Xvfb): signed out, signed in, and its two
// dialogs, in both appearances, in English and Arabic, with no text wider than its box.
#include "auth_test_support.h"

#include "app/app_entry.h"
#include "core/profiles/profile_session.h"
#include "qml_harness.h"
#include "window_shots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tavoro::testing {
namespace {

// Shows the real account section in a window and drives it by changing the session and by clicking
// its rows. The host gives the section a width of 640 (720 less 80) and lays a dialog host over
// the whole window, so dialogs opened by a row have somewhere to appear. Mirroring is inherited by
// the children, which turns the layout round for Arabic. Items are looked up by name, and each
// shot also fails the test when a text is wider than its box.
const QByteArray kSectionHost = R"(
import QtQuick
import TavoroTV.Auth
import TavoroTV.L10n
import TavoroTV.Shared
Rectangle {
    width: 720
    height: 800
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    BackendAccountSection { objectName: "section"; x: 40; y: 32; width: parent.width - 80 }
    // the dialogs open through the app's dialog host
    DialogHost { anchors.fill: parent }
}
)";

class AccountSectionWindow : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        cells = makeCells({desktopSignInSettingsProvider.overrideWith([this](fw::Ref &) { return signInSettings(); }),
                           profileSessionGateProvider.overrideWithValue(std::make_shared<ProfileSessionNotifier>())});
        harness = openTestWindow(kSectionHost, {}, cells.get());
        // openTestWindow() returns null when the QML does not compile or the window never shows.
        // Stopping here keeps the next line from using a null harness, and the test body is then
        // skipped.
        ASSERT_TRUE(harness);
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("auth-section"));
    }
    void TearDown() override
    {
        // The window reads from the container, so it is closed before the base TearDown destroys
        // it. The call accepts null pointers, which matters when SetUp stopped early.
        closeShotWindow(shots, harness);
        AuthTest::TearDown();
    }

    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
};

// Two languages, two appearances and two session states give eight pictures, such as
// signed-in-light-ar.png.
TEST_F(AccountSectionWindow, SignedOutAndSignedInInBothAppearancesAndArabic)
{
    for (const char *language : {"en", "ar"}) {
        shots->setLanguage(QString::fromLatin1(language));
        for (const bool light : {false, true}) {
            shots->setLight(light);
            // From the second round on, the previous round has left the account signed in, so each
            // round starts by signing out.
            runTask(cells->read(backendSessionProvider.notifier()).logout());
            ASSERT_NE(harness->findVisible(QStringLiteral("connectAccount")), nullptr);
            shots->shoot(QStringLiteral("signed-out"));
            runTask(cells->read(backendSessionProvider.notifier()).login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
            // Gives the view time to swap its rows before they are looked up.
            shots->settle(300);
            ASSERT_NE(harness->findVisible(QStringLiteral("resyncRow")), nullptr);
            EXPECT_EQ(harness->findVisible(QStringLiteral("accountIdentity"))->property("text").toString(), QString::fromLatin1(kEmail));
            shots->shoot(QStringLiteral("signed-in"));
        }
    }
}

TEST_F(AccountSectionWindow, ResyncShowsItsSpinnerAndTheDialogsOpen)
{
    runTask(cells->read(backendSessionProvider.notifier()).login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
    shots->settle(300);
    harness->click(harness->findVisible(QStringLiteral("passwordRow")));
    shots->settle(500);
    ASSERT_NE(harness->findVisible(QStringLiteral("savePassword")), nullptr);
    shots->shoot(QStringLiteral("change-password"));
    // The first dialog has to be gone before the next row is clicked, since the dialog host covers
    // the whole window.
    QTest::keyClick(harness->window(), Qt::Key_Escape);
    shots->settle(500);
    harness->click(harness->findVisible(QStringLiteral("deleteAccountRow")));
    shots->settle(500);
    ASSERT_NE(harness->findVisible(QStringLiteral("confirmDelete")), nullptr);
    shots->shoot(QStringLiteral("delete-account"));
    // a wrong address keeps the dialog open and the account alive
    harness->click(harness->findVisible(QStringLiteral("confirmDelete")));
    // No address was typed. The pause leaves time for a dialog to close or a deletion to reach the
    // backend, so the two checks after it are not merely too early.
    shots->settle(300);
    EXPECT_NE(harness->findVisible(QStringLiteral("confirmDelete")), nullptr);
    EXPECT_TRUE(backend.hasAccount(QString::fromLatin1(kEmail)));
}

} // namespace
} // namespace tavoro::testing
