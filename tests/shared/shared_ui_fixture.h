// A real window for the shared components' interaction tests: load QML with the theme's
// fonts, read the root's `log`, find items by name, click, tab to a control, let popups open.
#pragma once

#include "qml_harness.h"
#include "test_support.h"
#include "shared/theme_fonts.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {

class SharedUiTest : public ::testing::Test {
protected:
    void SetUp() override { registerThemeFonts(); }

    void load(const QByteArray &qml)
    {
        harness.loadData(qml);
        ASSERT_NE(harness.root(), nullptr) << harness.errors().toStdString();
        harness.settle();
        QTest::qWait(50);
    }
    QStringList log() const { return harness.root()->property("log").toStringList(); }
    qreal sceneX(const char *name) const
    {
        QQuickItem *item = harness.find(QString::fromLatin1(name));
        return item ? item->mapToScene(QPointF(0, 0)).x() : -1;
    }
    void clickVisible(const char *name)
    {
        QQuickItem *item = harness.findVisible(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        harness.click(item);
    }
    void tabTo(const char *name)
    {
        harness.window()->contentItem()->forceActiveFocus();
        QQuickItem *target = harness.find(QString::fromLatin1(name));
        ASSERT_NE(target, nullptr) << name;
        for (int i = 0; i < 8 && !target->hasActiveFocus(); ++i)
            harness.sendKey(Qt::Key_Tab);
        ASSERT_TRUE(target->hasActiveFocus()) << name;
    }
    // waits for the named item to take the keyboard focus (a popup gives it once it is open)
    void waitForFocus(const char *name)
    {
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *item = harness.find(QString::fromLatin1(name));
            return item && item->hasActiveFocus();
        })) << name;
    }
    // lets a popup's 160 ms transitions finish
    void waitForPopup()
    {
        QTest::qWait(260);
        harness.settle();
    }

    QmlHarness harness;
};

} // namespace tavoro::testing
