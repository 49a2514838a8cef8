// The app's root under the offscreen QML harness: the placeholder pages and the shell's tabs.
#include "app/app_entry.h"
#include "framework/router.h"
#include "qml_harness.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using tavoro::testing::QmlHarness;

namespace {

class AppNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tavoro::loadRoot(harness.engine()));
        harness.adopt(harness.engine().rootObjects().first());
        router = harness.root()->property("router").value<tavoro::fw::Router *>();
        ASSERT_NE(router, nullptr);
    }

    QQuickItem *visiblePage(const QString &location) const
    {
        return harness.findVisible(QStringLiteral("placeholder:") + location);
    }

    QmlHarness harness;
    tavoro::fw::Router *router = nullptr;
};

TEST_F(AppNavigation, StartsOnSignInAndWalksIntoTheShell)
{
    ASSERT_NE(visiblePage(QStringLiteral("/tavoro-connect")), nullptr);
    EXPECT_EQ(harness.findVisible(QStringLiteral("topBar")), nullptr);

    harness.click(harness.findVisible(QStringLiteral("placeholderNext")));
    ASSERT_NE(visiblePage(QStringLiteral("/select-profile")), nullptr);
    EXPECT_EQ(visiblePage(QStringLiteral("/tavoro-connect")), nullptr);

    harness.click(harness.findVisible(QStringLiteral("placeholderNext")));
    EXPECT_EQ(router->path(), QStringLiteral("/"));
    EXPECT_NE(visiblePage(QStringLiteral("/")), nullptr);
    EXPECT_NE(harness.findVisible(QStringLiteral("topBar")), nullptr);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

TEST_F(AppNavigation, TabsSwitchBranchesThatAreBuiltOnFirstVisit)
{
    router->go(QStringLiteral("/"));
    harness.settle();
    // Only home exists until another tab is opened.
    EXPECT_EQ(harness.find(QStringLiteral("placeholder:/vod")), nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("placeholder:/live")), nullptr);

    harness.click(harness.findVisible(QStringLiteral("navTab-2")));
    EXPECT_EQ(router->path(), QStringLiteral("/vod"));
    QQuickItem *vod = visiblePage(QStringLiteral("/vod"));
    ASSERT_NE(vod, nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("placeholder:/live")), nullptr);
    EXPECT_TRUE(harness.read(QStringLiteral("navTab-2"), "selected").toBool());

    // Switching away keeps the page alive and hidden; switching back shows the same one.
    harness.click(harness.findVisible(QStringLiteral("navTab-0")));
    EXPECT_NE(visiblePage(QStringLiteral("/")), nullptr);
    EXPECT_EQ(visiblePage(QStringLiteral("/vod")), nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("placeholder:/vod")), vod);
    harness.click(harness.findVisible(QStringLiteral("navTab-2")));
    EXPECT_EQ(visiblePage(QStringLiteral("/vod")), vod);
    // Keyboard focus follows into the shown branch, never into a hidden one.
    EXPECT_TRUE(vod->hasActiveFocus());
    EXPECT_FALSE(harness.find(QStringLiteral("placeholder:/"))->hasActiveFocus());
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}

TEST_F(AppNavigation, SettingsOpenOverTheShellAndBackReturns)
{
    router->go(QStringLiteral("/series"));
    harness.settle();
    harness.click(harness.findVisible(QStringLiteral("navSettings")));
    ASSERT_NE(visiblePage(QStringLiteral("/settings")), nullptr);
    EXPECT_EQ(harness.findVisible(QStringLiteral("topBar")), nullptr);

    harness.click(harness.findVisible(QStringLiteral("placeholderBack")));
    EXPECT_EQ(router->path(), QStringLiteral("/series"));
    EXPECT_NE(visiblePage(QStringLiteral("/series")), nullptr);
}

TEST_F(AppNavigation, EscapeClosesADialogOverTheShell)
{
    router->go(QStringLiteral("/live"));
    harness.settle();
    const int id = router->openDialog(QUrl(QStringLiteral("qrc:/TavoroTV/App/PlaceholderPage.qml")),
                                      {{QStringLiteral("titleKey"), QStringLiteral("details")},
                                       {QStringLiteral("location"), QStringLiteral("dialog")}});
    harness.settle();
    QQuickItem *dialog = harness.findVisible(QStringLiteral("routerDialog-") + QString::number(id));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(visiblePage(QStringLiteral("dialog")), nullptr);
    EXPECT_TRUE(dialog->hasActiveFocus());

    harness.sendKey(Qt::Key_Escape);
    EXPECT_FALSE(router->dialogShown());
    EXPECT_EQ(harness.find(QStringLiteral("placeholder:dialog")), nullptr);
    EXPECT_EQ(router->path(), QStringLiteral("/live"));
    // Focus goes back to the page the dialog covered.
    EXPECT_TRUE(visiblePage(QStringLiteral("/live"))->hasActiveFocus());
}

} // namespace

namespace {

// Texts of the visible Text items in the window, in tree order.
void appNavigationVisibleTexts(QQuickItem *item, QStringList &out)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText"))
        out.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems())
        appNavigationVisibleTexts(child, out);
}

} // namespace

// Pages, the shell and the error page read their words from the message catalogue: in Russian
// every word on screen is Cyrillic; only locations and the product name stay as they are.
TEST_F(AppNavigation, EveryVisibleWordFollowsTheLanguage)
{
    const int controllerType = qmlTypeId("TavoroTV.L10n", 1, 0, "LanguageController");
    auto *controller = harness.engine().singletonInstance<QObject *>(controllerType);
    ASSERT_NE(controller, nullptr);
    const QVariant previousMode = controller->property("languageMode");
    controller->setProperty("languageMode", QStringLiteral("russian"));

    const QStringList locations{QStringLiteral("/tavoro-connect"), QStringLiteral("/select-profile"),
                                QStringLiteral("/"), QStringLiteral("/live"), QStringLiteral("/vod"),
                                QStringLiteral("/series"), QStringLiteral("/settings"),
                                QStringLiteral("/no-such-page")};
    for (const QString &location : locations) {
        router->go(location);
        harness.settle();
        QStringList texts;
        appNavigationVisibleTexts(harness.window()->contentItem(), texts);
        ASSERT_FALSE(texts.isEmpty()) << location.toStdString();
        for (const QString &text : texts) {
            if (text.startsWith(u'/') || text == u"TavoroTV")
                continue;
            const bool cyrillic = std::any_of(text.begin(), text.end(),
                                              [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
            EXPECT_TRUE(cyrillic) << location.toStdString() << ": " << text.toStdString();
        }
    }
    EXPECT_NE(harness.findVisible(QStringLiteral("routeNotFound")), nullptr);
    controller->setProperty("languageMode", previousMode);
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().toStdString();
}
