// The app's start asks for letters smoothed in grey: an X server that reports a subpixel order
// (Xvfb does) otherwise gives every glyph coloured fringes. A choice made outside is kept.
#include "app/app_entry.h"

#include <gtest/gtest.h>

TEST(AppTextSmoothing, GlyphsAreSmoothedInGreyUnlessTheUserChoseOtherwise)
{
    qunsetenv("QSG_DISTANCEFIELD_ANTIALIASING");
    tavoro::prepareProcess();
    EXPECT_EQ(qgetenv("QSG_DISTANCEFIELD_ANTIALIASING"), QByteArray("gray"));
    qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "subpixel");
    tavoro::prepareProcess();
    EXPECT_EQ(qgetenv("QSG_DISTANCEFIELD_ANTIALIASING"), QByteArray("subpixel"));
}
