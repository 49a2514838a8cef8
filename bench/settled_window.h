// A benchmark window made to stand as the app's window stands once its shell has settled, before
// a page opens in it.
#pragma once

#include "screen_frames.h"
#include "shared/theme_fonts.h"

#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// Drawn once, and the theme's faces opened (the app opens them then, so no page is the first to
// open one); the program ends when they cannot be.
inline void settleLikeTheAppWindow(QQuickWindow *window)
{
    tavoro::testing::drawFrame(window);
    tavoro::warmUpThemeFonts();
    if (!QTest::qWaitFor([] { return tavoro::themeFontsWarmed() >= tavoro::themeFontsToWarm(); }, 20000)) {
        std::fprintf(stderr, "the theme's faces were not opened\n");
        std::exit(2);
    }
}
