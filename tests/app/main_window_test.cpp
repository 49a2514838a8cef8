#include "app/app_entry.h"
#include "framework/router.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

TEST(MainWindow, OpensTitledWindowAt1280x800)
{
    QQmlApplicationEngine engine;
    ASSERT_TRUE(tavoro::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("TavoroTV"));
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(window->height(), 800);
}

namespace {

// Pages hang in the visual tree only, so search it rather than the object tree.
QQuickItem *mainWindowFindItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = mainWindowFindItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(MainWindow, ArabicMirrorsThePages)
{
    QQmlApplicationEngine engine;
    ASSERT_TRUE(tavoro::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *router = window->property("router").value<tavoro::fw::Router *>();
    ASSERT_NE(router, nullptr);
    router->go(QStringLiteral("/"));
    QQuickItem *settings = nullptr;
    tavoro::testing::waitUntil(
        [&] { return (settings = mainWindowFindItem(window->contentItem(), QStringLiteral("navSettings"))); });
    ASSERT_NE(settings, nullptr);
    const auto settingsX = [settings] { return settings->mapToScene(QPointF(0, 0)).x(); };

    // The language setting as a view changes it, on the application's own controller.
    const int controllerType = qmlTypeId("TavoroTV.L10n", 1, 0, "LanguageController");
    auto *controller = engine.singletonInstance<QObject *>(controllerType);
    ASSERT_NE(controller, nullptr);

    EXPECT_GT(settingsX(), window->width() / 2);
    controller->setProperty("languageMode", QStringLiteral("arabic"));
    EXPECT_LT(settingsX(), window->width() / 2);
    controller->setProperty("languageMode", QStringLiteral("english"));
    EXPECT_GT(settingsX(), window->width() / 2);
}
