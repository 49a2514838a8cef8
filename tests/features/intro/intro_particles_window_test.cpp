// The intro's particles and ripple in a real window (Xvfb) at three moments: swirling in,
// landing with the glow, and the ripple rings running out from the lit mark.
#include "app/app_entry.h"
#include "qml_harness.h"
#include "test_support.h"
#include "window_shots.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace tavoro::testing {

namespace {
const QByteArray kIntroHost = R"(
import QtQuick
import TavoroTV.Intro
Rectangle {
    width: 1280
    height: 800
    color: "black"
    IntroParticleLayer { objectName: "particles"; anchors.fill: parent; t: 0 }
}
)";
} // namespace

TEST(IntroParticlesWindow, SwirlLandingAndRipple)
{
    auto harness = openTestWindow(kIntroHost);
    ASSERT_TRUE(harness);
    WindowShots shots(*harness, QStringLiteral("intro-particles"));
    QQuickItem *layer = harness->find(QStringLiteral("particles"));
    ASSERT_TRUE(layer);
    int previous = -1;
    for (const auto &[t, name] : {std::pair{650.0, "swirl"}, {1300.0, "landing"}, {1480.0, "ripple"}, {2300.0, "after"}}) {
        layer->setProperty("t", t);
        const int count = layer->property("dotCount").toInt();
        if (t < 2250)
            EXPECT_GT(count, 0) << name;
        else
            EXPECT_EQ(count, 0);
        EXPECT_NE(count, previous);
        previous = count;
        shots.shoot(QLatin1String(name));
    }
}

} // namespace tavoro::testing
