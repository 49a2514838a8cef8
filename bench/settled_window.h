// A benchmark window made to stand as the app's window stands once its shell has settled, before
// a page opens in it.
#pragma once

#include "screen_frames.h"
#include "shared/theme_fonts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Drawn once, and the theme's faces opened (the app opens them then, so no page is the first to
// open one); the program ends when they cannot be. The shell's bar has drawn its kinds too, a few
// frames before any page: text, glyph icons, plain and rounded boxes, the profile's picture in
// its oval. The software rasteriser compiles a program per kind at its first draw, and the
// atlas of small pictures is made with the first one: no page of the app is the first to draw
// them.
inline void settleLikeTheAppWindow(QQuickWindow *window)
{
    tavoro::testing::drawFrame(window);
    tavoro::warmUpThemeFonts();
    if (!QTest::qWaitFor([] { return tavoro::themeFontsWarmed() >= tavoro::themeFontsToWarm(); }, 20000)) {
        std::fprintf(stderr, "the theme's faces were not opened\n");
        std::exit(2);
    }
    if (QQmlEngine *engine = qmlEngine(window)) {
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport TavoroTV.Shared\n"
                          "Item { width: 200; height: 60\n"
                          "  Rectangle { width: 60; height: 40; color: Theme.monoOverlay(0.06) }\n"
                          "  Rectangle { x: 60; width: 60; height: 40; radius: 20; color: Theme.surface; border.width: 1; border.color: Theme.monoOverlay(0.1) }\n"
                          "  ShapeSurface { x: 120; width: 40; height: 40; radius: 12; color: Theme.monoOverlay(0.08) }\n"
                          "  Text { y: 40; text: 'Home Films Shows'; color: Theme.text; font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody }\n"
                          "  MaterialIcon { x: 120; y: 40; name: 'search'; size: 20 }\n"
                          "  ProfileAvatarContent { x: 160; width: 40; height: 40; avatar: 'a03' } }",
                          QUrl(QStringLiteral("qrc:/bench/ShellKinds.qml")));
        std::unique_ptr<QObject> kinds(component.create());
        if (auto *item = qobject_cast<QQuickItem *>(kinds.get())) {
            item->setParentItem(window->contentItem());
            for (int i = 0; i < 3; ++i)
                tavoro::testing::drawFrame(window);
        } else {
            std::fprintf(stderr, "the shell's kinds were not drawn: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        kinds.reset();
        tavoro::testing::drawFrame(window);
    }
}
