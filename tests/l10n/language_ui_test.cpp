/*
 * Checks that switching the language at run time reaches text and layout already on screen. The
 * fixture shows a real window whose labels are bound to L10n; the tests then change the shared
 * LanguageController and read the labels' text and position back without rebuilding anything. That
 * controller is one instance for the process, so the fixture sets it to English before and after
 * each test.
 */
#include "l10n/app_localizations_lookup.h"
#include "l10n/language_controller.h"

#include <QTest>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Needed when the QML module is linked statically: it registers the plugin so that the import in
// the QML text below resolves.
Q_IMPORT_QML_PLUGIN(TavoroTV_L10nPlugin)

using namespace tavoro;

namespace {

// Both labels inherit the mirroring of the content item. The left anchor on the grid label is what
// turns a change of direction into a new x.
const char *const kLanguageWindowQml = R"(
import QtQuick
import QtQuick.Window
import TavoroTV.L10n

Window {
    width: 400; height: 200; visible: true
    Item {
        objectName: "content"
        anchors.fill: parent
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text { objectName: "grid"; anchors.left: parent.left; text: L10n.tr("liveViewGrid") }
        Text { objectName: "episodes"; anchors.bottom: parent.bottom; text: L10n.tr("seasonEpisodeCount", [2]) }
    }
}
)";

class LanguageWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        LanguageController::instance()->setMode(AppLanguageMode::english);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kLanguageWindowQml, QUrl(QStringLiteral("qrc:/l10n_test/Window.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { LanguageController::instance()->setMode(AppLanguageMode::english); }

    QQuickItem *item(const char *name) { return window->findChild<QQuickItem *>(QString::fromLatin1(name)); }

    // Declared before the window so that it outlives it: members are destroyed in reverse order,
    // and the QML objects need their engine.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST_F(LanguageWindow, BoundLabelShowsFrenchAfterTheSettingChanges)
{
    EXPECT_EQ(item("grid")->property("text").toString(), u"Grid");
    EXPECT_EQ(item("episodes")->property("text").toString(), u"2 episodes");

    LanguageController::instance()->setLanguageModeText(QStringLiteral("french"));

    EXPECT_EQ(LanguageController::instance()->localeName(), u"fr");
    EXPECT_EQ(item("grid")->property("text").toString(), u"Grille");
    EXPECT_EQ(item("episodes")->property("text").toString(), u"2 épisodes");
    EXPECT_EQ(QLocale().language(), QLocale::French);
    // Qt's own control texts come from its French translation
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Annuler");

    LanguageController::instance()->setMode(AppLanguageMode::english);
    EXPECT_EQ(item("grid")->property("text").toString(), u"Grid");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel");
}

TEST_F(LanguageWindow, ArabicMirrorsTheWindow)
{
    QQuickItem *grid = item("grid");
    EXPECT_EQ(grid->x(), 0);

    LanguageController::instance()->setMode(AppLanguageMode::arabic);

    EXPECT_EQ(LanguageController::instance()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    // Mirroring makes the left anchor act as a right anchor, so the label ends at the window's
    // right edge.
    EXPECT_DOUBLE_EQ(grid->x(), window->width() - grid->width());
    // The Arabic form for 2 is a dual word with no digit in it.
    EXPECT_EQ(item("episodes")->property("text").toString(), u"حلقتان");

    LanguageController::instance()->setMode(AppLanguageMode::german);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(grid->x(), 0);
}

TEST_F(LanguageWindow, AutomaticModeFollowsThePreferredLocales)
{
    auto *controller = LanguageController::instance();
    // The first entry, ja-JP, is passed over and it-IT resolves to plain it.
    controller->setSystemPreferredLocales({QStringLiteral("ja-JP"), QStringLiteral("it-IT")});
    controller->setMode(AppLanguageMode::automatic);
    EXPECT_EQ(controller->localeName(), u"it");
    // The mode is already automatic, so the new list alone must update the locale. With only ja-JP
    // left, the result falls back to English.
    controller->setSystemPreferredLocales({QStringLiteral("ja-JP")});
    EXPECT_EQ(controller->localeName(), u"en");
    EXPECT_EQ(item("grid")->property("text").toString(), u"Grid");
}
