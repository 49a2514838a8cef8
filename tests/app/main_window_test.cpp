#include "app_entry.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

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
