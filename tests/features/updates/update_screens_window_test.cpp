// The update screens in a real window (Xvfb): the update-required screen, the release-notes
// dialogs, the legal rows and the update pill, in both appearances and in Arabic, with no text
// wider than its box. Screenshots land in screenshots/updates.
#include "core/platform/url_launcher.h"
#include "core/prefs/appearance_preferences.h"
#include "core/updates/desktop_update_controller.h"
#include "core/updates/release_notes_prompt.h"
#include "qml_harness.h"
#include "updates_test_support.h"
#include "window_shots.h"

#include <QQuickItem>

namespace tavoro::testing {
namespace {

// The gate is declared last and fills the root, so it is stacked above the text that stands for
// the page. Mirroring is set on the root and inherited, which turns the whole tree around for
// Arabic.
const QByteArray kGateHost = R"(
import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Updates
Rectangle {
    width: 1280
    height: 800
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    Text { anchors.centerIn: parent; text: "covered page"; color: Theme.text }
    AppUpdateGate { objectName: "gate"; anchors.fill: parent }
}
)";

// The update section and the pills sit on one page, with the notes host and the dialog host
// declared after them so that they stack on top. The pills get a small model with a refresh kind
// of "none" and empty texts, which leaves the refresh side idle while the update pill is tested.
// The object names are what the test searches for.
const QByteArray kNotesHost = R"(
import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Shell
import TavoroTV.Updates
Rectangle {
    width: 1280
    height: 800
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    Rectangle {
        x: 40; anchors.bottom: parent.bottom; anchors.bottomMargin: 40; width: 520; height: info.height + 24
        radius: 18
        color: Theme.monoOverlay(0.04)
        AppUpdateSection { id: info; objectName: "info"; x: 12; y: 12; width: parent.width - 24 }
    }
    ShellStatusPills {
        objectName: "pills"
        anchors { right: parent.right; rightMargin: 20; top: parent.top; topMargin: 74 }
        model: QtObject {
            property string refreshPillKind: "none"
            property string refreshTitleKey: ""
            property string refreshDetailKey: ""
            property string refreshDetailText: ""
            property var refreshKindKeys: []
            property real refreshProgress: 0
        }
    }
    ReleaseNotesHost { objectName: "notesHost"; anchors.fill: parent }
    DialogHost { anchors.fill: parent }
}
)";

// A test sets up the backend and the stored values first and then calls open(), because the
// screens start asking for their data once the window is there.
class UpdateScreensWindow : public UpdatesTest {
protected:
    // Here running is the version the app takes itself to be, and set names the group of
    // screenshots. The check on harness comes before WindowShots is built, since that takes a
    // reference to it.
    void open(const QByteArray &qml, const QString &set, const QString &running)
    {
        fw::ProviderContainer &c = makeContainer(running);
        harness = openTestWindow(qml, {}, &c);
        ASSERT_TRUE(harness);
        shots = std::make_unique<WindowShots>(*harness, set);
    }
    void TearDown() override
    {
        // The window uses the container made by the fixture, so it is closed before the base class
        // takes its own state down.
        closeShotWindow(shots, harness);
        UpdatesTest::TearDown();
    }

    // English and Arabic, dark and light; back to English and dark afterwards
    void shootInEveryLook(const QString &name)
    {
        // One call takes four shots under the same name: English dark, English light, Arabic dark,
        // Arabic light.
        for (const char *language : {"en", "ar"}) {
            shots->setLanguage(QString::fromLatin1(language));
            for (const bool light : {false, true}) {
                shots->setLight(light);
                shots->shoot(name);
            }
        }
        // Later steps shoot without choosing a look, so they rely on this reset.
        shots->setLanguage(QStringLiteral("en"));
        shots->setLight(false);
    }

    // Members are destroyed in reverse order, so shots goes before the harness it was built on.
    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
};

TEST_F(UpdateScreensWindow, UpdateRequiredCoversThePageInBothAppearancesAndArabic)
{
    // The second value is the lowest version still accepted. 2.2.9 is below 2.3 because the second
    // part decides, whatever the third part says.
    backend.setAppRelease(QStringLiteral("2.5.0"), QStringLiteral("2.3"));
    open(kGateHost, QStringLiteral("updates"), QStringLiteral("2.2.9"));
    // The card can only appear once the release answer has arrived, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("updateRequiredCard")) != nullptr; }));
    EXPECT_LE(harness->findVisible(QStringLiteral("updateRequiredCard"))->width(), 460);
    shootInEveryLook(QStringLiteral("update-required"));
    // Enter on the focused button opens the browser; here it fails and the address appears
    setUrlLauncherBackend({[](const QUrl &) { return false; }, [](QString, QStringList) -> QCoro::Task<int> { co_return 1; }, {}});
    // The address is offered only after a failed open, so the URL call was made to return false
    // and the process call to end with 1. No real browser is started either way.
    harness->sendKey(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("updateOpenFailed")) != nullptr; }));
    shots->shoot(QStringLiteral("update-required-open-failed"));
    // The launcher backend is shared by the whole process, so the default is put back for the
    // tests that follow.
    setUrlLauncherBackend(defaultUrlLauncherBackend());
}

TEST_F(UpdateScreensWindow, ReleaseNotesDialogsLegalRowsAndUpdatePill)
{
    // Without a minimum version the newer release is only an offer, so the pill appears and the
    // page stays usable.
    backend.setAppRelease(QStringLiteral("2.5.0"));
    // Fourteen wrapping entries make the history taller than its dialog, which the scrolling check
    // below depends on.
    QString longNotes = QStringLiteral("What's new in 2.3\n");
    for (int i = 0; i < 14; ++i)
        longNotes += QStringLiteral("- A longer entry number %1 that wraps onto a second line inside the dialog card\n").arg(i);
    backend.setReleaseNotes({}, {{QStringLiteral("2.4"), QStringLiteral("What's new\n- Channel logos load faster in the guide\nSmaller fixes all around\n* Catch-up keeps your place")},
                                 {QStringLiteral("2.3"), longNotes}});
    // The prompt opens for notes newer than the last seen version. With 2.3 seen and 2.4 running,
    // the 2.4 notes are due; this has to be stored before the window opens.
    setReleaseNotesSeenVersion(*storage, QStringLiteral("2.3"));
    open(kNotesHost, QStringLiteral("updates"), QStringLiteral("2.4"));
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("app-update-available")) != nullptr; }));
    QObject *host = harness->find(QStringLiteral("notesHost"));
    ASSERT_TRUE(host);
    auto *model = host->property("model").value<QObject *>();
    ASSERT_TRUE(model);

    shootInEveryLook(QStringLiteral("legal-rows-and-update-pill"));
    // One click only checks for a release. A second one, at stage available, would start the
    // install.
    harness->click(harness->findVisible(QStringLiteral("updateAction")));
    ASSERT_TRUE(waitUntil([&] { return container->read(desktopUpdateControllerProvider).stage == DesktopUpdateStage::available; }));
    shots->shoot(QStringLiteral("update-line-available"));

    // The shell that normally asks after a delay is not in this window, so the test makes the
    // request itself.
    container->read(releaseNotesPromptRequestProvider.notifier()).request();
    ASSERT_TRUE(waitUntil([&] { return model->property("updateOpen").toBool(); }));
    // the card gathers out of particles first
    ASSERT_TRUE(waitUntil([&] {
        // The card is looked up again on each try, as it may not exist yet. A shot taken before
        // the phase is "shown" would catch the particles.
        QQuickItem *card = harness->findVisible(QStringLiteral("releaseNotesUpdateDialogTransition"));
        return card && card->property("phase").toString() == u"shown";
    }));
    shots->shoot(QStringLiteral("release-notes-update"));
    shots->setLanguage(QStringLiteral("ar"));
    shots->setLight(true);
    shots->shoot(QStringLiteral("release-notes-update"));
    // Enter right after it opens closes it without muting
    harness->sendKey(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !model->property("updateOpen").toBool(); }));
    // Enter has to land on the plain close button; the mute choice is stored only when it is
    // picked.
    EXPECT_FALSE(getReleaseNotesMuted(*storage));

    shots->setLanguage(QStringLiteral("en"));
    shots->setLight(false);
    // the settings' row asks for the history once the closing dialog's veil is gone; the host opens it
    shots->settle(400);
    harness->click(harness->findVisible(QStringLiteral("releaseNotesRow")));
    ASSERT_TRUE(waitUntil([&] { return model->property("historyOpen").toBool(); }));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *card = harness->findVisible(QStringLiteral("releaseNotesHistoryDialogTransition"));
        return card && card->property("phase").toString() == u"shown";
    }));
    // The request's loading flag must be down by the time the dialog is open, or the row would go
    // on showing a wait.
    EXPECT_FALSE(container->read(releaseNotesHistoryRequestProvider).loading);
    QQuickItem *scroller = harness->findVisible(QStringLiteral("releaseNotesHistoryDialogScroller"));
    ASSERT_TRUE(scroller);
    // a long history scrolls inside the dialog
    EXPECT_TRUE(waitUntil([&] { return scroller->property("contentHeight").toReal() > scroller->height() + 100; }))
        << scroller->property("contentHeight").toReal() << " within " << scroller->height();
    // cut to its box by a layer: a clip node inside the card would leak in every particle grab
    EXPECT_FALSE(scroller->clip());
    // In QML layer is a grouped property, so it is read as an object of its own before its enabled
    // flag can be checked.
    auto *layer = scroller->property("layer").value<QObject *>();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->property("enabled").toBool());
    shots->shoot(QStringLiteral("release-notes-history"));
    QMetaObject::invokeMethod(model, "closeHistory");

    // Ten failures are queued so that the repeated tries do not reach a good answer.
    backend.failNext(QStringLiteral("/release-notes"), fakes::FakeReply::error(500), 10);
    // German has not been used in this test so far, so no notes for it are loaded when the
    // failures begin.
    shots->setLanguage(QStringLiteral("de"));
    QMetaObject::invokeMethod(model, "openHistory");
    // the failing answers are tried again before the dialog opens without them: on two busy
    // cores that takes longer than the usual wait
    ASSERT_TRUE(waitUntil([&] { return model->property("historyOpen").toBool(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *card = harness->findVisible(QStringLiteral("releaseNotesHistoryDialogTransition"));
        return card && card->property("phase").toString() == u"shown";
    }));
    // The dialog is open although the notes never came, and this shot records what it shows in
    // their place.
    shots->shoot(QStringLiteral("release-notes-unavailable"));
    QMetaObject::invokeMethod(model, "closeHistory");
}

} // namespace
} // namespace tavoro::testing
